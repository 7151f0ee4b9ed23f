/*
 * Builds the main window and routes its commands. The constructor creates the actions first,
 * because the toolbar, menu bar and pop-up menu are filled from the command tables with them. It
 * then stacks the toolbar above the editing area, adds the status bar and menus, and creates the
 * dialogs and command objects, which take one another by reference. Closing the window and ending
 * the session both ask FileCommands::maySaveChanges. Each handler forwards to one of these
 * objects, and idleStep refreshes hints and tool buttons whenever the application reports idle.
 */
#include "W2kMain.h"

#include "About.h"
#include "Action.h"
#include "Application.h"
#include "CommandBuilders.h"
#include "CommandTables.h"
#include "FileCommands.h"
#include "HintTracker.h"
#include "Mail.h"
#include "MessageBoxes.h"
#include "Printing.h"
#include "QtConfirmationQuestion.h"
#include "QtFileDialog.h"
#include "RichEdit.h"
#include "RichEditArea.h"
#include "ShortcutRouter.h"
#include "StringTable.h"
#include "ToolBar.h"
#include "ViewSettings.h"

#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSessionManager>
#include <QStatusBar>
#include <QVBoxLayout>

// Set by the constructor; the destructor clears it only if it still points at that window.
TZir2iZidForm* Zir2iZidForm = nullptr;

namespace {

constexpr QSize DesignedClientSize(593, 285);
constexpr QPoint DesignedPosition(369, 244);
constexpr int StatusBarHeight = 19;

} // namespace

TZir2iZidForm::TZir2iZidForm()
{
    Zir2iZidForm = this;
    const QIcon programIcon(QStringLiteral(":/icons/brindlemark.svg"));
    setWindowTitle(QStringLiteral("Brindlemark"));
    setWindowIcon(programIcon);
    QApplication::setWindowIcon(programIcon);

    ActionList1 = new QObject(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    // Must come before the toolbar and menus, which take their actions from ActionList1.
    createActions(ActionList1Rows, ImageList1Names, *this, ActionList1);

    RichEdit1 = new RichEdit;
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    ToolBar1 = new ToolBar;
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    fillToolBar(ToolBar1, ToolBar1Rows, ActionList1);

    auto* clientArea = new QWidget(this);
    auto* layout = new QVBoxLayout(clientArea);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(RichEdit1, 1);
    setCentralWidget(clientArea);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(true);
    StatusBar->setFixedHeight(StatusBarHeight);
    setStatusBar(StatusBar);

    createMenus();
    // createMenus has to run first, because it creates PopupMenu1.
    RichEdit1->setPopupMenu(PopupMenu1);

    OpenDialog = std::make_unique<QtFileDialog>(QtFileDialog::Kind::Open, this);
    SaveDialog = std::make_unique<QtFileDialog>(QtFileDialog::Kind::Save, this);
    m_question = std::make_unique<QtConfirmationQuestion>(this);
    PrintDialog1 = createPrintDialog(this);
    m_printing = std::make_unique<Printing>();
    m_editingArea = std::make_unique<RichEditArea>(*RichEdit1);
    // FileCommands keeps references to the editing area, both file dialogs and the question. All
    // of them are declared before m_fileCommands, so they are destroyed after it.
    m_fileCommands =
        std::make_unique<FileCommands>(*m_editingArea, *OpenDialog, *SaveDialog, *m_question);
    m_viewSettings = std::make_unique<ViewSettings>(*this, *RichEdit1, *ToolBar1, *StatusBar);
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        // A refusal to save cancels the end of the session; without permission to interact,
        // mayEndSession returns true and the session ends.
        if (!mayEndSession(manager.allowsInteraction()))
            manager.cancel();
    });

    // The menu bar's client area comes on top of the designed one, which lies below it.
    resize(DesignedClientSize + QSize(0, MainMenu1->sizeHint().height()));
    move(DesignedPosition);
    RichEdit1->setFocus();

    // Created only after the menus, status bar and editing area exist, since they are passed in.
    m_hints = new HintTracker(this, MainMenu1, StatusBar);
    m_shortcuts = new ShortcutRouter(RichEdit1, PopupMenu1, MainMenu1, ActionList1, this);
    m_shortcuts->watch(this);
    // idleStep runs on each idle signal of the Application.
    connect(qobject_cast<Application*>(qApp), &Application::idle, this, &TZir2iZidForm::idleStep);
}

TZir2iZidForm::~TZir2iZidForm()
{
    if (Zir2iZidForm == this)
        Zir2iZidForm = nullptr;
}

void TZir2iZidForm::createMenus()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    fillMenuBar(MainMenu1, MainMenu1Rows, *this, ActionList1);
    setMenuBar(MainMenu1);

    PopupMenu1 = createMenu(PopupMenu1Spec, *this, ActionList1, this);
    // The pop-up menu stays left-to-right whatever the application's layout direction is.
    PopupMenu1->setLayoutDirection(Qt::LeftToRight);
}

Action* TZir2iZidForm::action(const QString& name) const
{
    return findAction(ActionList1, name);
}

QAction* TZir2iZidForm::shortcutItem(const QKeySequence& key) const
{
    return m_shortcuts->itemFor(key);
}

QString TZir2iZidForm::hint() const
{
    return m_hints->hint();
}

void TZir2iZidForm::idleStep()
{
    m_hints->update();
    // Hints update on every idle signal, but tool buttons only while the window is visible, the
    // toolbar is shown and no modal dialog is open.
    if (isVisible() && !ToolBar1->isHidden() && !QApplication::activeModalWidget())
        ToolBar1->updateVisibleActions();
}

void TZir2iZidForm::closeEvent(QCloseEvent* event)
{
    // Refused until the question is answered, so that a failed save keeps the window open.
    event->ignore();
    if (m_fileCommands->maySaveChanges())
        event->accept();
}

bool TZir2iZidForm::mayEndSession(bool mayAskUser)
{
    // Without permission to interact, unsaved changes are not asked about and the session may end.
    if (!mayAskUser)
        return true;
    try {
        return m_fileCommands->maySaveChanges();
    } catch (const std::exception& error) {
        // An exception from saving is shown and counts as a refusal, so the end of the session is
        // cancelled.
        qobject_cast<Application*>(qApp)->showException(error);
        return false;
    }
}

void TZir2iZidForm::FileNew1Execute(QObject*)
{
    m_fileCommands->fileNew();
}

void TZir2iZidForm::FileOpen1Execute(QObject*)
{
    m_fileCommands->fileOpen();
}

void TZir2iZidForm::FileSave1Execute(QObject*)
{
    m_fileCommands->fileSave();
}

void TZir2iZidForm::FileSaveAs1Execute(QObject*)
{
    m_fileCommands->fileSaveAs();
}

void TZir2iZidForm::FileSend1Execute(QObject*)
{
    // The mail body is built from the lines as the editing area displays them; if sendMail returns
    // false, the SSendError text is shown.
    if (!sendMail(mailBody(RichEdit1->displayedLines())))
        showErrorBox(QStringLiteral("Error"), loadString(SSendError));
}

void TZir2iZidForm::FileExit1Execute(QObject*)
{
    // close() raises closeEvent, so Exit asks about unsaved changes just as closing from the title
    // bar does.
    close();
}

void TZir2iZidForm::HelpAbout1Execute(QObject*)
{
    AboutBox->exec();
}

void TZir2iZidForm::isk1Click(QObject*)
{
    // Prints the editing area's document and passes the window title along.
    m_printing->printCommand(*PrintDialog1, *RichEdit1->document(), windowTitle());
}

void TZir2iZidForm::Zalamovndk1Click(QObject* sender)
{
    m_viewSettings->toggleWordWrap(sender);
}

void TZir2iZidForm::Psmo1Click(QObject* sender)
{
    m_viewSettings->chooseFont(sender);
}

void TZir2iZidForm::Statusbar1Click(QObject* sender)
{
    m_viewSettings->toggleStatusBar(sender);
}

void TZir2iZidForm::Ikonovmenu1Click(QObject* sender)
{
    m_viewSettings->toggleToolBar(sender);
}

void TZir2iZidForm::Barvadialogu1Click(QObject* sender)
{
    m_viewSettings->chooseToolBarColour(sender);
}

void TZir2iZidForm::Barvatextovhopole1Click(QObject* sender)
{
    m_viewSettings->chooseEditingAreaColour(sender);
}
