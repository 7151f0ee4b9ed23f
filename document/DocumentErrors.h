#pragma once

#include <QString>
#include <stdexcept>

// The file errors of the document commands. what() is UTF-8; the application's error
// display shows it and appends the full stop itself.

// The file cannot be opened for reading.
class EFOpenError : public std::runtime_error
{
public:
    EFOpenError(const QString& fullPath, const QString& systemDescription);
};

// The file cannot be created (or put in place) under its name.
class EFCreateError : public std::runtime_error
{
public:
    EFCreateError(const QString& fullPath, const QString& systemDescription);
};

// Reading or writing the content itself failed.
class EOutOfResources : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;

    // Neither the RTF nor the plain-text reading took the content.
    static EOutOfResources loadFailed() { return EOutOfResources("Failed to Load Stream"); }
    // Writing the content to the created file failed.
    static EOutOfResources saveFailed() { return EOutOfResources("Failed to Save Stream"); }
};
