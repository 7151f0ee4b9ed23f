// Which item a key finds and whether the key is used up, on a small window of its own.
#include "Action.h"
#include "ShortcutRouter.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Builds one active window holding a text area, its popup menu and a menu bar. Cut is created
// disabled and sits in both menus, Save sits only in the File menu, and Unlisted has no menu item.
// Every action that starts appends its name to started.
class ShortcutRouterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(200, 100);
        area = new QTextEdit(&window);
        menuBar = new QMenuBar(&window);
        actions = new QObject(&window);
        cut = newAction("Cut", Qt::CTRL | Qt::Key_X, false);
        save = newAction("Save", Qt::CTRL | Qt::Key_S, true);
        unlisted = newAction("Unlisted", Qt::CTRL | Qt::Key_U, true);
        popup = new QMenu(&window);
        // Cut has an item in the popup and another in the File menu, so the item returned for its
        // key shows which menu is searched first.
        popupCut = addItem(popup, cut);
        QMenu* file = menuBar->addMenu("File");
        fileSave = addItem(file, save);
        fileCut = addItem(file, cut);
        // The menus are filled before the router is built, and watch is called before the window
        // is shown.
        router = new ShortcutRouter(area, popup, menuBar, actions, &window);
        router->watch(&window);
        window.show();
        area->setFocus();
        window.activateWindow();
        // Key clicks below need an active window; a failed assertion here stops the test before
        // its body runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    Action* newAction(const char* name, QKeySequence key, bool enabled)
    {
        const ActionSpec row{name, "", name, "", -1, key, enabled};
        return new Action(
            row, {}, [this, name](QObject*) { started << name; }, actions);
    }

    static QAction* addItem(QMenu* menu, Action* action)
    {
        auto* item = new QAction(action->caption(), menu);
        bindMenuItem(item, action);
        menu->addAction(item);
        return item;
    }

    QWidget window;
    QTextEdit* area;
    QMenuBar* menuBar;
    QObject* actions;
    QMenu* popup;
    Action* cut;
    Action* save;
    Action* unlisted;
    QAction* popupCut;
    QAction* fileSave;
    QAction* fileCut;
    ShortcutRouter* router;
    QStringList started;
};

TEST_F(ShortcutRouterTest, TheFocusedAreasPopupMenuComesBeforeTheMenuBar)
{
    EXPECT_EQ(router->itemFor(Qt::CTRL | Qt::Key_X), popupCut);
    EXPECT_EQ(router->itemFor(Qt::CTRL | Qt::Key_S), fileSave);
    // Once the area loses focus, its popup no longer answers, so Ctrl+X falls through to the File
    // menu's item.
    area->clearFocus();
    EXPECT_EQ(router->itemFor(Qt::CTRL | Qt::Key_X), fileCut);
    // Unlisted still has a key, but with no item the lookup finds nothing, even though test three
    // shows its key starting it.
    EXPECT_EQ(router->itemFor(Qt::CTRL | Qt::Key_U), nullptr) << "an action without an item";
    EXPECT_EQ(router->itemFor(Qt::CTRL | Qt::Key_Q), nullptr);
}

TEST_F(ShortcutRouterTest, AKeyOfADisabledItemIsUsedUpAndStartsNothing)
{
    area->setPlainText("slovo");
    QTest::keyClick(area, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(area->toPlainText(), "slovo") << "the area saw the key";
}

TEST_F(ShortcutRouterTest, KeysStartMenuItemsThenCommandsWithoutOneAndOthersReachTheArea)
{
    QTest::keyClick(area, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(area, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(started, QStringList({"Save", "Unlisted"}));
    // A key bound to no action passes through to the area as typed text.
    QTest::keyClick(area, Qt::Key_A);
    EXPECT_EQ(area->toPlainText(), "a");
}

TEST_F(ShortcutRouterTest, WidgetsAddedLaterAreWatchedButOtherWindowsAreNot)
{
    // The new widget is created after watch was called, inside a new child widget that is shown
    // afterwards.
    auto* later = new QTextEdit(new QWidget(&window));
    later->parentWidget()->show();
    later->setFocus();
    QTest::keyClick(later, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(started, QStringList({"Save"}));

    QTextEdit dialogLike(&window);
    // The Dialog flag makes this a window of its own, although its parent is the watched window.
    dialogLike.setWindowFlags(Qt::Dialog);
    dialogLike.show();
    QTest::keyClick(&dialogLike, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(started, QStringList({"Save"})) << "a window of its own has its own keys";
}

} // namespace
