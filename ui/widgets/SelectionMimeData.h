#pragma once

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <optional>

// What the editing area offers to the clipboard, to drags and to the middle button: the
// selection, in plain text, RTF and HTML. Each format is made only when someone asks for it,
// because for a large selection that takes longer than copying it.
class SelectionMimeData : public QMimeData
{
    Q_OBJECT
public:
    // Word processors offer rich text under either name.
    static const QString RtfFormats[2];
    static const QString HtmlFormat;
    static const QString PlainTextFormat;

    enum class Taken
    {
        // The selection as it is now: a copy, a cut, a drag.
        Now,
        // What the selection's range holds when first asked for: what the middle button gets,
        // which is offered anew at every change of the selection, as X programs do. Taken at
        // once, each Shift+arrow would copy all that is selected.
        WhenAskedFor,
    };
    SelectionMimeData(const QTextCursor& selection, Taken when);

    // The selection, for a paste into an editing area of ours without a detour via RTF.
    const QTextDocumentFragment& selection() const;
    // The selection's length in characters, about as many as a paste of it brings.
    int length() const;

    bool hasFormat(const QString& format) const override;
    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override;

private:
    // Until taken; Qt moves it with the edits of the text.
    mutable QTextCursor m_range;
    mutable std::optional<QTextDocumentFragment> m_selection;
    mutable int m_length = 0;
    mutable std::optional<QString> m_text;
    mutable QByteArray m_rtf;
};
