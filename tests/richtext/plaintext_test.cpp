/*
 * Checks that plain-text files decode to UTF-16. A file is read as UTF-8 when all its bytes are
 * valid UTF-8, as UTF-16 in either byte order after that BOM, and otherwise as Windows-1250 with
 * one character per byte. decoded joins the pieces that decodePlainTextInPieces hands its callback
 * and returns the encoding it found. The tests compare whole-file decoding with decoding in small
 * pieces, split lines at CR LF, LF or CR, and check that readDocument makes one paragraph of each
 * line.
 */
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

// One decoding case: its bytes, the text they should give and the encoding that should be
// reported.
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

// The text of a file, joined from its pieces, and its encoding.
std::pair<std::u16string, TextEncoding> decoded(std::string_view bytes,
                                                std::size_t pieceBytes = 1 << 20)
{
    // The default piece of 1 << 20 bytes, 1 MiB, holds every file here whole; tests pass smaller
    // sizes to split them.
    std::u16string text;
    const TextEncoding encoding = decodePlainTextInPieces(
        bytes, [&](std::u16string_view piece) { text += piece; }, pieceBytes);
    return {text, encoding};
}

class Decode : public testing::TestWithParam<DecodeCase>
{
};

TEST_P(Decode, givesTheText)
{
    const auto [text, encoding] = decoded(GetParam().bytes);
    EXPECT_EQ(text, GetParam().text) << GetParam().what;
    EXPECT_EQ(encoding, GetParam().encoding) << GetParam().what;
}

// A stray byte under a UTF-8 BOM decodes as Windows-1250 while the file still reports UTF-8.
// Without a BOM, one stray byte makes the whole file Windows-1250. The BOM literal is closed
// before "abcdefgh" so that \xBF does not take the hex letters after it into its escape.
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
        DecodeCase{"NUL stays", "a\0b"sv, u"a\0b"sv, TextEncoding::Utf8},
        // Past eight bytes, runs of ASCII go at once up to the next byte that is not ASCII.
        DecodeCase{
            "letters among runs of ASCII",
            "P\xc5\x99\xc3\xadli\xc5\xa1 \xc5\xbelu\xc5\xa5ou\xc4\x8dk\xc3\xbd k\xc5\xaf\xc5\x88"
            " \xc3\xbap\xc4\x9bl \xf0\x9f\x98\x80 \xe2\x82\xac ok"sv,
            u"Příliš žluťoučký kůň úpěl 😀 € ok", TextEncoding::Utf8},
        DecodeCase{"a stray byte among runs of ASCII under a UTF-8 BOM",
                   "\xEF\xBB\xBF"
                   "abcdefgh\xE8ijklmnopq"sv,
                   u"abcdefghčijklmnopq", TextEncoding::Utf8},
        DecodeCase{"a stray byte among runs of ASCII", "abcdefghijk\xE8lmnopq"sv,
                   u"abcdefghijkčlmnopq", TextEncoding::Windows1250}),
    NamedByWhat());

// Bytes 0x80 to 0xFF alone are not valid UTF-8, so the file falls back to Windows-1250. The code
// page's encoder, indexed by UTF-16 unit, must map each character back to its byte.
TEST(Decode, losesNoByteOfWindows1250)
{
    // Every byte gets its own character, so a file that is not UTF-8 can be written back.
    std::string all;
    for (int b = 0x80; b < 0x100; ++b)
        all += char(b);
    const auto [text, encoding] = decoded(all);
    ASSERT_EQ(encoding, TextEncoding::Windows1250);
    ASSERT_EQ(text.size(), all.size());
    const std::uint8_t* encoder = CodePage::windows1250().encoder();
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(encoder[text[i]], std::uint8_t(all[i])) << i;
}

// For piece sizes 1, 4, 5 and 7, the joined pieces must equal the whole-file decoding, and more
// than one piece must come out. The third file ends in a lone byte after its UTF-16 pairs.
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
            std::size_t pieces = 0;
            decodePlainTextInPieces(
                file, [&](std::u16string_view) { ++pieces; }, pieceBytes);
            EXPECT_EQ(decoded(file, pieceBytes), decoded(file))
                << file << " in pieces of " << pieceBytes;
            EXPECT_GT(pieces, 1u) << file << " in pieces of " << pieceBytes;
        }
    }
}

// The text callback is the only place a line starts, and only after an end. So each expected empty
// line, as in \r\r\n\n, needs a text call with empty text. A final LF adds no empty line, and an
// empty file gives none.
TEST(Lines, endAtCrLfLfAndCrInPiecesOfAnySize)
{
    const struct
    {
        std::string_view file;
        std::vector<std::u16string> lines;
    } cases[] = {
        {"a\r\nb\nc\rd\r\n\ne"sv, {u"a", u"b", u"c", u"d", u"", u"e"}},
        {"last\n"sv, {u"last"}},
        {"\r\r\n\n"sv, {u"", u"", u""}},
        {""sv, {}},
        {"\xc4\x8d\r\n\xc5\xbe\r"sv, {u"č", u"ž"}},
        {"\xff\xfe"
         "a\0\r\0\n\0\r\0b\0"sv,
         {u"a", u"", u"b"}},
        {"\xe8\r\n\0\r\n"sv, {u"č", u"\0"s}},
    };
    for (const auto& c : cases) {
        // Pieces of each size up to the whole file end at every place past the smallest.
        for (std::size_t pieceBytes = 1; pieceBytes <= c.file.size() + 1; ++pieceBytes) {
            std::vector<std::u16string> lines;
            bool ended = true;
            decodePlainTextLines(
                c.file,
                [&](std::u16string_view text) {
                    if (ended)
                        lines.emplace_back();
                    lines.back() += text;
                    ended = false;
                },
                [&] { ended = true; }, pieceBytes);
            EXPECT_EQ(lines, c.lines) << c.file << " in pieces of " << pieceBytes;
            // A line with no line end in the file, such as e in the first case, must be ended as
            // well.
            EXPECT_TRUE(ended) << "the last line is ended too";
        }
    }
}

TEST(ReadDocument, givesOneParagraphPerLine)
{
    DocumentBuilder builder;
    // The literal is split so that \xE8 does not absorb the a as a hex digit. The lone \xE8 makes
    // the file Windows-1250. The blank middle line becomes a paragraph with no runs, and the
    // control byte and NUL stay in the text.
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
