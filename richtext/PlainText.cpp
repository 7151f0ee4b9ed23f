#include "PlainText.h"

#include "CodePage.h"

#include <cstdint>
#include <cstring>
#include <optional>

namespace richtext {

namespace {

// The length of the UTF-8 sequence at bytes[i] and its code point, or 0 when it is not
// well-formed (Unicode 15, table 3-7: no overlong forms, no surrogates, nothing past U+10FFFF).
std::size_t utf8Sequence(std::string_view bytes, std::size_t i, char32_t& code)
{
    auto at = [&](std::size_t k) { return std::uint8_t(bytes[k]); };
    std::uint8_t b = at(i);
    if (b < 0x80) {
        code = b;
        return 1;
    }
    std::size_t length = b >= 0xC2 && b <= 0xDF   ? 2
                         : b >= 0xE0 && b <= 0xEF ? 3
                         : b >= 0xF0 && b <= 0xF4 ? 4
                                                  : 0;
    if (length == 0 || i + length > bytes.size())
        return 0;
    std::uint8_t low = 0x80, high = 0xBF;
    if (b == 0xE0)
        low = 0xA0;
    else if (b == 0xED)
        high = 0x9F;
    else if (b == 0xF0)
        low = 0x90;
    else if (b == 0xF4)
        high = 0x8F;
    if (at(i + 1) < low || at(i + 1) > high)
        return 0;
    code = b & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) {
        if (k > 1 && (at(i + k) < 0x80 || at(i + k) > 0xBF))
            return 0;
        code = (code << 6) | (at(i + k) & 0x3F);
    }
    return length;
}

// Whether the eight bytes at `from` are all ASCII, which most of a text's bytes are.
bool eightAscii(const char* from)
{
    std::uint64_t word;
    std::memcpy(&word, from, sizeof word);
    return (word & 0x8080808080808080u) == 0;
}

// Decodes UTF-8. A malformed sequence is one Windows-1250 byte when `lenient`; otherwise it
// ends the decoding with nothing, so that the caller can take the file as Windows-1250.
std::optional<std::u16string> decodeUtf8(std::string_view bytes, bool lenient)
{
    const CodePage fallback = CodePage::windows1250();
    // UTF-16 never needs more units than UTF-8 has bytes.
    std::u16string out(bytes.size(), u'\0');
    char16_t* to = out.data();
    char32_t code;
    for (std::size_t i = 0; i < bytes.size();) {
        if (i + 8 <= bytes.size() && eightAscii(bytes.data() + i)) {
            for (std::size_t k = 0; k < 8; ++k)
                *to++ = std::uint8_t(bytes[i + k]);
            i += 8;
            continue;
        }
        auto b = std::uint8_t(bytes[i]);
        if (b < 0x80) {
            *to++ = b;
            ++i;
            continue;
        }
        // Two bytes hold the letters of the European scripts: decoded here without the
        // general checks, which they pass by construction.
        if (b >= 0xC2 && b <= 0xDF && i + 1 < bytes.size() &&
            (std::uint8_t(bytes[i + 1]) & 0xC0) == 0x80) {
            *to++ = char16_t((b & 0x1F) << 6 | (std::uint8_t(bytes[i + 1]) & 0x3F));
            i += 2;
            continue;
        }
        std::size_t length = utf8Sequence(bytes, i, code);
        if (length == 0) {
            if (!lenient)
                return std::nullopt;
            *to++ = fallback.decode(b);
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            *to++ = char16_t(0xD800 + ((code - 0x10000) >> 10));
            *to++ = char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            *to++ = char16_t(code);
        }
        i += length;
    }
    out.resize(std::size_t(to - out.data()));
    return out;
}

std::u16string decodeUtf16(std::string_view bytes, bool bigEndian)
{
    std::u16string out;
    out.reserve(bytes.size() / 2 + 1);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        auto first = std::uint8_t(bytes[i]), second = std::uint8_t(bytes[i + 1]);
        out += bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
    }
    if (bytes.size() % 2 != 0)
        out += CodePage::windows1250().decode(std::uint8_t(bytes.back()));
    return out;
}

std::u16string decodeSingleByte(std::string_view bytes, CodePage page)
{
    std::u16string out(bytes.size(), u'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out[i] = page.decode(std::uint8_t(bytes[i]));
    return out;
}

} // namespace

DecodedText decodePlainText(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return {*decodeUtf8(bytes.substr(3), true), TextEncoding::Utf8};
    if (bytes.starts_with("\xFF\xFE"))
        return {decodeUtf16(bytes.substr(2), false), TextEncoding::Utf16LittleEndian};
    if (bytes.starts_with("\xFE\xFF"))
        return {decodeUtf16(bytes.substr(2), true), TextEncoding::Utf16BigEndian};
    if (std::optional<std::u16string> text = decodeUtf8(bytes, false))
        return {std::move(*text), TextEncoding::Utf8};
    return {decodeSingleByte(bytes, CodePage::windows1250()), TextEncoding::Windows1250};
}

} // namespace richtext
