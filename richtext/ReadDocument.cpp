#include "ReadDocument.h"

namespace richtext {

ReadOutcome readDocument(std::string_view bytes, DocumentSink& sink)
{
    ReadOutcome outcome;
    outcome.rtf = readRtf(bytes, sink);
    if (outcome.rtf.problem != RtfProblem::NotRtf)
        return outcome;
    outcome.format = SourceFormat::PlainText;
    DecodedText decoded = decodePlainText(bytes);
    outcome.encoding = decoded.encoding;
    const CharFormat format;
    const ParagraphFormat paragraph;
    forEachLine(decoded.text, [&](std::u16string_view line) {
        sink.text(line, format);
        sink.endParagraph(paragraph);
    });
    return outcome;
}

} // namespace richtext
