#include "RtfTokenizer.h"

#include <algorithm>
#include <climits>

namespace richtext {

namespace {

// RTF 1.9.1, "Control words": a name is at most 32 letters; longer ones are cut there and
// the rest of the letters is dropped, as the LibreOffice tokenizer does.
constexpr std::size_t maxNameLength = 32;

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

Token RtfTokenizer::next()
{
    Token token;
    if (m_pendingBinary > 0) {
        std::size_t length = std::min(m_pendingBinary, m_input.size() - m_pos);
        token.kind = TokenKind::Binary;
        token.text = m_input.substr(m_pos, length);
        m_pos += length;
        m_pendingBinary = 0;
        return token;
    }
    while (m_pos < m_input.size()) {
        char c = m_input[m_pos];
        switch (c) {
        case '{':
            ++m_pos;
            token.kind = TokenKind::GroupOpen;
            return token;
        case '}':
            ++m_pos;
            token.kind = TokenKind::GroupClose;
            return token;
        case '\r':
        case '\n':
            ++m_pos;
            continue;
        case '\\':
            return controlWord();
        default: {
            std::size_t start = m_pos;
            while (m_pos < m_input.size()) {
                char d = m_input[m_pos];
                if (d == '\\' || d == '{' || d == '}' || d == '\r' || d == '\n')
                    break;
                ++m_pos;
            }
            token.kind = TokenKind::Text;
            token.text = m_input.substr(start, m_pos - start);
            return token;
        }
        }
    }
    return token;
}

Token RtfTokenizer::controlWord()
{
    Token token;
    ++m_pos; // the backslash
    if (m_pos >= m_input.size())
        return token;
    char c = m_input[m_pos];
    if (!isLetter(c)) {
        ++m_pos;
        if (c == '\'')
            return hexByte();
        token.kind = TokenKind::ControlSymbol;
        token.symbol = c == '\r' ? '\n' : c;
        return token;
    }
    std::size_t start = m_pos;
    while (m_pos < m_input.size() && isLetter(m_input[m_pos]))
        ++m_pos;
    token.kind = TokenKind::ControlWord;
    token.text = m_input.substr(start, std::min(m_pos - start, maxNameLength));
    bool negative =
        m_pos + 1 < m_input.size() && m_input[m_pos] == '-' && isDigit(m_input[m_pos + 1]);
    if (negative)
        ++m_pos;
    if (m_pos < m_input.size() && isDigit(m_input[m_pos])) {
        // Word writes values beyond the 16 bits that RTF 1.9 promises;
        // saturate instead of overflowing.
        long long value = 0;
        while (m_pos < m_input.size() && isDigit(m_input[m_pos])) {
            if (value < INT_MAX)
                value = value * 10 + (m_input[m_pos] - '0');
            ++m_pos;
        }
        if (value > INT_MAX)
            value = INT_MAX;
        token.hasParameter = true;
        token.parameter = int(negative ? -value : value);
    }
    if (m_pos < m_input.size() && m_input[m_pos] == ' ')
        ++m_pos;
    if (token.text == "bin" && token.parameter > 0)
        m_pendingBinary = std::size_t(token.parameter);
    return token;
}

Token RtfTokenizer::hexByte()
{
    // Two characters belong to \' unless one is a brace or backslash; with an invalid digit
    // the byte is 0, which the reader drops, so "\'3?" is one unit, as in Word.
    Token token;
    token.kind = TokenKind::HexByte;
    int digits = 0;
    int value = 0;
    bool valid = true;
    for (; digits < 2 && m_pos < m_input.size(); ++digits, ++m_pos) {
        char c = m_input[m_pos];
        if (c == '{' || c == '}' || c == '\\')
            break;
        int digit = hexValue(c);
        valid = valid && digit >= 0;
        value = value * 16 + digit;
    }
    token.byte = valid && digits == 2 ? std::uint8_t(value) : 0;
    return token;
}

} // namespace richtext
