// libFuzzer target: any bytes are read as the editor opens a file, and what was read is
// written again as RTF. Neither may crash or hang; reading the written file must give the same
// text and formats back; and what a file is read into, and written as, must stay within a small
// multiple of its size, so that no small file can cost minutes or gigabytes.
#include "DocumentModel.h"
#include "PlainText.h"
#include "ReadDocument.h"
#include "RtfWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

// A paragraph costs its model about 70 bytes and a run about 80, for as little as four bytes
// of RTF (\par) or six ({\b x}); a list label is at most 64 characters on every paragraph, and
// the writer spells each of them as \uN. Past these multiples a file is multiplying something.
constexpr std::size_t modelBytesPerByte = 64;
constexpr std::size_t writtenBytesPerByte = 128;
constexpr std::size_t slack = 64 * 1024; // the tables, a font's name, a label

std::size_t modelBytes(const richtext::Document& document)
{
    std::size_t bytes = 0;
    for (const richtext::Paragraph& p : document.paragraphs) {
        bytes += sizeof p + p.format.tabStops.size() * sizeof(richtext::TabStop);
        for (const richtext::TextRun& run : p.runs)
            bytes += sizeof run + run.text.size() * sizeof(char16_t) +
                     run.picture.get().data.size() + run.picture.get().words.size();
    }
    for (const richtext::TableEnd& end : document.tableEnds)
        bytes += sizeof end + (end.row ? end.row->cells.size() * sizeof(richtext::TableCell) : 0);
    return bytes;
}

void fail(const char* what)
{
    std::fprintf(stderr, "rtf_reader_fuzz: %s\n", what);
    __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    richtext::DocumentBuilder builder;
    richtext::readDocument(bytes, builder);
    const richtext::Document read = builder.take();
    if (modelBytes(read) > modelBytesPerByte * size + slack)
        fail("the document read is too large for its file");

    richtext::RtfWriter writer;
    richtext::replay(read, writer);
    const std::string rtf = writer.finish();
    if (rtf.size() > writtenBytesPerByte * size + slack)
        fail("the file written is too large for the one read");
    richtext::DocumentBuilder again;
    if (richtext::readRtf(rtf, again).problem != richtext::RtfProblem::None)
        fail("the file written is damaged");
    if (!(again.take() == richtext::asWritten(read)))
        fail("reading the file written gives another document");

    // Plain text decoded in small pieces must give the lines that it gives decoded at once.
    auto lines = [&](std::size_t pieceBytes) {
        std::u16string joined;
        richtext::decodePlainTextLines(
            bytes, [&](std::u16string_view text) { joined += text; }, [&] { joined += u'\n'; },
            pieceBytes);
        return joined;
    };
    if (lines(5) != lines(bytes.size()))
        fail("plain text decoded in pieces differs");
    return 0;
}
