#pragma once

#include "CommandBuilders.h"

#include <span>

class TZir2iZidForm;

// The main window's command table, in the order in which shortcuts are looked up.
extern const std::span<const CommandSpec<TZir2iZidForm>> ActionList1Rows;
// The menu bar's menus from left to right, and the editing area's pop-up menu.
extern const std::span<const MenuSpec<TZir2iZidForm>> MainMenu1Rows;
extern const MenuSpec<TZir2iZidForm> PopupMenu1Spec;
// The toolbar from left to right.
extern const std::span<const ToolButtonSpec> ToolBar1Rows;
// ImageList1: the names of the 16 x 16 images of menus and toolbar, by index.
extern const std::span<const char* const> ImageList1Names;
