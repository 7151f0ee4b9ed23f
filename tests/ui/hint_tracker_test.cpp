// The status bar's hint on a small window of its own: menu items, titles and controls.
#include "Action.h"
#include "HintTracker.h"
#include "QtPrinters.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Checks HintTracker on a shown main window: a central widget and a button with hints, a second
// button without one, and a File menu whose title and first item have hints while its second item
// has none. Each test points the real cursor at a widget or opens the menu, calls update itself,
// and reads the status bar's message or the tracker's hint. A hint written as 'short|long' shows
// its part after the bar, and one without a bar shows whole.
class HintTrackerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QCursor::setPos(0, 0); // outside the window
        auto* central = new QWidget;
        setHint(central, "Plocha|Celá plocha okna");
        button = new QPushButton("B", central);
        setHint(button, "Tlačítko");
        // It has no hint of its own and sits 40 pixels down, off the button, so what shows over it
        // comes from its parent, the central widget.
        silent = new QPushButton("S", central);
        silent->move(0, 40);
        window.setCentralWidget(central);
        file = window.menuBar()->addMenu("File");
        setHint(file->menuAction(), "Soubor");
        item = file->addAction("Save");
        setHint(item, "Uložit|Uloží text");
        unhinted = file->addAction("Other");
        tracker = new HintTracker(&window, window.menuBar(), window.statusBar());
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void TearDown() override
    {
        // Closes the File menu a test may leave open, so its popup does not reach the next test.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    // Calls update directly rather than waiting for events from the pointer's move.
    void pointAt(QWidget* widget)
    {
        QCursor::setPos(widget->mapToGlobal(widget->rect().center()));
        tracker->update();
    }

    QString shown() const { return window.statusBar()->currentMessage(); }

    QMainWindow window;
    QPushButton* button;
    QPushButton* silent;
    QMenu* file;
    QAction* item;
    QAction* unhinted;
    HintTracker* tracker;
};

TEST_F(HintTrackerTest, TheControlUnderThePointerOrItsNearestParentWithAHintGivesTheLongHint)
{
    pointAt(button);
    EXPECT_EQ(shown(), "Tlačítko");
    pointAt(silent);
    EXPECT_EQ(shown(), "Celá plocha okna");
    pointAt(window.statusBar());
    EXPECT_EQ(shown(), "");
}

TEST_F(HintTrackerTest, AnOpenMenusHighlightedItemComesBeforeItsTitleAndThePointer)
{
    pointAt(button);
    // Opening the menu makes its title's hint win over the button still under the pointer.
    window.menuBar()->setActiveAction(file->menuAction());
    tracker->update();
    ASSERT_EQ(QApplication::activePopupWidget(), file);
    EXPECT_EQ(shown(), "Soubor");
    file->setActiveAction(item);
    tracker->update();
    EXPECT_EQ(shown(), "Uloží text");
    file->setActiveAction(unhinted);
    tracker->update();
    EXPECT_EQ(shown(), "") << "an item without a hint shows none, not its title's";
}

TEST_F(HintTrackerTest, AHiddenStatusBarKeepsItsTextWhileTheHintMovesOn)
{
    pointAt(button);
    window.statusBar()->hide();
    pointAt(silent);
    EXPECT_EQ(tracker->hint(), "Celá plocha okna");
    EXPECT_EQ(shown(), "Tlačítko");
}

TEST_F(HintTrackerTest, QtsOwnStatusTipsDoNotReachTheStatusBar)
{
    pointAt(button);
    // QMainWindow would show a status tip event's text in its status bar; this empty one must
    // leave the hint there.
    QStatusTipEvent tip("");
    QApplication::sendEvent(&window, &tip);
    EXPECT_EQ(shown(), "Tlačítko");
}

} // namespace
