#pragma once

#include <QByteArray>
#include <QString>

// The file system as the document commands use it. Errors are thrown as the classes of
// DocumentErrors.h, carrying the full path and the system's description of the error.

// True only for an existing entry that is not a folder (a symbolic link counts as what it
// points to).
bool fileExists(const QString& path);

// The whole content of the file. Throws EFOpenError when it cannot be opened or read.
QByteArray readWholeFile(const QString& path);

// Replaces the file's content so that a failure never costs the old content: writes to a
// new file beside the target and renames it over the target only once complete and on
// disk. A symbolic link is followed to the real file, whose permissions the new content
// keeps. Where the folder takes no new file but the file itself is writable, the file is
// overwritten in place once the space for the new content is reserved. Throws EFCreateError
// when the file cannot be created or replaced (a write-protected file, a folder that is
// read-only, missing or named instead of a file, a name the system cannot be given exactly)
// and EOutOfResources::saveFailed() when writing fails; both leave the old file as it was
// (in place, short of the device failing once writing has begun).
void writeFileSafely(const QString& path, const QByteArray& content);
