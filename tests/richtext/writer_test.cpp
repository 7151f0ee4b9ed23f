/*
 * Checks the RTF the writer emits. Each test passes UTF-16 runs with character formats to text(),
 * ends paragraphs with endParagraph() and compares what finish() returns. Font and colour tables
 * come from the formats used, so one test checks the header in full and the rest compare only the
 * body after the generator group. A round trip through the reader covers font names, and a reused
 * writer must repeat its output exactly.
 */
#include "RtfTestIo.h"
#include "RtfWriter.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace richtext;

namespace {

std::string write(std::u16string_view text, const CharFormat& format = {},
                  const ParagraphFormat& paragraph = {})
{
    RtfWriter writer;
    writer.text(text, format);
    writer.endParagraph(paragraph);
    return writer.finish();
}

std::string body(const std::string& rtf)
{
    // The body starts after the generator group that ends the header; 15 is the length of the
    // marker, "Brindlemark;}" followed by CR LF.
    std::size_t start = rtf.find("Brindlemark;}\r\n");
    return rtf.substr(start + 15);
}

TEST(Writer, writesTheHeaderWordAndLibreOfficeExpect)
{
    CharFormat arial;
    arial.fontFamily = u"Arial";
    arial.fontPitch = FontPitch::Variable;
    arial.color = Color{255, 0, 0};
    CharFormat cyrillic;
    cyrillic.fontFamily = u"Arial";
    cyrillic.fontCharset = 204;
    RtfWriter writer;
    writer.text(u"a", arial);
    writer.text(u"b", cyrillic);
    writer.endParagraph({});
    // Fonts are numbered by first use, and the same family with another charset gets its own
    // entry. An unset charset comes out as 238, matching \ansicpg1250. The colour table opens with
    // an empty auto entry, so red is cf1.
    EXPECT_EQ(writer.finish(), "{\\rtf1\\ansi\\ansicpg1250\\uc1\r\n"
                               "{\\fonttbl\r\n"
                               "{\\f0\\fnil\\fcharset238\\fprq2 Arial;}\r\n"
                               "{\\f1\\fnil\\fcharset204 Arial;}}\r\n"
                               "{\\colortbl;\\red255\\green0\\blue0;}\r\n"
                               "{\\*\\generator Brindlemark;}\r\n"
                               "\\plain\\f0\\cf1 a\\plain\\f1 b\\par\r\n"
                               "}\r\n");
}

TEST(Writer, encodesByTheFontsCodePage)
{
    // Central European text as \'hh, the rest as \u with a fallback, astral characters as two
    // \u; specials escaped, tabs and line breaks as words.
    EXPECT_EQ(body(write(u"Žluťoučký \u20AC \u4E2D\U0001F600 {\\}\t\u2028")),
              "\\plain \\'8elu\\'9dou\\'e8k\\'fd \\'80 \\u20013?\\u-10179?\\u-8704? "
              "\\{\\\\\\}\\tab \\line \\par\r\n}\r\n");
    CharFormat cyrillic;
    cyrillic.fontFamily = u"Arial";
    cyrillic.fontCharset = 204;
    EXPECT_EQ(body(write(u"Жč", cyrillic)), "\\plain\\f0 \\'c6\\u269?\\par\r\n}\r\n");
    // The ANSI charset means different pages to different readers: only \u is safe.
    CharFormat western = cyrillic;
    western.fontCharset = 0;
    EXPECT_EQ(body(write(u"é", western)), "\\plain\\f0 \\u233?\\par\r\n}\r\n");
}

// The symbol font's name went through its glyph encoder, as \u83?\u121?...
TEST(Writer, writesTheFontsFamilyFallbackAndNameInItsTable)
{
    // The font class picks \froman or \fswiss, and the fallback name goes into an ignorable
    // \*\falt group.
    CharFormat symbol;
    symbol.fontFamily = u"Symbol";
    symbol.fontCharset = 2;
    symbol.fontClass = FontFamilyClass::Roman;
    CharFormat calibri;
    calibri.fontFamily = u"Calibri";
    calibri.fontFallback = u"Arial";
    calibri.fontClass = FontFamilyClass::Swiss;
    RtfWriter writer;
    writer.text(u"\uF061", symbol);
    writer.text(u"b", calibri);
    writer.endParagraph({});
    const std::string rtf = writer.finish();
    EXPECT_NE(rtf.find("{\\f0\\froman\\fcharset2 Symbol;}"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("{\\f1\\fswiss\\fcharset238{\\*\\falt Arial} Calibri;}"), std::string::npos)
        << rtf;
}

// Found by fuzzing: a symbol font's name was written as glyph numbers and read back as
// other letters.
TEST(Writer, writesASymbolFontsNameAsText)
{
    CharFormat symbol;
    symbol.fontFamily = u"\uF053y";
    symbol.fontCharset = 2;
    // Whole documents are compared, so the private-use font name must come back exactly as set.
    Document d;
    d.paragraphs.push_back({{{u"\uF0B7", symbol}}, {}});
    EXPECT_EQ(readRtfDocument(writeRtfDocument(d)), d);
}

TEST(Writer, writesFormatsOnlyWhereTheyChange)
{
    CharFormat bold;
    bold.bold = true;
    bold.sizeHalfPoints = 20;
    bold.underline = Underline::Double;
    bold.vertical = VerticalPosition::Superscript;
    bold.background = Color{1, 2, 3};
    ParagraphFormat centred;
    centred.alignment = Alignment::Center;
    centred.leftIndent = 720;
    centred.firstLineIndent = -360;
    centred.spaceAfter = 120;
    centred.tabStops = {{100, TabKind::Left}, {2000, TabKind::Decimal}};
    RtfWriter writer;
    writer.text(u"x", bold);
    writer.text(u"y", bold);
    writer.endParagraph(centred);
    writer.text(u"z", bold);
    writer.endParagraph(centred);
    writer.endParagraph({});
    EXPECT_EQ(body(writer.finish()), "\\pard\\qc\\li720\\fi-360\\sa120\\tx100\\tqdec\\tx2000\r\n"
                                     "\\plain\\fs20\\b\\uldb\\super\\highlight1 xy\r\n"
                                     "\\nosupersub\\par\r\n"
                                     "\\plain\\fs20\\b\\uldb\\super\\highlight1 z"
                                     "\\nosupersub\\par\r\n"
                                     "\\pard\r\n"
                                     "\\par\r\n"
                                     "}\r\n");
}

TEST(Writer, endsSuperAndSubscriptExplicitly)
{
    // LibreOffice 7.4 reads "a\super b\plain c\par d" with the paragraph break moved to
    // before "b"; \nosupersub before \plain and \par keeps the break where it is.
    CharFormat super;
    super.vertical = VerticalPosition::Superscript;
    RtfWriter writer;
    writer.text(u"a", {});
    writer.text(u"b", super);
    writer.text(u"c", {});
    writer.endParagraph({});
    writer.text(u"d", super);
    writer.endParagraph({});
    EXPECT_EQ(body(writer.finish()), "\\plain a\\plain\\super b\\nosupersub\\plain c\\par\r\n"
                                     "\\plain\\super d\\nosupersub\\par\r\n"
                                     "}\r\n");
}

TEST(Writer, keepsLinesShort)
{
    std::u16string text;
    // Each "slovo řeč " is 16 bytes of RTF, with ř and č as \'hh escapes, so 200 of them make 3200
    // bytes; at 90 a line that needs about 36 lines.
    for (int i = 0; i < 200; ++i)
        text += u"slovo řeč ";
    std::istringstream lines(write(text));
    std::size_t count = 0;
    for (std::string line; std::getline(lines, line); ++count)
        EXPECT_LE(line.size(), 90u) << line;
    EXPECT_GT(count, 20u);
}

TEST(Writer, isReadyForTheNextDocumentAfterFinish)
{
    // Nothing from the first document, its font table included, may carry over into the second.
    RtfWriter writer;
    CharFormat f;
    f.fontFamily = u"A";
    writer.text(u"one", f);
    writer.endParagraph({});
    std::string first = writer.finish();
    writer.text(u"one", f);
    writer.endParagraph({});
    EXPECT_EQ(writer.finish(), first);
}

} // namespace
