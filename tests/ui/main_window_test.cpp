/*
 * Drives the main window through QTest under gtest, checking its starting geometry, how the
 * toolbar wraps, menu texts and images, when the clipboard commands are enabled, how shortcuts are
 * routed, status-bar hints and tooltips. Each test gets a new window from the fixture, shown and
 * active, and TearDown closes any popup a test left open. The toolbar and status bar follow the
 * window's state only at an idle step, so tests call runIdle between an action and its check; a
 * menu updates its items as it opens instead. Helpers find actions, menus and toolbar buttons by
 * object name, so these tests depend on the names set in the form.
 */
#include "Action.h"
#include "RichEdit.h"
#include "ShortcutRouter.h"
#include "ToolBar.h"
#include "W2kMain.h"

#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Lets the event loop wait once, so the idle step runs as it does between user actions.
void runIdle()
{
    QEventLoop loop;
    // A 30 ms single-shot timer quits this local loop; until then the loop dispatches posted
    // events and timers, which is what lets the window's idle step run.
    QTimer::singleShot(30, &loop, &QEventLoop::quit);
    loop.exec();
}

// Counts the presses of other keys than modifiers that reach a widget.
class KeyCounter : public QObject
{
public:
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Presses of Control, Shift and Alt are left out, so a Ctrl+X that reaches the widget
            // adds one, not two.
            presses += key != Qt::Key_Control && key != Qt::Key_Shift && key != Qt::Key_Alt;
        }
        // Returning false passes every event on to the widget, so the counter only watches and
        // changes no behaviour.
        return false;
    }
};

// The kinds of clipboard content the enabling cases need: Html puts only an HTML format on the
// clipboard and Image only an image, with no plain text.
enum class Clipboard
{
    Empty,
    Text,
    Html,
    Image
};

void fillClipboard(Clipboard contents)
{
    QClipboard* clipboard = QApplication::clipboard();
    switch (contents) {
    case Clipboard::Empty:
        clipboard->clear();
        break;
    case Clipboard::Text:
        clipboard->setText("text");
        break;
    case Clipboard::Html: {
        auto* data = new QMimeData;
        data->setHtml("<b>rich</b>");
        // The clipboard takes ownership of the QMimeData given to setMimeData, so it is not
        // deleted here.
        clipboard->setMimeData(data);
        break;
    }
    case Clipboard::Image: {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        clipboard->setImage(image);
        break;
    }
    }
}

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An empty clipboard makes Paste start disabled, as the start-state checks and the first
        // enabling case expect.
        QApplication::clipboard()->clear();
        QCursor::setPos(0, 0); // outside the window
        form = std::make_unique<TZir2iZidForm>();
        form->show();
        activate();
        // One idle step, so the toolbar already shows its starting states when a test begins.
        runIdle();
    }

    // The offscreen platform leaves no window active once a popup menu has closed.
    void activate()
    {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void TearDown() override
    {
        // A menu opened by the menu bar's setActiveAction stays open after the test body; it is
        // closed here, before the form is destroyed.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    // Each lookup returns null when no child has that name, and the tests use the result directly.
    QAction* item(const char* name) const { return form->findChild<QAction*>(name); }
    QMenu* menu(const char* name) const { return form->findChild<QMenu*>(name); }
    ToolButton* button(const char* name) const { return form->findChild<ToolButton*>(name); }
    // A plain QWidget lookup, for toolbar items checked only by geometry or hint, including the
    // 8-pixel-wide ones.
    QWidget* toolBarItem(const char* name) const { return form->findChild<QWidget*>(name); }

    void typeText(const char* text)
    {
        form->RichEdit1->setPlainText(text);
        // The caret ends after the text with nothing selected, so Cut and Copy stay disabled until
        // a test selects something.
        form->RichEdit1->moveCursor(QTextCursor::End);
    }

    void pointAt(QWidget* widget)
    {
        // Moves the global pointer to the widget's centre, then idles so that the hint for the
        // widget under the pointer is taken up.
        QCursor::setPos(widget->mapToGlobal(widget->rect().center()));
        runIdle();
    }

    std::unique_ptr<TZir2iZidForm> form;
};

TEST_F(MainWindowTest, OpensAtItsDesignedPlaceAndSizeInTheStateOfAStart)
{
    EXPECT_EQ(form->windowTitle(), "Brindlemark");
    EXPECT_FALSE(form->windowIcon().isNull());
    EXPECT_EQ(form->pos(), QPoint(369, 244));
    // The menu bar's height is left out; 285 = 22 for the toolbar + 244 for the editing area + 19
    // for the status bar.
    EXPECT_EQ(form->size().height() - form->MainMenu1->height(), 285);
    EXPECT_EQ(form->ToolBar1->geometry(), QRect(0, 0, 593, 22));
    EXPECT_EQ(form->RichEdit1->size(), QSize(593, 244));
    EXPECT_EQ(form->StatusBar->size(), QSize(593, 19));

    // Buttons are 23 wide and the two dividers 8: 0, 23, 46, then a divider from 69 to 77, and so
    // on, up to the last button, which ends at 154 + 23 = 177.
    const std::pair<const char*, int> toolBar[] = {
        {"ToolButton1", 0},   {"ToolButton2", 23},  {"ToolButton3", 46},
        {"ToolButton11", 69}, {"ToolButton5", 77},  {"ToolButton4", 100},
        {"ToolButton7", 108}, {"ToolButton8", 131}, {"ToolButton9", 154},
    };
    for (const auto& [name, left] : toolBar) {
        const int width =
            QString(name) == "ToolButton11" || QString(name) == "ToolButton4" ? 8 : 23;
        EXPECT_EQ(toolBarItem(name)->geometry(), QRect(left, 0, width, 22)) << name;
    }

    EXPECT_TRUE(form->RichEdit1->hasFocus());
    EXPECT_TRUE(form->RichEdit1->toPlainText().isEmpty());
    EXPECT_FALSE(form->RichEdit1->modified());
    EXPECT_FALSE(form->RichEdit1->isReadOnly());
    EXPECT_TRUE(form->StatusBar->currentMessage().isEmpty());
    // These three checkable items start checked.
    for (const char* name : {"Zalamovndk1", "Statusbar1", "Ikonovmenu1"})
        EXPECT_TRUE(item(name)->isChecked()) << name;
}

TEST_F(MainWindowTest, TheEditingAreaTakesTheRoomOfHiddenBars)
{
    form->ToolBar1->hide();
    form->StatusBar->hide();
    QApplication::processEvents();
    EXPECT_EQ(form->RichEdit1->geometry(), form->centralWidget()->rect());
    // With both bars hidden, the editing area takes the full 285 pixels of the central area.
    EXPECT_EQ(form->RichEdit1->size(), QSize(593, 285));

    form->StatusBar->show();
    QApplication::processEvents();
    // 285 − 19 for the status bar gives 266.
    EXPECT_EQ(form->RichEdit1->size(), QSize(593, 266));
    EXPECT_EQ(form->StatusBar->geometry().bottom(), form->rect().bottom());
}

TEST_F(MainWindowTest, ANarrowWindowWrapsTheToolBarAndTheEditingAreaStartsBelowItsLastRow)
{
    // 177 is the right edge of the last button, so one row fits exactly and one pixel less wraps
    // that button; each extra row adds 22 pixels.
    const std::pair<int, int> widthsAndRows[] = {{177, 1}, {176, 2}, {150, 2}, {80, 3}};
    for (const auto& [width, rows] : widthsAndRows) {
        form->resize(width, form->height());
        QApplication::processEvents();
        ASSERT_EQ(form->centralWidget()->width(), width);
        EXPECT_EQ(form->ToolBar1->height(), rows * 22) << width;
        // QRect::bottom() is top + height − 1, so the last row's bottom is rows × 22 − 1.
        EXPECT_EQ(button("ToolButton9")->geometry().bottom(), rows * 22 - 1) << width;
        EXPECT_EQ(form->RichEdit1->y(), rows * 22) << width;
    }
    // At 150 pixels Copy no longer fits beside Cut: it starts the second row.
    form->resize(150, form->height());
    QApplication::processEvents();
    // Copy would end at 131 + 23 = 154, beyond 150, so it moves to the start of row two and Paste
    // follows at 23.
    EXPECT_EQ(button("ToolButton8")->pos(), QPoint(0, 22));
    EXPECT_EQ(button("ToolButton9")->pos(), QPoint(23, 22));
}

TEST_F(MainWindowTest, MenusShowAccessKeysShortcutsAndImages)
{
    // Separators are skipped; a menu item's text holds its access-key "&" and, after a tab, its
    // shortcut.
    const auto texts = [](const QWidget* level) {
        QStringList result;
        for (const QAction* action : level->actions()) {
            if (!action->isSeparator())
                result << action->text();
        }
        return result;
    };
    EXPECT_EQ(texts(form->MainMenu1), QStringList({"&Soubor", "Ú&pravy", "&Formát", "&Zobrazení",
                                                   "&Nastavení", "Náp&ověda"}));
    EXPECT_EQ(texts(menu("File1")),
              QStringList({"&Nový\tCtrl+N", "&Otevřít...\tCtrl+O", "&Uložit\tCtrl+S",
                           "U&ložit jako...", "&Poslat emailem", "&Tisk...", "&Konec"}));
    const QStringList clipboardItems = {"&Vyjmout\tCtrl+X", "&Kopírovat\tCtrl+C",
                                        "V&ložit\tCtrl+V"};
    EXPECT_EQ(texts(menu("Edit1")), clipboardItems);
    // The editing area's popup menu offers the same three clipboard items as the Edit menu.
    EXPECT_EQ(texts(form->PopupMenu1), clipboardItems);
    EXPECT_EQ(texts(menu("Nastaven1")), QStringList({"&Zalamování řádků", "&Písmo..."}));
    EXPECT_EQ(texts(menu("Zobrazen1")), QStringList({"&Stavový řádek", "&Ikonové menu"}));
    EXPECT_EQ(texts(menu("N3")),
              QStringList({"&Barva ikonového menu...", "B&arva textového pole"}));
    EXPECT_EQ(texts(menu("Help1")), QStringList({"&O Brindlemark"}));

    for (const char* name : {"FileNewItem", "FileSendItem", "CutItem", "Paste1"}) {
        const QIcon icon = item(name)->icon();
        const QImage normal = icon.pixmap(16, 16).toImage();
        EXPECT_FALSE(normal.isNull()) << name;
        // Disabled items draw their image greyed.
        EXPECT_NE(icon.pixmap(16, 16, QIcon::Disabled).toImage(), normal) << name;
    }
    // Items without an image give a null icon.
    for (const char* name : {"FileSaveAsItem", "isk1", "FileExitItem"})
        EXPECT_TRUE(item(name)->icon().isNull()) << name;
    // The File menu's title has no image.
    EXPECT_TRUE(menu("File1")->menuAction()->icon().isNull());
}

// One enabling case: whether the form holds the focus, whether the text is selected, whether the
// area is read-only, what the clipboard holds, and the expected states of Cut, Copy and Paste.
struct ClipboardCase
{
    const char* what;
    bool focus;
    bool selection;
    bool readOnly;
    Clipboard clipboard;
    bool cut, copy, paste;
};

TEST_F(MainWindowTest, ClipboardCommandsAreEnabledByFocusSelectionReadOnlyAndClipboard)
{
    // Paste needs text or HTML, so an image alone leaves it disabled; read-only disables Cut and
    // Paste but keeps Copy; without the focus all three are disabled.
    const ClipboardCase cases[] = {
        {"at start", true, false, false, Clipboard::Empty, false, false, false},
        {"text on the clipboard", true, false, false, Clipboard::Text, false, false, true},
        {"rich text only", true, false, false, Clipboard::Html, false, false, true},
        {"image only", true, false, false, Clipboard::Image, false, false, false},
        {"selection", true, true, false, Clipboard::Text, true, true, true},
        {"read-only", true, true, true, Clipboard::Text, false, true, false},
        {"no focus", false, true, false, Clipboard::Text, false, false, false},
    };
    for (const ClipboardCase& c : cases) {
        // Makes the form active again each round, after a popup or another window took that away
        // in the previous one.
        activate();
        typeText("slovo");
        if (c.selection)
            form->RichEdit1->selectAll();
        form->RichEdit1->setReadOnly(c.readOnly);
        fillClipboard(c.clipboard);
        // Without the focus: another window has it.
        std::unique_ptr<QLineEdit> elsewhere;
        if (!c.focus) {
            // The line edit lives only for this round and is destroyed at its end.
            elsewhere = std::make_unique<QLineEdit>();
            elsewhere->show();
            elsewhere->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(elsewhere.get()));
        }

        // The toolbar follows at the next idle moment...
        runIdle();
        EXPECT_EQ(button("ToolButton7")->isEnabled(), c.cut) << c.what;
        EXPECT_EQ(button("ToolButton8")->isEnabled(), c.copy) << c.what;
        EXPECT_EQ(button("ToolButton9")->isEnabled(), c.paste) << c.what;
        // ...and a menu whenever it opens.
        QMenu* edit = menu("Edit1");
        // Opening the menu makes its items update at once, so its checks need no idle step.
        edit->popup(QPoint(0, 0));
        EXPECT_EQ(item("CutItem")->isEnabled(), c.cut) << c.what;
        EXPECT_EQ(item("CopyItem")->isEnabled(), c.copy) << c.what;
        EXPECT_EQ(item("PasteItem")->isEnabled(), c.paste) << c.what;
        edit->hide();
    }
}

TEST_F(MainWindowTest, WithTheToolBarHiddenMenusAndShortcutsStillGetTheirStates)
{
    form->ToolBar1->hide();
    typeText("slovo");
    form->RichEdit1->selectAll();
    runIdle();
    // The action stays disabled although text is selected, because the idle step only updates
    // buttons that are shown.
    EXPECT_FALSE(form->action("EditCut1")->isEnabled()) << "the idle step updated a hidden button";

    // Ctrl+X still cuts although the action stayed disabled, so the shortcut's state is worked out
    // when the key arrives.
    QTest::keyClick(form->RichEdit1, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(form->RichEdit1->toPlainText().isEmpty());
    EXPECT_EQ(QApplication::clipboard()->text(), "slovo");
}

TEST_F(MainWindowTest, ShortcutsSearchThePopupMenuOfTheFocusedAreaFirstThenTheMenuBar)
{
    // With the focus in the editing area, Ctrl+X resolves to the popup menu's Cut1, while Ctrl+S,
    // which that menu lacks, falls back to the menu bar's FileSaveItem.
    EXPECT_EQ(form->shortcutItem(Qt::CTRL | Qt::Key_X), item("Cut1"));
    EXPECT_EQ(form->shortcutItem(Qt::CTRL | Qt::Key_S), item("FileSaveItem"));
    form->RichEdit1->clearFocus();
    // Without that focus, Ctrl+X comes from the Edit menu, and a key no item carries gives null.
    EXPECT_EQ(form->shortcutItem(Qt::CTRL | Qt::Key_X), item("CutItem"));
    EXPECT_EQ(form->shortcutItem(Qt::CTRL | Qt::Key_Q), nullptr);
}

TEST_F(MainWindowTest, AShortcutOfADisabledItemIsUsedUpAndDoesNothing)
{
    KeyCounter counter;
    form->RichEdit1->installEventFilter(&counter);
    // The filter installed last runs first: put the window's key filter back in front.
    form->RichEdit1->installEventFilter(form->findChild<ShortcutRouter*>());
    typeText("slovo");

    // Ctrl+X with no selection: QTextEdit would cut nothing, but must not even see the key.
    QTest::keyClick(form->RichEdit1, Qt::Key_X, Qt::ControlModifier);
    // Ctrl+V with only an image on the clipboard: the image is not pasted.
    fillClipboard(Clipboard::Image);
    QTest::keyClick(form->RichEdit1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form->RichEdit1->toPlainText(), "slovo");
    // A count of zero means neither Ctrl+X nor Ctrl+V reached the area: the router used them up.
    EXPECT_EQ(counter.presses, 0);

    // An enabled one runs the command, and the area does not see the key either.
    form->RichEdit1->selectAll();
    QTest::keyClick(form->RichEdit1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "slovo");
    EXPECT_EQ(counter.presses, 0);

    // Keys without a command still reach it.
    QTest::keyClick(form->RichEdit1, Qt::Key_A);
    // A plain A is not a shortcut, so it passes the router and is counted once.
    EXPECT_EQ(counter.presses, 1);
}

TEST_F(MainWindowTest, ClickingADisabledButtonDoesNothingAndAnEnabledOneRunsItsCommand)
{
    typeText("slovo");
    // Nothing is selected, so Cut is disabled and the click changes nothing.
    QTest::mouseClick(button("ToolButton7"), Qt::LeftButton);
    EXPECT_EQ(form->RichEdit1->toPlainText(), "slovo");

    form->RichEdit1->selectAll();
    // The idle step enables Cut now that the text is selected.
    runIdle();
    QTest::mouseClick(button("ToolButton7"), Qt::LeftButton);
    EXPECT_TRUE(form->RichEdit1->toPlainText().isEmpty());
    runIdle(); // Paste follows the clipboard at the next idle moment
    QTest::mouseClick(button("ToolButton9"), Qt::LeftButton);
    EXPECT_EQ(form->RichEdit1->toPlainText(), "slovo");
}

TEST_F(MainWindowTest, TheStatusBarShowsTheHintOfTheButtonUnderThePointer)
{
    pointAt(button("ToolButton3"));
    // Pointing at the Save button shows its hint.
    EXPECT_EQ(form->StatusBar->currentMessage(), "Uloží text");
    pointAt(button("ToolButton7")); // disabled buttons count too
    EXPECT_EQ(form->StatusBar->currentMessage(), "Vyjme text do schránky");
    // A divider, the editing area and the status bar carry no hint, so pointing at them clears the
    // message.
    for (QWidget* silent : {toolBarItem("ToolButton4"), static_cast<QWidget*>(form->RichEdit1),
                            static_cast<QWidget*>(form->StatusBar)}) {
        pointAt(silent);
        EXPECT_TRUE(form->StatusBar->currentMessage().isEmpty())
            << silent->objectName().toStdString();
    }
}

TEST_F(MainWindowTest, TheStatusBarShowsTheHintOfTheHighlightedMenuItemOrTitle)
{
    QMenu* file = menu("File1");
    // Making the File title active on the menu bar opens its menu as the active popup and shows
    // the title's hint.
    form->MainMenu1->setActiveAction(file->menuAction());
    runIdle();
    ASSERT_EQ(QApplication::activePopupWidget(), file);
    EXPECT_EQ(form->StatusBar->currentMessage(), "Příkazy pro práci se souborem");

    const std::pair<const char*, const char*> items[] = {
        {"FileSaveItem", "Uloží text"},
        {"isk1", ""},
        {"FileExitItem", "Ukončí aplikaci"},
    };
    for (const auto& [name, hint] : items) {
        file->setActiveAction(item(name));
        runIdle();
        EXPECT_EQ(form->StatusBar->currentMessage(), hint) << name;
    }

    QMenu* help = menu("Help1");
    form->MainMenu1->setActiveAction(help->menuAction());
    help->setActiveAction(item("HelpAboutItem"));
    runIdle();
    EXPECT_EQ(form->StatusBar->currentMessage(), "O Brindlemark");

    help->close();
    // Once the menu is closed and no title is active, nothing is highlighted and the message is
    // cleared.
    form->MainMenu1->setActiveAction(nullptr);
    runIdle();
    EXPECT_TRUE(form->StatusBar->currentMessage().isEmpty());
}

TEST_F(MainWindowTest, AHiddenStatusBarKeepsItsTextUntilTheHintNextChanges)
{
    pointAt(button("ToolButton3"));
    form->StatusBar->hide();
    pointAt(button("ToolButton1"));
    // While the bar is hidden, the window's hint follows the pointer but the bar keeps its last
    // message.
    EXPECT_EQ(form->hint(), "Vytvoří nový text");
    EXPECT_EQ(form->StatusBar->currentMessage(), "Uloží text");

    form->StatusBar->show();
    runIdle();
    // Showing the bar again and idling does not refresh it; only the next change of hint does.
    EXPECT_EQ(form->StatusBar->currentMessage(), "Uloží text");
    pointAt(button("ToolButton2"));
    EXPECT_EQ(form->StatusBar->currentMessage(), "Otevře text");
}

TEST_F(MainWindowTest, ToolTipsShowTheHintAndTheShortcutInParentheses)
{
    EXPECT_EQ(button("ToolButton1")->toolTipText(), "Vytvoří nový text (Ctrl+N)");
    // A button whose command has no shortcut gets no parentheses.
    EXPECT_EQ(button("ToolButton5")->toolTipText(), "Odešle text pomocí emailu");

    ToolButton* save = button("ToolButton3");
    // Sending a ToolTip help event straight to the button shows its tooltip without waiting for
    // the pointer to rest.
    QHelpEvent help(QEvent::ToolTip, save->rect().center(),
                    save->mapToGlobal(save->rect().center()));
    QApplication::sendEvent(save, &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "Uloží text (Ctrl+S)");
    QToolTip::hideText();
}

TEST_F(MainWindowTest, TabLeavesTheFocusInTheEditingArea)
{
    QTest::keyClick(form->RichEdit1, Qt::Key_Tab);
    EXPECT_TRUE(form->RichEdit1->hasFocus());
    EXPECT_TRUE(form->RichEdit1->toPlainText().isEmpty());
}

} // namespace

namespace {

// Moves the pointer over a widget as the platform reports it.
void movePointerOnto(QWidget* widget)
{
    // The position is taken in the top-level window's coordinates, because the move is given to
    // its QWindow.
    QTest::mouseMove(widget->window()->windowHandle(),
                     widget->mapTo(widget->window(), widget->rect().center()));
}

TEST_F(MainWindowTest, ATooltipWaitsForThePointerToRestThenTheNextButtonsShowAtOnce)
{
    movePointerOnto(button("ToolButton1"));
    // After 250 ms the tooltip must not be shown yet; it has a further second to appear.
    QTest::qWait(250);
    EXPECT_FALSE(QToolTip::isVisible()) << "shown before the pointer rested";
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 1000));
    EXPECT_EQ(QToolTip::text(), "Vytvoří nový text (Ctrl+N)");

    movePointerOnto(button("ToolButton7")); // disabled, and its tooltip shows all the same
    // Once one tooltip is showing, the next button's tooltip must follow within 400 ms.
    EXPECT_TRUE(
        QTest::qWaitFor([] { return QToolTip::text() == "Vyjme text do schránky (Ctrl+X)"; }, 400));
    // The tooltip goes away on its own within 4 seconds while the pointer stays still.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 4000));
}

} // namespace
