#pragma once

#include "DocumentSink.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace richtext {

enum class RtfProblem : std::uint8_t
{
    None,
    NotRtf,         // the content does not start with {\rtf; nothing was read
    UnclosedGroups, // the file ends inside a group (truncated); the text was read
};

struct RtfReadResult
{
    RtfProblem problem = RtfProblem::None;
    std::size_t offset = 0; // byte offset of the problem
};

// True when the first bytes, after an optional UTF-8 byte-order mark and white space, are {\rtf.
bool looksLikeRtf(std::string_view bytes);

// Reads RTF into the sink as far as it goes: damaged bodies are read leniently, as word
// processors do, and only NotRtf means that nothing was read. Reading ends where the outermost
// group closes, as in Word and LibreOffice. Time is linear in the input, memory a small
// multiple of it, and nesting never recurses.
//
// What is shown follows LibreOffice's reading: tables are rows of cells (a \cell outside a
// table is nothing, a \row there ends the paragraph); list labels are text, numbered from the list
// table (or Word 95's \pn) where the file has one and taken from \listtext or \pntext where not;
// bullets are U+2022; field results, object results and \ud show, and the other non-text
// destinations do not. Pictures (\pict, Word's in \shppict and not its copy in \nonshppict) are
// read whole, words and bytes.
RtfReadResult readRtf(std::string_view bytes, DocumentSink& sink);

} // namespace richtext
