#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace richtext {

enum class TextEncoding : std::uint8_t
{
    Utf8,
    Utf16LittleEndian,
    Utf16BigEndian,
    Windows1250,
};

// Decodes a plain-text file: a UTF-8 byte-order mark or valid UTF-8 is UTF-8, a UTF-16
// byte-order mark UTF-16; anything else is Windows-1250, which gives every byte a character, so
// no byte is lost. A byte that breaks the UTF of a file with a byte-order mark is taken as
// Windows-1250 too. The byte-order mark itself is not part of the text.
//
// The text is handed over in pieces, each from about `pieceBytes` of the file and never ending
// inside a character's bytes, so that a caller with a large file need not hold its whole text a
// second time. Returns the encoding found.
TextEncoding decodePlainTextInPieces(std::string_view bytes,
                                     const std::function<void(std::u16string_view)>& piece,
                                     std::size_t pieceBytes = 1 << 20);

// The same decoding, split into lines at CR LF, lone LF and lone CR (a trailing line end ends the
// last line and starts none); other control characters, NUL included, stay in the text. Each
// line's text goes to `text`, in one run or, where it crosses pieces, in several, and `lineEnd`
// follows its last.
TextEncoding decodePlainTextLines(std::string_view bytes,
                                  const std::function<void(std::u16string_view)>& text,
                                  const std::function<void()>& lineEnd,
                                  std::size_t pieceBytes = 1 << 20);

} // namespace richtext
