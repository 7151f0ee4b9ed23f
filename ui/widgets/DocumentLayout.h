#pragma once

#include "BlockHeights.h"

#include <QAbstractTextDocumentLayout>
#include <QSizeF>
#include <QTimer>

class QTextBlock;

// Lays out a document whose root frame holds only paragraphs (no tables), one paragraph at a
// time and only as far down as asked. Each paragraph's height is kept, so an edit lays out
// again only the paragraphs it touched, however long the text after them: Qt's own layout moves
// every following paragraph after each change.
//
// Paragraphs below the last one asked for count with an estimate from their length until laid
// out; those above it are always laid out, so an estimate never moves what is on screen. The
// rest is laid out in the background, a few milliseconds at a time, so that a jump far down
// later finds its paragraphs placed.
class DocumentLayout : public QAbstractTextDocumentLayout
{
    Q_OBJECT
public:
    explicit DocumentLayout(QTextDocument* document);

    void draw(QPainter* painter, const PaintContext& context) override;
    int hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame* frame) const override;
    QRectF blockBoundingRect(const QTextBlock& block) const override;

    // As kept: a paragraph's entry is the space above it and its lines.
    const BlockHeights& heights() const { return m_heights; }

protected:
    void documentChanged(int from, int removed, int added) override;

private:
    struct Margins
    {
        double left, top, right, bottom;
    };
    Margins frameMargins() const;
    // The width of the frame's content; negative when the text does not wrap at a width.
    double contentWidth() const;
    // Lays out the block and gives its entry.
    double layOut(const QTextBlock& block) const;
    // Lays out paragraphs from the first not yet laid out on, up to the given one or until
    // their top passes y.
    void layOutUpTo(int blockNumber) const;
    void layOutUpToY(double y) const;
    // The space above a paragraph's first line: its own top margin and the one above's bottom
    // margin overlap, as in Qt's layout.
    double gapAbove(const QTextBlock& block) const;
    // Where the block's layout sits; puts the layout there.
    QPointF placeOf(const QTextBlock& block) const;
    void drawBlock(QPainter* painter, const PaintContext& context, const QTextBlock& block) const;
    void drawListMarker(QPainter* painter, const PaintContext& context,
                        const QTextBlock& block) const;
    void notifySize() const;
    void layOutInBackground();

    mutable BlockHeights m_heights;
    // Paragraphs before this one have their real heights.
    mutable int m_laidOut = 0;
    // The widest line laid out, from the frame's left content edge.
    mutable double m_widest = 0;
    mutable QSizeF m_notifiedSize;
    QTimer m_background;
};
