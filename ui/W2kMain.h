#pragma once

#include <QKeySequence>
#include <QMainWindow>
#include <memory>
#include <vector>

class Action;
class FileCommands;
class Printing;
class QPrintDialog;
class QtConfirmationQuestion;
class QtFileDialog;
class RichEditArea;
struct MenuSpec;
class QMenu;
class QMenuBar;
class QStatusBar;
class RichEdit;
class ToolBar;

// The main window: toolbar, editing area and status bar, with the command table behind the menu
// bar, the toolbar and the editing area's pop-up menu.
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
    FileCommands& fileCommands() const { return *m_document; }

    // Asks about unsaved changes before the desktop session ends, where the session manager
    // lets the program ask; false when the user chose to stay.
    bool mayEndSession(bool mayAskUser);

    Action* action(const QString& name) const;

    // The menu item that a shortcut starts: the editing area's pop-up menu is searched first
    // while the area has the focus, then the menu bar's menus; null if none has the shortcut.
    QAction* shortcutItem(const QKeySequence& key) const;

    // The current hint text, which the status bar shows while it is visible.
    QString hint() const { return m_hint; }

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
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    QMenu* createMenu(const MenuSpec& row, QWidget* parent);

    // Runs each time the event queue has run empty.
    void idleStep();
    QString hintAtIdle() const;
    void setCurrentHint(const QString& hint);
    // Updates the actions of a menu's items, as before the menu opens.
    void updateActions(const QMenu* menu);
    bool startShortcut(const QKeySequence& key);

    std::unique_ptr<QtConfirmationQuestion> m_question;
    std::unique_ptr<RichEditArea> m_editingArea;
    std::unique_ptr<FileCommands> m_document;
    std::unique_ptr<Printing> m_printing;
    std::vector<Action*> m_actions;
    QString m_hint;
};

// The main window, set at start and valid until the program ends.
extern TZir2iZidForm* Zir2iZidForm;
