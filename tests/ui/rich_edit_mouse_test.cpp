// The left button in the editing area, which handles most of its presses itself, side by side
// with a plain QTextEdit, whose text control handles them all.
#include "RichEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QFontMetrics>
#include <QMimeData>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QTextBlock>
#include <QTextList>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString text = QStringLiteral("První odstavec, v němž je několik slov za sebou.\n"
                                    "Druhý odstavec: krátký.\n"
                                    "Třetí odstavec má slova také, a čárky, a tečky.");

QPoint pointAt(QTextEdit& edit, int position, int dx = 0)
{
    QTextCursor cursor(edit.document());
    cursor.setPosition(position);
    return edit.cursorRect(cursor).center() + QPoint(dx, 0);
}

void moveWithButton(QTextEdit& edit, QPoint to, Qt::KeyboardModifiers modifiers = {})
{
    QWidget& viewport = *edit.viewport();
    QMouseEvent move(QEvent::MouseMove, to, viewport.mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     modifiers);
    QApplication::sendEvent(&viewport, &move);
}

// Presses at one place, moves to another and lets go there.
void drag(QTextEdit& edit, int from, int to)
{
    QTest::mousePress(edit.viewport(), Qt::LeftButton, {}, pointAt(edit, from));
    moveWithButton(edit, pointAt(edit, to));
    QTest::mouseRelease(edit.viewport(), Qt::LeftButton, {}, pointAt(edit, to));
}

void click(QTextEdit& edit, int position, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, modifiers, pointAt(edit, position));
}

class MouseSideBySide : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Short, so that the cases can wait for it to pass.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(150);
        for (QTextEdit* edit : edits) {
            edit->setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
            edit->setPlainText(text);
            edit->resize(420, 200);
            edit->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(edit));
        }
    }

    RichEdit ours;
    QTextEdit qts;
    QTextEdit* const edits[2] = {&ours, &qts};
};

TEST_F(MouseSideBySide, ClicksDragsAndDoubleClicksSelectWhatQtSelects)
{
    const int second = text.indexOf(QStringLiteral("Druhý"));
    const int third = text.indexOf(QStringLiteral("Třetí"));
    const std::pair<const char*, std::function<void(QTextEdit&)>> gestures[] = {
        {"click", [&](QTextEdit& e) { click(e, 7); }},
        {"click past a paragraph's end",
         [&](QTextEdit& e) {
             QTest::mouseClick(e.viewport(), Qt::LeftButton, {}, pointAt(e, second + 5, 300));
         }},
        {"drag forwards over paragraphs", [&](QTextEdit& e) { drag(e, 3, third + 4); }},
        {"drag backwards", [&](QTextEdit& e) { drag(e, third + 10, second + 2); }},
        {"drag and back to the start", [&](QTextEdit& e) { drag(e, 5, 5); }},
        {"Shift+click after a click",
         [&](QTextEdit& e) {
             click(e, 4);
             click(e, third + 6, Qt::ShiftModifier);
         }},
        {"Shift+drag",
         [&](QTextEdit& e) {
             click(e, 20);
             QTest::mousePress(e.viewport(), Qt::LeftButton, Qt::ShiftModifier, pointAt(e, 8));
             moveWithButton(e, pointAt(e, second + 3), Qt::ShiftModifier);
             QTest::mouseRelease(e.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                                 pointAt(e, second + 3));
         }},
        {"click in the selection",
         [&](QTextEdit& e) {
             drag(e, 2, 30);
             click(e, 12);
         }},
        {"double-click",
         [&](QTextEdit& e) {
             QTest::mouseDClick(e.viewport(), Qt::LeftButton, {}, pointAt(e, 18));
         }},
        {"double-click and drag by words",
         [&](QTextEdit& e) {
             QTest::mouseDClick(e.viewport(), Qt::LeftButton, {}, pointAt(e, 18));
             moveWithButton(e, pointAt(e, second + 9));
             QTest::mouseRelease(e.viewport(), Qt::LeftButton, {}, pointAt(e, second + 9));
         }},
        {"triple-click",
         [&](QTextEdit& e) {
             QTest::mouseDClick(e.viewport(), Qt::LeftButton, {}, pointAt(e, second + 3));
             QTest::mousePress(e.viewport(), Qt::LeftButton, {}, pointAt(e, second + 3));
             QTest::mouseRelease(e.viewport(), Qt::LeftButton, {}, pointAt(e, second + 3));
         }},
        {"Shift+click after a double-click",
         [&](QTextEdit& e) {
             QTest::mouseDClick(e.viewport(), Qt::LeftButton, {}, pointAt(e, 18));
             click(e, third + 8, Qt::ShiftModifier);
         }},
        {"click, a while after a double-click, and a drag",
         [&](QTextEdit& e) {
             QTest::mouseDClick(e.viewport(), Qt::LeftButton, {}, pointAt(e, 18));
             QTest::qWait(QApplication::doubleClickInterval() + 50);
             click(e, third + 2);
             drag(e, 9, second + 12);
         }},
    };
    for (const auto& [name, gesture] : gestures) {
        SCOPED_TRACE(name);
        int anchor[2];
        int position[2];
        for (int i = 0; i < 2; ++i) {
            edits[i]->moveCursor(QTextCursor::Start);
            // Well after any click before, so that none counts as a double-click.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            gesture(*edits[i]);
            anchor[i] = edits[i]->textCursor().anchor();
            position[i] = edits[i]->textCursor().position();
        }
        EXPECT_EQ(anchor[0], anchor[1]);
        EXPECT_EQ(position[0], position[1]);
    }
}

// How far the view scrolls depends on how long the pointer stays beyond the edge, which a busy
// machine stretches: each area is checked on its own.
TEST_F(MouseSideBySide, SelectingBeyondTheBottomScrollsAsWithQt)
{
    for (QTextEdit* edit : edits) {
        SCOPED_TRACE(edit == &ours ? "ours" : "Qt's");
        edit->setPlainText(QStringLiteral("řádek textu\n").repeated(200));
        const QPoint below(40, edit->viewport()->height() + 30);
        const int lastShown =
            edit->cursorForPosition(QPoint(40, edit->viewport()->height() - 1)).blockNumber();
        QTest::mousePress(edit->viewport(), Qt::LeftButton, {}, pointAt(*edit, 3));
        // Qt's scrolling while selecting looks where the pointer is.
        QCursor::setPos(edit->viewport()->mapToGlobal(below));
        moveWithButton(*edit, below);
        QTest::qWait(600);
        QTest::mouseRelease(edit->viewport(), Qt::LeftButton, {}, below);
        EXPECT_GT(edit->verticalScrollBar()->value(), 0);
        // The selection follows the pointer into the text scrolled into view.
        EXPECT_EQ(edit->textCursor().anchor(), 3);
        EXPECT_GT(edit->textCursor().blockNumber(), lastShown);
        // After the release the view stays.
        const int scrolled = edit->verticalScrollBar()->value();
        QTest::qWait(300);
        EXPECT_EQ(edit->verticalScrollBar()->value(), scrolled);
    }
}

// A drag that starts in the selection offers it to where it is dropped, from the viewport, as
// Qt's drop within the same text takes the selection away only for a drag from there. (The
// offscreen platform ends each drag at once, dropped nowhere.)
TEST_F(MouseSideBySide, ADragFromTheSelectionCarriesIt)
{
    for (QTextEdit* edit : edits) {
        SCOPED_TRACE(edit == &ours ? "ours" : "Qt's");
        QTextCursor word(edit->document());
        word.setPosition(6, QTextCursor::KeepAnchor);
        edit->setTextCursor(word);
        const QPoint from = pointAt(*edit, 2);
        QTest::mousePress(edit->viewport(), Qt::LeftButton, {}, from);
        moveWithButton(*edit, from + QPoint(QApplication::startDragDistance() - 1, 0));
        EXPECT_EQ(edit->viewport()->findChild<QDrag*>(), nullptr);
        moveWithButton(*edit, from + QPoint(QApplication::startDragDistance() + 1, 0));
        const auto* started = edit->viewport()->findChild<QDrag*>();
        ASSERT_NE(started, nullptr);
        EXPECT_EQ(started->mimeData()->text(), QStringLiteral("První "));
        QTest::mouseRelease(edit->viewport(), Qt::LeftButton, {}, from);
        EXPECT_EQ(edit->toPlainText(), text);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Qt's text control still takes a click on a check box.
TEST(RichEditMouse, AClickOnACheckBoxTicksIt)
{
    RichEdit edit;
    edit.resize(300, 200);
    edit.setHtml(QStringLiteral("<ul><li class=\"unchecked\">úkol</li></ul><p>text</p>"));
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    const QTextBlock item = edit.document()->firstBlock();
    ASSERT_EQ(item.blockFormat().marker(), QTextBlockFormat::MarkerType::Unchecked);
    // Where Qt draws the box: a square of the font's height just before the item's text.
    const QRectF place = edit.document()->documentLayout()->blockBoundingRect(item);
    const qreal indent = item.blockFormat().leftMargin() + item.textList()->format().indent() * 40;
    const int side = QFontMetrics(item.charFormat().font()).height();
    const QPoint box(int(place.left() + indent - side / 2.0), int(place.top() + side / 2.0));
    click(edit, 6);
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(edit.document()->firstBlock().blockFormat().marker(),
              QTextBlockFormat::MarkerType::Checked);
}

} // namespace
