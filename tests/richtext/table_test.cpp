// Tables: each construct in the smallest file that shows it, and the writer's tables read back.
#include "CaseNames.h"
#include "RtfTestIo.h"

#include <gtest/gtest.h>

using namespace richtext;

namespace {

// The rows of a document, in order.
std::vector<TableRow> rowsOf(const Document& document)
{
    // Entries of tableEnds with no row are skipped, so only rows are returned, in the order their
    // ends appear.
    std::vector<TableRow> rows;
    for (const TableEnd& end : document.tableEnds) {
        if (end.row)
            rows.push_back(*end.row);
    }
    return rows;
}

TEST(TableReader, rowPropertiesBeforeTheCellsOrOnlyBeforeTheRow)
{
    // Given a row defined before its cells (Word) and one defined only before \row
    for (const char* rtf :
         {"{\\rtf1\\trowd\\trgaph108\\trleft-108\\cellx1000\\cellx3000\\pard\\intbl a\\cell b"
          "\\cell\\row\\pard after\\par}",
          "{\\rtf1\\pard\\intbl a\\cell b\\cell\\trowd\\trgaph108\\trleft-108\\cellx1000"
          "\\cellx3000\\row\\pard after\\par}"}) {
        // When it is read
        const Document d = readRtfDocument(rtf);
        // Then both give the same row, and the text keeps a row a line
        ASSERT_EQ(rowsOf(d).size(), 1u) << rtf;
        const TableRow row = rowsOf(d)[0];
        EXPECT_EQ(row.format.left, -108);
        EXPECT_EQ(row.format.gap, 108);
        ASSERT_EQ(row.cells.size(), 2u);
        EXPECT_EQ(row.cells[0].right, 1000);
        EXPECT_EQ(row.cells[1].right, 3000);
        // Cells are separated by tabs and each row ends a line; the paragraphs are a, b and after,
        // so paragraphs[2] is outside the table.
        EXPECT_EQ(plainTextUtf8(d), "a\tb\nafter\n");
        EXPECT_EQ(d.paragraphs[0].format.tableDepth, 1);
        EXPECT_EQ(d.paragraphs[2].format.tableDepth, 0);
    }
}

TEST(TableReader, cellPropertiesGoToTheCellThatTheirCellxEnds)
{
    // Cell properties gather until a \cellx, which gives them to the cell it ends. Colour index 1
    // of \clcbpat is red and \brdrcf2 is blue, so cell a's background is red and its bottom border
    // is blue.
    const Document d = readRtfDocument(
        "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\trowd\\trhdr"
        "\\trbrdrt\\brdrs\\brdrw10\\clvertalc\\clcbpat1\\clshdng2500\\clbrdrb\\brdrdb\\brdrw30"
        "\\brdrcf2\\clmgf\\cellx1000\\clvertalb\\clbrdrl\\brdrth\\clmrg\\cellx2000\\clvmgf"
        "\\clbrdrr\\brdrnone\\clbrdrt\\brdrtbl\\cellx3000\\pard\\intbl a\\cell\\cell "
        "c\\cell\\row}");
    ASSERT_EQ(rowsOf(d).size(), 1u);
    const TableRow row = rowsOf(d)[0];
    EXPECT_TRUE(row.format.header);
    EXPECT_EQ(row.format.borders.top, (CellBorder{CellBorderStyle::Single, 10, std::nullopt}));
    ASSERT_EQ(row.cells.size(), 3u);
    const TableCell& a = row.cells[0];
    EXPECT_EQ(a.vertical, VerticalAlignment::Center);
    EXPECT_EQ(a.background, (Color{255, 0, 0}));
    EXPECT_EQ(a.shading, 2500);
    EXPECT_EQ(a.borders.bottom, (CellBorder{CellBorderStyle::Double, 30, Color{0, 0, 255}}));
    EXPECT_EQ(a.horizontalMerge, Merge::First);
    EXPECT_EQ(row.cells[1].vertical, VerticalAlignment::Bottom);
    EXPECT_EQ(row.cells[1].borders.left.style, CellBorderStyle::Thick);
    EXPECT_EQ(row.cells[1].horizontalMerge, Merge::Continue);
    // Cell a's \clcbpat1 came before its own \cellx, so nothing carries past that boundary into
    // this cell.
    EXPECT_EQ(row.cells[1].background, std::nullopt); // \cellx ends a cell's properties
    EXPECT_EQ(row.cells[2].verticalMerge, Merge::First);
    EXPECT_EQ(row.cells[2].borders.right.style, CellBorderStyle::None);
    // \brdrtbl reads as no border, the same as \brdrnone.
    EXPECT_EQ(row.cells[2].borders.top.style, CellBorderStyle::None) << "\\brdrtbl: no border";
}

struct ShapeCase
{
    const char* what;
    const char* rtf;
    std::string text;
    // The number of cells in each row, in the order rowsOf returns them.
    std::vector<std::size_t> cellsPerRow;
};

void PrintTo(const ShapeCase& c, std::ostream* out)
{
    *out << c.what;
}

class TableShape : public testing::TestWithParam<ShapeCase>
{
};

TEST_P(TableShape, keepsEveryCellAndItsText)
{
    const Document d = readRtfDocument(GetParam().rtf);
    EXPECT_EQ(plainTextUtf8(d), GetParam().text);
    std::vector<std::size_t> cells;
    for (const TableRow& row : rowsOf(d))
        cells.push_back(row.cells.size());
    EXPECT_EQ(cells, GetParam().cellsPerRow);
    // And the writer's file reads back as the same document.
    EXPECT_EQ(readRtfDocument(writeRtfDocument(d)), asWritten(d));
}

// Cells are counted from the \cell words, not from the \cellx boundaries: one boundary with three
// cells gives three, and three boundaries with one cell gives one. A stray \row makes no row, and
// a row with no \trowd of its own reuses the previous row's definition.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableShape,
    testing::Values(
        ShapeCase{"more cells than boundaries",
                  "{\\rtf1\\trowd\\cellx1000\\intbl a\\cell b\\cell c\\cell\\row}",
                  "a\tb\tc\n",
                  {3}},
        ShapeCase{"fewer cells than boundaries",
                  "{\\rtf1\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl a\\cell\\row}",
                  "a\n",
                  {1}},
        ShapeCase{"text after the last cell is a cell",
                  "{\\rtf1\\trowd\\cellx1000\\intbl a\\cell b\\row after\\par}",
                  "a\tb\nafter\n",
                  {2}},
        ShapeCase{"a row with no \\row ends with the table",
                  "{\\rtf1\\trowd\\cellx1000\\intbl a\\cell\\pard after\\par}",
                  "a\nafter\n",
                  {1}},
        ShapeCase{"a stray \\row", "{\\rtf1 a\\par\\row b\\par}", "a\nb\n", {}},
        ShapeCase{"the definition holds for the next rows",
                  "{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row"
                  "\\intbl c\\cell d\\cell\\row}",
                  "a\tb\nc\td\n",
                  {2, 2}},
        ShapeCase{"paragraphs in a cell",
                  "{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl a\\par b\\cell c\\cell\\row}",
                  "a\nb\tc\n",
                  {2}},
        // As Word writes a table in a cell: the inner row's properties before \nestrow.
        ShapeCase{"a nested table",
                  "{\\rtf1\\trowd\\cellx4000\\cellx6000\\pard\\intbl outer\\par"
                  "\\pard\\intbl\\itap2 x\\nestcell y\\nestcell{\\*\\nesttableprops\\trowd"
                  "\\cellx1000\\cellx2000\\nestrow}{\\nonesttables\\par}\\pard\\intbl\\cell z"
                  "\\cell\\row}",
                  "outer\nx\ty\n\tz\n",
                  {2, 2}},
        ShapeCase{"nested deeper than it can be",
                  "{\\rtf1\\intbl\\itap99 a\\nestcell\\nestrow}",
                  "a\n",
                  {1}}),
    NamedByWhat());

TEST(TableReader, nestedRowsTakeTheirPropertiesFromNestTableProps)
{
    const Document d = readRtfDocument(
        "{\\rtf1\\trowd\\cellx5000\\pard\\intbl\\itap2 x\\nestcell{\\*\\nesttableprops\\trowd"
        "\\trgaph55\\cellx1234\\nestrow}\\pard\\intbl\\cell\\row}");
    const std::vector<TableRow> rows = rowsOf(d);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].depth, 2);
    EXPECT_EQ(rows[0].format.gap, 55);
    EXPECT_EQ(rows[0].cells[0].right, 1234);
    EXPECT_EQ(rows[1].depth, 1);
    // The nested definition went into its own row, and the outer row keeps the 5000 boundary it
    // had before.
    EXPECT_EQ(rows[1].cells[0].right, 5000); // the outer row's, untouched by the nested one
}

TEST(TableWriter, writesRowsAsWordDoes)
{
    // The first row's cells are given a red background and a vertical merge start; the second row
    // continues the merge and has an empty first cell.
    Document d = readRtfDocument(
        "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\trowd\\trgaph108\\clcbpat1\\clvmgf"
        "\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row\\trowd\\trgaph108\\clvmrg"
        "\\cellx1000\\cellx2000\\pard\\intbl\\cell c\\cell\\row\\pard after\\par}");
    const std::string rtf = writeRtfDocument(d);
    // The definition before the row's first paragraph, cells ended by \cell, the row by \row.
    EXPECT_NE(rtf.find("\\trowd\\trgaph108\\clvmgf\\clcbpat1\\cellx1000\\cellx2000\r\n"
                       "\\pard\\intbl"),
              std::string::npos)
        << rtf;
    // The last cell of the row ends with \cell, and only then does \row follow on the next line.
    EXPECT_NE(rtf.find("b\\cell\r\n\\row"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\row\r\n\\pard\r\nafter\\par"), std::string::npos) << rtf;
    EXPECT_EQ(readRtfDocument(rtf), asWritten(d));
}

} // namespace
