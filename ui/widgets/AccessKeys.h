#pragma once

#include <string>
#include <vector>

// Gives each caption of one menu level an access key, marked with '&' before it. A caption that
// marks a key already keeps it; every other one, in order, takes its first character whose upper
// case is a letter A-Z or a digit that no caption of the level has taken yet, or none if it finds
// no such character. Only a-z are upper-cased, so letters with diacritics never qualify.
// Separators ("-") and empty captions take no key.
std::vector<std::u32string> assignAccessKeys(const std::vector<std::u32string>& captions);
