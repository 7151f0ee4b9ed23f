/*
 * Builds the messages of the two file errors: the full path in quotes, then the system's
 * description, converted to UTF-8 for std::runtime_error.
 */
#include "DocumentErrors.h"

EFOpenError::EFOpenError(const QString& fullPath, const QString& systemDescription)
    : std::runtime_error(QStringLiteral("Cannot open file \"%1\". %2")
                             .arg(fullPath, systemDescription)
                             .toStdString())
{
}

EFCreateError::EFCreateError(const QString& fullPath, const QString& systemDescription)
    : std::runtime_error(QStringLiteral("Cannot create file \"%1\". %2")
                             .arg(fullPath, systemDescription)
                             .toStdString())
{
}
