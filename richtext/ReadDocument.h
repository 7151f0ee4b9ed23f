#pragma once

#include "DocumentSink.h"
#include "PlainText.h"
#include "RtfReader.h"

#include <string_view>

namespace richtext {

enum class SourceFormat : std::uint8_t
{
    Rtf,
    PlainText,
};

struct ReadOutcome
{
    SourceFormat format = SourceFormat::Rtf;
    RtfReadResult rtf;                          // what the RTF reader reported
    TextEncoding encoding = TextEncoding::Utf8; // for plain text
};

// Reads a file as the editor opens it: as RTF when it holds RTF; otherwise the RTF reader
// reports NotRtf and the whole content is read again as plain text, one paragraph per line,
// in the default formats. Never fails: every byte sequence is some text.
ReadOutcome readDocument(std::string_view bytes, DocumentSink& sink);

} // namespace richtext
