#include "CaseNames.h"
#include "RtfTokenizer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace richtext;

namespace {

// One token as a short string: "{", "}", "\b1", "\b", "sym:~", "hex:e8", "text:abc", "bin:4".
std::vector<std::string> tokens(std::string_view input)
{
    std::vector<std::string> out;
    RtfTokenizer tokenizer(input);
    for (Token t = tokenizer.next(); t.kind != TokenKind::End; t = tokenizer.next()) {
        switch (t.kind) {
        case TokenKind::GroupOpen:
            out.push_back("{");
            break;
        case TokenKind::GroupClose:
            out.push_back("}");
            break;
        case TokenKind::ControlWord:
            out.push_back("\\" + std::string(t.text) +
                          (t.hasParameter ? std::to_string(t.parameter) : ""));
            break;
        case TokenKind::ControlSymbol:
            out.push_back(std::string("sym:") + t.symbol);
            break;
        case TokenKind::HexByte: {
            char hex[8];
            std::snprintf(hex, sizeof hex, "hex:%02x", t.byte);
            out.push_back(hex);
            break;
        }
        case TokenKind::Text:
            out.push_back("text:" + std::string(t.text));
            break;
        case TokenKind::Binary:
            out.push_back("bin:" + std::to_string(t.text.size()));
            break;
        case TokenKind::End:
            break;
        }
    }
    return out;
}

struct Case
{
    const char* input;
    std::vector<std::string> expected;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.input;
}

// Named by the input's letters and digits, with the case's place to tell apart inputs that
// differ only in punctuation.
std::string nameOf(const testing::TestParamInfo<Case>& info)
{
    std::string name = caseName(info.param.input);
    return (name.empty() ? "" : name + "_") + std::to_string(info.index);
}

class TokenizerTest : public testing::TestWithParam<Case>
{
};

TEST_P(TokenizerTest, yieldsTheTokens)
{
    EXPECT_EQ(tokens(GetParam().input), GetParam().expected) << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TokenizerTest,
    testing::Values(
        // A space after a word is its delimiter; any other character starts the next token.
        Case{"{\\b bold}", {"{", "\\b", "text:bold", "}"}},
        Case{"\\b0\\i-12 x", {"\\b0", "\\i-12", "text:x"}}, Case{"\\fs24.", {"\\fs24", "text:."}},
        // A minus without digits is text, not a negative parameter.
        Case{"\\li-x", {"\\li", "text:-x"}},
        // Line ends are not text; a backslash before one is a paragraph mark.
        Case{"a\r\nb\\\nc", {"text:a", "text:b", "sym:\n", "text:c"}},
        Case{"\\'e8\\'E8\\~\\{", {"hex:e8", "hex:e8", "sym:~", "sym:{"}},
        // Invalid hex takes its two characters and yields byte 0, as Word reads it.
        Case{"\\'3?x", {"hex:00", "text:x"}},
        // ... but never a brace, so groups stay balanced.
        Case{"{\\'a}", {"{", "hex:00", "}"}},
        // \bin takes exactly its count of bytes, braces and backslashes included.
        Case{"\\bin4 {}\\\\x}", {"\\bin4", "bin:4", "text:x", "}"}},
        // A count past the end takes what is there.
        Case{"\\bin99 ab", {"\\bin99", "bin:2"}},
        // Parameters beyond 32 bits saturate instead of overflowing.
        Case{"\\u99999999999 ", {"\\u2147483647"}},
        // Names longer than the 32 letters RTF allows are cut.
        Case{"\\abcdefghijklmnopqrstuvwxyzabcdefghij1", {"\\abcdefghijklmnopqrstuvwxyzabcdef1"}},
        Case{"trailing\\", {"text:trailing"}}),
    nameOf);

} // namespace
