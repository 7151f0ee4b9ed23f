#include "CaseNames.h"
#include "ReadDocument.h"
#include "RtfLists.h"
#include "RtfTestIo.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace richtext;
using namespace std::literals;

namespace {

// The first run whose text is `needle`.
CharFormat formatOf(const Document& document, std::u16string_view needle)
{
    for (const Paragraph& p : document.paragraphs) {
        for (const TextRun& run : p.runs) {
            if (run.text == needle)
                return run.format;
        }
    }
    ADD_FAILURE() << "no run with that text";
    return {};
}

std::string fixture(const char* name)
{
    std::string bytes = fileBytes(std::string(BRINDLEMARK_FIXTURES_DIR) + "/" + name);
    EXPECT_FALSE(bytes.empty()) << name;
    return bytes;
}

struct TextCase
{
    const char* what;
    std::string_view rtf;
    const char* expected; // UTF-8, a line per paragraph
};

void PrintTo(const TextCase& c, std::ostream* out)
{
    *out << c.what;
}

class ReaderText : public testing::TestWithParam<TextCase>
{
};

TEST_P(ReaderText, showsTheText)
{
    EXPECT_EQ(readRtfText(GetParam().rtf), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderText,
    testing::Values(
        TextCase{"paragraphs; the last needs no \\par", "{\\rtf1 one\\par two\\par\\par three}",
                 "one\ntwo\n\nthree\n"},
        TextCase{"line, tab and escapes", "{\\rtf1 a\\line b\\tab c\\\\\\{\\}}", "a\nb\tc\\{}\n"},
        TextCase{"named characters",
                 "{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\~\\_}",
                 "\u2014\u2013\u2022\u2018\u2019\u201C\u201D\u00A0\u2011\n"},
        // Saved by WordPad: Czech as \'hh in the Central European page.
        TextCase{"\\'hh in \\ansicpg1250", "{\\rtf1\\ansi\\ansicpg1250 \\'e8\\'9a\\'f8\\'9e\\'f9}",
                 "čšřžů\n"},
        TextCase{"the font's charset overrides \\ansicpg",
                 "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 A;}{\\f1\\fcharset204 B;}}"
                 "\\f0\\'e8\\f1\\'e8{\\f0\\'e8}\\'e8}",
                 "èиèи\n"},
        TextCase{"ANSI charset is Western whatever \\ansicpg says",
                 "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fcharset0 Courier;}}\\f0 J\\'e4rvi}",
                 "Järvi\n"},
        TextCase{"Mac Roman", "{\\rtf1\\mac \\'8e\\'a5}", "é•\n"},
        TextCase{"DOS page", "{\\rtf1\\ansi\\ansicpg852 \\'9f\\'d8}", "čě\n"},
        TextCase{"Shift-JIS: a lead byte pairs with the next byte, escaped or not",
                 "{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0\\'83e\\'81\\'63}", "あテ…\n"},
        TextCase{"Big5 through \\fcharset136",
                 "{\\rtf1{\\fonttbl{\\f0\\fcharset136 MingLiU;}}\\f0\\'a4\\'a4\\'a4\\'e5}",
                 "中文\n"},
        TextCase{"GBK and Korean",
                 "{\\rtf1{\\fonttbl{\\f0\\fcharset134 S;}{\\f1\\fcharset129 G;}}"
                 "\\f0\\'d6\\'d0\\f1\\'c7\\'d1}",
                 "中한\n"},
        // LibreOffice writes Czech letters as \uN with a ? fallback.
        TextCase{"\\u with fallback, negative \\u and \\uc",
                 "{\\rtf1 ko\\u345?\\u-3913?{\\uc2 \\u269\\'e8\\'e8x}\\uc0\\u367 y}",
                 "koř\uF0B7čxůy\n"},
        TextCase{"surrogate pairs as two \\u", "{\\rtf1 \\u-10179?\\u-8704?}", "\U0001F600\n"},
        TextCase{"a fallback ends at a group boundary", "{\\rtf1\\uc3 \\u345{x}}", "řx\n"},
        // pandoc writes "\u8226 \tab" under \uc1; Word and LibreOffice keep the tab.
        TextCase{"... and at a control word", "{\\rtf1 \\u8226 \\tab x}", "\u2022\tx\n"},
        TextCase{"\\u beyond 16 bits and invalid \\' give nothing",
                 "{\\rtf1\\ansicpg932 a\\u2147483647?b\\u-40000?c\\'zzd\\'82\\'4?e}", "abcde\n"},
        TextCase{"ignorable and non-text destinations",
                 "{\\rtf1{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}{\\header H}{\\*\\foo F}"
                 "{\\*\\generator G;}{\\footer F}a{\\pict\\wmetafile8 0102}b{\\*\\bkmkstart x}c}",
                 "abc\n"},
        TextCase{"\\* in the middle of a group is not a destination",
                 "{\\rtf1{\\f2\\*\\cs7 shown}}", "shown\n"},
        TextCase{"fields show their result",
                 "{\\rtf1 see {\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt here}}.}",
                 "see here.\n"},
        TextCase{"\\bin is skipped by its count", "{\\rtf1 a{\\pict\\bin6 }}{\\x}}b}", "ab\n"},
        TextCase{"objects show their result",
                 "{\\rtf1{\\object\\objemb{\\*\\objdata 0102}{\\result shown}}}", "shown\n"},
        TextCase{"\\upr shows its Unicode version", "{\\rtf1{\\upr{ansi}{\\*\\ud{uni\\u345?}}}}",
                 "uniř\n"},
        TextCase{"table cells are separated, a row is a paragraph",
                 "{\\rtf1\\trowd\\cellx1\\cellx2\\cellx3\\pard\\intbl a\\cell\\cell c\\cell\\row "
                 "\\pard after\\par}",
                 "a\t\tc\nafter\n"},
        // As in LibreOffice: \cell outside a table (no \intbl) is nothing, \row a paragraph end.
        TextCase{"cells outside a table",
                 "{\\rtf1 a\\cell{\\*\\nesttableprops\\trowd b\\nestcell\\nestrow}c}", "ab\nc\n"},
        TextCase{"list labels are text; symbol-font bullets become U+2022",
                 "{\\rtf1{\\fonttbl{\\f1\\fcharset2 Symbol;}}{\\listtext\\f1\\'b7\\tab}one\\par"
                 "{\\listtext 2.\\tab}two\\par{\\pntext\\'a7\\tab}three\\par}",
                 "\u2022\tone\n2.\ttwo\n\u2022\tthree\n"},
        // Word writes the list table and a label for readers without one; LibreOffice numbers
        // from the table, so do we.
        TextCase{
            "lists are numbered from the list table",
            "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0\\levelstartat3{\\leveltext"
            "\\'02\\'00.;}}{\\listlevel\\levelnfc4{\\leveltext\\'03\\'00.\\'01;}}\\listid7}}"
            "{\\*\\listoverridetable{\\listoverride\\listid7\\ls0}}\\pard\\ls0{\\listtext X\\tab}"
            "one\\par two\\par\\ilvl1 sub\\par\\ilvl0\\cell three\\par\\pard after}",
            "3.\tone\n4.\ttwo\n4.a\tsub\n5.\tthree\nafter\n"},
        TextCase{
            "bullet levels",
            "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc23}"
            "{\\listlevel\\levelnfc23}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1"
            "\\ls1}}\\pard\\ls1 a\\par\\ilvl1  b\\par}",
            "\u2022\ta\n\u25E6\t b\n"},
        TextCase{"a list the table lacks has no label, as in LibreOffice",
                 "{\\rtf1\\pard\\ls9{\\listtext 1.\\tab}a\\par}", "a\n"},
        TextCase{"Word 95 numbering",
                 "{\\rtf1\\pard{\\*\\pn\\pnlvlbody\\pnucrm\\pnstart4{\\pntxta )}}a\\par b\\par"
                 "\\pard{\\*\\pn\\pnlvlblt{\\pntxtb \\'b7}}{\\pntext \\'b7\\tab}c\\par}",
                 "IV)\ta\nV)\tb\n\u2022\tc\n"},
        TextCase{"a drop-down field shows no result, a symbol field its character",
                 "{\\rtf1 a{\\field{\\*\\fldinst FORMDROPDOWN}{\\fldrslt first}}b"
                 "{\\field{\\*\\fldinst SYMBOL 74 \\\\f \"Wingdings\"}{\\fldrslt\\f14 }}}",
                 "abJ\n"},
        TextCase{"symbol fonts keep their glyph numbers",
                 "{\\rtf1{\\fonttbl{\\f1\\fcharset2 Symbol;}}\\f1 ab}", "\uF061\uF062\n"},
        TextCase{"footnotes: the mark shows, the note does not",
                 "{\\rtf1 word{\\super\\chftn{\\footnote \\chftn note}} next}", "word1 next\n"},
        TextCase{"a page break inside a paragraph ends it, not an empty one",
                 "{\\rtf1 a\\page b\\page\\par c}", "a\nb\nc\n"},
        TextCase{"NUL and control bytes are dropped, the text goes on",
                 "{\\rtf1 a\0b\x01"
                 "c}"sv,
                 "abc\n"},
        TextCase{"reading ends where the document's group closes", "{\\rtf1 first}{\\rtf1 second}",
                 "first\n"},
        TextCase{"a truncated file keeps its text", "{\\rtf1 {\\b cut", "cut\n"},
        TextCase{"a BOM and white space before {\\rtf", "\xEF\xBB\xBF \r\n{\\rtf1 x}", "x\n"}),
    NamedByWhat());

TEST(Reader, reportsWhatIsNotRtfAndDamage)
{
    DocumentBuilder sink;
    EXPECT_EQ(readRtf("plain text", sink).problem, RtfProblem::NotRtf);
    EXPECT_EQ(readRtf("{\\rt", sink).problem, RtfProblem::NotRtf);
    EXPECT_TRUE(sink.take().paragraphs.empty());
    RtfReadResult truncated = readRtf("{\\rtf1 {x}", sink);
    EXPECT_EQ(truncated.problem, RtfProblem::UnclosedGroups);
    EXPECT_EQ(truncated.offset, 10u);
    EXPECT_EQ(readRtf("{\\rtf1 x}", sink).problem, RtfProblem::None);
}

TEST(Reader, readsCharacterFormats)
{
    Document d = readRtfDocument("{\\rtf1{\\fonttbl{\\f0\\fswiss\\fcharset238\\fprq2 Arial;}"
                                 "{\\f1\\fmodern\\fprq1 Courier New;}}"
                                 "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                                 "\\f0\\fs28\\b B\\b0\\i I\\i0\\strike S\\strike0\\ul U\\ulnone"
                                 "\\uldb D\\ul0\\super P\\nosupersub\\sub Q\\sub0\\cf1 C\\cf0"
                                 "\\highlight2 H\\highlight0\\cb1 K\\plain\\f1 M}");
    CharFormat base;
    base.fontFamily = u"Arial";
    base.fontCharset = 238;
    base.fontPitch = FontPitch::Variable;
    base.fontClass = FontFamilyClass::Swiss;
    base.sizeHalfPoints = 28;
    auto with = [&](auto change) {
        CharFormat f = base;
        change(f);
        return f;
    };
    EXPECT_EQ(formatOf(d, u"B"), with([](CharFormat& f) { f.bold = true; }));
    EXPECT_EQ(formatOf(d, u"I"), with([](CharFormat& f) { f.italic = true; }));
    EXPECT_EQ(formatOf(d, u"S"), with([](CharFormat& f) { f.strikeout = true; }));
    EXPECT_EQ(formatOf(d, u"U"), with([](CharFormat& f) { f.underline = Underline::Single; }));
    EXPECT_EQ(formatOf(d, u"D"), with([](CharFormat& f) { f.underline = Underline::Double; }));
    EXPECT_EQ(formatOf(d, u"P"),
              with([](CharFormat& f) { f.vertical = VerticalPosition::Superscript; }));
    EXPECT_EQ(formatOf(d, u"Q"),
              with([](CharFormat& f) { f.vertical = VerticalPosition::Subscript; }));
    EXPECT_EQ(formatOf(d, u"C"), with([](CharFormat& f) { f.color = Color{255, 0, 0}; }));
    EXPECT_EQ(formatOf(d, u"H"), with([](CharFormat& f) { f.background = Color{0, 0, 255}; }));
    EXPECT_EQ(formatOf(d, u"K"), with([](CharFormat& f) { f.background = Color{255, 0, 0}; }));
    // \plain resets everything, the size to unset (the editor's), then \f1 names a font.
    CharFormat plain;
    plain.fontFamily = u"Courier New";
    plain.fontPitch = FontPitch::Fixed;
    plain.fontClass = FontFamilyClass::Modern;
    EXPECT_EQ(formatOf(d, u"M"), plain);
}

// Word writes {\*\panose}, {\*\falt} and {\*\fname} before a font's name; closing one of them
// once committed the entry without its name.
TEST(Reader, keepsFontNamesAfterGroupsInTheEntry)
{
    Document d =
        readRtfDocument("{\\rtf1\\ansi{\\fonttbl{\\f1\\fswiss{\\*\\panose 020b0604020202020204}"
                        "Arial;}{\\f2{\\*\\fname X;}{\\*\\falt Y}Times;}\\f3 Bare;}"
                        "\\f1 a\\f2 b\\f3 c\\par}");
    EXPECT_EQ(formatOf(d, u"a").fontFamily, u"Arial");
    EXPECT_EQ(formatOf(d, u"b").fontFamily, u"Times");
    EXPECT_EQ(formatOf(d, u"c").fontFamily, u"Bare");
    // \falt is the font to use where the named one is missing; the family picks one too.
    EXPECT_EQ(formatOf(d, u"b").fontFallback, u"Y");
    EXPECT_EQ(formatOf(d, u"a").fontClass, FontFamilyClass::Swiss);
}

// \v, \up and \dn were dropped: hidden text showed as ordinary text, raised text on the line.
TEST(Reader, readsHiddenRaisedAndLoweredText)
{
    Document d = readRtfDocument("{\\rtf1 a{\\v hid}{\\up up}{\\dn4 dn}{\\up0 b}\\par}");
    EXPECT_TRUE(formatOf(d, u"hid").hidden);
    EXPECT_EQ(formatOf(d, u"up").raise, 6);
    EXPECT_EQ(formatOf(d, u"dn").raise, -4);
    EXPECT_EQ(formatOf(d, u"b"), CharFormat{});
    EXPECT_EQ(readRtfDocument(writeRtfDocument(d)), d);
    // Complex-script fonts and sizes, which the writer dropped.
    Document complex =
        readRtfDocument("{\\rtf1{\\fonttbl{\\f0\\fcharset238 Arial;}{\\f1\\fcharset177 "
                        "David;}}\\f0\\rtlch\\af1\\afs28\\ltrch x\\par}");
    EXPECT_EQ(formatOf(complex, u"x").complexFontFamily, u"David");
    EXPECT_EQ(formatOf(complex, u"x").complexFontCharset, 177);
    EXPECT_EQ(formatOf(complex, u"x").complexSizeHalfPoints, 28);
    EXPECT_EQ(readRtfDocument(writeRtfDocument(complex)), complex);
}

// \dbch\af was read as the complex-script font, so East Asian text lost its font. Which font
// \f and \af name follows the last of \loch, \hich, \dbch, \rtlch and \ltrch; only \f
// changes the code page of the bytes.
TEST(Reader, readsTheFontOfEachScript)
{
    struct Case
    {
        const char* rtf;
        std::u16string_view text, western, eastAsian, complex;
        int size = -1, complexSize = -1;
    };
    const Case cases[] = {
        {R"(\f2\dbch\af1 x)", u"x", u"Arial", u"Mincho", u""},
        {R"(\loch\af2\hich\af3\dbch\f1 x)", u"x", u"Tahoma", u"Mincho", u""},
        {R"(\rtlch\af3\dbch\af1\ltrch\loch\f2 x)", u"x", u"Arial", u"Mincho", u"Tahoma"},
        {R"(\af3 x)", u"x", u"Tahoma", u"", u""},
        {R"(\dbch\f1\plain\f2 x)", u"x", u"Arial", u"", u""},
        {R"(\rtlch\fs16 x)", u"x", u"Times", u"", u"", -1, 16},
        {R"(\dbch\afs40 x)", u"x", u"Times", u"", u"", 40},
        {R"(\dbch\f1 \'82\'a0)", u"\u3042", u"Times", u"Mincho", u""},
        {R"(\dbch\af1 \'82\'a0)", u"\u201a\u00a0", u"Times", u"Mincho", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf);
        const std::string rtf = std::string(R"({\rtf1\ansi{\fonttbl{\f0 Times;}{\f1\fcharset128 )"
                                            R"(Mincho;}{\f2 Arial;}{\f3 Tahoma;}}\f0 )") +
                                c.rtf + "\\par}";
        const Document d = readRtfDocument(rtf);
        const CharFormat f = formatOf(d, c.text);
        EXPECT_EQ(f.fontFamily, c.western);
        EXPECT_EQ(f.eastAsianFontFamily, c.eastAsian);
        EXPECT_EQ(f.complexFontFamily, c.complex);
        EXPECT_EQ(f.sizeHalfPoints.value_or(-1), c.size);
        EXPECT_EQ(f.complexSizeHalfPoints.value_or(-1), c.complexSize);
        EXPECT_EQ(readRtfDocument(writeRtfDocument(d)), asWritten(d));
    }
}

// Formatting that text takes only from its style: a paragraph style based on another, and a
// character style, applied before the words that follow the style's number. A style that sets
// the space before a paragraph sets the space after too; one that sets no indent has its base's.
// A paragraph's own indent word, likewise, replaces all the indents of its style.
TEST(Reader, appliesTheStyleSheet)
{
    Document d = readRtfDocument(
        "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier;}}{\\stylesheet{\\s0\\qj\\fs20\\sa160\\li100"
        " Normal;}{\\s1\\b\\fs32\\sb240{\\*\\keycode x}\\sbasedon0 heading 1;}{\\*\\cs10\\i\\f1 "
        "Emphasis;}{\\s2\\fi200\\li300 list;}}"
        "\\pard\\s1\\fs28 head\\par\\pard\\plain\\s1 bold{\\cs10 em}\\par\\pard\\plain "
        "plain\\par\\pard\\s2 styled\\par\\pard\\s2\\li0 own\\par}");
    ASSERT_EQ(d.paragraphs.size(), 5u);
    EXPECT_EQ(d.paragraphs[0].format.alignment, Alignment::Justify);
    EXPECT_EQ(d.paragraphs[0].format.spaceBefore, 240);
    EXPECT_EQ(d.paragraphs[0].format.spaceAfter, 0);
    EXPECT_EQ(d.paragraphs[0].format.leftIndent, 100);
    EXPECT_TRUE(formatOf(d, u"head").bold);
    EXPECT_EQ(formatOf(d, u"head").sizeHalfPoints, 28);
    EXPECT_EQ(formatOf(d, u"bold").sizeHalfPoints, 32);
    CharFormat em = formatOf(d, u"em");
    EXPECT_TRUE(em.bold && em.italic);
    EXPECT_EQ(em.fontFamily, u"Courier");
    EXPECT_FALSE(formatOf(d, u"plain").bold);
    EXPECT_EQ(d.paragraphs[2].format.alignment, Alignment::Left);
    EXPECT_EQ(d.paragraphs[3].format.firstLineIndent, 200);
    EXPECT_EQ(d.paragraphs[3].format.leftIndent, 300);
    EXPECT_EQ(d.paragraphs[4].format.firstLineIndent, 0);
    EXPECT_EQ(d.paragraphs[4].format.leftIndent, 0);
}

// Found by fuzzing: a destination skipped to its end that closed the document's own group
// left the reader popping a state it no longer had.
TEST(Reader, endsWhereASkippedDestinationClosesTheDocument)
{
    DocumentBuilder builder;
    EXPECT_EQ(readRtf(fixture("skipped-destination-ends-document.rtf"), builder).problem,
              RtfProblem::None);
    EXPECT_TRUE(builder.take().paragraphs.empty());
}

// Found by fuzzing as a heap overflow: a \list inside a level's text cleared the levels that
// the text was being added to.
TEST(Reader, readsAListTableThatNestsAList)
{
    DocumentBuilder builder;
    readRtf(fixture("list-cleared-inside-level-text.rtf"), builder);
    EXPECT_TRUE(builder.take().paragraphs.empty());
    EXPECT_EQ(readRtfText("{\\rtf1\\pard{\\*\\pn\\pnlvlbody{\\pntxtb\\pard x}}a\\par}"), "a\n");
}

// Found by fuzzing as an out-of-bounds read: the kinds of underline other than single.
TEST(Reader, readsUnderlineKindsAndGroupScope)
{
    Document d = readRtfDocument(fixture("underline-kinds.rtf"));
    EXPECT_EQ(formatOf(d, u"dotted").underline, Underline::Dotted);
    EXPECT_EQ(formatOf(d, u"dashed").underline, Underline::Dash);
    EXPECT_EQ(formatOf(d, u"words").underline, Underline::Words);
    Document scoped = readRtfDocument("{\\rtf1 {\\b\\i in}out}");
    EXPECT_TRUE(formatOf(scoped, u"in").bold);
    EXPECT_FALSE(formatOf(scoped, u"out").bold);
    EXPECT_FALSE(formatOf(scoped, u"out").italic);
}

TEST(Reader, readsParagraphFormats)
{
    Document d = readRtfDocument("{\\rtf1\\pard\\qc\\li720\\ri360\\fi-240\\sb120\\sa60"
                                 "\\tx1000\\tqr\\tx3000\\tqc\\tx2000\\tqdec\\tx4000 one\\par"
                                 " still\\par\\pard\\qj two\\par}");
    ASSERT_EQ(d.paragraphs.size(), 3u);
    ParagraphFormat first;
    first.alignment = Alignment::Center;
    first.leftIndent = 720;
    first.rightIndent = 360;
    first.firstLineIndent = -240;
    first.spaceBefore = 120;
    first.spaceAfter = 60;
    first.tabStops = {{1000, TabKind::Left},
                      {2000, TabKind::Center},
                      {3000, TabKind::Right},
                      {4000, TabKind::Decimal}};
    EXPECT_EQ(d.paragraphs[0].format, first);
    // Paragraph formats carry over \par until \pard.
    EXPECT_EQ(d.paragraphs[1].format, first);
    ParagraphFormat justified;
    justified.alignment = Alignment::Justify;
    EXPECT_EQ(d.paragraphs[2].format, justified);
    // The last paragraph, ended by the document's group and not by \par, keeps its format.
    Document last = readRtfDocument("{\\rtf1\\ansi\\pard\\qc\\li720 centred}");
    ASSERT_EQ(last.paragraphs.size(), 1u);
    EXPECT_EQ(last.paragraphs[0].format.alignment, Alignment::Center);
    EXPECT_EQ(last.paragraphs[0].format.leftIndent, 720);
}

TEST(Reader, survivesAMillionNestedBraces)
{
    // Linear time and no recursion; what the groups past the saved ones set ends with them.
    const std::string open(1'000'000, '{'), close(1'000'000, '}');
    Document d = readRtfDocument("{\\rtf1 " + open + "\\b deep" + close + " plain}");
    EXPECT_EQ(plainTextUtf8(d), "deep plain\n");
    EXPECT_TRUE(formatOf(d, u"deep").bold);
    EXPECT_FALSE(formatOf(d, u" plain").bold);
    // A table opened that deep ends there too: the text after it is text again.
    EXPECT_EQ(readRtfText("{\\rtf1 " + open + "{\\fonttbl{\\f0 Arial;}}" + close + " after}"),
              " after\n");
}

// Each of these once multiplied a small file into minutes or gigabytes: what a file may repeat
// is bounded where it is read.
TEST(Reader, boundsWhatAFileCanMultiply)
{
    std::string levelText;
    for (int i = 0; i < 65'535; ++i)
        levelText += "\\'00";
    const std::string list =
        "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'ff" + levelText +
        ";}}\\listid1}}{\\*\\listoverridetable{\\listoverride" + "\\listid1\\ls1}}\\ls1 a\\par}";
    EXPECT_EQ(readRtfText(list), std::string(maxLabelLength, '1') + "\ta\n");

    const std::string before(100'000, 'b');
    // \pn's text is a list level's too: its label is bounded as a whole.
    EXPECT_EQ(readRtfText("{\\rtf1{\\pn\\pnlvlbody\\pndec{\\pntxtb " + before + "}}a\\par c\\par}"),
              std::string(maxLabelLength, 'b') + "\ta\n" + std::string(maxLabelLength, 'b') +
                  "\tc\n");
    EXPECT_EQ(readRtfText("{\\rtf1{\\listtext " + before + "}a\\par}"),
              std::string(maxLabelLength, 'b') + "a\n");

    const std::string name(100'000, 'n');
    Document fonts = readRtfDocument("{\\rtf1{\\fonttbl{\\f1 " + name + ";}}\\f1 a}");
    EXPECT_EQ(formatOf(fonts, u"a").fontFamily.size(), 255u);

    std::string tabs = "{\\rtf1\\pard";
    for (int position = 400'000; position > 0; --position)
        tabs += "\\tx" + std::to_string(position);
    Document tabbed = readRtfDocument(tabs + " a\\par b\\par}");
    const std::vector<TabStop>& stops = tabbed.paragraphs[0].format.tabStops;
    ASSERT_EQ(stops.size(), maxTabStops);
    EXPECT_TRUE(std::is_sorted(stops.begin(), stops.end(),
                               [](auto& a, auto& b) { return a.position < b.position; }));
    EXPECT_EQ(stops.front().position, 400'000 - int(maxTabStops) + 1);
    EXPECT_EQ(&stops, &tabbed.paragraphs[1].format.tabStops.get()); // shared, not copied

    Document sizes = readRtfDocument("{\\rtf1\\fs99999 big\\fs1 small}");
    EXPECT_EQ(formatOf(sizes, u"big").sizeHalfPoints, 3276);
    EXPECT_EQ(formatOf(sizes, u"small").sizeHalfPoints, 2);
}

TEST(Reader, survivesHostileCounts)
{
    EXPECT_EQ(readRtfText("{\\rtf1\\bin2147483647 x}"), "");
    EXPECT_EQ(readRtfText("{\\rtf1\\uc2147483647\\u65 bc}d"), "A\n");
    EXPECT_EQ(readRtfText("{\\rtf1\\ansicpg-5\\'e8\\fs-9 x}"), "èx\n");
}

TEST(ReadDocument, readsNonRtfAsPlainText)
{
    DocumentBuilder builder;
    ReadOutcome outcome = readDocument("{\\rtx not rtf}\r\nline", builder);
    EXPECT_EQ(outcome.format, SourceFormat::PlainText);
    EXPECT_EQ(outcome.rtf.problem, RtfProblem::NotRtf);
    EXPECT_EQ(plainTextUtf8(builder.take()), "{\\rtx not rtf}\nline\n");
    EXPECT_EQ(readDocument("{\\rtf1 x", builder).format, SourceFormat::Rtf);
}

} // namespace
