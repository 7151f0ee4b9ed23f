#pragma once

#include <QString>

// The program's string table: messages looked up by id each time they are used.
enum StringId : int
{
    SUntitled = 65169,
    SOverwrite = 65170,
    SSendError = 65171,
    SSaveChanges = 65172,
};

// Returns the text of the entry, or an empty string when the table has no such id.
QString loadString(StringId id);

// Replaces the first "%s" of a format string from the table with the argument.
QString formatString(StringId id, const QString& argument);
