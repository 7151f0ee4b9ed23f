#include "CaseNames.h"
#include "CodePage.h"
#include "DocumentModel.h"
#include "PlainText.h"
#include "ReadDocument.h"

#include <gtest/gtest.h>
#include <vector>

using namespace richtext;
using namespace std::literals;

namespace {

struct DecodeCase
{
    const char* what;
    std::string_view bytes;
    std::u16string_view text;
    TextEncoding encoding;
};

void PrintTo(const DecodeCase& c, std::ostream* out)
{
    *out << c.what;
}

class Decode : public testing::TestWithParam<DecodeCase>
{
};

TEST_P(Decode, givesTheText)
{
    DecodedText decoded = decodePlainText(GetParam().bytes);
    EXPECT_EQ(decoded.text, GetParam().text) << GetParam().what;
    EXPECT_EQ(decoded.encoding, GetParam().encoding) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Decode,
    testing::Values(
        DecodeCase{"ASCII is UTF-8", "abc"sv, u"abc", TextEncoding::Utf8},
        DecodeCase{"valid UTF-8", "\xC4\x8D\xF0\x9F\x98\x80"sv, u"č\U0001F600", TextEncoding::Utf8},
        DecodeCase{"UTF-8 BOM is dropped", "\xEF\xBB\xBFx"sv, u"x", TextEncoding::Utf8},
        DecodeCase{"a stray byte under a UTF-8 BOM is Windows-1250", "\xEF\xBB\xBF\xE8"sv, u"č",
                   TextEncoding::Utf8},
        DecodeCase{"UTF-16 LE", "\xFF\xFE\x0D\x01x\x00"sv, u"čx", TextEncoding::Utf16LittleEndian},
        DecodeCase{"UTF-16 BE with a surrogate pair", "\xFE\xFF\xD8\x3D\xDE\x00"sv, u"\U0001F600",
                   TextEncoding::Utf16BigEndian},
        DecodeCase{"Czech in Windows-1250", "\xE8\x9A\xF8\x9E"sv, u"čšřž",
                   TextEncoding::Windows1250},
        // Overlong forms and encoded surrogates are not UTF-8.
        DecodeCase{"overlong", "\xC0\xAF"sv, u"ŔŻ", TextEncoding::Windows1250},
        DecodeCase{"surrogate", "\xED\xA0\x80"sv, u"í\u00A0€", TextEncoding::Windows1250},
        DecodeCase{"truncated sequence", "a\xC4"sv, u"aÄ", TextEncoding::Windows1250},
        DecodeCase{"NUL stays", "a\0b"sv, u"a\0b"sv, TextEncoding::Utf8}),
    NamedByWhat());

TEST(Decode, losesNoByteOfWindows1250)
{
    // Every byte gets its own character, so a file that is not UTF-8 can be written back.
    std::string all;
    for (int b = 0x80; b < 0x100; ++b)
        all += char(b);
    DecodedText decoded = decodePlainText(all);
    ASSERT_EQ(decoded.encoding, TextEncoding::Windows1250);
    ASSERT_EQ(decoded.text.size(), all.size());
    const std::uint8_t* encoder = CodePage::windows1250().encoder();
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(encoder[decoded.text[i]], std::uint8_t(all[i])) << i;
}

TEST(Decode, inPiecesGivesTheSameTextAndSplitsNoCharacter)
{
    // Pieces of a few bytes fall inside multi-byte characters, pairs and malformed bytes.
    const std::string_view files[] = {
        "\xc5\xbelu\xc5\xa5ou\xc4\x8dk\xc3\xbd \xf0\x9f\x98\x80 k\xc5\xaf\xc5\x88"sv,
        "\xef\xbb\xbf\xc5\xbe\x80\x80\x80\x80\xc5\xa5\xf0\x9f\x98\x80"sv, // BOM, stray bytes
        "\xff\xfe\x7e\x01\x3d\xd8\x00\xde\x41\x00\x42\x00\x43"sv,         // UTF-16, odd end
        "\x8elu\x9dou\xe8k\xfd \xc5"sv,                                   // Windows-1250
    };
    for (const std::string_view file : files) {
        for (std::size_t pieceBytes : {1, 4, 5, 7}) {
            std::u16string joined;
            std::size_t pieces = 0;
            const TextEncoding encoding = decodePlainTextInPieces(
                file,
                [&](std::u16string_view piece) {
                    joined += piece;
                    ++pieces;
                },
                pieceBytes);
            const DecodedText whole = decodePlainText(file);
            EXPECT_EQ(joined, whole.text) << file << " in pieces of " << pieceBytes;
            EXPECT_EQ(encoding, whole.encoding);
            EXPECT_GT(pieces, 1u) << file << " in pieces of " << pieceBytes;
        }
    }
}

TEST(Lines, endAtCrLfLfAndCr)
{
    std::vector<std::u16string> lines;
    forEachLine(u"a\r\nb\nc\rd\r\n\ne", [&](std::u16string_view l) { lines.emplace_back(l); });
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"a", u"b", u"c", u"d", u"", u"e"}));
    lines.clear();
    forEachLine(u"last\n", [&](std::u16string_view l) { lines.emplace_back(l); });
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"last"}));
}

TEST(ReadDocument, givesOneParagraphPerLine)
{
    DocumentBuilder builder;
    ReadOutcome outcome = readDocument("\xE8"
                                       "a\r\n\r\n\x01\0z"sv,
                                       builder);
    EXPECT_EQ(outcome.format, SourceFormat::PlainText);
    EXPECT_EQ(outcome.encoding, TextEncoding::Windows1250);
    Document d = builder.take();
    ASSERT_EQ(d.paragraphs.size(), 3u);
    EXPECT_EQ(d.paragraphs[0].runs.at(0).text, u"ča");
    EXPECT_TRUE(d.paragraphs[1].runs.empty());
    EXPECT_EQ(d.paragraphs[2].runs.at(0).text, u"\x01\0z"sv);
}

} // namespace
