#pragma once

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <optional>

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
    static const QString PlainTextFormat;

    explicit SelectionMimeData(const QTextDocumentFragment& selection);
    // What the selection's range holds when first asked for, even its plain text: what the
    // middle button gets, which is offered anew at every change of the selection, as X programs
    // do. Made at once, each Shift+arrow would copy all that is selected.
    explicit SelectionMimeData(const QTextCursor& range);

    // The copied selection, for a paste into an editing area of ours without a detour via RTF.
    const QTextDocumentFragment& selection() const;

    bool hasFormat(const QString& format) const override;
    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override;

private:
    QTextCursor m_range;
    mutable std::optional<QTextDocumentFragment> m_selection;
    mutable std::optional<QString> m_text;
    mutable QByteArray m_rtf;
};
