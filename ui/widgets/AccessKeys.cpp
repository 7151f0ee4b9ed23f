/*
 * Gives menu captions access keys in two passes over one menu level. The first pass collects,
 * upper-cased, every key already marked with '&', so those keys stay reserved whatever their
 * position. The second pass gives each unmarked caption its first free letter or digit by
 * inserting '&' before it. Example: for "&File", "Find" and "Format", F is taken, so "Find"
 * becomes "F&ind" and "Format" becomes "F&ormat".
 */
#include "AccessKeys.h"

#include <set>

namespace {

char32_t upperCase(char32_t c)
{
    return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c;
}

bool isCandidate(char32_t c)
{
    return (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
}

bool takesNoKey(const std::u32string& caption)
{
    return caption.empty() || caption == U"-";
}

// Index of the character that '&' marks, or npos; "&&" stands for a literal '&'.
std::size_t markedIndex(const std::u32string& caption)
{
    // The loop stops before the last character, so a trailing '&' marks nothing.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != U'&')
            continue;
        if (caption[i + 1] != U'&')
            return i + 1;
        ++i;
    }
    return std::u32string::npos;
}

} // namespace

std::vector<std::u32string> assignAccessKeys(const std::vector<std::u32string>& captions)
{
    std::set<char32_t> taken;
    for (const std::u32string& caption : captions) {
        const std::size_t marked = markedIndex(caption);
        if (!takesNoKey(caption) && marked != std::u32string::npos)
            taken.insert(upperCase(caption[marked]));
    }

    std::vector<std::u32string> result = captions;
    for (std::u32string& caption : result) {
        if (takesNoKey(caption) || markedIndex(caption) != std::u32string::npos)
            continue;
        for (std::size_t i = 0; i < caption.size(); ++i) {
            if (caption[i] == U'&') { // the first half of a literal "&&"
                ++i;
                continue;
            }
            const char32_t key = upperCase(caption[i]);
            // insert reports false when the key is already taken, so one call both tests the key
            // and reserves it.
            if (isCandidate(key) && taken.insert(key).second) {
                caption.insert(i, 1, U'&');
                break;
            }
        }
    }
    return result;
}
