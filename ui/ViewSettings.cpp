/*
 * Binds the view settings to the window, editing area, toolbar and status bar by reference, so all
 * four must outlive it.
 */
#include "ViewSettings.h"

ViewSettings::ViewSettings(QWidget& window, RichEdit& editingArea, ToolBar& toolBar,
                           QStatusBar& statusBar)
    : m_window(window), m_editingArea(editingArea), m_toolBar(toolBar), m_statusBar(statusBar)
{
}

void ViewSettings::toggleWordWrap(QObject*) {}
void ViewSettings::chooseFont(QObject*) {}
void ViewSettings::toggleStatusBar(QObject*) {}
void ViewSettings::toggleToolBar(QObject*) {}
void ViewSettings::chooseToolBarColour(QObject*) {}
void ViewSettings::chooseEditingAreaColour(QObject*) {}
