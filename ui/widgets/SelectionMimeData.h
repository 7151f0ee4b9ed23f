#pragma once

#include <QMimeData>
#include <QTextDocumentFragment>

// What the editing area copies: the selection as it was at the time of the copy. Plain text is
// there at once; RTF and HTML are made only when someone asks for them, because for a large
// selection they take longer than the copy itself.
class SelectionMimeData : public QMimeData
{
    Q_OBJECT
public:
    // Word processors offer rich text under either name.
    static const QString RtfFormats[2];
    static const QString HtmlFormat;

    explicit SelectionMimeData(const QTextDocumentFragment& selection);

    // The copied selection, for a paste into an editing area of ours without a detour via RTF.
    const QTextDocumentFragment& selection() const { return m_selection; }

    bool hasFormat(const QString& format) const override;
    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override;

private:
    QTextDocumentFragment m_selection;
    mutable QByteArray m_rtf;
};
