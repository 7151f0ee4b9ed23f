// Tables in the editing area: built as QTextTables, written back from them, through the
// clipboard, and under the keyboard.
#include "DocumentModel.h"
#include "RichEdit.h"
#include "RtfTestIo.h"
#include "TextDocumentIo.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace richtext;

namespace {

QTextTable* firstTable(const QTextDocument& document)
{
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame))
            return table;
    }
    return nullptr;
}

QString cellText(QTextTable* table, int row, int column)
{
    QTextCursor cursor = table->cellAt(row, column).firstCursorPosition();
    cursor.setPosition(table->cellAt(row, column).lastPosition(), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

Document reread(const QTextDocument& document)
{
    const QByteArray rtf = writeRtf(document);
    return readRtfDocument(std::string_view(rtf.constData(), std::size_t(rtf.size())));
}

// Rows of different boundaries (as Word writes them), a vertical merge, shading and borders.
const char* wordTable =
    "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}before\\par"
    "\\trowd\\trgaph108\\trhdr\\clvmgf\\clcbpat1\\clbrdrb\\brdrdb\\brdrw15\\cellx2000"
    "\\cellx6000\\pard\\intbl a\\cell b\\cell\\row"
    "\\trowd\\trgaph108\\clvmrg\\clcbpat1\\clbrdrb\\brdrdb\\brdrw15\\cellx2000\\cellx4000"
    "\\clvertalc\\cellx6000\\pard\\intbl\\cell c\\cell d\\par e\\cell\\row"
    "\\pard after\\par}";

TEST(QtTables, rowsOfDifferentBoundariesShareOneGrid)
{
    auto document = readTextDocument(wordTable);
    QTextTable* table = firstTable(*document);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 3); // boundaries 0, 2000, 4000, 6000
    EXPECT_EQ(table->format().headerRowCount(), 1);
    EXPECT_EQ(table->cellAt(0, 0).rowSpan(), 2);    // \clvmgf over \clvmrg
    EXPECT_EQ(table->cellAt(0, 1).columnSpan(), 2); // 2000 to 6000 over 4000
    EXPECT_EQ(cellText(table, 0, 0), "a");
    EXPECT_EQ(cellText(table, 0, 1), "b");
    EXPECT_EQ(cellText(table, 1, 1), "c");
    EXPECT_EQ(cellText(table, 1, 2), QString("d") + QChar::ParagraphSeparator + "e");
    EXPECT_EQ(table->cellAt(0, 0).format().background().color(), QColor(255, 0, 0));
    EXPECT_EQ(table->cellAt(1, 2).format().verticalAlignment(), QTextCharFormat::AlignMiddle);
    // No paragraph of Qt's own before or after the table.
    EXPECT_EQ(document->toPlainText(), QString("before\na\nb\nc\nd\ne\nafter"));
}

TEST(QtTables, writingBackKeepsEveryRowCellAndProperty)
{
    // Given the table read into the editing area
    const Document original = readRtfDocument(wordTable);
    auto document = readTextDocument(wordTable);
    // When it is written and read again, it is the file's table
    const Document again = reread(*document);
    EXPECT_EQ(plainTextUtf8(again), plainTextUtf8(original));
    EXPECT_EQ(again.tableEnds, original.tableEnds);
    EXPECT_EQ(again.paragraphs.size(), original.paragraphs.size());
}

TEST(QtTables, rowsOfEverOtherBoundariesGoIntoTablesOfBoundedWidth)
{
    // Each row ends its one cell further right: one grid of all boundaries would be 200 x 201.
    QByteArray rtf = "{\\rtf1 ";
    for (int i = 0; i < 200; ++i)
        rtf += QByteArray("\\trowd\\cellx") + QByteArray::number(1000 + 10 * i) +
               "\\pard\\intbl r" + QByteArray::number(i) + "\\cell\\row\n";
    rtf += "\\pard after\\par}";
    const Document original = readRtfDocument(rtf.toStdString());
    auto document = readTextDocument(rtf);
    int tables = 0;
    for (QTextFrame* frame : document->rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        ASSERT_TRUE(table);
        EXPECT_LE(table->columns(), 63);
        ++tables;
    }
    EXPECT_GT(tables, 1);
    // Saved, the parts are one table again, row for row.
    const Document again = reread(*document);
    EXPECT_EQ(plainTextUtf8(again), plainTextUtf8(original));
    EXPECT_EQ(again.tableEnds, original.tableEnds);
}

TEST(QtTables, nestedTablesAndTablesAtTheEdgesSurvive)
{
    for (const char* rtf : {
             // nested, with the inner table first in its cell
             "{\\rtf1\\trowd\\cellx4000\\cellx6000\\pard\\intbl\\itap2 x\\nestcell y\\nestcell"
             "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}\\pard\\intbl after x"
             "\\cell z\\cell\\row\\pard end\\par}",
             // a table that starts and ends the document
             "{\\rtf1\\trowd\\cellx1000\\pard\\intbl only\\cell\\row}",
         }) {
        const Document original = readRtfDocument(rtf);
        auto document = readTextDocument(rtf);
        const Document again = reread(*document);
        EXPECT_EQ(again.tableEnds, original.tableEnds) << rtf;
        EXPECT_EQ(plainTextUtf8(again).substr(0, plainTextUtf8(original).size()),
                  plainTextUtf8(original))
            << rtf;
        // And once more: what we write is stable.
        auto secondDocument = readTextDocument(writeRtf(*document));
        EXPECT_EQ(writeRtf(*secondDocument), writeRtf(*document)) << rtf;
    }
}

class TableEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        edit.setDocument(readTextDocument(wordTable).release());
        edit.resize(400, 300);
        edit.show();
        edit.activateWindow();
        edit.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
        table = firstTable(*edit.document());
        ASSERT_TRUE(table);
    }

    RichEdit edit;
    QTextTable* table = nullptr;
};

TEST_F(TableEditTest, typingGoesIntoTheCellAndTabInsertsNothing)
{
    edit.setTextCursor(table->cellAt(0, 1).lastCursorPosition());
    QTest::keyClicks(&edit, "X");
    QTest::keyClick(&edit, Qt::Key_Tab);
    EXPECT_EQ(cellText(table, 0, 1), "bX");
    EXPECT_TRUE(edit.hasFocus());
    // The arrow keys leave the cell as QTextEdit moves them: right at its end goes on.
    QTest::keyClick(&edit, Qt::Key_Right);
    EXPECT_EQ(edit.textCursor().position(), table->cellAt(1, 1).firstPosition());
}

TEST_F(TableEditTest, copyAndPasteOfPartOfATableKeepsItsCells)
{
    QTextCursor selection = table->cellAt(1, 1).firstCursorPosition();
    selection.setPosition(table->cellAt(1, 2).lastPosition(), QTextCursor::KeepAnchor);
    edit.setTextCursor(selection);
    edit.copy();
    ASSERT_TRUE(QApplication::clipboard()->mimeData()->hasFormat("text/rtf"));

    RichEdit target;
    target.paste();
    QTextTable* pasted = firstTable(*target.document());
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->columns(), 2);
    EXPECT_EQ(cellText(pasted, 0, 0), "c");
    EXPECT_EQ(cellText(pasted, 0, 1), QString("d") + QChar::ParagraphSeparator + "e");
}

} // namespace
