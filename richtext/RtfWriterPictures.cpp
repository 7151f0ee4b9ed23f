#include "RtfWriter.h"

namespace richtext {

namespace {

// Hex digits a line: long lines are hard on the readers that keep a line in a buffer.
constexpr std::size_t hexDigitsPerLine = 128;

} // namespace

void RtfWriter::picture(const Picture& picture, const CharFormat& format)
{
    if (!m_encoder || !(format == m_charFormat))
        writeCharFormat(format);
    static constexpr char hex[] = "0123456789abcdef";
    std::string& out = *m_target;
    out += "{\\pict";
    out += picture.words;
    out += "\r\n";
    out.reserve(out.size() + picture.data.size() * 2 + picture.data.size() / 64 * 2 + 4);
    std::size_t onLine = 0;
    for (char c : picture.data) {
        const auto b = std::uint8_t(c);
        out += hex[b >> 4];
        out += hex[b & 15];
        if ((onLine += 2) == hexDigitsPerLine) {
            out += "\r\n";
            onLine = 0;
        }
    }
    out += '}';
    m_lineStart = out.size() - onLine - 1;
}

} // namespace richtext
