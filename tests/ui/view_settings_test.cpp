/*
 * Tests the main window's format, view and settings menu items by triggering them and answering
 * their dialogs. runDialog hands the callback to whenModalOpens, triggers the item, and expects
 * the callback to have run on a dialog of the given type. Each test gets a freshly shown window
 * from the fixture. The colour and font cases compare the dialog's opening value, the effect of
 * Cancel and the effect of OK. The toggle and layout cases check the editing area, the bars and
 * the pixels actually painted.
 */
#include "ModalWatcher.h"
#include "RichEdit.h"
#include "ToolBar.h"
#include "W2kMain.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// How the intercepted dialog is closed: Ok accepts the choice, Cancel rejects it.
enum class Answer
{
    Ok,
    Cancel
};

// Runs the menu item while a person at its dialog looks at it, makes a choice and answers.
template <class Dialog>
void runDialog(QAction* item, std::function<void(Dialog&)> choose, Answer answer)
{
    // Stays false if the callback never ran, so the final EXPECT_TRUE catches an item that opened
    // no modal dialog.
    bool answered = false;
    whenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<Dialog*>(modal);
        // A modal of another type fails here, and the lambda returns before answering, so answered
        // stays false too.
        ASSERT_NE(dialog, nullptr);
        choose(*dialog);
        answered = true;
        // accept or reject ends the dialog's modal run, which lets item->trigger() return.
        answer == Answer::Ok ? dialog->accept() : dialog->reject();
    });
    item->trigger();
    EXPECT_TRUE(answered);
}

class ViewSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A new window per test keeps settings changed by one test out of the next; only
        // process-wide state such as QColorDialog's custom colours outlives it.
        form = std::make_unique<TZir2iZidForm>();
        form->show();
        // Waiting for exposure makes geometries and grab() reflect a laid-out, painted window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // Items are found by the object names given in the command tables.
    QAction* item(const char* name) const { return form->findChild<QAction*>(name); }
    QColor windowColour() const { return form->palette().color(QPalette::Window); }

    // Chooses a colour in the colour dialog of the menu item, and confirms or cancels.
    void chooseColour(const char* itemName, const QColor& colour, Answer answer)
    {
        runDialog<QColorDialog>(
            item(itemName), [&](QColorDialog& dialog) { dialog.setCurrentColor(colour); }, answer);
    }

    // The colour shown at a point of the window.
    QColor shownAt(const QWidget* widget, QPoint point) const
    {
        // The whole form is grabbed and the widget-local point is mapped into form coordinates, so
        // the sampled pixel includes whatever parents or children paint there.
        const QImage image = form->grab().toImage();
        return image.pixelColor(widget->mapTo(form.get(), point));
    }

    std::unique_ptr<TZir2iZidForm> form;
};

TEST_F(ViewSettingsTest, ColourDialogsOpenWithTheirTargetsColourAndCancelChangesNothing)
{
    // Pairs a colour menu item with a getter for the colour it edits.
    struct Case
    {
        const char* item;
        std::function<QColor(TZir2iZidForm&)> target;
    };
    const Case cases[] = {
        {"Barvadialogu1",
         [](TZir2iZidForm& form) { return form.palette().color(QPalette::Window); }},
        {"Barvatextovhopole1", [](TZir2iZidForm& form) { return form.RichEdit1->colour(); }},
    };
    for (const Case& c : cases) {
        const QColor start = c.target(*form);
        QColor opened;
        // First run: the dialog must open on the current colour, and a colour changed inside it
        // and then cancelled must leave the target unchanged.
        runDialog<QColorDialog>(
            item(c.item),
            [&](QColorDialog& dialog) {
                opened = dialog.currentColor();
                dialog.setCurrentColor(Qt::darkCyan);
            },
            Answer::Cancel);
        EXPECT_EQ(opened, start) << c.item;
        EXPECT_EQ(c.target(*form), start) << c.item;

        // Then OK with dark magenta must reach the target, and reopening must show dark magenta as
        // the starting colour.
        chooseColour(c.item, Qt::darkMagenta, Answer::Ok);
        EXPECT_EQ(c.target(*form), QColor(Qt::darkMagenta)) << c.item;
        runDialog<QColorDialog>(
            item(c.item), [&](QColorDialog& dialog) { opened = dialog.currentColor(); },
            Answer::Cancel);
        EXPECT_EQ(opened, QColor(Qt::darkMagenta)) << c.item;
        EXPECT_EQ(c.target(*form), QColor(Qt::darkMagenta)) << c.item;
    }
}

// Qt keeps one set of custom colours for the process: without care the two dialogs would share
// it, and a cancelled run would keep what was added in it.
TEST_F(ViewSettingsTest, EachColourDialogKeepsTheCustomColoursConfirmedInIt)
{
    // Slot 0 of the process-wide custom colours is saved so the last check can prove the dialogs
    // put it back.
    const QColor outside = QColorDialog::customColor(0);
    // Builds a chooser that writes custom slot 0 while the dialog is open.
    const auto defineCustom = [](QColor colour) {
        return [colour](QColorDialog&) { QColorDialog::setCustomColor(0, colour); };
    };
    QColor seen;
    const auto lookAtCustom = [&](QColorDialog&) { seen = QColorDialog::customColor(0); };

    runDialog<QColorDialog>(item("Barvadialogu1"), defineCustom(Qt::red), Answer::Ok);
    runDialog<QColorDialog>(item("Barvatextovhopole1"), lookAtCustom, Answer::Cancel);
    // The editing-area dialog does not see the red confirmed in the strip dialog; its slot 0 reads
    // white.
    EXPECT_EQ(seen, QColor(Qt::white));
    runDialog<QColorDialog>(item("Barvatextovhopole1"), defineCustom(Qt::blue), Answer::Cancel);
    runDialog<QColorDialog>(item("Barvatextovhopole1"), lookAtCustom, Answer::Cancel);
    EXPECT_EQ(seen, QColor(Qt::white)) << "a cancelled run keeps nothing";
    runDialog<QColorDialog>(item("Barvadialogu1"), lookAtCustom, Answer::Cancel);
    // The strip dialog still has the red it confirmed earlier, after the other dialog's runs.
    EXPECT_EQ(seen, QColor(Qt::red));
    EXPECT_EQ(QColorDialog::customColor(0), outside);
}

TEST_F(ViewSettingsTest, TheFontDialogOpensWithTheCurrentFontAndOkMakesItTheDefaultFormat)
{
    RichEdit& edit = *form->RichEdit1;
    // Mixes plain text with a span that has its own colour and size, so only unformatted text
    // should take the new default format.
    edit.setHtml("plain <span style='color:#00c000; font-size:30pt'>own</span>");
    const QFont start = edit.font();
    const QColor startColour = edit.defaultTextColour();
    QString other;
    // Keeps the last smoothly scalable family that differs from the current one, so the chosen
    // font is distinguishable.
    for (const QString& family : QFontDatabase::families()) {
        if (family != start.family() && QFontDatabase::isSmoothlyScalable(family))
            other = family;
    }
    ASSERT_FALSE(other.isEmpty()) << "needs a second scalable font";
    const QFont chosen(other, 20);
    const auto choose = [&](QFontDialog& dialog) {
        dialog.setCurrentFont(chosen);
        // Picks the colour entry by its text in the dialog's combo named "colour"; the OK run
        // below expects this to give Qt::red.
        auto* colours = dialog.findChild<QComboBox*>("colour");
        colours->setCurrentIndex(colours->findText("Červená"));
    };

    QFont opened;
    QColor openedColour;
    runDialog<QFontDialog>(
        item("Psmo1"),
        [&](QFontDialog& dialog) {
            opened = dialog.currentFont();
            openedColour = dialog.findChild<QComboBox*>("colour")->currentData().value<QColor>();
            choose(dialog);
        },
        Answer::Cancel);
    // The dialog opens on the edit's font and default colour, and Cancel leaves both unchanged.
    EXPECT_EQ(opened.family(), start.family());
    EXPECT_EQ(opened.pointSize(), start.pointSize());
    EXPECT_EQ(openedColour, startColour);
    EXPECT_EQ(edit.font(), start);
    EXPECT_EQ(edit.defaultTextColour(), startColour);

    runDialog<QFontDialog>(item("Psmo1"), choose, Answer::Ok);
    EXPECT_EQ(edit.font().family(), other);
    // The size is read from the document's default font, which OK is expected to set.
    EXPECT_EQ(edit.document()->defaultFont().pointSize(), 20);
    EXPECT_EQ(edit.defaultTextColour(), QColor(Qt::red));
    runDialog<QFontDialog>(
        item("Psmo1"), [&](QFontDialog& dialog) { opened = dialog.currentFont(); }, Answer::Cancel);
    EXPECT_EQ(opened.family(), other);

    // Painted: the plain word in the new colour, the word with its own colour and size keeps them.
    const QImage shown = edit.viewport()->grab().toImage();
    // Scans the painted viewport for any strongly red pixel (the plain word in its new colour) and
    // any strongly green one. The span's #00c000 is (0, 192, 0): green 192 > 150, red 0 < 60.
    bool red = false, green = false;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QColor pixel = shown.pixelColor(x, y);
            red |= pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60;
            green |= pixel.green() > 150 && pixel.red() < 60 && pixel.blue() < 60;
        }
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(green);
    QTextCursor own(edit.document());
    // "plain " is 6 characters, so position 7 follows the 'o' of "own", and charFormat() reports
    // that character's 30 pt size.
    own.setPosition(7);
    EXPECT_EQ(own.charFormat().fontPointSize(), 30);
}

TEST_F(ViewSettingsTest, TheEditingAreaColourChangesTheBackgroundAndNotTheText)
{
    const QColor text = form->RichEdit1->defaultTextColour();
    // A light yellow background; the check below samples a blank spot in the viewport.
    chooseColour("Barvatextovhopole1", QColor(255, 255, 200), Answer::Ok);
    EXPECT_EQ(form->RichEdit1->defaultTextColour(), text);
    EXPECT_EQ(shownAt(form->RichEdit1->viewport(), QPoint(200, 100)), QColor(255, 255, 200));
}

TEST_F(ViewSettingsTest, WordWrapSwitchedTwiceGivesBackTextFormatSelectionAndModifiedFlag)
{
    RichEdit& edit = *form->RichEdit1;
    edit.setHtml(
        QString("<p><b>bold</b> and a long line %1</p><p>next</p>").arg(QString(300, 'x')));
    QTextCursor selection(edit.document());
    // The selection runs from inside "bold" (anchor 2) to position 12 in the plain text that
    // follows.
    selection.setPosition(2);
    selection.setPosition(12, QTextCursor::KeepAnchor);
    edit.setTextCursor(selection);
    const QString html = edit.toHtml();

    // Both states of the modified flag must survive the toggles.
    for (const bool modified : {false, true}) {
        edit.setModified(modified);
        for (const bool wrap : {false, true}) {
            // The limit is lowered before each toggle and is expected back at InitialTextLimit
            // afterwards.
            edit.setTextLimit(5);
            item("Zalamovndk1")->trigger();
            // Wrapping starts on, so the first pass turns it off and the second turns it back on.
            EXPECT_EQ(edit.wordWrap(), wrap);
            EXPECT_EQ(edit.lineWrapMode(), wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
            EXPECT_EQ(item("Zalamovndk1")->isChecked(), wrap);
            EXPECT_EQ(edit.textLimit(), RichEdit::InitialTextLimit);
            EXPECT_EQ(edit.toHtml(), html);
            EXPECT_EQ(edit.textCursor().anchor(), 2);
            EXPECT_EQ(edit.textCursor().position(), 12);
            EXPECT_EQ(edit.modified(), modified);
        }
    }
}

// The new value comes from the control; the check mark only mirrors it.
TEST_F(ViewSettingsTest, TogglesFollowTheControlEvenWhenTheMarkDisagrees)
{
    const struct
    {
        const char* item;
        std::function<bool()> state;
    } cases[] = {
        {"Zalamovndk1", [this] { return form->RichEdit1->wordWrap(); }},
        {"Statusbar1", [this] { return !form->StatusBar->isHidden(); }},
        {"Ikonovmenu1", [this] { return !form->ToolBar1->isHidden(); }},
    };
    for (const auto& c : cases) {
        // trigger() on a checkable action flips the mark first, so here the mark reads true while
        // the control is still on. The handler must go by the control and then set the mark to
        // match.
        item(c.item)->setChecked(false);
        item(c.item)->trigger();
        EXPECT_FALSE(c.state()) << c.item;
        EXPECT_FALSE(item(c.item)->isChecked()) << c.item;
        item(c.item)->trigger();
        EXPECT_TRUE(c.state()) << c.item;
        EXPECT_TRUE(item(c.item)->isChecked()) << c.item;
    }
}

TEST_F(ViewSettingsTest, HiddenBarsGiveTheirRoomToTheEditingAreaAndComeBackAtTheirEdges)
{
    const QRect designed = form->RichEdit1->geometry();
    item("Ikonovmenu1")->trigger();
    item("Statusbar1")->trigger();
    // Lets the window lay out again after the bars change.
    QApplication::processEvents();
    // With both bars hidden, the editing area fills the central widget, and the central widget
    // reaches the window's bottom edge.
    EXPECT_EQ(form->RichEdit1->geometry(), form->centralWidget()->rect());
    EXPECT_EQ(form->centralWidget()->geometry().bottom(), form->rect().bottom());

    item("Ikonovmenu1")->trigger();
    item("Statusbar1")->trigger();
    QApplication::processEvents();
    // Showing the bars again restores the designed geometry, with the toolbar at the top and the
    // status bar at the bottom.
    EXPECT_EQ(form->RichEdit1->geometry(), designed);
    EXPECT_EQ(form->ToolBar1->y(), 0);
    EXPECT_EQ(form->StatusBar->geometry().bottom(), form->rect().bottom());
}

TEST_F(ViewSettingsTest, TheStripAloneShowsTheWindowColourAlsoAfterTheToolBarWasHidden)
{
    const QColor strip(200, 30, 40);
    // The status and menu bar pixels are sampled before the change, so the checks can prove the
    // strip colour does not reach them.
    const QColor statusBar = shownAt(form->StatusBar, QPoint(100, 9));
    const QColor menuBar = shownAt(form->menuBar(), QPoint(400, 5));
    chooseColour("Barvadialogu1", strip, Answer::Ok);
    QApplication::processEvents();
    const auto stripShown = [&] {
        // Beside the buttons, and behind a button's corner.
        EXPECT_EQ(shownAt(form->ToolBar1, QPoint(400, 11)), strip);
        // (1, 1) lies behind a button's corner, so the buttons must let the strip colour through.
        EXPECT_EQ(shownAt(form->ToolBar1, QPoint(1, 1)), strip);
        EXPECT_EQ(shownAt(form->StatusBar, QPoint(100, 9)), statusBar);
        EXPECT_EQ(shownAt(form->menuBar(), QPoint(400, 5)), menuBar);
        EXPECT_NE(shownAt(form->RichEdit1->viewport(), QPoint(200, 100)), strip);
    };
    stripShown();

    item("Ikonovmenu1")->trigger();
    // While the toolbar is hidden its colour item is disabled, but the window palette keeps the
    // chosen colour.
    EXPECT_FALSE(item("Barvadialogu1")->isEnabled());
    EXPECT_EQ(windowColour(), strip);
    item("Ikonovmenu1")->trigger();
    EXPECT_TRUE(item("Barvadialogu1")->isEnabled());
    QApplication::processEvents();
    // After the toolbar is shown again, its strip paints the colour again.
    stripShown();
}

} // namespace
