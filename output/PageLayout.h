#pragma once

#include <QRect>
#include <QSizeF>
#include <functional>

class QPaintDevice;
class QPainter;
class QTextDocument;

// The page rectangle in twips (1/1440 inch) for a printable area in device pixels at the
// device's resolution: each product formed first, then divided, truncating.
QRect pageRectInTwips(QSize printablePixels, int dpiX, int dpiY);

// Lays a document out for a page of a device and renders it a page at a time, as a rich-edit
// control formats a range: from a start position, what fits on the page.
class PageLayout
{
public:
    // Takes over the document's layout: the device's resolution, the page's width, no margin.
    PageLayout(QTextDocument& document, QPaintDevice& device, QRect pageInTwips);

    // In the layout's own character positions; the closing paragraph mark does not count.
    int textLength() const;

    // Renders the lines from the one holding start that fit on the page, at the painter's
    // origin, and returns the position of the first character that did not fit (textLength()
    // when all did). The first line always counts as fitting, so every page moves on.
    int renderPage(QPainter& painter, int start) const;

    // Renders every page, calling startNextPage between two pages; returns the page count.
    // An empty text is one empty page.
    int renderPages(QPainter& painter, const std::function<void()>& startNextPage) const;

private:
    // Where a page ends: the first character that did not fit and the top of its line.
    struct Break
    {
        int position;
        qreal top;
    };
    // The first line after the one holding start whose bottom passes the page's bottom.
    Break firstLineBelow(int start, qreal pageBottom) const;
    // The top of the line that holds the position, in document coordinates.
    qreal lineTop(int position) const;

    QTextDocument& m_document;
    QSizeF m_page;
};
