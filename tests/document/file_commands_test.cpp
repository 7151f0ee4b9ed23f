/*
 * Tests the New, Open, Save and Save As commands of FileCommands against real files in a temporary
 * folder, with the editing area held in memory and both file dialogs and the confirmation question
 * answering from scripts queued before each command. Each script entry is used up by one showing,
 * and each showing is recorded, so a test can check both what was proposed and how often anything
 * appeared; an empty script fails the test. The fixture points XDG_CONFIG_HOME at its own
 * user-dirs file, so the desktop's documents folder is a folder inside the temporary one, and puts
 * the old value back afterwards. A parameterised suite covers New and Open on a modified text with
 * each answer to the save-changes question.
 */
#include "ConfirmationQuestion.h"
#include "DocumentErrors.h"
#include "DocumentsPath.h"
#include "EditingArea.h"
#include "FileCommands.h"
#include "FileDialog.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>

// Beside the answer's own type, where the test framework looks for it.
void PrintTo(ConfirmationQuestion::Answer answer, std::ostream* out)
{
    // Indexed by the answer's underlying value, so the order has to match the enum's declaration;
    // gtest prints an Answer in failure messages with this.
    const char* names[] = {"Yes", "No", "Cancel"};
    *out << names[int(answer)];
}

namespace {

using Answer = ConfirmationQuestion::Answer;

// Holds the bytes it is given as its content, so that what Open loads is what Save writes.
class MemoryEditingArea : public EditingArea
{
public:
    // What the user's typing does.
    void type(const QByteArray& text)
    {
        // Replacing the whole content and raising the modified flag is all of typing that the
        // commands can observe.
        m_content = text;
        m_modified = true;
    }
    QByteArray content() const { return m_content; }
    bool isReadOnly() const { return m_readOnly; }
    int focusCount() const { return m_focusCount; }

    // Leaves the read-only flag as it is, so a test can see whether the command itself changes it.
    void clear() override
    {
        m_content.clear();
        m_modified = false;
    }
    // Leaves the modified flag alone, so a test that expects an unmodified text after Open is
    // checking the commands, not this class.
    void load(const QByteArray& fileContent) override { m_content = fileContent; }
    // Returns the bytes as held, so what a test typed is exactly what it reads back from the saved
    // file.
    QByteArray saveRtf() const override { return m_content; }
    bool isModified() const override { return m_modified; }
    void setModified(bool modified) override { m_modified = modified; }
    void setReadOnly(bool readOnly) override { m_readOnly = readOnly; }
    // Counted, so a test can tell how many commands gave the focus back to the text.
    void setFocus() override { ++m_focusCount; }

private:
    QByteArray m_content;
    bool m_modified = false;
    bool m_readOnly = false;
    int m_focusCount = 0;
};

// The person at the file dialog, following a script of choices.
class ScriptedDialog : public FileDialog
{
public:
    // What the dialog proposed each time it opened, as it reported it through fileName() and
    // initialDir().
    struct Shown
    {
        QString fileName;
        QString initialDir;
    };

    // A bare name is taken in the folder shown, as a real dialog does.
    void willChoose(const QString& name) { m_script.push_back(name); }
    // A cancel is an empty optional, kept in the same queue as the names so the order of choices
    // and cancels holds.
    void willCancel() { m_script.push_back(std::nullopt); }
    const std::vector<Shown>& shown() const { return m_shown; }

protected:
    // The showing is recorded before the script is consulted, so even an unexpected one counts in
    // shown().
    std::optional<Choice> choose() override
    {
        m_shown.push_back({fileName(), initialDir()});
        // An unscripted showing fails the test but still answers as a cancel, so the command under
        // test can finish.
        if (m_script.empty()) {
            ADD_FAILURE() << "dialog shown unexpectedly";
            return std::nullopt;
        }
        const std::optional<QString> next = m_script.front();
        m_script.pop_front();
        if (!next)
            return std::nullopt;
        // A bare name resolves against initialDir(), an empty one meaning the current folder; an
        // absolute path passes through unchanged.
        return Choice{QDir(initialDir()).absoluteFilePath(*next)};
    }

private:
    std::deque<std::optional<QString>> m_script;
    std::vector<Shown> m_shown;
};

// The person answering the question, following a script of answers.
class ScriptedQuestion : public ConfirmationQuestion
{
public:
    void willAnswer(Answer answer) { m_script.push_back(answer); }
    const QStringList& asked() const { return m_asked; }

    // Records the text even when unscripted, then answers Cancel, the answer under which the guard
    // tests expect nothing to change.
    Answer ask(const QString& text) override
    {
        m_asked << text;
        if (m_script.empty()) {
            ADD_FAILURE() << "asked unexpectedly: " << text.toStdString();
            return Answer::Cancel;
        }
        const Answer answer = m_script.front();
        m_script.pop_front();
        return answer;
    }

private:
    std::deque<Answer> m_script;
    QStringList m_asked;
};

// A document over real files in a temporary folder; the desktop's documents folder is a
// folder in it.
class FileCommandsTest : public ::testing::Test
{
protected:
    // The desktop reads the documents folder from user-dirs.dirs under XDG_CONFIG_HOME, so
    // pointing that variable here makes GetDocumentsPath find Dokumenty inside the temporary
    // folder.
    FileCommandsTest()
    {
        QDir(m_dir.path()).mkpath("config");
        QDir(m_dir.path()).mkpath("Dokumenty");
        writeBytes(path("config/user-dirs.dirs"),
                   "XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(path("Dokumenty")) + "\"\n");
        // Kept so the destructor can put it back for the tests that follow.
        m_savedConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("config")));
    }
    ~FileCommandsTest() override { qputenv("XDG_CONFIG_HOME", m_savedConfigHome); }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Opens a file holding `bytes` through the open dialog.
    void openFile(const QString& name, const QByteArray& bytes)
    {
        // Scripts the open dialog with a full path, so where the dialog points makes no
        // difference; ASSERT_EQ ends only this helper on failure, not the calling test.
        writeBytes(path(name), bytes);
        m_openDialog.willChoose(path(name));
        m_document.fileOpen();
        ASSERT_EQ(m_document.fileName(), path(name));
    }

    QTemporaryDir m_dir;
    QByteArray m_savedConfigHome;
    MemoryEditingArea m_editingArea;
    ScriptedDialog m_openDialog;
    ScriptedDialog m_saveDialog;
    ScriptedQuestion m_question;
    // Declared last, so the editing area, dialogs and question it refers to are built before it
    // and destroyed after it.
    FileCommands m_document{m_editingArea, m_openDialog, m_saveDialog, m_question};
};

TEST_F(FileCommandsTest, NewEmptiesTheTextUnderTheNameUntitled)
{
    openFile("a.rtf", "text");
    // Set before New so the test can show that New leaves it as it is.
    m_editingArea.setReadOnly(true);
    m_document.fileNew();
    EXPECT_EQ(m_document.fileName(), "Untitled");
    EXPECT_EQ(m_editingArea.content(), "");
    EXPECT_FALSE(m_editingArea.isModified());
    EXPECT_TRUE(m_editingArea.isReadOnly()) << "only Open sets the read-only flag";

    // With a modified text New asks first; No discards the typing and New goes on.
    m_editingArea.type("more");
    m_question.willAnswer(Answer::No);
    m_document.fileNew();
    EXPECT_EQ(m_document.fileName(), "Untitled");
    EXPECT_EQ(m_editingArea.content(), "");
    EXPECT_FALSE(m_editingArea.isModified());
}

TEST_F(FileCommandsTest, SaveRightAfterStartRunsSaveAsWithAnEmptyNameInTheSystemsFolder)
{
    m_editingArea.type("ahoj");
    m_saveDialog.willChoose(path("first.rtf"));

    EXPECT_TRUE(m_document.fileSave());

    // Before any New or Open the dialog is given nothing: an empty name and an empty folder,
    // leaving the folder to the dialog itself.
    ASSERT_EQ(m_saveDialog.shown().size(), 1u);
    EXPECT_EQ(m_saveDialog.shown()[0].fileName, "");
    EXPECT_EQ(m_saveDialog.shown()[0].initialDir, "");
    EXPECT_EQ(readBytes(path("first.rtf")), "ahoj");
    EXPECT_EQ(m_document.fileName(), path("first.rtf"));
    EXPECT_FALSE(m_editingArea.isModified());
}

TEST_F(FileCommandsTest, SaveRightAfterNewProposesUntitledInTheDocumentsFolder)
{
    m_document.fileNew();
    m_editingArea.type("první");
    m_saveDialog.willChoose("Untitled"); // confirmed as proposed

    EXPECT_TRUE(m_document.fileSave());
    ASSERT_EQ(m_saveDialog.shown().size(), 1u);
    EXPECT_EQ(m_saveDialog.shown()[0].fileName, "Untitled");
    // The documents folder is proposed only after New; before it, as in the test above, the folder
    // is empty.
    EXPECT_EQ(m_saveDialog.shown()[0].initialDir, path("Dokumenty"));
    EXPECT_EQ(readBytes(path("Dokumenty/Untitled")), "první");
    EXPECT_EQ(m_document.fileName(), path("Dokumenty/Untitled"));

    // From now on the full path ending in "Untitled" is a name of its own.
    m_editingArea.type("druhá");
    EXPECT_TRUE(m_document.fileSave());
    // Still one showing: the second Save wrote under the full path without a dialog.
    EXPECT_EQ(m_saveDialog.shown().size(), 1u);
    EXPECT_EQ(readBytes(path("Dokumenty/Untitled")), "druhá");
}

TEST_F(FileCommandsTest, OpenLoadsTheChosenFileAsAnEditableUnmodifiedText)
{
    m_editingArea.setReadOnly(true);

    openFile("dopis.txt", "řádek 1\r\nřádek 2\n");

    EXPECT_EQ(m_editingArea.content(), "řádek 1\r\nřádek 2\n");
    EXPECT_FALSE(m_editingArea.isModified());
    EXPECT_FALSE(m_editingArea.isReadOnly());
    EXPECT_EQ(m_editingArea.focusCount(), 1);
}

TEST_F(FileCommandsTest, TheOpenDialogShowsItsLastConfirmedChoiceAndNoFolderOfOurs)
{
    m_document.fileNew(); // points the save dialog, not the open dialog, at the documents
    openFile("a.rtf", "a");
    m_openDialog.willCancel();
    m_document.fileOpen();
    m_openDialog.willCancel();
    m_document.fileOpen();

    EXPECT_EQ(m_document.fileName(), path("a.rtf"));
    // Three showings: the first proposes nothing, and each later one repeats the last confirmed
    // path, which the two cancels do not clear.
    ASSERT_EQ(m_openDialog.shown().size(), 3u);
    EXPECT_EQ(m_openDialog.shown()[0].fileName, "");
    EXPECT_EQ(m_openDialog.shown()[1].fileName, path("a.rtf"));
    EXPECT_EQ(m_openDialog.shown()[2].fileName, path("a.rtf"));
    // No showing names a folder, even after New pointed the save dialog at the documents folder.
    for (const auto& shown : m_openDialog.shown())
        EXPECT_EQ(shown.initialDir, "");
}

TEST_F(FileCommandsTest, SaveRewritesANamedFileWithoutAskingEvenWhenNothingChanged)
{
    // A path ending in "Untitled" is as good a name as any other.
    for (const QString name : {"doc.rtf", "Untitled"}) {
        openFile(name, "as opened");
        // Changing the file behind the command's back checks that Save writes the text back
        // without comparing or asking.
        writeBytes(path(name), "changed by another program");

        EXPECT_TRUE(m_document.fileSave());

        EXPECT_EQ(readBytes(path(name)), "as opened");
        EXPECT_EQ(m_document.fileName(), path(name));
    }
    // Neither name brought up the save dialog or a question.
    EXPECT_TRUE(m_saveDialog.shown().empty());
    EXPECT_TRUE(m_question.asked().isEmpty());
}

TEST_F(FileCommandsTest, SaveAsAsksBeforeReplacingAFileItsOwnIncluded)
{
    openFile("doc.rtf", "old");
    writeBytes(path("other.rtf"), "other");
    m_editingArea.type("new");
    // Both refusals for both targets: each of the four attempts must leave the name, the modified
    // flag and both files as they were.
    for (const QString target : {"doc.rtf", "other.rtf"}) {
        for (const Answer refusal : {Answer::No, Answer::Cancel}) {
            m_saveDialog.willChoose(path(target));
            m_question.willAnswer(refusal);

            EXPECT_FALSE(m_document.fileSaveAs());

            // The question names the full path of the target.
            EXPECT_EQ(m_question.asked().last(), "OK to overwrite " + path(target));
            EXPECT_EQ(m_document.fileName(), path("doc.rtf"));
            EXPECT_TRUE(m_editingArea.isModified());
        }
    }
    EXPECT_EQ(readBytes(path("doc.rtf")), "old");
    EXPECT_EQ(readBytes(path("other.rtf")), "other");

    m_saveDialog.willChoose(path("other.rtf"));
    m_question.willAnswer(Answer::Yes);
    EXPECT_TRUE(m_document.fileSaveAs());
    // The fifth showing still proposes the current name: refused targets never become the
    // proposal.
    EXPECT_EQ(m_saveDialog.shown().back().fileName, path("doc.rtf"));
    EXPECT_EQ(readBytes(path("other.rtf")), "new");
    EXPECT_EQ(m_document.fileName(), path("other.rtf"));
    EXPECT_FALSE(m_editingArea.isModified());
}

TEST_F(FileCommandsTest, CancellingSaveAsChangesNothing)
{
    m_document.fileNew();
    m_editingArea.type("text");
    m_saveDialog.willCancel();

    EXPECT_FALSE(m_document.fileSaveAs());

    EXPECT_EQ(m_document.fileName(), "Untitled");
    EXPECT_TRUE(m_editingArea.isModified());
    // No file appears in the documents folder, where the dialog was pointed after New.
    EXPECT_TRUE(entriesOf(path("Dokumenty")).isEmpty());
}

TEST_F(FileCommandsTest, OpeningAMissingFileReportsItsFullPathAndChangesNothing)
{
    openFile("kept.rtf", "kept");
    // Set after opening, so the failed Open can be seen leaving it alone.
    m_editingArea.setReadOnly(true);
    m_openDialog.willChoose(path("missing.rtf"));

    // The error is caught here rather than with EXPECT_THROW because its message, with the full
    // path and the system's reason, is part of what is tested.
    try {
        m_document.fileOpen();
        ADD_FAILURE() << "opened a missing file";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot open file \"" +
                                                 path("missing.rtf").toStdString() +
                                                 "\". No such file or directory");
    }
    EXPECT_EQ(m_document.fileName(), path("kept.rtf"));
    EXPECT_EQ(m_editingArea.content(), "kept");
    EXPECT_TRUE(m_editingArea.isReadOnly());
    // The one focus comes from the first Open; the failed one gives none.
    EXPECT_EQ(m_editingArea.focusCount(), 1);
}

TEST_F(FileCommandsTest, ASaveThatCannotCreateTheFileKeepsNameAndFlags)
{
    openFile("protected.rtf", "old");
    m_editingArea.type("new");
    // Mode 0444 takes write permission from everyone, so rewriting the file has to fail.
    ASSERT_EQ(::chmod(QFile::encodeName(path("protected.rtf")).constData(), 0444), 0);
    PermissionBitsApply asAUser;
    // When holdIn reports that permission bits do not stop writing here, the test is skipped
    // instead of passing for the wrong reason.
    if (!PermissionBitsApply::holdIn(m_dir.path()))
        GTEST_SKIP() << "permission bits do not stop writing for this process";

    EXPECT_THROW(m_document.fileSave(), EFCreateError);
    // Save As into a folder that does not exist fails the same way.
    m_saveDialog.willChoose(path("missing/new.rtf"));
    EXPECT_THROW(m_document.fileSaveAs(), EFCreateError);

    EXPECT_EQ(m_document.fileName(), path("protected.rtf"));
    EXPECT_TRUE(m_editingArea.isModified());
    EXPECT_EQ(readBytes(path("protected.rtf")), "old");
}

TEST_F(FileCommandsTest, AnUnmodifiedTextIsReplacedWithoutAQuestion)
{
    openFile("a.rtf", "a");
    openFile("b.rtf", "b");
    // Opening b over an unmodified a and then New, with nothing typed, need no answer; any
    // question would fail the test through the empty script.
    m_document.fileNew();

    EXPECT_TRUE(m_document.maySaveChanges());
    EXPECT_TRUE(m_question.asked().isEmpty());
}

TEST_F(FileCommandsTest, TheSaveChangesQuestionNamesTheFullPathOrUntitled)
{
    // Each call types, refuses with Cancel and lowers the modified flag again, so the next step
    // starts unmodified; it returns the question's text.
    const auto askedBeforeClosing = [&] {
        m_editingArea.type("x");
        m_question.willAnswer(Answer::Cancel);
        EXPECT_FALSE(m_document.maySaveChanges());
        const QString asked = m_question.asked().last();
        m_editingArea.setModified(false);
        return asked;
    };
    // Untitled both at start, when the name is still empty, and after New.
    EXPECT_EQ(askedBeforeClosing(), "Save changes to Untitled?");
    m_document.fileNew();
    EXPECT_EQ(askedBeforeClosing(), "Save changes to Untitled?");
    openFile("dopis.rtf", "");
    EXPECT_EQ(askedBeforeClosing(), "Save changes to " + path("dopis.rtf") + "?");
}

TEST_F(FileCommandsTest, YesWithoutANameRunsSaveAsAndStopsWhenThatDoesNotSave)
{
    m_editingArea.type("typed");
    m_question.willAnswer(Answer::Yes);
    m_saveDialog.willCancel();
    // Save As is cancelled, so New stops: the text stays and the name stays empty, as it was at
    // start.
    m_document.fileNew();
    EXPECT_EQ(m_editingArea.content(), "typed");
    EXPECT_EQ(m_document.fileName(), "");

    m_question.willAnswer(Answer::Yes);
    m_saveDialog.willChoose(path("saved.rtf"));
    // This time Save As saves, so New goes on to empty the text under Untitled.
    m_document.fileNew();
    EXPECT_EQ(readBytes(path("saved.rtf")), "typed");
    EXPECT_EQ(m_document.fileName(), "Untitled");
    EXPECT_EQ(m_editingArea.content(), "");
}

TEST_F(FileCommandsTest, YesWhoseSavingFailsStopsWithTheTextKept)
{
    openFile("protected.rtf", "old");
    m_editingArea.type("typed");
    ASSERT_EQ(::chmod(QFile::encodeName(path("protected.rtf")).constData(), 0444), 0);
    PermissionBitsApply asAUser;
    if (!PermissionBitsApply::holdIn(m_dir.path()))
        GTEST_SKIP() << "permission bits do not stop writing for this process";
    m_question.willAnswer(Answer::Yes);

    // Open asks first, and Yes saves to the protected file, which throws before Open's dialog; the
    // one showing counted is the one from openFile.
    EXPECT_THROW(m_document.fileOpen(), EFCreateError);

    EXPECT_TRUE(m_openDialog.shown().size() == 1u) << "the open dialog came after all";
    EXPECT_EQ(m_editingArea.content(), "typed");
    EXPECT_TRUE(m_editingArea.isModified());
    EXPECT_EQ(m_document.fileName(), path("protected.rtf"));
}

// New and Open with a modified text, for each answer to "Save changes to ...?".
enum class Command
{
    New,
    Open
};

// Lets gtest name a Command in failure messages.
void PrintTo(Command command, std::ostream* out)
{
    *out << (command == Command::New ? "New" : "Open");
}

// Runs each command and answer pair from the instantiation below on the file fixture.
class SaveChangesGuardTest : public FileCommandsTest,
                             public ::testing::WithParamInterface<std::tuple<Command, Answer>>
{
};

TEST_P(SaveChangesGuardTest, SavesOnYesGoesOnUnlessCancelled)
{
    const auto [command, answer] = GetParam();
    openFile("doc.rtf", "saved");
    m_editingArea.type("typed");
    writeBytes(path("other.rtf"), "other");
    m_question.willAnswer(answer);
    // Cancel stops Open before its dialog, so only the other answers script a choice.
    if (answer != Answer::Cancel && command == Command::Open)
        m_openDialog.willChoose(path("other.rtf"));

    command == Command::New ? m_document.fileNew() : m_document.fileOpen();

    EXPECT_EQ(m_question.asked(), QStringList{"Save changes to " + path("doc.rtf") + "?"});
    // Only Yes writes the typing to doc.rtf; No and Cancel leave the saved bytes.
    EXPECT_EQ(readBytes(path("doc.rtf")), answer == Answer::Yes ? "typed" : "saved");
    if (answer == Answer::Cancel) {
        EXPECT_EQ(m_editingArea.content(), "typed");
        EXPECT_TRUE(m_editingArea.isModified());
        EXPECT_EQ(m_document.fileName(), path("doc.rtf"));
        // Only the showing from openFile is counted.
        EXPECT_EQ(m_openDialog.shown().size(), 1u) << "the open dialog came after all";
    } else {
        EXPECT_EQ(m_editingArea.content(), command == Command::New ? "" : "other");
        EXPECT_FALSE(m_editingArea.isModified());
    }
}

// Builds names such as OpenCancel, since gtest accepts only letters, digits and underscores there;
// the arrays follow the enums' declaration order.
std::string caseName(const ::testing::TestParamInfo<std::tuple<Command, Answer>>& info)
{
    const char* commands[] = {"New", "Open"};
    const char* answers[] = {"Yes", "No", "Cancel"};
    return std::string(commands[int(std::get<0>(info.param))]) +
           answers[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(EachAnswer, SaveChangesGuardTest,
                         ::testing::Combine(::testing::Values(Command::New, Command::Open),
                                            ::testing::Values(Answer::Yes, Answer::No,
                                                              Answer::Cancel)),
                         caseName);

TEST_F(FileCommandsTest, TheDocumentsFolderComesFromTheDesktopsUserDirectories)
{
    // The fixture's user-dirs file names Dokumenty, which exists.
    EXPECT_EQ(GetDocumentsPath(), path("Dokumenty"));

    // A documents folder that does not exist counts as none.
    writeBytes(path("config/user-dirs.dirs"),
               "XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(path("gone")) + "\"\n");
    // With the named folder missing, the current folder is returned instead.
    EXPECT_EQ(GetDocumentsPath(), QDir::currentPath());
}

} // namespace
