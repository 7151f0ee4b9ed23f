/*
 * Chooses between DocumentLayout and Qt's own layout for a document and swaps them directly.
 * setFittingLayout installs a DocumentLayout when DocumentLayout::laysOut accepts the document, or
 * null so that Qt supplies its own, and carries over the cursorWidth property. useFittingLayout
 * swaps only when the fitting kind differs from the current one, and never while a LayoutPause's
 * PausedLayout is installed.
 */
#include "FittingLayout.h"

#include "DocumentLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

namespace {

// Stands in for the document's layout during a pause.
class PausedLayout : public QAbstractTextDocumentLayout
{
public:
    using QAbstractTextDocumentLayout::QAbstractTextDocumentLayout;
    // Every override here draws nothing, hits nothing and reports an empty size, so no layout work
    // happens while it is installed.
    void draw(QPainter*, const PaintContext&) override {}
    int hitTest(const QPointF&, Qt::HitTestAccuracy) const override { return -1; }
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return {}; }
    QRectF frameBoundingRect(QTextFrame*) const override { return {}; }
    QRectF blockBoundingRect(const QTextBlock&) const override { return {}; }

protected:
    void documentChanged(int, int, int) override {}
};

} // namespace

bool onOurLayout(QTextDocument& document)
{
    return qobject_cast<DocumentLayout*>(document.documentLayout()) != nullptr;
}

void setFittingLayout(QTextDocument& document, const QVariant& cursorWidth)
{
    document.setDocumentLayout(DocumentLayout::laysOut(document) ? new DocumentLayout(&document)
                                                                 : nullptr);
    if (cursorWidth.isValid())
        document.documentLayout()->setProperty("cursorWidth", cursorWidth);
}

void useFittingLayout(QTextDocument& document)
{
    QAbstractTextDocumentLayout* current = document.documentLayout();
    const bool ours = qobject_cast<DocumentLayout*>(current) != nullptr;
    // Nothing changes when paused or when the answer already matches the current one: for example,
    // DocumentLayout installed and laysOut still true.
    if (dynamic_cast<PausedLayout*>(current) || DocumentLayout::laysOut(document) == ours)
        return;
    setFittingLayout(document, current->property("cursorWidth"));
}

bool bringsTables(const QTextDocument& document, int from, int added)
{
    // Past this many added characters the text is not scanned and is taken to hold a table.
    constexpr int LookedThrough = 4'096;
    if (added > LookedThrough)
        return true;
    for (int at = from; at < from + added; ++at) {
        const char16_t c = document.characterAt(at).unicode();
        if (c == 0xFDD0 || c == 0xFDD1)
            return true;
    }
    return false;
}

LayoutPause::LayoutPause(QTextDocument& document)
    : m_document(document), m_cursorWidth(document.documentLayout()->property("cursorWidth"))
{
    // The cursor width is read from the layout before it is replaced, and the destructor puts it
    // on the fitting layout that follows.
    m_document.setDocumentLayout(new PausedLayout(&m_document));
}
