#pragma once

#include <QString>

class ConfirmationQuestion;
class EditingArea;
class FileDialog;

// The document in the editing area: the name of its file and the commands New, Open, Save
// and Save As. A command that throws (the errors of DocumentErrors.h) ends at that step and
// leaves the name and the flags as they were.
class FileCommands
{
public:
    FileCommands(EditingArea& editingArea, FileDialog& openDialog, FileDialog& saveDialog,
                 ConfirmationQuestion& question);

    // Empty at start, the text of SUntitled after New, a full path after Open or Save As.
    const QString& fileName() const { return FFileName; }

    void fileNew();
    void fileOpen();
    // Both return whether the document was written.
    bool fileSave();
    bool fileSaveAs();

    // Before the text is thrown away (New, Open, closing the window): when it is modified,
    // asks whether to save it first. Yes saves as fileSave() does; returns false when the
    // user cancels the question or the saving, so that the caller stops. Throws what the
    // saving throws, with nothing lost.
    bool maySaveChanges();

private:
    bool hasOwnName() const;

    EditingArea& m_editingArea;
    FileDialog& m_openDialog;
    FileDialog& m_saveDialog;
    ConfirmationQuestion& m_question;
    QString FFileName;
};
