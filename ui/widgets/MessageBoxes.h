#pragma once

#include <QString>

// Shows a modal error box with the error icon and one OK button, owned by the active window.
void showErrorBox(const QString& caption, const QString& text);
