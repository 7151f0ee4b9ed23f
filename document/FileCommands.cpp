#include "FileCommands.h"

#include "ConfirmationQuestion.h"
#include "DocumentsPath.h"
#include "EditingArea.h"
#include "FileDialog.h"
#include "FileSystem.h"
#include "StringTable.h"

using Answer = ConfirmationQuestion::Answer;

FileCommands::FileCommands(EditingArea& editingArea, FileDialog& openDialog, FileDialog& saveDialog,
                           ConfirmationQuestion& question)
    : m_editingArea(editingArea), m_openDialog(openDialog), m_saveDialog(saveDialog),
      m_question(question)
{
}

void FileCommands::fileNew()
{
    if (!maySaveChanges())
        return;
    m_saveDialog.setInitialDir(GetDocumentsPath());
    FFileName = loadString(SUntitled);
    m_editingArea.clear();
    m_editingArea.setModified(false);
}

void FileCommands::fileOpen()
{
    if (!maySaveChanges())
        return;
    if (!m_openDialog.execute())
        return;
    m_editingArea.load(readWholeFile(m_openDialog.fileName()));
    FFileName = m_openDialog.fileName();
    m_editingArea.setFocus();
    m_editingArea.setModified(false);
    m_editingArea.setReadOnly(m_openDialog.readOnlyChosen());
}

bool FileCommands::fileSave()
{
    if (!hasOwnName())
        return fileSaveAs();
    // Written even when nothing changed: the user asked for the file.
    writeFileSafely(FFileName, m_editingArea.saveRtf());
    m_editingArea.setModified(false);
    return true;
}

bool FileCommands::fileSaveAs()
{
    m_saveDialog.setFileName(FFileName);
    if (!m_saveDialog.execute())
        return false;
    const QString chosen = m_saveDialog.fileName();
    if (fileExists(chosen) && m_question.ask(formatString(SOverwrite, chosen)) != Answer::Yes)
        return false;
    writeFileSafely(chosen, m_editingArea.saveRtf());
    FFileName = chosen;
    m_editingArea.setModified(false);
    return true;
}

bool FileCommands::maySaveChanges()
{
    if (!m_editingArea.isModified())
        return true;
    // The full path: the window shows the name nowhere else, and the folder matters.
    const QString shownName = hasOwnName() ? FFileName : loadString(SUntitled);
    switch (m_question.ask(formatString(SSaveChanges, shownName))) {
    case Answer::Yes:
        return fileSave();
    case Answer::No:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

// Empty and the exact text of SUntitled mean no file yet; any path is a name of its own,
// one ending in "Untitled" too.
bool FileCommands::hasOwnName() const
{
    return !FFileName.isEmpty() && FFileName != loadString(SUntitled);
}
