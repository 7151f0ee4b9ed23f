/*
 * Checks that RTF lists are read into each paragraph's list and level, with their labels in the
 * plain text, and that the RtfWriter's output reads back as the same document. The parameterized
 * suite takes one ListCase per construct. It reads the RTF, compares the printed text and every
 * paragraph's level, then replays the document into an RtfWriter and reads that output again. The
 * other tests check three things: repeated \pn groups of one format share a list id, the writer
 * numbers lists by first use, and every corpus file with a list survives a write and a read.
 */
#include "CaseNames.h"
#include "RtfTestIo.h"
#include "RtfWriter.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

using namespace richtext;
using namespace std::string_literals;

namespace {

// A list table of one list (\listid5, override \ls1) whose levels are given.
std::string listTable(const std::string& levels)
{
    // Every case that uses this table names \ls1, which reaches the list only through this
    // override entry mapping \ls1 to \listid5.
    return "{\\*\\listtable{\\list" + levels +
           "\\listid5}}{\\*\\listoverridetable{\\listoverride\\listid5\\ls1}}";
}

// One construct: its RTF, the expected plain text, the expected level of each paragraph, and
// optionally the expected level text of the first paragraph's level.
struct ListCase
{
    const char* what;
    std::string rtf;
    std::string text;                   // as brindlemark-text prints it, labels included
    std::vector<int> levels;            // of each paragraph; -1: in no list
    // Left empty, the level-text check is skipped. In the first case it is the \leveltext as read:
    // a count of 3, then "(", the placeholder for level 0's number, and ")".
    std::u16string firstLevelText = {}; // of the first item's level, where it matters
};

// Lets gtest print a case by its description alone.
void PrintTo(const ListCase& c, std::ostream* out)
{
    *out << c.what;
}

class ListConstruct : public testing::TestWithParam<ListCase>
{
};

// Each construct in the smallest file that shows it: the items are a list in the model, and the
// writer's file reads back as the same document, every list kept.
TEST_P(ListConstruct, isAListAndSurvivesTheWriter)
{
    const ListCase& c = GetParam();
    const Document read = readRtfDocument(c.rtf);
    EXPECT_EQ(plainTextUtf8(read), c.text);
    std::vector<int> levels;
    for (const Paragraph& p : read.paragraphs)
        levels.push_back(p.format.list.empty() ? -1 : p.format.listLevel);
    EXPECT_EQ(levels, c.levels);
    if (!c.firstLevelText.empty()) {
        const ParagraphFormat& first = read.paragraphs.front().format;
        ASSERT_FALSE(first.list.empty());
        // The ASSERT above stops the test before get() is called on an empty list; listLevel then
        // indexes the list's levels.
        EXPECT_EQ(first.list.get().levels[std::size_t(first.listLevel)].text, c.firstLevelText);
    }

    RtfWriter writer;
    replay(read, writer);
    const std::string written = writer.finish();
    const Document again = readRtfDocument(written);
    EXPECT_EQ(again, asWritten(read)) << written;
    EXPECT_EQ(plainTextUtf8(again), c.text) << written;
    // Readers without a list table see the labels.
    if (std::count(levels.begin(), levels.end(), -1) < std::ptrdiff_t(levels.size())) {
        EXPECT_NE(written.find("{\\listtext"), std::string::npos) << written;
    }
}

// In the second case, \levelstartat3 with \levelnfc4 gives c. and d., and the plain paragraph
// between them does not reset the count. In the \pn case, \pnucrm with \pnstart4 gives IV) then
// V), and \pnlvlcont leaves d in no list.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListConstruct,
    testing::Values(
        ListCase{"decimal with text before and after, indents of its level",
                 "{\\rtf1" +
                     listTable("{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'03(\\'00);}"
                               "{\\levelnumbers\\'02;}\\fi-360\\li720}") +
                     "\\pard\\ls1{\\listtext (1)\\tab}a\\par{\\listtext (2)\\tab}b\\par}",
                 "(1)\ta\n(2)\tb\n",
                 {0, 0},
                 u"\x03(\x00)"s},
        ListCase{"a start past 1, and the text between items keeps the count",
                 "{\\rtf1" +
                     listTable("{\\listlevel\\levelnfc4\\levelstartat3{\\leveltext\\'02\\'00.;}}") +
                     "\\pard\\ls1 a\\par\\pard between\\par\\pard\\ls1 b\\par}",
                 "c.\ta\nbetween\nd.\tb\n",
                 {0, -1, 0}},
        ListCase{"levels of the form 1.4. start again after a shallower item",
                 "{\\rtf1" +
                     listTable("{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}"
                               "{\\listlevel\\levelnfc0{\\leveltext\\'04\\'00.\\'01.;}}") +
                     "\\pard\\ls1 a\\par\\ilvl1 b\\par c\\par\\ilvl0 d\\par\\ilvl1 e\\par}",
                 "1.\ta\n1.1.\tb\n1.2.\tc\n2.\td\n2.1.\te\n",
                 {0, 1, 1, 0, 1}},
        ListCase{"bullets by depth, roman numbers, no number",
                 "{\\rtf1" +
                     listTable("{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3913 ?;}}"
                               "{\\listlevel\\levelnfc2{\\leveltext\\'02\\'01);}}"
                               "{\\listlevel\\levelnfc255{\\leveltext;}}") +
                     "\\pard\\ls1 a\\par\\ilvl1 b\\par\\ilvl2 c\\par}",
                 "\u2022\ta\ni)\tb\nc\n",
                 {0, 1, 2}},
        ListCase{"numbers Qt has no style for: ordinals count in decimal",
                 "{\\rtf1" + listTable("{\\listlevel\\levelnfc5{\\leveltext\\'02\\'00.;}}") +
                     "\\pard\\ls1 a\\par}",
                 "1.\ta\n",
                 {0}},
        ListCase{"Word 95 numbering is a list, a bullet another",
                 "{\\rtf1\\pard{\\*\\pn\\pnlvlbody\\pnucrm\\pnstart4{\\pntxta )}}a\\par b\\par"
                 "\\pard{\\*\\pn\\pnlvlblt{\\pntxtb \\'b7}}c\\par"
                 "\\pard{\\*\\pn\\pnlvlcont}d\\par}",
                 "IV)\ta\nV)\tb\n\u2022\tc\nd\n",
                 {0, 0, 0, -1}},
        ListCase{"a label without a list stays text",
                 "{\\rtf1{\\listtext 7.\\tab}a\\par}",
                 "7.\ta\n",
                 {-1}}),
    NamedByWhat());

// Paragraphs a and b repeat the same decimal \pn and so share one list id. The \pnucltr of c gives
// another list, yet its label is C., the third letter.
TEST(Lists, wordNinetyFiveRepeatingItsNumberingPerParagraphIsOneList)
{
    const Document read =
        readRtfDocument("{\\rtf1\\pard{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}a\\par"
                        "\\pard{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}b\\par"
                        "\\pard{\\*\\pn\\pnlvlbody\\pnucltr{\\pntxta .}}c\\par}");
    ASSERT_EQ(read.paragraphs.size(), 3u);
    EXPECT_EQ(read.paragraphs[0].format.list.get().id, read.paragraphs[1].format.list.get().id);
    EXPECT_NE(read.paragraphs[1].format.list.get().id, read.paragraphs[2].format.list.get().id);
    EXPECT_EQ(plainTextUtf8(read), "1.\ta\n2.\tb\nC.\tc\n");
}

// The \pn bullet paragraph comes first, so the writer gives it \ls1. The list-table list, used
// second, gets \ls2, with an override entry pointing \ls2 at \listid2.
TEST(Lists, theWriterNumbersListsInOrderOfUse)
{
    const Document read =
        readRtfDocument("{\\rtf1" + listTable("{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}") +
                        "\\pard{\\*\\pn\\pnlvlblt}x\\par\\pard\\ls1 a\\par}");
    RtfWriter writer;
    replay(read, writer);
    const std::string written = writer.finish();
    EXPECT_NE(written.find("\\ls1\\ilvl0"), std::string::npos) << written;
    EXPECT_NE(written.find("\\ls2\\ilvl0"), std::string::npos) << written;
    EXPECT_NE(written.find("{\\listoverride\\listid2\\listoverridecount0\\ls2}"), std::string::npos)
        << written;
}

} // namespace

namespace {

// Every list of the real files beside the project survives the writer.
TEST(Lists, theCorpusListsSurviveTheWriter)
{
    const std::filesystem::path corpus = BRINDLEMARK_CORPUS_DIR;
    // Without the corpus directory the test is skipped rather than failed.
    if (!std::filesystem::is_directory(corpus))
        GTEST_SKIP() << "no RTF corpus at " << corpus;
    int withLists = 0;
    for (const std::filesystem::path& path : corpusRtfFiles(corpus)) {
        const Document read = readRtfDocument(fileBytes(path.string()));
        // Files whose paragraphs are all outside lists are neither counted nor checked.
        if (std::none_of(read.paragraphs.begin(), read.paragraphs.end(),
                         [](const Paragraph& p) { return !p.format.list.empty(); }))
            continue;
        ++withLists;
        EXPECT_TRUE(readRtfDocument(writeRtfDocument(read)) == asWritten(read)) << path;
    }
    // At least one corpus file must have a list, so the test cannot pass with nothing checked.
    EXPECT_GT(withLists, 0);
}

} // namespace
