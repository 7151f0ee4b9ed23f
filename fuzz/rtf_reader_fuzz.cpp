// libFuzzer target: any bytes are read as the editor opens a file, and what was read is
// written again as RTF. Neither may crash, hang or run out of memory.
#include "DocumentModel.h"
#include "PlainText.h"
#include "ReadDocument.h"
#include "RtfWriter.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    richtext::DocumentBuilder builder;
    richtext::readDocument(bytes, builder);
    richtext::RtfWriter writer;
    richtext::replay(builder.take(), writer);
    std::string rtf = writer.finish();
    richtext::DocumentBuilder again;
    richtext::readRtf(rtf, again);

    // Plain text decoded in small pieces must join up to the text decoded at once.
    std::u16string joined;
    richtext::decodePlainTextInPieces(
        bytes, [&](std::u16string_view piece) { joined += piece; }, 5);
    if (joined != richtext::decodePlainText(bytes).text)
        __builtin_trap();
    return 0;
}
