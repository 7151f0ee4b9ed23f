/*
 * Checks how the RTF reader keeps \pict pictures, paragraph shading and paragraph borders, and
 * that the writer gives them back. picturesOf gathers every non-empty picture from all runs, in
 * paragraph order. The picture tests compare kind, raw bytes, the control words as written and the
 * shown size in twips. They then check where pictures sit among runs, which pictures are passed
 * over, what a truncated file keeps and how a written file reads back. The shading test traces
 * shownBackground's blend of two colours, and the border test reads each side's style, width,
 * spacing and colour.
 */
#include "RtfShading.h"
#include "RtfTestIo.h"

#include <gtest/gtest.h>

using namespace richtext;
using namespace std::literals;

namespace {

// Runs whose picture is empty are skipped, so a paragraph without pictures adds nothing.
std::vector<Picture> picturesOf(const Document& document)
{
    std::vector<Picture> pictures;
    for (const Paragraph& p : document.paragraphs) {
        for (const TextRun& run : p.runs) {
            if (!run.picture.empty())
                pictures.push_back(run.picture);
        }
    }
    return pictures;
}

// One reading case: the RTF, the expected kind and bytes, the control words the picture keeps, and
// its shown width and height.
struct PictureCase
{
    const char* what;
    std::string_view rtf;
    PictureKind kind;
    std::string_view data;
    std::string_view words;
    int width, height;
};

TEST(Pictures, AreReadWithTheirBytesWordsAndShownSize)
{
    // Worked sizes: \picw10 pixels at 96 dpi are 150 twips, halved by \picscalex50 to 75, and
    // \pich20 is 300 twips, doubled to 600. A metafile's \picw1000 is 10 mm, 566.9 twips, shown as
    // 567. Where no height is given the height stays 0, and the huge goal width is cut to
    // maxShownPictureTwips.
    const PictureCase cases[] = {
        {"hex digits with spaces and line ends between them",
         "{\\rtf1 {\\pict\\pngblip\\picw4\\pich2\\picwgoal60\\pichgoal30 89 50\r\n4e\n47}}",
         PictureKind::Png, "\x89PNG", "\\pngblip\\picw4\\pich2\\picwgoal60\\pichgoal30", 60, 30},
        {"\\bin gives raw bytes, braces and backslashes included",
         "{\\rtf1 {\\pict\\jpegblip\\picwgoal100\\pichgoal50\\bin4 {\\}\xff}}", PictureKind::Jpeg,
         "{\\}\xff", "\\jpegblip\\picwgoal100\\pichgoal50", 100, 50},
        {"without a goal size a bitmap's pixels are at 96 dpi, and scaling applies",
         "{\\rtf1 {\\pict\\pngblip\\picw10\\pich20\\picscalex50\\picscaley200 00}}",
         PictureKind::Png, "\0"sv, "\\pngblip\\picw10\\pich20\\picscalex50\\picscaley200", 75, 600},
        {"a metafile measures in 0.01 mm; its words stay as written",
         "{\\rtf1 {\\pict\\wmetafile8\\picw1000\\pich500\\picbmp\\picbpp4 0102}}", PictureKind::Wmf,
         "\x01\x02", "\\wmetafile8\\picw1000\\pich500\\picbmp\\picbpp4", 567, 283},
        {"a huge goal size is shown bounded", "{\\rtf1 {\\pict\\emfblip\\picwgoal2000000000 ab}}",
         PictureKind::Emf, "\xab", "\\emfblip\\picwgoal2000000000", maxShownPictureTwips, 0},
        {"groups inside are about the picture, not of it",
         "{\\rtf1 {\\pict{\\*\\picprop{\\sp{\\sn a}{\\sv 1}}}\\macpict{\\*\\blipuid ffff}cd}}",
         PictureKind::MacPict, "\xcd", "\\macpict", 0, 0},
        {"\\bin in a group of its own", "{\\rtf1 {\\pict\\pngblip {\\bin2 \x89P}}}",
         PictureKind::Png, "\x89P", "\\pngblip", 0, 0},
        {"Word's picture is the one in \\shppict, and its WMF copy is skipped",
         "{\\rtf1 {\\*\\shppict{\\pict\\pngblip 01}}{\\nonshppict{\\pict\\wmetafile8 02}}}",
         PictureKind::Png, "\x01", "\\pngblip", 0, 0},
    };
    for (const PictureCase& c : cases) {
        const std::vector<Picture> pictures = picturesOf(readRtfDocument(c.rtf));
        // The ASSERT ends the case on a wrong count, so the [0] indexing below always has a
        // picture.
        ASSERT_EQ(pictures.size(), 1u) << c.what;
        EXPECT_EQ(pictures[0].kind, c.kind) << c.what;
        EXPECT_EQ(pictures[0].data, c.data) << c.what;
        EXPECT_EQ(pictures[0].words, c.words) << c.what;
        EXPECT_EQ(pictures[0].width, c.width) << c.what;
        EXPECT_EQ(pictures[0].height, c.height) << c.what;
    }
}

TEST(Pictures, StandInTheTextWhereTheyAreAndAreNoPlainText)
{
    // The picture inside {\b ...} splits the first paragraph into the runs a, picture and b. The
    // data-less {\pict} adds no run, leaving the second paragraph one run, for c.
    const Document d = readRtfDocument("{\\rtf1 a{\\b {\\pict\\pngblip 01}}b\\par {\\pict}c}");
    ASSERT_EQ(d.paragraphs.size(), 2u);
    const auto& runs = d.paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 3u);
    // A picture's run holds U+FFFC as its text, yet plainTextUtf8 leaves it out, as the last check
    // shows.
    EXPECT_EQ(runs[1].text, u"\uFFFC");
    EXPECT_TRUE(runs[1].format.bold); // the format of the group it is in
    EXPECT_FALSE(runs[1].picture.empty());
    // A picture without data has nothing to show or keep.
    EXPECT_EQ(d.paragraphs[1].runs.size(), 1u);
    EXPECT_EQ(plainTextUtf8(d), "ab\nc\n");
}

TEST(Pictures, OutsideTheTextAreReadPast)
{
    // In a list's picture bullet and in an object's data: neither shows, and the text after
    // them is read as text, not as hex.
    const Document d = readRtfDocument("{\\rtf1 {\\*\\listpicture{\\pict\\pngblip 01}}"
                                       "{\\object{\\*\\objdata 0102}{\\pict\\pngblip 03}}x}");
    // Both the \listpicture picture and the one inside \object are dropped, and the x after them
    // is the only text.
    EXPECT_TRUE(picturesOf(d).empty());
    EXPECT_EQ(plainTextUtf8(d), "x\n");
}

TEST(Pictures, ATruncatedPictureKeepsWhatWasRead)
{
    RtfReadResult result;
    // The braces never close. The reader reports UnclosedGroups, yet the two hex bytes already
    // read stay in the picture.
    const Document d = readRtfDocument("{\\rtf1 x{\\pict\\pngblip 0102", &result);
    EXPECT_EQ(result.problem, RtfProblem::UnclosedGroups);
    ASSERT_EQ(picturesOf(d).size(), 1u);
    EXPECT_EQ(picturesOf(d)[0].data, "\x01\x02");
}

TEST(Pictures, SurviveTheWriterAndTheReaderByteForByte)
{
    std::string bytes;
    // Since 7 and 256 share no factor, i * 7 takes every byte value once in each 256 steps, braces
    // and backslashes included. \bin carries them as raw bytes.
    for (int i = 0; i < 1000; ++i)
        bytes += char(i * 7);
    const std::string rtf =
        "{\\rtf1 {\\pict\\pngblip\\picw2\\pich1\\picwgoal30\\pichgoal15\\bin" +
        std::to_string(bytes.size()) + " " + bytes +
        "}\\par {\\pict\\wmetafile8\\picw100\\pich50 0a0b}{\\pict\\emfblip ff}}";
    const Document read = readRtfDocument(rtf);
    ASSERT_EQ(picturesOf(read).size(), 3u);
    const std::string written = writeRtfDocument(read);
    const Document again = readRtfDocument(written);
    EXPECT_EQ(again, asWritten(read));
    EXPECT_EQ(picturesOf(again)[0].data, bytes);
    // A hex picture is written as its control words, then CRLF, then its hex digits.
    EXPECT_NE(written.find("{\\pict\\wmetafile8\\picw100\\pich50\r\n0a0b}"), std::string::npos);
    // The writer's lines stay short, hex data included.
    std::size_t longest = 0;
    // Lines are split at CRLF. Once none is left, end is the size and start, at end + 2, passes
    // it, ending the loop. Long data must be wrapped for every line to stay within 160 characters.
    for (std::size_t start = 0, end; start < written.size(); start = end + 2) {
        end = std::min(written.find("\r\n", start), written.size());
        longest = std::max(longest, end - start);
    }
    EXPECT_LE(longest, 160u);
}

TEST(ParagraphShading, IsReadBlendedForShowingAndWrittenBackAsRead)
{
    // Colour 0 of the table is left empty, so \cbpat1 is red and \cfpat2 is blue. \shading2500 is
    // 25 percent, counted in hundredths of a percent.
    const Document d =
        readRtfDocument("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                        "\\pard\\cbpat1\\cfpat2\\shading2500 a\\par\\pard\\shading1000 b\\par"
                        "\\pard\\cbpat2 c\\par\\pard d\\par}");
    ASSERT_EQ(d.paragraphs.size(), 4u);
    const ParagraphFormat& a = d.paragraphs[0].format;
    EXPECT_EQ(a.background, (Color{255, 0, 0}));
    EXPECT_EQ(a.shadingColor, (Color{0, 0, 255}));
    EXPECT_EQ(a.shading, 2500);
    // A quarter of blue over red; ten per cent of automatic black over automatic white.
    EXPECT_EQ(shownBackground(a), (Color{191, 0, 64}));
    // Worked: 75 percent of red's 255 is 191.25 and 25 percent of blue's 255 is 63.75, shown as
    // 191 and 64. 90 percent of white's 255 is 229.5, shown as 230.
    EXPECT_EQ(shownBackground(d.paragraphs[1].format), (Color{230, 230, 230}));
    EXPECT_EQ(shownBackground(d.paragraphs[2].format), (Color{0, 0, 255}));
    // \cbpat alone shows that colour unblended; with no shading words there is no background at
    // all.
    EXPECT_EQ(shownBackground(d.paragraphs[3].format), std::nullopt);
    EXPECT_EQ(readRtfDocument(writeRtfDocument(d)), d);
}

TEST(ParagraphBorders, AreReadSideBySideAndWrittenBack)
{
    // The first paragraph names the bottom border, then the top. \brdrw, \brsp and \brdrcf follow
    // \brdrb, so they set the bottom border only.
    const Document d = readRtfDocument(
        "{\\rtf1{\\colortbl;\\red0\\green128\\blue0;}"
        "\\pard\\brdrb\\brdrs\\brdrw10\\brsp20\\brdrcf1\\brdrt\\brdrdb a\\par"
        "\\pard\\box\\brdrth\\brdrw30 b\\par"
        // A cell's border words are not the paragraph's.
        "\\trowd\\clbrdrt\\brdrs\\brdrw15\\cellx1000\\pard\\intbl\\brdrl\\brdrdot c\\cell\\row}");
    ASSERT_EQ(d.paragraphs.size(), 3u);
    const std::vector<Border> first = d.paragraphs[0].format.borders;
    ASSERT_EQ(first.size(), 2u);
    // Top comes first although the file names it second. Its style is 4, from \brdrdb, with no
    // width, space or colour.
    EXPECT_EQ(first[0], (Border{BorderSide::Top, 4, 0, 0, std::nullopt}));
    EXPECT_EQ(first[1], (Border{BorderSide::Bottom, 1, 10, 20, Color{0, 128, 0}}));
    const std::vector<Border> boxed = d.paragraphs[1].format.borders;
    ASSERT_EQ(boxed.size(), 4u);
    // \box gives all four sides, each with the style 2 of \brdrth and a width of 30.
    for (const Border& b : boxed)
        EXPECT_EQ(std::pair(int(b.style), b.width), std::pair(2, 30));
    const std::vector<Border> cell = d.paragraphs[2].format.borders;
    ASSERT_EQ(cell.size(), 1u);
    // Only \brdrl\brdrdot belongs to the paragraph; the row's \clbrdrt border is not among them.
    EXPECT_EQ(cell[0], (Border{BorderSide::Left, 5, 0, 0, std::nullopt}));
    EXPECT_EQ(readRtfDocument(writeRtfDocument(d)), d);
}

} // namespace
