/*
 * Checks that writing a Document to RTF and reading it back gives what asWritten expects. It runs
 * first on hand-picked edge cases and then on 500 seeded random documents. read also records a
 * failure whenever the reader reports a problem, so a round trip has to be both equal and free of
 * problems. Generator draws every choice from one mt19937 seeded per document, so a failing seed
 * always rebuilds the same document, and the test prints that seed together with the RTF.
 */
#include "RtfTestIo.h"

#include <gtest/gtest.h>
#include <random>

using namespace richtext;

namespace {

// Returns the document even when a problem was reported, so the caller's comparison still runs and
// both failures show.
Document read(std::string_view rtf)
{
    RtfReadResult result;
    Document document = readRtfDocument(rtf, &result);
    EXPECT_EQ(result.problem, RtfProblem::None);
    return document;
}

Document paragraphs(std::vector<std::u16string> texts)
{
    Document d;
    for (auto& text : texts) {
        Paragraph p;
        // An empty string gives a paragraph with no runs at all, not a run with empty text.
        if (!text.empty())
            p.runs.push_back({text, {}});
        d.paragraphs.push_back(p);
    }
    return d;
}

TEST(RoundTrip, keepsTheEdgeCases)
{
    std::u16string everyPlane;
    // The characters run from the first plane up to the last one, so both single UTF-16 units and
    // surrogate pairs pass through the writer.
    for (char32_t c : {U'\u00E9', U'\u0159', U'\u20AC', U'\uFFFD', U'\U0001F600', U'\U00020000',
                       U'\U000E0041', U'\U0010FFFD'}) {
        if (c < 0x10000) {
            everyPlane += char16_t(c);
        } else {
            // For U+1F600: 0x1F600 - 0x10000 = 0xF600, high unit 0xD800 + 0x3D = 0xD83D, low unit
            // 0xDC00 + 0x200 = 0xDE00.
            everyPlane += char16_t(0xD800 + ((c - 0x10000) >> 10));
            everyPlane += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    // Each case is compared with asWritten(d), not d itself, so the expected form after a round
    // trip comes from that function.
    const std::vector<Document> cases = {
        {},
        paragraphs({u""}),
        paragraphs({u"", u"", u""}),
        paragraphs({u"Příliš žluťoučký kůň úpěl ďábelské ódy. ĚŠČŘŽÝÁÍÉÚŮĎŤŇ"}),
        paragraphs({everyPlane}),
        paragraphs({u"trailing line end", u""}),
        paragraphs({u" leading and trailing spaces ", u"\ttab\u2028line\u00A0{\\}"}),
        paragraphs({u"control \x01\x1F\x7F characters", std::u16string(u"nul\0inside", 10)}),
        paragraphs({u"\xD800 lone surrogates \xDC00"}),
    };
    // The written RTF goes into the failure message so a mismatch shows what the reader was given.
    for (const Document& d : cases)
        EXPECT_EQ(read(writeRtfDocument(d)), asWritten(d)) << writeRtfDocument(d);
}

// Random documents: every format field, every kind of character, every shape of paragraph.
class Generator
{
public:
    explicit Generator(unsigned seed) : m_random(seed) {}

    Document document()
    {
        Document d;
        // Zero is a possible count, so the empty document is among the drawn shapes.
        int count = pick(0, 6);
        for (int i = 0; i < count; ++i)
            d.paragraphs.push_back(paragraph());
        return d;
    }

private:
    // Both bounds are inclusive: pick(0, 1) gives 0 or 1, which chance turns into a coin toss.
    int pick(int low, int high) { return std::uniform_int_distribution(low, high)(m_random); }
    bool chance() { return pick(0, 1) == 1; }

    Paragraph paragraph()
    {
        Paragraph p;
        int runs = pick(0, 5);
        for (int i = 0; i < runs; ++i) {
            // Braced initialization evaluates left to right, so the text is always drawn before
            // the format and a seed keeps giving the same run.
            TextRun run{text(), charFormat()};
            // Merging neighbours of equal format means no two adjacent runs in a generated
            // paragraph share a format; text() is never empty, so each run has text.
            if (!p.runs.empty() && p.runs.back().format == run.format)
                p.runs.back().text += run.text;
            else
                p.runs.push_back(run);
        }
        if (chance()) {
            p.format.alignment = Alignment(pick(0, 3));
            p.format.leftIndent = pick(-1000, 5000);
            p.format.rightIndent = pick(0, 3000);
            p.format.firstLineIndent = pick(-700, 700);
            p.format.spaceBefore = pick(0, 500);
            p.format.spaceAfter = pick(0, 500);
            std::vector<TabStop> stops;
            // Positions rise strictly and stay below 5000, and there is at least one stop. For
            // example, a start of 900 with steps of 1500 gives 900, 2400 and 3900, and the loop
            // stops at 5400.
            for (int position = pick(1, 900); position < 5000; position += pick(1, 1500))
                stops.push_back({position, TabKind(pick(0, 3))});
            p.format.tabStops = std::move(stops);
        }
        return p;
    }

    CharFormat charFormat()
    {
        static const std::u16string families[] = {u"", u"Arial", u"Times New Roman", u"Šikmé písmo",
                                                  u"\u5B8B\u4F53"};
        // -1 leaves fontCharset unset; the charset and pitch are only drawn when a family name was
        // picked.
        static const int charsets[] = {-1, 0, 1, 2, 77, 128, 161, 204, 238};
        CharFormat f;
        f.fontFamily = families[pick(0, 4)];
        if (!f.fontFamily.empty()) {
            int charset = charsets[pick(0, 8)];
            if (charset >= 0)
                f.fontCharset = std::uint8_t(charset);
            f.fontPitch = FontPitch(pick(0, 2));
        }
        if (chance())
            f.sizeHalfPoints = pick(2, 200);
        f.bold = chance();
        f.italic = chance();
        f.strikeout = chance();
        f.underline = Underline(pick(0, 9));
        f.vertical = VerticalPosition(pick(0, 2));
        if (chance())
            f.color = Color{std::uint8_t(pick(0, 255)), std::uint8_t(pick(0, 255)), 0};
        if (chance())
            f.background = Color{0, std::uint8_t(pick(0, 255)), std::uint8_t(pick(0, 255))};
        return f;
    }

    std::u16string text()
    {
        // The pieces include the characters RTF escapes (backslash and braces), a character
        // outside the first plane, control characters, and digits and a minus sign, which in RTF
        // would read as a control word's parameter if written right after one.
        static const std::u16string pieces[] = {
            u"a",  u"Z",          u" ",    u"  ",     u"\t",     u"\u2028", u"\\",
            u"{",  u"}",          u";",    u"?",      u"č",      u"Ř",      u"ů",
            u"é",  u"ß",          u"Ж",    u"Ω",      u"€",      u"\u00A0", u"\u00AD",
            u"中", u"\U0001F600", u"\x01", u"\u0081", u"\uF0B7", u"1",      u"-5"};
        std::u16string out;
        int count = pick(1, 12);
        for (int i = 0; i < count; ++i)
            out += pieces[pick(0, int(std::size(pieces)) - 1)];
        return out;
    }

    // All draws share this engine in a fixed order, so reordering any pick changes which document
    // each seed produces.
    std::mt19937 m_random;
};

TEST(RoundTrip, keepsRandomDocuments)
{
    for (unsigned seed = 1; seed <= 500; ++seed) {
        Document d = Generator(seed).document();
        std::string rtf = writeRtfDocument(d);
        // ASSERT stops at the first failing seed so one failure is not buried under many.
        ASSERT_EQ(read(rtf), asWritten(d)) << "seed " << seed << "\n" << rtf;
    }
}

} // namespace
