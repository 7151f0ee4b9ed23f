#include "SelectionMimeData.h"

#include "BusyCursor.h"
#include "TextDocumentIo.h"

#include <QTextCursor>
#include <QTextDocument>

const QString SelectionMimeData::RtfFormats[2] = {QStringLiteral("text/rtf"),
                                                  QStringLiteral("application/rtf")};
const QString SelectionMimeData::HtmlFormat = QStringLiteral("text/html");

SelectionMimeData::SelectionMimeData(const QTextDocumentFragment& selection)
    : m_selection(selection)
{
    setText(selection.toPlainText());
}

bool SelectionMimeData::hasFormat(const QString& format) const
{
    return formats().contains(format);
}

QStringList SelectionMimeData::formats() const
{
    return QMimeData::formats() << RtfFormats[0] << RtfFormats[1] << HtmlFormat;
}

QVariant SelectionMimeData::retrieveData(const QString& format, QMetaType type) const
{
    if (format == HtmlFormat) {
        const BusyCursor busy;
        return m_selection.toHtml();
    }
    if (format != RtfFormats[0] && format != RtfFormats[1])
        return QMimeData::retrieveData(format, type);
    // Both names ask for the same bytes; a program may well ask for each.
    if (m_rtf.isEmpty()) {
        const BusyCursor busy;
        QTextDocument selected;
        QTextCursor(&selected).insertFragment(m_selection);
        m_rtf = writeRtf(selected);
    }
    return m_rtf;
}
