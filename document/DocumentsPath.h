#pragma once

#include <QString>

// The user's documents folder from the desktop's user directories, or the current
// directory when there is none.
QString GetDocumentsPath();
