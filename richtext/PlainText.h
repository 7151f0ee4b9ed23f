#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace richtext {

enum class TextEncoding : std::uint8_t
{
    Utf8,
    Utf16LittleEndian,
    Utf16BigEndian,
    Windows1250,
};

struct DecodedText
{
    std::u16string text; // line ends as they were in the file
    TextEncoding encoding = TextEncoding::Utf8;
};

// Decodes a plain-text file: a UTF-8 byte-order mark or valid UTF-8 is UTF-8, a UTF-16
// byte-order mark UTF-16; anything else is Windows-1250, which gives every byte a character, so
// no byte is lost. A byte that breaks the UTF of a file with a byte-order mark is taken as
// Windows-1250 too. The byte-order mark itself is not part of the text.
DecodedText decodePlainText(std::string_view bytes);

// The same decoding, handed over in pieces of the text, each from about `pieceBytes` of the
// file and never ending inside a character's bytes, so that a caller with a large file need
// not hold its whole text a second time. Returns the encoding found.
TextEncoding decodePlainTextInPieces(std::string_view bytes,
                                     const std::function<void(std::u16string_view)>& piece,
                                     std::size_t pieceBytes = 1 << 20);

// Splits text on CR LF, lone LF and lone CR into lines for the callback (a trailing line end
// ends the last line and starts none). Other control characters, NUL included, stay in the text.
template <typename LineFunction> void forEachLine(std::u16string_view text, LineFunction&& line)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        line(text.substr(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        line(text.substr(start));
}

} // namespace richtext
