#include "PageLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

constexpr int TwipsPerInch = 1440;

// Where the block's lines are measured from, in document coordinates.
QPointF layoutOrigin(const QTextDocument& document, const QTextBlock& block)
{
    const QRectF blockRect = document.documentLayout()->blockBoundingRect(block);
    return blockRect.topLeft() - block.layout()->boundingRect().topLeft();
}

} // namespace

QRect pageRectInTwips(QSize printablePixels, int dpiX, int dpiY)
{
    const auto right = qint64(printablePixels.width()) * TwipsPerInch / dpiX;
    const auto bottom = qint64(printablePixels.height()) * TwipsPerInch / dpiY;
    return QRect(0, 0, int(right), int(bottom));
}

PageLayout::PageLayout(QTextDocument& document, QPaintDevice& device, QRect pageInTwips)
    : m_document(document),
      m_page(qreal(pageInTwips.width()) * device.logicalDpiX() / TwipsPerInch,
             qreal(pageInTwips.height()) * device.logicalDpiY() / TwipsPerInch)
{
    m_document.documentLayout()->setPaintDevice(&device);
    m_document.setDocumentMargin(0);
    m_document.setTextWidth(m_page.width());
    // Laid out whole now: Qt would otherwise go on laying out a large text in steps from the
    // event loop between pages, each step starting again from the top.
    m_document.documentLayout()->documentSize();
}

int PageLayout::textLength() const
{
    return m_document.characterCount() - 1;
}

qreal PageLayout::lineTop(int position) const
{
    const QTextBlock block = m_document.findBlock(position);
    const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
    const qreal origin = layoutOrigin(m_document, block).y();
    return line.isValid() ? origin + line.y() : origin;
}

int PageLayout::renderPage(QPainter& painter, int start) const
{
    const qreal top = lineTop(start);
    const Break pageBreak = firstLineBelow(start, top + m_page.height());

    // Printed on white paper in the text's own colours: the screen's palette is left out.
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    // Qt's layout also draws lines that only touch the clip's edges; they are clipped away on
    // paper but would leave their text in the output twice.
    constexpr qreal Touching = 0.5;
    context.clip = QRectF(0, top + Touching, m_page.width(), pageBreak.top - top - 2 * Touching);
    painter.save();
    painter.translate(0, -top);
    painter.setClipRect(context.clip);
    m_document.documentLayout()->draw(&painter, context);
    painter.restore();
    return pageBreak.position;
}

PageLayout::Break PageLayout::firstLineBelow(int start, qreal pageBottom) const
{
    for (QTextBlock block = m_document.findBlock(start); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const qreal origin = layoutOrigin(m_document, block).y();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int position = block.position() + line.textStart();
            const qreal lineTop = origin + line.y();
            if (position > start && lineTop + line.height() > pageBottom)
                return {position, lineTop};
        }
    }
    return {textLength(), pageBottom};
}

int PageLayout::renderPages(QPainter& painter, const std::function<void()>& startNextPage) const
{
    int pages = 1;
    for (int next = renderPage(painter, 0); next < textLength(); next = renderPage(painter, next)) {
        startNextPage();
        ++pages;
    }
    return pages;
}
