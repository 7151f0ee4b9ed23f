#include "DocumentErrors.h"
#include "DocumentLayout.h"
#include "RichEdit.h"
#include "RichEditArea.h"
#include "TestPictures.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextTable>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <set>

namespace {

class RichEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        edit.resize(300, 200);
        edit.show();
        edit.activateWindow();
        edit.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    }

    void pasteFromClipboard(QMimeData* data)
    {
        QApplication::clipboard()->setMimeData(data);
        edit.paste();
    }

    RichEdit edit;
};

TEST_F(RichEditTest, StartsWithTheInitialLimitAndAClearModifiedFlag)
{
    EXPECT_EQ(edit.textLimit(), RichEdit::InitialTextLimit);
    EXPECT_FALSE(edit.modified());
    QTest::keyClicks(&edit, "a");
    EXPECT_TRUE(edit.modified());
    edit.setModified(false);
    EXPECT_FALSE(edit.document()->isModified());
}

TEST_F(RichEditTest, TypingBeyondTheLimitInsertsNothing)
{
    edit.setTextLimit(5);
    QTest::keyClicks(&edit, "abcdefg");
    EXPECT_EQ(edit.toPlainText(), "abcde");
    // A line break counts as a character too.
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.document()->blockCount(), 1);
    // Typing over a selection frees its room.
    QTest::keyClick(&edit, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClicks(&edit, "x");
    EXPECT_EQ(edit.toPlainText(), "abcdx");
}

TEST_F(RichEditTest, PlainTextIsPastedWhenNoRichTextIsOffered)
{
    auto* data = new QMimeData;
    data->setText("řádek 1\nřádek 2");
    pasteFromClipboard(data);
    EXPECT_EQ(edit.toPlainText(), "řádek 1\nřádek 2");
}

TEST_F(RichEditTest, CopyOffersEveryFormatOfTheSelectionAsItWasWhenCopied)
{
    edit.setHtml("<p><i>šikmé</i> slovo</p>");
    edit.selectAll();
    edit.copy();
    // Rich text is made only when asked for, so edits after the copy must not reach it.
    edit.moveCursor(QTextCursor::Start);
    edit.textCursor().insertText("nové ");

    const QMimeData* data = QApplication::clipboard()->mimeData();
    EXPECT_EQ(data->formats(),
              QStringList({"text/plain", "text/rtf", "application/rtf", "text/html"}));
    EXPECT_EQ(data->text(), "šikmé slovo");
    const QString html = data->html();
    EXPECT_TRUE(html.contains("italic"));
    EXPECT_FALSE(html.contains("nové"));
    // Word processors take RTF: what we offer reads back with its letters and its italics.
    const QByteArray rtf = data->data("text/rtf");
    EXPECT_EQ(data->data("application/rtf"), rtf);
    auto* foreign = new QMimeData;
    foreign->setData("text/rtf", rtf);
    QApplication::clipboard()->setMimeData(foreign);
    RichEdit other;
    other.paste();
    EXPECT_EQ(other.toPlainText(), "šikmé slovo");
    QTextCursor cursor(other.document());
    cursor.setPosition(2);
    EXPECT_TRUE(cursor.charFormat().fontItalic());
}

// Each way text comes in, cut at the limit, with its formatting, undone in one step. Our own copy
// goes in as copied, another program's RTF through our reader, plain text as it is.
TEST_F(RichEditTest, PasteKeepsFormatsAndTheLimitAndIsOneUndoStep)
{
    RichEdit source;
    source.loadContent("{\\rtf1\\ansi\\ansicpg1250 {\\b tu\\'e8n\\'e9}\\par dal\\'9a\\'ed}");
    source.selectAll();
    const auto ownCopy = [&] {
        source.copy();
        return const_cast<QMimeData*>(QApplication::clipboard()->mimeData());
    };
    const auto offered = [](const char* format, const QByteArray& bytes) {
        return [=] {
            auto* data = new QMimeData;
            data->setData(format, bytes);
            return data;
        };
    };
    const struct
    {
        const char* name;
        std::function<QMimeData*()> data;
        bool bold;
    } cases[] = {
        {"own copy", ownCopy, true},
        {"RTF", offered("text/rtf", "{\\rtf1\\ansi\\ansicpg1250 {\\b tu\\'e8n\\'e9}\\par x}"),
         true},
        {"HTML", offered("text/html", "<b>tučné</b><p>x</p>"), true},
        {"plain text", offered("text/plain", "tučné\nx"), false},
    };
    for (const auto& paste : cases) {
        SCOPED_TRACE(paste.name);
        edit.setPlainText("ab");
        edit.moveCursor(QTextCursor::End);
        edit.setTextLimit(7);
        QMimeData* data = paste.data();
        if (data != QApplication::clipboard()->mimeData())
            QApplication::clipboard()->setMimeData(data);
        edit.paste();
        EXPECT_EQ(edit.toPlainText(), "abtučné");
        EXPECT_EQ(edit.textCursor().position(), 7);
        QTextCursor cursor(edit.document());
        cursor.setPosition(4);
        EXPECT_EQ(cursor.charFormat().fontWeight() == QFont::Bold, paste.bold);
        edit.undo();
        EXPECT_EQ(edit.toPlainText(), "ab");
    }
}

TEST_F(RichEditTest, ALargePasteKeepsTablesAndTheLayoutGoesOn)
{
    // Past this size the area lays the text out afresh, lazily: the view must still follow it.
    const QByteArray row = "\\trowd\\cellx2000\\cellx4000\\pard\\intbl a\\cell {\\i b}\\cell\\row ";
    RichEdit source;
    source.loadContent("{\\rtf1\\ansi " + row + "\\pard " + QByteArray("slovo ").repeated(30'000) +
                       "\\par }");
    source.selectAll();
    source.copy();
    edit.setPlainText("x");
    edit.selectAll();
    edit.paste();

    EXPECT_EQ(edit.toPlainText(), source.toPlainText());
    ASSERT_EQ(edit.document()->rootFrame()->childFrames().size(), 1);
    EXPECT_TRUE(qobject_cast<QTextTable*>(edit.document()->rootFrame()->childFrames().first()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit.verticalScrollBar()->maximum() > 1000; }));
    edit.undo();
    EXPECT_EQ(edit.toPlainText(), "x");
}

TEST_F(RichEditTest, OpenShowsTheBusyPointerAndPutsItBackAlsoWhenItFails)
{
    RichEditArea area(edit);
    std::optional<Qt::CursorShape> duringOpen;
    bool runOutOfMemory = false;
    QObject::connect(&edit, &QTextEdit::textChanged, [&] {
        duringOpen = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape()
                                                    : Qt::ArrowCursor;
        if (runOutOfMemory)
            throw std::bad_alloc();
    });
    area.load("{\\rtf1 text}");
    EXPECT_EQ(duringOpen, Qt::WaitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    runOutOfMemory = true;
    duringOpen.reset();
    EXPECT_THROW(area.load("{\\rtf1 jiný text}"), EOutOfResources);
    EXPECT_EQ(duringOpen, Qt::WaitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(RichEditTest, APastedPictureShowsAndKeepsItsBytes)
{
    // The pasted fragment brings the picture's format but not its image, which is the copied
    // document's: the pasting area must show it all the same.
    const QByteArray png = pngBytes(2, 2, Qt::green);
    edit.loadContent(rtfWithPng(png, 300, 300));
    edit.selectAll();
    edit.copy();
    RichEdit other;
    other.paste();
    QTextCursor cursor(other.document());
    cursor.setPosition(2);
    const QTextImageFormat image = cursor.charFormat().toImageFormat();
    ASSERT_TRUE(image.isValid());
    const QImage shown = other.document()
                             ->resource(QTextDocument::ImageResource, QUrl(image.name()))
                             .value<QImage>();
    EXPECT_EQ(shown.pixelColor(1, 1), QColor(Qt::green));
    EXPECT_TRUE(other.contentAsRtf().replace("\r\n", "").contains(png.toHex()));
}

TEST_F(RichEditTest, RtfIsPreferredToHtmlWhenPasting)
{
    auto* data = new QMimeData;
    data->setData("text/rtf", "{\\rtf1\\ansi\\ansicpg1250 {\\b tu\\'e8n\\'e9}}");
    data->setHtml("<i>html</i>");
    data->setText("plain");
    pasteFromClipboard(data);
    EXPECT_EQ(edit.toPlainText(), "tučné");
    QTextCursor cursor(edit.document());
    cursor.setPosition(2);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
}

TEST_F(RichEditTest, AnImageAloneOnTheClipboardCannotBePasted)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QApplication::clipboard()->setImage(image);
    EXPECT_FALSE(edit.canPaste());
    QApplication::clipboard()->setText("x");
    EXPECT_TRUE(edit.canPaste());
}

TEST_F(RichEditTest, ReadOnlyTextCanStillBeSelectedWithTheKeyboard)
{
    edit.setPlainText("text");
    edit.setReadOnly(true);
    QTest::keyClick(&edit, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(edit.textCursor().selectedText(), "text");
    QTest::keyClicks(&edit, "x");
    EXPECT_EQ(edit.toPlainText(), "text");
}

// Moves of the pointer without a button are not Qt's text control's business here; with the
// button held they select.
TEST(RichEditSelection, DraggingSelectsAndMovingWithoutAButtonChangesNothing)
{
    RichEdit edit;
    edit.resize(400, 200);
    edit.setPlainText("první řádek textu\ndruhý řádek textu");
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    QWidget& viewport = *edit.viewport();
    const QPoint first =
        edit.cursorRect(QTextCursor(edit.document()->findBlockByNumber(0))).center();
    QTextCursor second(edit.document()->findBlockByNumber(1));
    second.movePosition(QTextCursor::EndOfBlock);
    const QPoint last = edit.cursorRect(second).center();
    const auto move = [&](QPoint to, Qt::MouseButtons buttons) {
        QMouseEvent event(QEvent::MouseMove, to, viewport.mapToGlobal(to), Qt::NoButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(&viewport, &event);
    };
    QTest::mouseClick(&viewport, Qt::LeftButton, {}, first);
    move(last, Qt::NoButton);
    EXPECT_FALSE(edit.textCursor().hasSelection());
    QTest::mousePress(&viewport, Qt::LeftButton, {}, first);
    move(last, Qt::LeftButton);
    QTest::mouseRelease(&viewport, Qt::LeftButton, {}, last);
    EXPECT_EQ(edit.textCursor().selectedText(),
              QStringLiteral("první řádek textu\u2029druhý řádek textu"));
}

TEST(RichEditSelection, IsNotShownWhileTheAreaLacksTheFocus)
{
    // Given a window with the editing area and another control, and coloured text selected
    QWidget window;
    auto* edit = new RichEdit(&window);
    auto* other = new QLineEdit(&window);
    edit->setGeometry(0, 0, 200, 80);
    other->setGeometry(0, 90, 200, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    edit->setHtml("<span style='color:#c00000'>červený</span> text");
    const auto looks = [&] { return edit->viewport()->grab().toImage(); };
    other->setFocus();
    const QImage unselected = looks();
    edit->setFocus();
    edit->selectAll();
    EXPECT_NE(looks(), unselected); // shown while the area has the focus

    // When the focus moves away, the text looks as if nothing were selected
    other->setFocus();
    EXPECT_EQ(looks(), unselected);
    EXPECT_TRUE(edit->textCursor().hasSelection());
}

// On our layout, and on Qt's, which a table of dotted borders from a web page brings.
class CaretBlinking : public RichEditTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(CaretBlinking, WhileFocusedAndShowsAtOnceAfterTyping)
{
    if (GetParam()) {
        edit.setHtml(
            "<table border=1 style='border-style: dotted'><tr><td>a</td></tr></table><p></p>");
        edit.moveCursor(QTextCursor::End);
        ASSERT_EQ(qobject_cast<DocumentLayout*>(edit.document()->documentLayout()), nullptr);
    }
    QStyleHints& hints = *QGuiApplication::styleHints();
    const int flashTime = hints.cursorFlashTime();
    // Changed while the area has the focus, as the desktop may change it.
    hints.setCursorFlashTime(120);
    QApplication::processEvents();
    // The caret after a space, where no letter's pixels are.
    const auto caretDrawn = [&] {
        const QImage looks = edit.viewport()->grab().toImage();
        const QRect caret = edit.cursorRect().intersected(looks.rect());
        for (int y = caret.top(); y <= caret.bottom(); ++y)
            for (int x = caret.left(); x <= caret.right(); ++x)
                if (qGray(looks.pixel(x, y)) < 128)
                    return true;
        return false;
    };
    const auto sightings = [&](int forMs) {
        std::set<bool> seen;
        QElapsedTimer watch;
        watch.start();
        while (watch.elapsed() < forMs) {
            seen.insert(caretDrawn());
            QTest::qWait(15);
        }
        return seen;
    };

    EXPECT_EQ(sightings(400), std::set<bool>({false, true}));
    // Typing shows the caret at once, however the blinking stood.
    for (int waitMs = 0; waitMs <= 150; waitMs += 25) {
        QTest::keyClick(&edit, Qt::Key_Space);
        EXPECT_TRUE(caretDrawn()) << "after " << waitMs << " ms";
        QTest::qWait(waitMs);
    }
    // Typing faster than a blink keeps it shown: Qt's control, were it blinking too, would hide
    // it now and then.
    for (int key = 0; key < 12; ++key) {
        QTest::keyClick(&edit, Qt::Key_Space);
        QTest::qWait(35);
        EXPECT_TRUE(caretDrawn()) << "key " << key;
    }
    // A read-only text's caret stays; without the focus there is none; a flash time of 0 asks
    // for one that does not blink.
    edit.setReadOnly(true);
    edit.clearFocus();
    edit.setFocus();
    EXPECT_EQ(sightings(200), std::set<bool>({true}));
    edit.setReadOnly(false);
    EXPECT_EQ(sightings(400), std::set<bool>({false, true}));
    edit.clearFocus();
    EXPECT_EQ(sightings(200), std::set<bool>({false}));
    hints.setCursorFlashTime(0);
    edit.setFocus();
    EXPECT_EQ(sightings(200), std::set<bool>({true}));
    hints.setCursorFlashTime(flashTime);
}

INSTANTIATE_TEST_SUITE_P(Layouts, CaretBlinking, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "QtsLayout" : "OurLayout"; });

TEST_F(RichEditTest, EnterBreaksTheLineAndTabInsertsNothing)
{
    QTest::keyClicks(&edit, "a");
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClick(&edit, Qt::Key_Tab);
    EXPECT_EQ(edit.document()->blockCount(), 2);
    EXPECT_EQ(edit.toPlainText(), "a\n");
    EXPECT_TRUE(edit.hasFocus());
}

TEST_F(RichEditTest, PopupMenuOpensAtThePointerOrForTheMenuKeyAtTheTopLeft)
{
    QMenu menu;
    menu.addAction("Vyjmout");
    edit.setPopupMenu(&menu);

    const QPoint pointer = edit.mapToGlobal(QPoint(40, 30));
    QContextMenuEvent byMouse(QContextMenuEvent::Mouse, QPoint(40, 30), pointer);
    QApplication::sendEvent(edit.viewport(), &byMouse);
    ASSERT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.pos(), pointer);
    menu.hide();

    // The desktop platforms turn the menu key into this event; the offscreen one does not.
    QContextMenuEvent byKey(QContextMenuEvent::Keyboard, QPoint(40, 30), pointer);
    QApplication::sendEvent(&edit, &byKey);
    ASSERT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.pos(), edit.mapToGlobal(QPoint(0, 0)));
    menu.hide();
}

TEST_F(RichEditTest, DisplayedLinesFollowTheLayoutOnScreen)
{
    const QString paragraph =
        QString::fromUtf8("Příliš žluťoučký kůň úpěl ďábelské ódy, ").repeated(6).trimmed();
    edit.setPlainText(paragraph + "\n\nkonec");
    // A manual line break, as Shift+Enter makes it.
    edit.moveCursor(QTextCursor::End);
    edit.textCursor().insertText(QString(QChar::LineSeparator) + "po zalomení");

    edit.setLineWrapMode(QTextEdit::NoWrap);
    EXPECT_EQ(edit.displayedLines(),
              QStringList({paragraph, "", "konec", QString::fromUtf8("po zalomení")}));

    // Word wrap splits the paragraph where the screen does, and every character stays.
    edit.setLineWrapMode(QTextEdit::WidgetWidth);
    const QStringList wrapped = edit.displayedLines();
    const QTextLayout* layout = edit.document()->begin().layout();
    ASSERT_GT(layout->lineCount(), 2);
    ASSERT_EQ(wrapped.size(), layout->lineCount() + 3);
    EXPECT_EQ(wrapped.mid(0, layout->lineCount()).join(""), paragraph);
    for (qsizetype i = 0; i < layout->lineCount(); ++i)
        EXPECT_EQ(wrapped[i].size(), layout->lineAt(int(i)).textLength());

    // An empty last paragraph is a line on screen as well.
    edit.setPlainText("abc\n");
    EXPECT_EQ(edit.displayedLines(), QStringList({"abc", ""}));
    edit.clear();
    EXPECT_EQ(edit.displayedLines(), QStringList({""}));
}

} // namespace
