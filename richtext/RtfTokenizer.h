#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace richtext {

// The lexical level of RTF (RTF 1.9.1, "RTF Syntax"): groups, control words and symbols, text
// and \bin payloads. Knows nothing of what the words mean except \bin, whose payload is not RTF.
enum class TokenKind : std::uint8_t
{
    End,
    GroupOpen,
    GroupClose,
    ControlWord,   // name, optional parameter
    ControlSymbol, // symbol: the character after the backslash; '\n' for an escaped line end
    HexByte,       // \'hh: byte
    Text,          // bytes up to the next backslash, brace or line end (line ends are ignored)
    Binary,        // the bytes of \binN, after its ControlWord token
};

// The value of a hexadecimal digit, -1 for any other character.
int hexValue(char c);

struct Token
{
    TokenKind kind = TokenKind::End;
    std::string_view text; // name of a control word, bytes of Text and Binary
    int parameter = 0;
    bool hasParameter = false;
    char symbol = 0;
    std::uint8_t byte = 0;
};

class RtfTokenizer
{
public:
    explicit RtfTokenizer(std::string_view input) : m_input(input) {}
    Token next();
    std::size_t offset() const { return m_pos; }

private:
    Token controlWord();
    Token hexByte();

    std::string_view m_input;
    std::size_t m_pos = 0;
    std::size_t m_pendingBinary = 0;
};

} // namespace richtext
