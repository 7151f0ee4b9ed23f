#include "PageLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPicture>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

struct PageRectCase
{
    QSize pixels;
    int dpiX, dpiY;
    QRect twips;
};

class PageRectTest : public ::testing::TestWithParam<PageRectCase>
{
};

TEST_P(PageRectTest, IsTheProductDividedTruncating)
{
    const PageRectCase& c = GetParam();
    EXPECT_EQ(pageRectInTwips(c.pixels, c.dpiX, c.dpiY), c.twips);
}

INSTANTIATE_TEST_SUITE_P(
    Printers, PageRectTest,
    ::testing::Values(
        // A4 at 600 dpi, less a 1/6 inch border: 4760 x 6814 pixels.
        PageRectCase{{4760, 6814}, 600, 600, {0, 0, 11424, 16353}},
        // 1440 * 4961 / 600 = 11906.4: the division truncates, it does not round.
        PageRectCase{{4961, 7016}, 600, 600, {0, 0, 11906, 16838}},
        // Each axis with its own resolution.
        PageRectCase{{2400, 3300}, 300, 600, {0, 0, 11520, 7920}},
        // The product is formed first: 9,600,000 pixels * 1440 does not fit in 32 bits.
        PageRectCase{{9600000, 100}, 1200, 72, {0, 0, 11520000, 2000}}));

// A QPicture records what is drawn without pixels; at 96 dpi a pixel is 15 twips exactly.
constexpr int TwipsPerPixel = 15;

QString lines(int count)
{
    QStringList text;
    for (int i = 1; i <= count; ++i)
        text << QStringLiteral("line %1").arg(i);
    return text.join(u'\n');
}

// The height the text takes on the device, as Qt's layout measures it.
qreal measuredHeight(const QString& text, QPaintDevice& device, qreal width)
{
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&device);
    document.setDocumentMargin(0);
    document.setTextWidth(width);
    document.setPlainText(text);
    return document.size().height();
}

int pageCount(const QString& text, QRect pageInTwips)
{
    QPicture picture;
    QPainter painter(&picture);
    QTextDocument document;
    document.setPlainText(text);
    const PageLayout layout(document, picture, pageInTwips);
    int pageBreaks = 0;
    const int pages = layout.renderPages(painter, [&] { ++pageBreaks; });
    EXPECT_EQ(pageBreaks, pages - 1);
    return pages;
}

constexpr int PageWidth = 400;

QRect pageOfHeight(qreal pixels)
{
    return {0, 0, PageWidth * TwipsPerPixel, int(std::ceil(pixels)) * TwipsPerPixel};
}

TEST(PageLayoutTest, PageCountFollowsTheLayoutsMeasure)
{
    QPicture device;
    const qreal line = measuredHeight(lines(1), device, PageWidth);
    const qreal twentyLines = measuredHeight(lines(20), device, PageWidth);
    ASSERT_GT(line, 0);

    // An empty text is still one page.
    EXPECT_EQ(pageCount(QString(), pageOfHeight(twentyLines)), 1);
    EXPECT_EQ(pageCount(lines(5), pageOfHeight(twentyLines)), 1);
    // An exactly full page starts no further page; one pixel less pushes the last line over.
    EXPECT_EQ(pageCount(lines(20), pageOfHeight(twentyLines)), 1);
    EXPECT_EQ(pageCount(lines(20), pageOfHeight(twentyLines - 1)), 2);
    // 20 lines a page: 1000 lines, 50 pages; 1001 lines, 51.
    EXPECT_EQ(pageCount(lines(1000), pageOfHeight(twentyLines)), 50);
    EXPECT_EQ(pageCount(lines(1001), pageOfHeight(twentyLines)), 51);
    // A final line end adds an empty paragraph; where it does not fit, no page is started for it.
    EXPECT_EQ(pageCount(lines(20) + u'\n', pageOfHeight(twentyLines)), 1);
}

TEST(PageLayoutTest, WrappedParagraphBreaksBetweenItsLines)
{
    QPicture device;
    const QString paragraph = QStringLiteral("word ").repeated(2000);
    const qreal height = measuredHeight(paragraph, device, PageWidth);
    const qreal line = measuredHeight(QStringLiteral("word"), device, PageWidth);
    const int lineCount = qRound(height / line);
    ASSERT_GT(lineCount, 20);
    EXPECT_EQ(pageCount(paragraph, pageOfHeight(10 * line)), (lineCount + 9) / 10);
}

TEST(PageLayoutTest, LineTallerThanThePageTakesOnePageAndMovesOn)
{
    // A layout that returned its own start would print pages for ever.
    QPicture device;
    const qreal line = measuredHeight(lines(1), device, PageWidth);
    EXPECT_EQ(pageCount(lines(3), pageOfHeight(line / 2)), 3);
}

} // namespace
