// On an X server: the offscreen platform has no primary selection, which the middle button
// pastes and which X programs offer at every change of the selection.
#include "DocumentLayout.h"
#include "RichEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>
#include <functional>
#include <gtest/gtest.h>

namespace {

QString middleButtonText()
{
    return QApplication::clipboard()->text(QClipboard::Selection);
}

class MiddleButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QApplication::clipboard()->supportsSelection());
        edit.resize(400, 200);
        edit.setPlainText("první řádek textu\ndruhý řádek textu");
        edit.show();
        edit.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    }

    QPoint pointAt(int position)
    {
        QTextCursor cursor(edit.document());
        cursor.setPosition(position);
        return edit.cursorRect(cursor).center();
    }

    // Puts `text` in place of the characters at [from, to) as another edit would, leaving the
    // area's own selection where it is.
    void replaceElsewhere(int from, int to, const QString& text)
    {
        QTextCursor cursor(edit.document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        cursor.insertText(text);
    }

    RichEdit edit;
};

// What is offered is read when the middle button asks for it: a change within the selection
// since it was made shows. Made at once, each Shift+arrow would copy all that is selected.
TEST_F(MiddleButtonTest, GetsWhatKeysAndTheMouseSelectReadWhenAskedFor)
{
    QWidget& viewport = *edit.viewport();
    const std::pair<const char*, std::function<void()>> selections[] = {
        {"Shift+Right",
         [&] {
             edit.moveCursor(QTextCursor::Start);
             for (int i = 0; i < 5; ++i)
                 QTest::keyClick(&edit, Qt::Key_Right, Qt::ShiftModifier);
         }},
        {"Ctrl+A", [&] { QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier); }},
        {"drag",
         [&] {
             QTest::mousePress(&viewport, Qt::LeftButton, {}, pointAt(0));
             QMouseEvent move(QEvent::MouseMove, pointAt(5), viewport.mapToGlobal(pointAt(5)),
                              Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(&viewport, &move);
             QTest::mouseRelease(&viewport, Qt::LeftButton, {}, pointAt(5));
         }},
        {"double-click", [&] { QTest::mouseDClick(&viewport, Qt::LeftButton, {}, pointAt(2)); }},
    };
    for (const auto& [name, select] : selections) {
        SCOPED_TRACE(name);
        edit.setPlainText("první řádek textu\ndruhý řádek textu");
        QApplication::clipboard()->clear(QClipboard::Selection);
        select();
        const QTextCursor selected = edit.textCursor();
        ASSERT_TRUE(selected.hasSelection());
        replaceElsewhere(selected.selectionStart() + 1, selected.selectionStart() + 2, "R");
        EXPECT_EQ(middleButtonText(), edit.textCursor().selectedText().replace(u'\u2029', u'\n'));
        EXPECT_TRUE(middleButtonText().startsWith(QStringLiteral("pR")));
    }
}

TEST_F(MiddleButtonTest, CopyAndCutKeepTheSelectionAsItWasThen)
{
    for (const auto key : {Qt::Key_C, Qt::Key_X}) {
        edit.setPlainText("první řádek textu");
        edit.moveCursor(QTextCursor::Start);
        edit.moveCursor(QTextCursor::NextWord, QTextCursor::KeepAnchor);
        QTest::keyClick(&edit, key, Qt::ControlModifier);
        replaceElsewhere(0, 1, "P");
        EXPECT_EQ(QApplication::clipboard()->text(), "první ");
    }
}

TEST_F(MiddleButtonTest, PastesWhereClicked)
{
    edit.moveCursor(QTextCursor::Start);
    edit.moveCursor(QTextCursor::NextWord, QTextCursor::KeepAnchor);
    QTest::keyClick(&edit, Qt::Key_End, Qt::ShiftModifier);
    QTest::mouseClick(edit.viewport(), Qt::MiddleButton, {}, pointAt(18));
    EXPECT_EQ(edit.toPlainText(), "první řádek textu\nprvní řádek textudruhý řádek textu");
}

TEST_F(MiddleButtonTest, GetsNothingOnceTheTextIsReplaced)
{
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    edit.loadContent("jiný text");
    EXPECT_EQ(middleButtonText(), "");
}

// Where a paragraph is laid out in slices, moves go past Qt's text control, which would offer
// what they select.
TEST_F(MiddleButtonTest, GetsWhatKeysSelectInALongParagraph)
{
    edit.setPlainText(QStringLiteral("slovo ").repeated(20'000));
    const auto* layout = qobject_cast<DocumentLayout*>(edit.document()->documentLayout());
    ASSERT_TRUE(layout && layout->laidOutInSlices(edit.document()->firstBlock()));
    edit.moveCursor(QTextCursor::Start);
    QTest::keyClick(&edit, Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(middleButtonText(), "slovo slovo ");
}

} // namespace
