/*
 * Tries the RTF reader first and, only when it reports NotRtf, decodes the same bytes again as
 * plain-text lines.
 */
#include "ReadDocument.h"

namespace richtext {

ReadOutcome readDocument(std::string_view bytes, DocumentSink& sink)
{
    ReadOutcome outcome;
    outcome.rtf = readRtf(bytes, sink);
    if (outcome.rtf.problem != RtfProblem::NotRtf)
        return outcome;
    outcome.format = SourceFormat::PlainText;
    // Every plain-text run and paragraph shares these default formats.
    const CharFormat format;
    const ParagraphFormat paragraph;
    outcome.encoding = decodePlainTextLines(
        bytes, [&](std::u16string_view text) { sink.text(text, format); },
        [&] { sink.endParagraph(paragraph); });
    return outcome;
}

} // namespace richtext
