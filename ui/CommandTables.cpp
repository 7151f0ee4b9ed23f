/*
 * Declarative tables from which the main window's commands, menus, pop-up menu and toolbar are
 * built, exported as spans. The rows refer to each other by object name: menu items and tool
 * buttons name a command row, and a command row's number indexes the Images list.
 */
#include "CommandTables.h"

#include "W2kMain.h"

namespace {

using Form = TZir2iZidForm;

// Each row gives a name, category, caption and hint, then an image index into Images (-1 for none:
// FileNew1's 6 is "06-new"), then a shortcut and a flag. The row ends with either a form handler
// or, for the edit commands, no handler and an EditAction kind instead.
const CommandSpec<Form> Commands[] = {
    {{"FileNew1", "File", "&New", "Vytvoří nový text", 6, Qt::CTRL | Qt::Key_N, true},
     &Form::FileNew1Execute},
    {{"FileOpen1", "File", "&Open", "Otevře text", 7, Qt::CTRL | Qt::Key_O, true},
     &Form::FileOpen1Execute},
    {{"FileSave1", "File", "&Save", "Uloží text", 8, Qt::CTRL | Qt::Key_S, true},
     &Form::FileSave1Execute},
    {{"FileSaveAs1", "File", "Save &As...", "Uloží text pod jiným názvem", -1, {}, true},
     &Form::FileSaveAs1Execute},
    {{"FileSend1", "File", "Sen&d", "Odešle text pomocí emailu", 15, {}, true},
     &Form::FileSend1Execute},
    {{"FileExit1", "File", "E&xit", "Ukončí aplikaci", -1, {}, true}, &Form::FileExit1Execute},
    {{"EditCut1", "Edit", "Cu&t", "Vyjme text do schránky", 0, Qt::CTRL | Qt::Key_X, false},
     nullptr,
     EditAction::Kind::Cut},
    {{"EditCopy1", "Edit", "&Copy", "Zkopíruje text do schránky", 1, Qt::CTRL | Qt::Key_C, false},
     nullptr,
     EditAction::Kind::Copy},
    {{"EditPaste1", "Edit", "&Paste", "Vloží text ze chránky", 2, Qt::CTRL | Qt::Key_V, true},
     nullptr,
     EditAction::Kind::Paste},
    {{"HelpAbout1", "Help", "&About...", "O Corvanet", -1, {}, true}, &Form::HelpAbout1Execute},
};

// An item either names a command row in .action or gives its own .onClick handler. A caption of
// "-" has neither. The .checked items start checked, and their handlers keep the mark in step with
// the control they switch.
const MenuSpec<Form> Menus[] = {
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
      {.name = "isk1", .caption = "Tisk...", .onClick = &Form::isk1Click},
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
       .onClick = &Form::Zalamovndk1Click,
       .checked = true},
      {.name = "Psmo1", .caption = "Písmo...", .onClick = &Form::Psmo1Click}}},
    {"Zobrazen1",
     "Zobrazení",
     "",
     {{.name = "Statusbar1",
       .caption = "Stavový řádek",
       .onClick = &Form::Statusbar1Click,
       .checked = true},
      {.name = "Ikonovmenu1",
       .caption = "Ikonové menu",
       .onClick = &Form::Ikonovmenu1Click,
       .checked = true}}},
    {"N3",
     "Nastavení",
     "",
     {{.name = "Barvadialogu1",
       .caption = "Barva ikonového menu...",
       .onClick = &Form::Barvadialogu1Click},
      {.name = "Barvatextovhopole1",
       .caption = "Barva textového pole",
       .onClick = &Form::Barvatextovhopole1Click}}},
    {"Help1",
     "Nápověda",
     "Nápověda",
     {{.name = "HelpAboutItem",
       .caption = "O Brindlemark",
       .action = "HelpAbout1",
       .hint = "O Brindlemark"}}},
};

// Rows without a command name are bound to no action; they sit between the file and edit groups.
const ToolButtonSpec ToolButtons[] = {
    {"ToolButton1", "FileNew1"}, {"ToolButton2", "FileOpen1"}, {"ToolButton3", "FileSave1"},
    {"ToolButton11", nullptr},   {"ToolButton5", "FileSend1"}, {"ToolButton4", nullptr},
    {"ToolButton7", "EditCut1"}, {"ToolButton8", "EditCopy1"}, {"ToolButton9", "EditPaste1"},
};

// Each name's position matches its numeric prefix, so the image numbers in the command rows index
// this list directly.
const char* const Images[] = {
    "00-cut",  "01-copy",    "02-paste", "03-undo", "04-redo", "05-delete", "06-new",     "07-open",
    "08-save", "09-preview", "10-form",  "11-help", "12-find", "13-zoom",   "14-printer", "15-mail",
};

} // namespace

const std::span<const CommandSpec<Form>> ActionList1Rows = Commands;
const std::span<const MenuSpec<Form>> MainMenu1Rows = Menus;
// The pop-up names the same edit commands as the Edit menu, so both reach the same three actions.
const MenuSpec<Form> PopupMenu1Spec = {
    "PopupMenu1",
    "",
    "",
    {{.name = "Cut1", .caption = "Vyjmout", .action = "EditCut1"},
     {.name = "Copy1", .caption = "Kopírovat", .action = "EditCopy1"},
     {.name = "Paste1", .caption = "Vložit", .action = "EditPaste1"}}};
const std::span<const ToolButtonSpec> ToolBar1Rows = ToolButtons;
const std::span<const char* const> ImageList1Names = Images;
