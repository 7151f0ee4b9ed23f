#include "PlainText.h"

#include "CodePage.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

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

// How many of the eight bytes at `from` are ASCII before the first that is not, 8 when all are:
// most of a text's bytes are, and go by runs.
std::size_t leadingAscii(const char* from)
{
    std::uint64_t word;
    std::memcpy(&word, from, sizeof word);
    word &= 0x8080808080808080u;
    if constexpr (std::endian::native == std::endian::big)
        return std::size_t(std::countl_zero(word)) / 8;
    return std::size_t(std::countr_zero(word)) / 8;
}

// Whether a two-byte sequence is at bytes[i]: those hold the letters of the European scripts,
// and are found without the general checks, which they pass by construction.
bool twoByteSequence(std::string_view bytes, std::size_t i)
{
    const auto b = std::uint8_t(bytes[i]);
    return b >= 0xC2 && b <= 0xDF && i + 1 < bytes.size() &&
           (std::uint8_t(bytes[i + 1]) & 0xC0) == 0x80;
}

bool isValidUtf8(std::string_view bytes)
{
    char32_t code;
    for (std::size_t i = 0; i < bytes.size();) {
        if (i + 8 <= bytes.size()) {
            const std::size_t ascii = leadingAscii(bytes.data() + i);
            i += ascii;
            if (ascii == 8)
                continue;
        } else if (std::uint8_t(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = twoByteSequence(bytes, i) ? 2 : utf8Sequence(bytes, i, code);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

// Decodes UTF-8 into `out`; a malformed sequence is one Windows-1250 byte.
void decodeUtf8(std::string_view bytes, std::u16string& out)
{
    const CodePage fallback = CodePage::windows1250();
    // UTF-16 never needs more units than UTF-8 has bytes.
    out.resize(bytes.size());
    char16_t* to = out.data();
    char32_t code;
    for (std::size_t i = 0; i < bytes.size();) {
        if (i + 8 <= bytes.size()) {
            // All eight are copied, within the units not yet used, and the ASCII ones kept.
            const std::size_t ascii = leadingAscii(bytes.data() + i);
            for (std::size_t k = 0; k < 8; ++k)
                to[k] = std::uint8_t(bytes[i + k]);
            to += ascii;
            i += ascii;
            if (ascii == 8)
                continue;
        }
        auto b = std::uint8_t(bytes[i]);
        if (b < 0x80) {
            *to++ = b;
            ++i;
            continue;
        }
        if (twoByteSequence(bytes, i)) {
            *to++ = char16_t((b & 0x1F) << 6 | (std::uint8_t(bytes[i + 1]) & 0x3F));
            i += 2;
            continue;
        }
        std::size_t length = utf8Sequence(bytes, i, code);
        if (length == 0) {
            *to++ = fallback.decode(b);
            ++i;
        } else if (code >= 0x10000) {
            *to++ = char16_t(0xD800 + ((code - 0x10000) >> 10));
            *to++ = char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
            i += length;
        } else {
            *to++ = char16_t(code);
            i += length;
        }
    }
    out.resize(std::size_t(to - out.data()));
}

// Decodes UTF-16 into `out`; an odd last byte is one Windows-1250 byte.
void decodeUtf16(std::string_view bytes, bool bigEndian, std::u16string& out)
{
    out.resize(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        auto first = std::uint8_t(bytes[i]), second = std::uint8_t(bytes[i + 1]);
        out[i / 2] = bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
    }
    if (bytes.size() % 2 != 0)
        out += CodePage::windows1250().decode(std::uint8_t(bytes.back()));
}

void decodeWindows1250(std::string_view bytes, std::u16string& out)
{
    const CodePage page = CodePage::windows1250();
    out.resize(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out[i] = page.decode(std::uint8_t(bytes[i]));
}

// Where a piece of the text may end at or before `end`: never inside a character's bytes.
std::size_t pieceEnd(std::string_view bytes, std::size_t end, TextEncoding encoding)
{
    if (end >= bytes.size())
        return bytes.size();
    switch (encoding) {
    case TextEncoding::Utf8: {
        // A well-formed sequence that crosses `end` goes to the next piece whole; stray bytes
        // decode one by one wherever the piece ends.
        std::size_t lead = end;
        for (int back = 0; back < 3 && (std::uint8_t(bytes[lead]) & 0xC0) == 0x80; ++back)
            --lead;
        char32_t code;
        const std::size_t length = utf8Sequence(bytes, lead, code);
        return length > 1 && lead + length > end ? lead : end;
    }
    case TextEncoding::Utf16LittleEndian:
    case TextEncoding::Utf16BigEndian:
        return end & ~std::size_t(1);
    case TextEncoding::Windows1250:
        break;
    }
    return end;
}

} // namespace

TextEncoding decodePlainTextInPieces(std::string_view bytes,
                                     const std::function<void(std::u16string_view)>& piece,
                                     std::size_t pieceBytes)
{
    TextEncoding encoding = TextEncoding::Windows1250;
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        encoding = TextEncoding::Utf8;
        bytes.remove_prefix(3);
    } else if (bytes.starts_with("\xFF\xFE")) {
        encoding = TextEncoding::Utf16LittleEndian;
        bytes.remove_prefix(2);
    } else if (bytes.starts_with("\xFE\xFF")) {
        encoding = TextEncoding::Utf16BigEndian;
        bytes.remove_prefix(2);
    } else if (isValidUtf8(bytes)) {
        encoding = TextEncoding::Utf8;
    }
    // One buffer for all pieces: a large file's text is never held whole a second time.
    std::u16string text;
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = pieceEnd(bytes, start + std::max<std::size_t>(pieceBytes, 4), encoding);
        const std::string_view part = bytes.substr(start, end - start);
        switch (encoding) {
        case TextEncoding::Utf8:
            decodeUtf8(part, text);
            break;
        case TextEncoding::Utf16LittleEndian:
        case TextEncoding::Utf16BigEndian:
            decodeUtf16(part, encoding == TextEncoding::Utf16BigEndian, text);
            break;
        case TextEncoding::Windows1250:
            decodeWindows1250(part, text);
            break;
        }
        piece(text);
        start = end;
    }
    return encoding;
}

TextEncoding decodePlainTextLines(std::string_view bytes,
                                  const std::function<void(std::u16string_view)>& text,
                                  const std::function<void()>& lineEnd, std::size_t pieceBytes)
{
    bool afterCr = false; // the piece before ended in a CR, whose LF may start this one
    bool inLine = false;  // some text has come that no line end has ended yet
    const TextEncoding encoding = decodePlainTextInPieces(
        bytes,
        [&](std::u16string_view piece) {
            if (afterCr && piece.starts_with(u'\n'))
                piece.remove_prefix(1);
            afterCr = piece.ends_with(u'\r');
            std::size_t start = 0;
            for (std::size_t i = 0; i < piece.size(); ++i) {
                if (piece[i] != u'\r' && piece[i] != u'\n')
                    continue;
                text(piece.substr(start, i - start));
                lineEnd();
                inLine = false;
                if (piece[i] == u'\r' && i + 1 < piece.size() && piece[i + 1] == u'\n')
                    ++i;
                start = i + 1;
            }
            if (start < piece.size()) {
                text(piece.substr(start));
                inLine = true;
            }
        },
        pieceBytes);
    if (inLine)
        lineEnd();
    return encoding;
}

} // namespace richtext
