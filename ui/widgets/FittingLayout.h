#pragma once

#include <QVariant>

class QTextDocument;

// Characters that Qt lays out well within 100 ms on a slow machine.
constexpr int QuickLayoutLength = 100'000;

bool onOurLayout(QTextDocument& document);

// Our layout where it lays the document out as Qt's would, Qt's where a table of another kind is.
// Set directly, in place of the layout before, so that Qt makes no layout of its own in between:
// it would lay out at once the paragraphs at the start, however long.
void setFittingLayout(QTextDocument& document, const QVariant& cursorWidth);
// The same after an edit, which may bring or take tables.
void useFittingLayout(QTextDocument& document);

// Whether text that came in may hold a table: its frame marks (U+FDD0 and U+FDD1) or, in much of
// it, anything.
bool bringsTables(const QTextDocument& document, int from, int added);

// Lays nothing out while a large paste goes in. Qt lays out an inserted range at once, which
// freezes the window for seconds at this size; a fresh layout of the whole document afterwards
// goes on lazily, as after opening a file.
class LayoutPause
{
public:
    explicit LayoutPause(QTextDocument& document);
    ~LayoutPause() { setFittingLayout(m_document, m_cursorWidth); }
    LayoutPause(const LayoutPause&) = delete;
    LayoutPause& operator=(const LayoutPause&) = delete;

private:
    QTextDocument& m_document;
    const QVariant m_cursorWidth;
};
