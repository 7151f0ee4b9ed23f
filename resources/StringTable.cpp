/*
 * Finds a message in the tab-separated resource table, reading it line by line on every call;
 * formatString puts its argument into that text.
 */
#include "StringTable.h"

#include <QFile>
#include <QTextStream>

QString loadString(StringId id)
{
    QFile table(QStringLiteral(":/strings.tsv"));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&table);
    in.setEncoding(QStringConverter::Utf8);
    // The closing tab keeps an id from matching a longer one that starts with its digits.
    const QString key = QString::number(int(id)) + u'\t';
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (!line.startsWith(key))
            continue;
        // The text begins after a second tab, so "65169\tx\tUntitled" gives "Untitled"; a line
        // with no second tab gives an empty string.
        const qsizetype textStart = line.indexOf(u'\t', key.size());
        return textStart < 0 ? QString() : line.mid(textStart + 1);
    }
    return {};
}

QString formatString(StringId id, const QString& argument)
{
    QString text = loadString(id);
    // An id that is not found gives an empty text, and the argument is dropped.
    const qsizetype at = text.indexOf(QLatin1String("%s"));
    if (at >= 0)
        text.replace(at, 2, argument);
    return text;
}
