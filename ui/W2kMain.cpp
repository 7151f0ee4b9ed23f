#include "W2kMain.h"

#include "Action.h"
#include "Application.h"
#include "FileCommands.h"
#include "Printing.h"
#include "QtConfirmationQuestion.h"
#include "QtFileDialog.h"
#include "RichEdit.h"
#include "RichEditArea.h"
#include "ToolBar.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSessionManager>
#include <QStatusBar>
#include <QVBoxLayout>
#include <optional>

TZir2iZidForm* Zir2iZidForm = nullptr;

namespace {

using Handler = void (TZir2iZidForm::*)(QObject* sender);

struct CommandSpec
{
    ActionSpec action;
    Handler onExecute;
    std::optional<EditAction::Kind> edit = {}; // the clipboard commands, which need no handler
};

// The command table, in the order in which shortcuts are looked up.
const CommandSpec ActionList1Specs[] = {
    {{"FileNew1", "File", "&New", "Vytvoří nový text", 6, Qt::CTRL | Qt::Key_N, true},
     &TZir2iZidForm::FileNew1Execute},
    {{"FileOpen1", "File", "&Open", "Otevře text", 7, Qt::CTRL | Qt::Key_O, true},
     &TZir2iZidForm::FileOpen1Execute},
    {{"FileSave1", "File", "&Save", "Uloží text", 8, Qt::CTRL | Qt::Key_S, true},
     &TZir2iZidForm::FileSave1Execute},
    {{"FileSaveAs1", "File", "Save &As...", "Uloží text pod jiným názvem", -1, {}, true},
     &TZir2iZidForm::FileSaveAs1Execute},
    {{"FileSend1", "File", "Sen&d", "Odešle text pomocí emailu", 15, {}, true},
     &TZir2iZidForm::FileSend1Execute},
    {{"FileExit1", "File", "E&xit", "Ukončí aplikaci", -1, {}, true},
     &TZir2iZidForm::FileExit1Execute},
    {{"EditCut1", "Edit", "Cu&t", "Vyjme text do schránky", 0, Qt::CTRL | Qt::Key_X, false},
     nullptr,
     EditAction::Kind::Cut},
    {{"EditCopy1", "Edit", "&Copy", "Zkopíruje text do schránky", 1, Qt::CTRL | Qt::Key_C, false},
     nullptr,
     EditAction::Kind::Copy},
    {{"EditPaste1", "Edit", "&Paste", "Vloží text ze chránky", 2, Qt::CTRL | Qt::Key_V, true},
     nullptr,
     EditAction::Kind::Paste},
    {{"HelpAbout1", "Help", "&About...", "O Corvanet", -1, {}, true},
     &TZir2iZidForm::HelpAbout1Execute},
};

// A menu item is bound to an action, or has a click handler of its own, or is a separator ("-").
struct ItemSpec
{
    const char* name;
    const char* caption;
    const char* action = nullptr;
    Handler onClick = nullptr;
    const char* hint = "";
    bool checked = false;
};

} // namespace

struct MenuSpec
{
    const char* name;
    const char* caption;
    const char* hint;
    std::vector<ItemSpec> items;
};

namespace {

const MenuSpec MainMenu1Specs[] = {
    {"File1",
     "Soubor",
     "Příkazy pro práci se souborem",
     {{.name = "FileNewItem", .caption = "&Nový", .action = "FileNew1"},
      {.name = "FileOpenItem", .caption = "Otevřít...", .action = "FileOpen1"},
      {.name = "FileSaveItem", .caption = "Uložit", .action = "FileSave1"},
      {.name = "FileSaveAsItem", .caption = "Uložit jako...", .action = "FileSaveAs1"},
      {.name = "N1", .caption = "-"},
      {.name = "FileSendItem", .caption = "Poslat emailem", .action = "FileSend1"},
      {.name = "N2", .caption = "-"},
      {.name = "isk1", .caption = "Tisk...", .onClick = &TZir2iZidForm::isk1Click},
      {.name = "N4", .caption = "-"},
      {.name = "FileExitItem", .caption = "Konec", .action = "FileExit1"}}},
    {"Edit1",
     "Úpravy",
     "Příkazy pro práci s textem",
     {{.name = "CutItem", .caption = "Vyjmout", .action = "EditCut1"},
      {.name = "CopyItem", .caption = "Kopírovat", .action = "EditCopy1"},
      {.name = "PasteItem", .caption = "Vložit", .action = "EditPaste1"}}},
    {"Nastaven1",
     "Formát",
     "",
     {{.name = "Zalamovndk1",
       .caption = "Zalamování řádků",
       .onClick = &TZir2iZidForm::Zalamovndk1Click,
       .checked = true},
      {.name = "Psmo1", .caption = "Písmo...", .onClick = &TZir2iZidForm::Psmo1Click}}},
    {"Zobrazen1",
     "Zobrazení",
     "",
     {{.name = "Statusbar1",
       .caption = "Stavový řádek",
       .onClick = &TZir2iZidForm::Statusbar1Click,
       .checked = true},
      {.name = "Ikonovmenu1",
       .caption = "Ikonové menu",
       .onClick = &TZir2iZidForm::Ikonovmenu1Click,
       .checked = true}}},
    {"N3",
     "Nastavení",
     "",
     {{.name = "Barvadialogu1",
       .caption = "Barva ikonového menu...",
       .onClick = &TZir2iZidForm::Barvadialogu1Click},
      {.name = "Barvatextovhopole1",
       .caption = "Barva textového pole",
       .onClick = &TZir2iZidForm::Barvatextovhopole1Click}}},
    {"Help1",
     "Nápověda",
     "Nápověda",
     {{.name = "HelpAboutItem",
       .caption = "O Brindlemark",
       .action = "HelpAbout1",
       .hint = "O Brindlemark"}}},
};

const MenuSpec PopupMenu1Spec = {"PopupMenu1",
                                 "",
                                 "",
                                 {{.name = "Cut1", .caption = "Vyjmout", .action = "EditCut1"},
                                  {.name = "Copy1", .caption = "Kopírovat", .action = "EditCopy1"},
                                  {.name = "Paste1", .caption = "Vložit", .action = "EditPaste1"}}};

// The toolbar from left to right; a button without an action is a separator.
struct ToolButtonSpec
{
    const char* name;
    const char* action;
};

const ToolButtonSpec ToolBar1Specs[] = {
    {"ToolButton1", "FileNew1"}, {"ToolButton2", "FileOpen1"}, {"ToolButton3", "FileSave1"},
    {"ToolButton11", nullptr},   {"ToolButton5", "FileSend1"}, {"ToolButton4", nullptr},
    {"ToolButton7", "EditCut1"}, {"ToolButton8", "EditCopy1"}, {"ToolButton9", "EditPaste1"},
};

// ImageList1: the 16 x 16 images of menus and toolbar, by index.
QIcon imageListIcon(int index)
{
    static const char* const Names[] = {
        "00-cut",  "01-copy", "02-paste",   "03-undo",    "04-redo", "05-delete",
        "06-new",  "07-open", "08-save",    "09-preview", "10-form", "11-help",
        "12-find", "13-zoom", "14-printer", "15-mail",
    };
    if (index < 0)
        return {};
    return QIcon(QStringLiteral(":/icons/imagelist/%1.svg").arg(QLatin1String(Names[index])));
}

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

    createActions();

    RichEdit1 = new RichEdit;
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    ToolBar1 = new ToolBar;
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    createToolBar();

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
    RichEdit1->setPopupMenu(PopupMenu1);

    OpenDialog = std::make_unique<QtFileDialog>(QtFileDialog::Kind::Open, this);
    SaveDialog = std::make_unique<QtFileDialog>(QtFileDialog::Kind::Save, this);
    m_question = std::make_unique<QtConfirmationQuestion>(this);
    PrintDialog1 = createPrintDialog(this);
    m_printing = std::make_unique<Printing>();
    m_editingArea = std::make_unique<RichEditArea>(*RichEdit1);
    m_document =
        std::make_unique<FileCommands>(*m_editingArea, *OpenDialog, *SaveDialog, *m_question);
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!mayEndSession(manager.allowsInteraction()))
            manager.cancel();
    });

    // The menu bar's client area comes on top of the designed one, which lies below it.
    resize(DesignedClientSize + QSize(0, MainMenu1->sizeHint().height()));
    move(DesignedPosition);
    RichEdit1->setFocus();

    qApp->installEventFilter(this);
    connect(qobject_cast<Application*>(qApp), &Application::idle, this, &TZir2iZidForm::idleStep);
}

TZir2iZidForm::~TZir2iZidForm()
{
    if (Zir2iZidForm == this)
        Zir2iZidForm = nullptr;
}

void TZir2iZidForm::createActions()
{
    ActionList1 = new QObject(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    for (const CommandSpec& row : ActionList1Specs) {
        const QIcon icon = imageListIcon(row.action.imageIndex);
        Action* action;
        if (row.edit) {
            action = new EditAction(*row.edit, row.action, icon, ActionList1);
        } else {
            const Handler handler = row.onExecute;
            action = new Action(
                row.action, icon, [this, handler](QObject* sender) { (this->*handler)(sender); },
                ActionList1);
        }
        m_actions.push_back(action);
    }
}

Action* TZir2iZidForm::action(const QString& name) const
{
    return ActionList1->findChild<Action*>(name, Qt::FindDirectChildrenOnly);
}

QMenu* TZir2iZidForm::createMenu(const MenuSpec& row, QWidget* parent)
{
    auto* menu = new QMenu(QString::fromUtf8(row.caption), parent);
    menu->setObjectName(row.name);
    setHint(menu->menuAction(), QString::fromUtf8(row.hint));
    for (const ItemSpec& itemSpec : row.items) {
        auto* item = new QAction(QString::fromUtf8(itemSpec.caption), menu);
        item->setObjectName(itemSpec.name);
        setHint(item, QString::fromUtf8(itemSpec.hint));
        if (item->text() == u"-") {
            item->setSeparator(true);
        } else if (itemSpec.action) {
            bindMenuItem(item, action(itemSpec.action));
        } else {
            item->setCheckable(itemSpec.checked);
            item->setChecked(itemSpec.checked);
            const Handler handler = itemSpec.onClick;
            connect(item, &QAction::triggered, this, [this, item, handler] {
                // The handlers set the check marks themselves; undo Qt's own toggle.
                if (item->isCheckable())
                    item->setChecked(!item->isChecked());
                (this->*handler)(item);
            });
        }
        menu->addAction(item);
    }
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { updateActions(menu); });
    assignAccessKeys(menu->actions());
    return menu;
}

void TZir2iZidForm::createMenus()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    for (const MenuSpec& row : MainMenu1Specs)
        MainMenu1->addMenu(createMenu(row, MainMenu1));
    assignAccessKeys(MainMenu1->actions());
    setMenuBar(MainMenu1);

    PopupMenu1 = createMenu(PopupMenu1Spec, this);
    PopupMenu1->setLayoutDirection(Qt::LeftToRight);
}

void TZir2iZidForm::createToolBar()
{
    for (const ToolButtonSpec& row : ToolBar1Specs) {
        if (row.action)
            ToolBar1->addButton(new ToolButton(row.name, action(row.action), ToolBar1));
        else
            ToolBar1->addSeparator(row.name);
    }
}

bool TZir2iZidForm::event(QEvent* event)
{
    // Hints reach the status bar only through setCurrentHint: Qt's status tips (sent, empty, for
    // every highlighted menu item) would overwrite it, and even while it is hidden.
    if (event->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::event(event);
}

void TZir2iZidForm::closeEvent(QCloseEvent* event)
{
    // Refused until the question is answered, so that a failed save keeps the window open.
    event->ignore();
    if (m_document->maySaveChanges())
        event->accept();
}

bool TZir2iZidForm::mayEndSession(bool mayAskUser)
{
    if (!mayAskUser)
        return true;
    try {
        return m_document->maySaveChanges();
    } catch (const std::exception& error) {
        qobject_cast<Application*>(qApp)->showException(error);
        return false;
    }
}

bool TZir2iZidForm::eventFilter(QObject* watched, QEvent* event)
{
    // Shortcuts are looked up before the focused control sees the key, so that a key with a
    // menu item is used up even when the item is disabled: QTextEdit would otherwise cut, copy
    // or paste by itself.
    if (event->type() == QEvent::KeyPress) {
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this) {
            const auto* keyEvent = static_cast<QKeyEvent*>(event);
            const Qt::KeyboardModifiers modifiers =
                keyEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
            if (startShortcut(QKeySequence(QKeyCombination(modifiers, Qt::Key(keyEvent->key())))))
                return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

QAction* TZir2iZidForm::shortcutItem(const QKeySequence& key) const
{
    std::vector<const QMenu*> menus;
    if (RichEdit1->hasFocus())
        menus.push_back(PopupMenu1);
    for (const QAction* title : MainMenu1->actions())
        menus.push_back(title->menu());
    for (const QMenu* menu : menus) {
        for (QAction* item : menu->actions()) {
            const Action* action = boundAction(item);
            if (action && action->shortcut() == key)
                return item;
        }
    }
    return nullptr;
}

bool TZir2iZidForm::startShortcut(const QKeySequence& key)
{
    if (QAction* item = shortcutItem(key)) {
        updateActions(qobject_cast<QMenu*>(item->parent()));
        if (item->isEnabled())
            boundAction(item)->activate(item);
        return true;
    }
    for (Action* action : m_actions) {
        if (action->shortcut() == key) {
            action->activate(action);
            return true;
        }
    }
    return false;
}

void TZir2iZidForm::updateActions(const QMenu* menu)
{
    for (const QAction* item : menu->actions()) {
        if (Action* action = boundAction(item))
            action->update();
    }
}

void TZir2iZidForm::idleStep()
{
    setCurrentHint(longHint(hintAtIdle()));
    if (isVisible() && !ToolBar1->isHidden() && !QApplication::activeModalWidget()) {
        for (ToolButton* button : ToolBar1->findChildren<ToolButton*>()) {
            if (button->isVisible())
                button->action()->update();
        }
    }
}

QString TZir2iZidForm::hintAtIdle() const
{
    // An open menu's highlighted item, or with none its highlighted menu-bar title.
    QAction* title = MainMenu1->activeAction();
    if (const auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        if (const QAction* item = menu->activeAction())
            return hintOf(item);
        return title && title->menu() == menu ? hintOf(title) : QString();
    }
    if (title)
        return hintOf(title);
    // Otherwise the control under the pointer, or its nearest parent that has a hint.
    for (QWidget* widget = QApplication::widgetAt(QCursor::pos()); widget;
         widget = widget->parentWidget()) {
        if (const QString hint = hintOf(widget); !hint.isEmpty())
            return hint;
    }
    return {};
}

void TZir2iZidForm::setCurrentHint(const QString& hint)
{
    if (hint == m_hint)
        return;
    m_hint = hint;
    // A hidden status bar keeps the text it had.
    if (!StatusBar->isHidden())
        StatusBar->showMessage(hint);
}

void TZir2iZidForm::FileNew1Execute(QObject*)
{
    m_document->fileNew();
}

void TZir2iZidForm::FileOpen1Execute(QObject*)
{
    m_document->fileOpen();
}

void TZir2iZidForm::FileSave1Execute(QObject*)
{
    m_document->fileSave();
}

void TZir2iZidForm::FileSaveAs1Execute(QObject*)
{
    m_document->fileSaveAs();
}

// The send, print, view, format and About commands.
void TZir2iZidForm::FileSend1Execute(QObject*) {}
void TZir2iZidForm::HelpAbout1Execute(QObject*) {}
void TZir2iZidForm::Zalamovndk1Click(QObject*) {}
void TZir2iZidForm::Psmo1Click(QObject*) {}
void TZir2iZidForm::Statusbar1Click(QObject*) {}
void TZir2iZidForm::Ikonovmenu1Click(QObject*) {}
void TZir2iZidForm::Barvadialogu1Click(QObject*) {}
void TZir2iZidForm::Barvatextovhopole1Click(QObject*) {}

void TZir2iZidForm::isk1Click(QObject*)
{
    m_printing->printCommand(*PrintDialog1, *RichEdit1->document(), windowTitle());
}

void TZir2iZidForm::FileExit1Execute(QObject*)
{
    close();
}
