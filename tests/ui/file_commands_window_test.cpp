// The file commands in the real main window: real files, the real editing area and the real
// dialogs, answered here as a person at them would.
#include "Action.h"
#include "EditingArea.h"
#include "FileCommands.h"
#include "ModalWatcher.h"
#include "QtConfirmationQuestion.h"
#include "QtFileDialog.h"
#include "QtPrinters.h"
#include "RichEdit.h"
#include "TestFiles.h"
#include "W2kMain.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <cctype>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Clicks the message box's button with this text; records the box's text and buttons.
struct QuestionSeen
{
    QString caption;
    QString text;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString defaultButton;
};

void answerMessageBox(const QString& buttonText, QuestionSeen* seen = nullptr,
                      std::function<void()> next = {})
{
    whenModalOpens([buttonText, seen, next](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        if (seen) {
            seen->caption = box->windowTitle();
            seen->text = box->text();
            seen->icon = box->icon();
            for (QAbstractButton* button : box->buttons())
                seen->buttons << button->text();
            seen->defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        }
        if (buttonText == "Esc")
            QTest::keyClick(box, Qt::Key_Escape);
        else if (buttonText == "close")
            box->close();
        else
            for (QAbstractButton* button : box->buttons())
                if (button->text() == buttonText)
                    button->click();
        if (next)
            next();
    });
}

// Types a name into the file dialog and confirms it, or cancels it; then runs `next`, which may
// wait for the next dialog.
void answerFileDialog(const QString& typedName, QStringList* filtersSeen = nullptr,
                      std::function<void()> next = {})
{
    whenModalOpens([typedName, filtersSeen, next](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        if (filtersSeen)
            *filtersSeen = dialog->nameFilters();
        if (typedName.isEmpty()) {
            dialog->reject();
            return;
        }
        // Typing replaces the name that the dialog proposed and had selected in its lists.
        for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>())
            view->clearSelection();
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(typedName);
        QMetaObject::invokeMethod(dialog, "accept");
        if (next)
            next();
    });
}

// Types text key by key, letters with diacritics too, as a Czech keyboard sends them.
void type(QWidget* widget, const QString& text)
{
    for (const QChar letter : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(letter), Qt::NoModifier);
}

class FileCommandsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        form = std::make_unique<TZir2iZidForm>();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    QString path(const QString& name) const { return folder.filePath(name); }

    // Opens a file through the open dialog, as Ctrl+O and a typed name would.
    void open(const QString& file)
    {
        answerFileDialog(file);
        form->FileOpen1Execute(nullptr);
    }

    QStringList lines() const
    {
        return form->RichEdit1->toPlainText()
            .split(QChar::ParagraphSeparator)
            .join('\n')
            .split('\n');
    }

    QTemporaryDir folder;
    std::unique_ptr<TZir2iZidForm> form;
};

TEST_F(FileCommandsWindowTest, FilesShowOneLinePerLineEndAndTheRightLetters)
{
    const struct
    {
        const char* name;
        QByteArray bytes;
        QStringList expected;
    } cases[] = {
        {"lf.txt", "one\ntwo\nthree", {"one", "two", "three"}},
        {"cr.txt", "one\rtwo\rthree", {"one", "two", "three"}},
        {"crlf.txt", "one\r\ntwo\r\nthree", {"one", "two", "three"}},
        // Windows-1250, as Czech Windows programs write it: "Žluťoučký kůň".
        {"cp1250.txt", "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2", {QString::fromUtf8("Žluťoučký kůň")}},
        // RTF as WordPad writes Czech text, named .txt: the content decides, not the name.
        {"wordpad.txt",
         "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}\r\n"
         "\\viewkind4\\uc1\\pard\\f0\\fs20 P\\'f8\\'edli\\'9a \\b \\'9elu\\'9dou\\'e8k\\'fd"
         "\\b0  k\\'f9\\'f2\\par\r\n}\r\n",
         {QString::fromUtf8("Příliš žluťoučký kůň")}},
    };
    for (const auto& c : cases) {
        writeBytes(path(c.name), c.bytes);
        open(path(c.name));
        EXPECT_EQ(lines(), c.expected) << c.name;
        EXPECT_EQ(form->fileCommands().fileName(), path(c.name));
        EXPECT_FALSE(form->RichEdit1->modified());
    }
}

TEST_F(FileCommandsWindowTest, SavedCzechTextWithFormattingComesBackWhenOpenedAgain)
{
    // Given Czech text, part of it bold, saved under a new name with Ctrl+S
    type(form->RichEdit1, QString::fromUtf8("Příliš žluťoučký "));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    form->RichEdit1->mergeCurrentCharFormat(bold);
    type(form->RichEdit1, QString::fromUtf8("kůň"));
    answerFileDialog(path("kun.rtf"));
    QTest::keyClick(form->RichEdit1, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(form->fileCommands().fileName(), path("kun.rtf"));
    EXPECT_TRUE(readBytes(path("kun.rtf")).startsWith("{\\rtf1"));

    // When a new window opens the file
    form = std::make_unique<TZir2iZidForm>();
    form->show();
    open(path("kun.rtf"));

    // Then the text and its bold part are back, and nothing is modified or undoable
    EXPECT_EQ(form->RichEdit1->toPlainText(), QString::fromUtf8("Příliš žluťoučký kůň"));
    QTextCursor cursor(form->RichEdit1->document());
    cursor.setPosition(2);
    EXPECT_NE(cursor.charFormat().fontWeight(), QFont::Bold);
    cursor.setPosition(form->RichEdit1->toPlainText().size());
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    EXPECT_FALSE(form->RichEdit1->modified());
    EXPECT_FALSE(form->RichEdit1->document()->isUndoAvailable());
}

TEST_F(FileCommandsWindowTest, AMissingFileShowsTheOpenErrorAndKeepsTheText)
{
    QTest::keyClicks(form->RichEdit1, "kept");
    QuestionSeen error;
    const QString missing = path("missing.rtf");
    answerMessageBox("&No", nullptr, [missing, &error] {
        answerFileDialog(missing, nullptr, [&error] { answerMessageBox("OK", &error); });
    });
    QTest::keyClick(form->RichEdit1, Qt::Key_O, Qt::ControlModifier);

    EXPECT_EQ(
        error.text,
        QString("Cannot open file \"%1\". No such file or directory.").arg(path("missing.rtf")));
    EXPECT_EQ(error.icon, QMessageBox::Critical);
    EXPECT_EQ(form->RichEdit1->toPlainText(), "kept");
    EXPECT_TRUE(form->RichEdit1->modified());
    EXPECT_TRUE(form->fileCommands().fileName().isEmpty());
}

TEST_F(FileCommandsWindowTest, ASendThatCannotBeHandedOverShowsTheSendErrorAndKeepsTheText)
{
    // Too long for the one argument that carries it to the mail client, so nothing starts.
    const QString text(140'000, u'a');
    form->RichEdit1->setPlainText(text);
    form->RichEdit1->setModified(false);
    QuestionSeen error;
    answerMessageBox("Esc", &error);
    form->findChild<QAction*>("FileSendItem")->trigger();

    EXPECT_EQ(error.caption, "Error");
    EXPECT_EQ(error.text, "Error sending mail");
    EXPECT_EQ(error.icon, QMessageBox::Critical);
    EXPECT_EQ(error.buttons, QStringList({"OK"}));
    EXPECT_EQ(error.defaultButton, "OK");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(form->RichEdit1->toPlainText(), text);
    EXPECT_FALSE(form->RichEdit1->modified());
}

TEST_F(FileCommandsWindowTest, ALoadRaisesTheTextLimitAndNewKeepsIt)
{
    // Given a small limit, typing beyond it is refused
    form->RichEdit1->setTextLimit(3);
    QTest::keyClicks(form->RichEdit1, "abcdef");
    EXPECT_EQ(form->RichEdit1->toPlainText(), "abc");
    form->RichEdit1->setModified(false);

    // When a file is loaded, the limit is raised, and New does not lower it
    writeBytes(path("a.txt"), "x");
    open(path("a.txt"));
    EXPECT_EQ(form->RichEdit1->textLimit(), RichEdit::InitialTextLimit);
    form->FileNew1Execute(nullptr);
    EXPECT_EQ(form->RichEdit1->textLimit(), RichEdit::InitialTextLimit);
    QTest::keyClicks(form->RichEdit1, "abcdef");
    EXPECT_EQ(form->RichEdit1->toPlainText(), "abcdef");
}

TEST_F(FileCommandsWindowTest, TheOpenDialogAddsRtfToABareNameAndTheSaveDialogDoesNot)
{
    writeBytes(path("letter.rtf"), "{\\rtf1 opened}");
    QStringList filters;
    answerFileDialog(path("letter"), &filters);
    form->FileOpen1Execute(nullptr);
    EXPECT_EQ(form->fileCommands().fileName(), path("letter.rtf"));
    EXPECT_EQ(form->RichEdit1->toPlainText(), "opened");
    EXPECT_EQ(filters, QStringList({"Text (*.txt)", "All Files (*)"}));

    answerFileDialog(path("copy"));
    form->FileSaveAs1Execute(nullptr);
    EXPECT_EQ(form->fileCommands().fileName(), path("copy"));
    EXPECT_TRUE(readBytes(path("copy")).startsWith("{\\rtf1"));
}

TEST_F(FileCommandsWindowTest, TheOverwriteQuestionIsAskedAsTheConfirmationBox)
{
    writeBytes(path("old.rtf"), "old");
    const struct
    {
        const char* answer;
        bool written;
    } cases[] = {
        {"&No", false}, {"Cancel", false}, {"Esc", false}, {"close", false}, {"&Yes", true}};
    for (const auto& c : cases) {
        QuestionSeen question;
        const QString answer = c.answer;
        answerFileDialog(path("old.rtf"), nullptr,
                         [answer, &question] { answerMessageBox(answer, &question); });
        form->FileSaveAs1Execute(nullptr);
        EXPECT_EQ(question.caption, "Confirm") << c.answer;
        EXPECT_EQ(question.text, "OK to overwrite " + path("old.rtf"));
        EXPECT_EQ(question.icon, QMessageBox::Question);
        EXPECT_EQ(question.buttons, QStringList({"&Yes", "&No", "Cancel"}));
        EXPECT_EQ(question.defaultButton, "&Yes");
        EXPECT_EQ(readBytes(path("old.rtf")) != "old", c.written) << c.answer;
    }
}

enum class Closing
{
    ExitCommand,
    CloseButton
};

// How the window closes, what the question was answered, what must result.
struct CloseCase
{
    Closing how;
    bool modified;
    const char* answer; // nullptr: no question may come
    bool closes;
    bool saved;
};

void PrintTo(const CloseCase& c, std::ostream* out)
{
    *out << (c.how == Closing::ExitCommand ? "Konec" : "close button") << ", "
         << (c.modified ? "modified" : "unmodified") << ", answer "
         << (c.answer ? c.answer : "none");
}

class ClosingTest : public FileCommandsWindowTest, public ::testing::WithParamInterface<CloseCase>
{
};

TEST_P(ClosingTest, AModifiedTextIsGuarded)
{
    const CloseCase c = GetParam();
    // Given a text with a file name of its own, changed or not since it was written
    writeBytes(path("text.txt"), "saved");
    open(path("text.txt"));
    if (c.modified)
        QTest::keyClicks(form->RichEdit1, "more ");

    QuestionSeen question;
    if (c.answer)
        answerMessageBox(c.answer, &question);
    if (c.how == Closing::ExitCommand)
        form->action("FileExit1")->activate(nullptr);
    else
        form->close();
    QTest::qWait(20);

    EXPECT_EQ(!form->isVisible(), c.closes);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    if (c.answer)
        EXPECT_EQ(question.text, "Save changes to " + path("text.txt") + "?");
    else
        EXPECT_TRUE(question.text.isEmpty()); // no question was asked
    EXPECT_EQ(readBytes(path("text.txt")).startsWith("{\\rtf1"), c.saved);
}

INSTANTIATE_TEST_SUITE_P(
    ExitAndCloseButton, ClosingTest,
    ::testing::Values(CloseCase{Closing::ExitCommand, false, nullptr, true, false},
                      CloseCase{Closing::CloseButton, false, nullptr, true, false},
                      CloseCase{Closing::ExitCommand, true, "&Yes", true, true},
                      CloseCase{Closing::CloseButton, true, "&Yes", true, true},
                      CloseCase{Closing::ExitCommand, true, "&No", true, false},
                      CloseCase{Closing::CloseButton, true, "&No", true, false},
                      CloseCase{Closing::ExitCommand, true, "Cancel", false, false},
                      CloseCase{Closing::CloseButton, true, "Esc", false, false},
                      CloseCase{Closing::CloseButton, true, "close", false, false}),
    [](const ::testing::TestParamInfo<CloseCase>& info) {
        std::string name = info.param.how == Closing::ExitCommand ? "Konec" : "CloseButton";
        name += info.param.modified ? "Modified" : "Unmodified";
        for (const char* letter = info.param.answer; letter && *letter; ++letter)
            if (std::isalpha(static_cast<unsigned char>(*letter)))
                name += *letter;
        return name;
    });

TEST_F(FileCommandsWindowTest, AFailedSaveOnClosingKeepsTheWindowOpen)
{
    // Given a modified text whose file can no longer be written (its folder is gone)
    QDir(folder.path()).mkdir("gone");
    writeBytes(path("gone/text.txt"), "saved");
    open(path("gone/text.txt"));
    QTest::keyClicks(form->RichEdit1, "work");
    QDir(path("gone")).removeRecursively();

    // When closing is answered Yes, the create error shows and the window stays
    QuestionSeen error;
    answerMessageBox("&Yes", nullptr, [&error] { answerMessageBox("OK", &error); });
    form->close();

    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(error.text.startsWith("Cannot create file \"" + path("gone/text.txt") + "\"."));
    EXPECT_TRUE(form->RichEdit1->toPlainText().startsWith("work"));
    EXPECT_TRUE(form->RichEdit1->modified());
}

TEST_F(FileCommandsWindowTest, TheSessionEndAsksOnlyWhereTheUserMayBeAsked)
{
    QTest::keyClicks(form->RichEdit1, "work");
    EXPECT_TRUE(form->mayEndSession(false));

    answerMessageBox("Cancel");
    EXPECT_FALSE(form->mayEndSession(true));
    answerMessageBox("&No");
    EXPECT_TRUE(form->mayEndSession(true));
}

} // namespace
