#pragma once

#include "Pictures.h"
#include "RtfTokenizer.h"

namespace richtext {

struct PictureGroup
{
    Picture picture;
    bool closed = false; // false: the file ended inside the group
};

// Reads the rest of a {\pict} group, from just after \pict up to and with its closing brace:
// the words of the group itself (not those of {\*\blipuid} and other groups inside it) and its
// data, as hex digits with any white space between them, or as \bin bytes (also in a group of
// their own). The data is never more than the bytes of the group in the file.
PictureGroup readPicture(RtfTokenizer& tokens);

} // namespace richtext
