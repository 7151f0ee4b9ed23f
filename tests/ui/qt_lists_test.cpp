/*
 * Tests that an RTF list opened into the editor becomes a Qt text list, and that its labels are
 * shown and written back correctly. Editing by keyboard and a round trip through the clipboard
 * must also keep the list. The fixture reads the shared list file into a document, gives it to a
 * shown RichEdit and waits until the window is active, so that simulated keys reach the editor.
 * Each check of the result compares the plain text of the document after it has been saved as RTF
 * and read again.
 */
#include "DocumentModel.h"
#include "RichEdit.h"
#include "RtfTestIo.h"
#include "TextDocumentIo.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextList>
#include <gtest/gtest.h>

namespace {

// One list, \ls1: level 0 "(1)", level 1 "1.1." (two levels: Qt has no style for it).
const QByteArray listFile =
    "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'03(\\'00);}}"
    "{\\listlevel\\levelnfc0{\\leveltext\\'04\\'00.\\'01.;}}\\listid9}}"
    "{\\*\\listoverridetable{\\listoverride\\listid9\\ls1}}"
    "\\pard\\ls1 one\\par two\\par\\ilvl1 deep\\par\\pard after\\par}";

// Writes the document as RTF and reads it back with the model's reader, so the text includes every
// label as a file reader sees it, for example "(1)\tone".
std::string savedText(const QTextDocument& document)
{
    const QByteArray rtf = writeRtf(document);
    return richtext::plainTextUtf8(
        richtext::readRtfDocument(std::string_view(rtf.data(), std::size_t(rtf.size()))));
}

class QtLists : public ::testing::Test
{
protected:
    void SetUp() override
    {
        edit.setDocument(document.get());
        edit.show();
        edit.activateWindow();
        edit.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    }

    // Declared before the editor, so it is built first and destroyed last. The editor is torn down
    // while the document it shows still exists.
    std::unique_ptr<QTextDocument> document = readTextDocument(listFile);
    RichEdit edit;
};

TEST_F(QtLists, AnOpenedListIsAQtListWithTheFilesLabels)
{
    const QTextBlock one = document->begin();
    ASSERT_TRUE(one.textList());
    EXPECT_EQ(one.textList()->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(one.textList()->itemText(one), "(1)");
    EXPECT_EQ(one.text(), "one") << "the label is the list's, not text";
    EXPECT_EQ(one.next().textList(), one.textList());
    // "1.1." shows two levels: the label is kept as text, the item stays in its list.
    const QTextBlock deep = one.next().next();
    ASSERT_TRUE(deep.textList());
    // The level-1 item follows the second item, so its label counts from 2 and reads "2.1.".
    EXPECT_EQ(deep.text(), "2.1.\tdeep");
    EXPECT_FALSE(deep.next().textList());
    EXPECT_EQ(savedText(*document), "(1)\tone\n(2)\ttwo\n2.1.\tdeep\nafter\n")
        << "saving writes each label once";
}

TEST(QtListLabels, ALabelIsDrawnInItsItemsFormatEvenAfterATable)
{
    // Qt draws the label in the block's own character format, which a block after a table lacks.
    const QByteArray file = QByteArray(listFile).replace(
        "\\pard\\ls1 one", "\\trowd\\cellx1000\\pard\\intbl a\\cell\\row\\pard\\ls1\\fs40 one");
    auto document = readTextDocument(file);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.textList()) {
            // \fs40 is in half-points, so each list item, and the label drawn in its format, must
            // be 20 points.
            EXPECT_EQ(block.charFormat().fontPointSize(), 20) << block.text().toStdString();
        }
    }
}

TEST(QtListLabels, AHangingItemStartsItsTextAtTheLeftIndentAndSavesItsOwnIndents)
{
    // Word draws the bullet at li + fi = 0 and the text at li; Qt draws the bullet left of the
    // first line's start, which must therefore be at li for the bullet to show.
    const QByteArray file = "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc23{\\leveltext"
                            "\\'01\\u8226 ?;}}\\listid1}}{\\*\\listoverridetable{\\listoverride"
                            "\\listid1\\ls1}}\\pard\\fi-360\\li360\\ls1 item\\par}";
    auto document = readTextDocument(file);
    const QTextBlock item = document->begin();
    ASSERT_TRUE(item.textList());
    // The negative first-line indent is not kept in Qt's block format, yet the saved paragraph
    // must still carry fi-360 and li360.
    EXPECT_EQ(item.blockFormat().textIndent(), 0);
    EXPECT_EQ(item.blockFormat().leftMargin(), 24);
    const QByteArray rtf = writeRtf(*document);
    const richtext::Document saved =
        richtext::readRtfDocument(std::string_view(rtf.data(), std::size_t(rtf.size())));
    ASSERT_EQ(saved.paragraphs.size(), 1u);
    EXPECT_EQ(saved.paragraphs[0].format.firstLineIndent, -360);
    EXPECT_EQ(saved.paragraphs[0].format.leftIndent, 360);
}

TEST_F(QtLists, EnterAtAnItemsEndMakesTheNextItem)
{
    QTextCursor cursor(document->begin().next());
    cursor.movePosition(QTextCursor::EndOfBlock);
    edit.setTextCursor(cursor);
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClicks(&edit, "new");
    const QTextBlock added = document->begin().next().next();
    ASSERT_EQ(added.text(), "new");
    ASSERT_TRUE(added.textList());
    // The inserted item is third, so Qt numbers it "(3)". On save, the deep item's text label is
    // renumbered from its new parent as "3.1.".
    EXPECT_EQ(added.textList()->itemText(added), "(3)");
    EXPECT_EQ(savedText(*document), "(1)\tone\n(2)\ttwo\n(3)\tnew\n3.1.\tdeep\nafter\n");
}

TEST_F(QtLists, TextTypedBesideALabelKeptAsTextIsSaved)
{
    QTextCursor cursor(document->findBlockByNumber(2));
    // 5 is the length of "2.1.\t", four characters and a tab.
    cursor.setPosition(cursor.position() + 5); // after "2.1.\t"
    edit.setTextCursor(cursor);
    QTest::keyClicks(&edit, "very ");
    EXPECT_EQ(savedText(*document), "(1)\tone\n(2)\ttwo\n2.1.\tvery deep\nafter\n");
    // A label edited by hand is the item's text from then on.
    cursor.setPosition(document->findBlockByNumber(2).position());
    // Deleting the "2" leaves ".1.\t" as plain item text, and saving still writes a fresh "2.1.\t"
    // label before it.
    cursor.deleteChar();
    EXPECT_EQ(savedText(*document), "(1)\tone\n(2)\ttwo\n2.1.\t.1.\tvery deep\nafter\n");
}

TEST_F(QtLists, CopyAndPasteKeepTheList)
{
    edit.selectAll();
    edit.copy();
    ASSERT_TRUE(QApplication::clipboard()->mimeData()->hasFormat("text/rtf"));
    RichEdit other;
    other.paste();
    const QTextBlock one = other.document()->begin();
    ASSERT_TRUE(one.textList());
    // The pasted list keeps its numbering, so its second item is still "(2)".
    EXPECT_EQ(one.textList()->itemText(one.next()), "(2)");
    EXPECT_EQ(savedText(*other.document()), savedText(*document));
}

} // namespace
