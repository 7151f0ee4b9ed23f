#include "DocumentsPath.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString GetDocumentsPath()
{
    // The lookup fails when the desktop names no documents folder or names one that does
    // not exist: a dialog cannot open in a folder that is not there.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::currentPath();
}
