#pragma once

#include <QKeySequence>
#include <QMainWindow>
#include <memory>

class Action;
class FileCommands;
class HintTracker;
class Printing;
class QPrintDialog;
class QtConfirmationQuestion;
class QtFileDialog;
class RichEditArea;
class QMenu;
class QMenuBar;
class QStatusBar;
class RichEdit;
class ShortcutRouter;
class ToolBar;
class ViewSettings;

// The main window: toolbar, editing area and status bar, with the command table behind the menu
// bar, the toolbar and the editing area's pop-up menu. It assembles its components; each handler
// forwards to the home of its command.
class TZir2iZidForm : public QMainWindow
{
    Q_OBJECT
public:
    TZir2iZidForm();
    ~TZir2iZidForm() override;

    // The components; menu items, tool buttons and actions are found by their object names.
    RichEdit* RichEdit1;
    ToolBar* ToolBar1;
    QStatusBar* StatusBar;
    QMenuBar* MainMenu1;
    QMenu* PopupMenu1;
    QObject* ActionList1;
    std::unique_ptr<QtFileDialog> OpenDialog;
    std::unique_ptr<QtFileDialog> SaveDialog;
    QPrintDialog* PrintDialog1;

    // The text's file name and the file commands.
    FileCommands& fileCommands() const { return *m_fileCommands; }

    // Asks about unsaved changes before the desktop session ends, where the session manager
    // lets the program ask; false when the user chose to stay.
    bool mayEndSession(bool mayAskUser);

    Action* action(const QString& name) const;

    // The menu item that a shortcut starts: the editing area's pop-up menu is searched first
    // while the area has the focus, then the menu bar's menus; null if none has the shortcut.
    QAction* shortcutItem(const QKeySequence& key) const;

    // The current hint text, which the status bar shows while it is visible.
    QString hint() const;

    // Command handlers, started by the actions and menu items.
    void FileNew1Execute(QObject* sender);
    void FileOpen1Execute(QObject* sender);
    void FileSave1Execute(QObject* sender);
    void FileSaveAs1Execute(QObject* sender);
    void FileSend1Execute(QObject* sender);
    void FileExit1Execute(QObject* sender);
    void HelpAbout1Execute(QObject* sender);
    void isk1Click(QObject* sender);
    void Zalamovndk1Click(QObject* sender);
    void Psmo1Click(QObject* sender);
    void Statusbar1Click(QObject* sender);
    void Ikonovmenu1Click(QObject* sender);
    void Barvadialogu1Click(QObject* sender);
    void Barvatextovhopole1Click(QObject* sender);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createMenus();
    // Runs each time the event queue has run empty.
    void idleStep();

    std::unique_ptr<QtConfirmationQuestion> m_question;
    std::unique_ptr<RichEditArea> m_editingArea;
    std::unique_ptr<FileCommands> m_fileCommands;
    std::unique_ptr<ViewSettings> m_viewSettings;
    std::unique_ptr<Printing> m_printing;
    HintTracker* m_hints;
    ShortcutRouter* m_shortcuts;
};

// The main window, set at start and valid until the program ends.
extern TZir2iZidForm* Zir2iZidForm;
