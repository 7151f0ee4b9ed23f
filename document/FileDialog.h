#pragma once

#include <QString>
#include <optional>

// A modal file dialog (open or save) with the settings that outlive one use. The dialog
// remembers the path and file type of its last confirmed use and shows them again; a
// cancelled use changes nothing.
//
// The Qt side implements choose() on a QFileDialog and sets what is not logic: the name
// filters, the default suffix, no overwrite prompt or existence checks of its own, no
// read-only box, resizable.
class FileDialog
{
public:
    // What the user confirmed.
    struct Choice
    {
        QString path;        // full path of the chosen file, which need not exist
        int filterIndex = 1; // 1-based index of the file type shown
        bool readOnly = false;
    };

    virtual ~FileDialog() = default;

    QString fileName() const { return m_fileName; }
    void setFileName(const QString& fileName) { m_fileName = fileName; }
    // Empty: the system chooses the folder the dialog opens in.
    QString initialDir() const { return m_initialDir; }
    void setInitialDir(const QString& initialDir) { m_initialDir = initialDir; }
    int filterIndex() const { return m_filterIndex; }
    // Whether the last confirmed use returned the read-only choice.
    bool readOnlyChosen() const { return m_readOnlyChosen; }

    // Shows the dialog. True when the user confirms a file; fileName() then holds its full
    // path.
    bool execute()
    {
        const std::optional<Choice> choice = choose();
        if (!choice)
            return false;
        m_fileName = choice->path;
        m_filterIndex = choice->filterIndex;
        m_readOnlyChosen = choice->readOnly;
        return true;
    }

protected:
    // Shows the dialog modally, set up from fileName() (a bare name is proposed in
    // initialDir()), initialDir() and filterIndex(); nothing when the user cancels.
    virtual std::optional<Choice> choose() = 0;

private:
    QString m_fileName;
    QString m_initialDir;
    int m_filterIndex = 1;
    bool m_readOnlyChosen = false;
};
