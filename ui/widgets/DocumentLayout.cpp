#include "DocumentLayout.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextObjectInterface>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace {

// A change of up to this many paragraphs among those laid out is laid out at once; a larger one
// from its start on, lazily.
constexpr int QuickChangeBlocks = 256;
// A step of the background layout: short enough for the window to answer at once.
constexpr qint64 BackgroundStepMs = 5;
// What Qt's widgets take for "everything below": larger values overflow their integer rectangles.
constexpr double Unbounded = 1e9;

// Pictures are image objects drawn from the document's image resources; Qt's own handler is
// private to its layout.
class ImageHandler : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument* document, int, const QTextFormat& format) override
    {
        const QTextImageFormat image = format.toImageFormat();
        const bool hasWidth = image.hasProperty(QTextFormat::ImageWidth);
        const bool hasHeight = image.hasProperty(QTextFormat::ImageHeight);
        if (hasWidth && hasHeight)
            return {image.width(), image.height()};
        // One side given: the other keeps the picture's proportions.
        const QSizeF natural = imageOf(*document, image).size();
        if (natural.isEmpty())
            return {hasWidth ? image.width() : 0, hasHeight ? image.height() : 0};
        if (hasWidth)
            return {image.width(), natural.height() * image.width() / natural.width()};
        if (hasHeight)
            return {natural.width() * image.height() / natural.height(), image.height()};
        return natural;
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                    const QTextFormat& format) override
    {
        painter->drawImage(rect, imageOf(*document, format.toImageFormat()));
    }

private:
    static QImage imageOf(QTextDocument& document, const QTextImageFormat& format)
    {
        const QVariant resource =
            document.resource(QTextDocument::ImageResource, QUrl(format.name()));
        return resource.userType() == QMetaType::QPixmap ? resource.value<QPixmap>().toImage()
                                                         : resource.value<QImage>();
    }
};

} // namespace

DocumentLayout::DocumentLayout(QTextDocument* document) : QAbstractTextDocumentLayout(document)
{
    registerHandler(QTextFormat::ImageObject, new ImageHandler(this));
    m_background.setSingleShot(true);
    m_background.setInterval(0);
    connect(&m_background, &QTimer::timeout, this, &DocumentLayout::layOutInBackground);
}

void DocumentLayout::draw(QPainter* painter, const PaintContext& context)
{
    const Margins margins = frameMargins();
    const double top = context.clip.isValid() ? context.clip.top() : 0;
    const double bottom = context.clip.isValid() ? context.clip.bottom() : Unbounded;
    // The scroll bars follow once the painting is over.
    QMetaObject::invokeMethod(
        this, [this] { notifySize(); }, Qt::QueuedConnection);
    for (QTextBlock block = document()->findBlockByNumber(m_heights.indexAt(top - margins.top));
         block.isValid() && ensureLaidOut(block); block = block.next()) {
        if (placeOf(block).y() > bottom)
            break;
        drawBlock(painter, context, block);
    }
}

int DocumentLayout::hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const
{
    const double y = point.y() - frameMargins().top;
    // Laying a paragraph out may change which one is at y: a few rounds settle it.
    QTextBlock block = document()->findBlockByNumber(m_heights.indexAt(y));
    for (int round = 0; round < 8 && ensureLaidOut(block); ++round) {
        const QTextBlock atY = document()->findBlockByNumber(m_heights.indexAt(y));
        if (atY == block)
            break;
        block = atY;
    }
    notifySize();
    const QPointF local = point - placeOf(block);
    const QTextLayout* layout = block.layout();
    // Off the lines, as in Qt: the space above a paragraph and below its lines gives the start
    // of the paragraph after it; no character is exactly there.
    const bool above = local.y() < 0;
    if (above || local.y() >= layout->boundingRect().bottom() || layout->lineCount() == 0) {
        if (accuracy == Qt::ExactHit)
            return -1;
        const int next = block.position() + block.length();
        return above ? block.position() : std::min(next, document()->characterCount() - 1);
    }
    QTextLine line;
    for (int i = 0; i < layout->lineCount(); ++i) {
        line = layout->lineAt(i);
        if (local.y() < line.rect().bottom())
            break;
    }
    const QRectF text = line.naturalTextRect();
    if (accuracy == Qt::ExactHit && (local.x() < text.left() || local.x() > text.right()))
        return -1;
    // An exact hit is the character under the point; a fuzzy one the nearest gap.
    return block.position() + line.xToCursor(local.x(), accuracy == Qt::ExactHit
                                                            ? QTextLine::CursorOnCharacter
                                                            : QTextLine::CursorBetweenCharacters);
}

QSizeF DocumentLayout::documentSize() const
{
    const Margins margins = frameMargins();
    const double height = margins.top + m_heights.total() +
                          document()->lastBlock().blockFormat().bottomMargin() + margins.bottom;
    const double width = margins.left + m_widest + margins.right;
    return {std::max(document()->textWidth(), width), height};
}

QRectF DocumentLayout::frameBoundingRect(QTextFrame* frame) const
{
    return frame == document()->rootFrame() ? QRectF(QPointF(), documentSize()) : QRectF();
}

QRectF DocumentLayout::blockBoundingRect(const QTextBlock& block) const
{
    if (!block.isValid() || block.document() != document())
        return {};
    ensureLaidOut(block);
    notifySize();
    // Where the layout sits and how large its lines are, as in Qt's layout.
    return {placeOf(block), block.layout()->boundingRect().size()};
}

void DocumentLayout::documentChanged(int from, int, int added)
{
    QTextDocument* document = this->document();
    const int count = document->blockCount();
    const QTextBlock start = document->findBlock(from);
    const QTextBlock end = document->findBlock(from + added);
    const int first = start.isValid() ? start.blockNumber() : count - 1;
    // The paragraph after the change too: the space above it depends on the one before.
    const int last = end.isValid() ? std::min(end.blockNumber() + 1, count - 1) : count - 1;
    const int changed = last - first + 1;
    const int replaced = changed - (count - m_heights.size());
    if (first == 0 && last == count - 1)
        m_widest = 0;

    // Paragraphs not laid out count with as many lines as their characters fill.
    const QFontMetricsF metrics(document->defaultFont());
    const double lineHeight = std::ceil(metrics.height());
    const double width = contentWidth();
    const bool wraps = width > 0 && document->defaultTextOption().wrapMode() != QTextOption::NoWrap;
    const double lineLength = wraps ? std::max(1.0, width / metrics.averageCharWidth()) : 0;
    QList<double> estimates;
    estimates.reserve(changed);
    QTextBlock block = document->findBlockByNumber(first);
    for (int i = 0; i < changed; ++i, block = block.next()) {
        const double lines = wraps ? std::max(1.0, std::ceil(block.length() / lineLength)) : 1;
        estimates.append(lines * lineHeight);
    }
    const double totalBefore = m_heights.total();
    m_heights.replace(first, replaced, estimates);
    m_laidOut.erase(m_laidOut.begin() + first, m_laidOut.begin() + first + replaced);
    m_laidOut.insert(m_laidOut.begin() + first, std::size_t(changed), false);
    if (changed <= QuickChangeBlocks) {
        block = document->findBlockByNumber(first);
        for (int i = first; i <= last; ++i, block = block.next())
            ensureLaidOut(block);
    }
    m_backgroundFrom = std::min(m_backgroundFrom, first);
    if (m_backgroundFrom < m_heights.size())
        m_background.start();

    notifySize();
    const double top = frameMargins().top + m_heights.top(first);
    const double height = m_heights.total() == totalBefore
                              ? m_heights.top(last + 1) - m_heights.top(first)
                              : Unbounded;
    emit update(QRectF(0, top, Unbounded, height));
}

DocumentLayout::Margins DocumentLayout::frameMargins() const
{
    const QTextFrameFormat format = document()->rootFrame()->frameFormat();
    const double edge = format.border() + format.padding();
    return {format.leftMargin() + edge, format.topMargin() + edge, format.rightMargin() + edge,
            format.bottomMargin() + edge};
}

double DocumentLayout::contentWidth() const
{
    const double width = document()->textWidth();
    if (width < 0)
        return -1;
    const Margins margins = frameMargins();
    return std::max(0.0, width - margins.left - margins.right);
}

double DocumentLayout::layOut(const QTextBlock& block) const
{
    QTextLayout* layout = block.layout();
    const QTextBlockFormat format = block.blockFormat();
    const double width = contentWidth();
    QTextOption option = document()->defaultTextOption();
    option.setTextDirection(block.textDirection());
    option.setAlignment(QStyle::visualAlignment(block.textDirection(), format.alignment()));
    option.setTabs(format.tabPositions());
    if (width < 0 || format.nonBreakableLines())
        option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);

    const QTextList* list = block.textList();
    const int indent = format.indent() + (list ? list->format().indent() : 0);
    const double left = format.leftMargin() + indent * document()->indentWidth();
    const double lineWidth = std::max(0.0, width - left - format.rightMargin());
    double y = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        const double firstLineIndent = line.lineNumber() == 0 ? format.textIndent() : 0;
        line.setLineWidth(std::max(0.0, lineWidth - firstLineIndent));
        line.setPosition(QPointF(left + firstLineIndent, y));
        y += format.lineHeight(line.height(), 1);
        m_widest = std::max(m_widest, left + firstLineIndent + line.naturalTextWidth());
    }
    layout->endLayout();
    return gapAbove(block) + y;
}

bool DocumentLayout::ensureLaidOut(const QTextBlock& block) const
{
    // Within an edit block the document may have paragraphs that the heights do not know yet.
    const int number = block.blockNumber();
    if (number < 0 || number >= m_heights.size())
        return false;
    if (!m_laidOut[std::size_t(number)]) {
        m_heights.setHeight(number, layOut(block));
        m_laidOut[std::size_t(number)] = true;
    }
    return true;
}

double DocumentLayout::gapAbove(const QTextBlock& block) const
{
    const double top = block.blockFormat().topMargin();
    const QTextBlock previous = block.previous();
    return previous.isValid() ? std::max(top, previous.blockFormat().bottomMargin()) : top;
}

QPointF DocumentLayout::placeOf(const QTextBlock& block) const
{
    const Margins margins = frameMargins();
    const QPointF place(margins.left,
                        margins.top + m_heights.top(block.blockNumber()) + gapAbove(block));
    block.layout()->setPosition(place);
    return place;
}

void DocumentLayout::drawBlock(QPainter* painter, const PaintContext& context,
                               const QTextBlock& block) const
{
    QTextLayout* layout = block.layout();
    const QTextBlockFormat format = block.blockFormat();
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        painter->fillRect(layout->boundingRect().translated(layout->position()),
                          format.background());
    painter->setPen(context.palette.color(QPalette::Text));
    if (block.textList())
        drawListMarker(painter, context, block);

    const int start = block.position();
    const int end = start + block.length();
    QList<QTextLayout::FormatRange> selections;
    for (const Selection& selection : context.selections) {
        const int from = std::max(selection.cursor.selectionStart(), start);
        const int to = std::min(selection.cursor.selectionEnd(), end);
        if (from < to)
            selections.append({from - start, to - from, selection.format});
    }
    layout->draw(painter, QPointF(), selections, context.clip);
    if (context.cursorPosition >= start && context.cursorPosition < end) {
        // QTextEdit keeps its cursor width on the layout.
        const QVariant cursorWidth = property("cursorWidth");
        layout->drawCursor(painter, QPointF(), context.cursorPosition - start,
                           cursorWidth.isValid() ? cursorWidth.toInt() : 1);
    }
}

void DocumentLayout::drawListMarker(QPainter* painter, const PaintContext& context,
                                    const QTextBlock& block) const
{
    // Right-aligned, ending a space before the first line, in the paragraph's character format.
    const QTextLine line = block.layout()->lineAt(0);
    const QPointF lineStart = block.layout()->position() + line.position();
    const QTextCharFormat format = block.charFormat();
    const QFont font = format.font();
    const QFontMetricsF metrics(font);
    const double right = lineStart.x() - metrics.horizontalAdvance(QLatin1Char(' '));
    const QBrush brush =
        format.foreground().style() == Qt::NoBrush ? painter->pen().brush() : format.foreground();
    const QTextList* list = block.textList();
    const QTextListFormat::Style style = list->format().style();
    painter->save();
    if (style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
        style == QTextListFormat::ListSquare) {
        const double size = std::round(metrics.ascent() / 3);
        const QRectF box(right - size, lineStart.y() + (line.height() - size) / 2, size, size);
        if (style == QTextListFormat::ListSquare)
            painter->fillRect(box, brush);
        else {
            const bool disc = style == QTextListFormat::ListDisc;
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(disc ? QPen(Qt::NoPen) : QPen(brush, 1));
            painter->setBrush(disc ? brush : QBrush());
            painter->drawEllipse(box);
        }
    } else {
        const QString text = list->itemText(block);
        const QRectF box(right - metrics.horizontalAdvance(text), lineStart.y(),
                         metrics.horizontalAdvance(text), line.height());
        QPen pen(brush, 1);
        // A number shows selected with its paragraph's start, as in Qt.
        for (const Selection& selection : context.selections) {
            const QTextCursor& cursor = selection.cursor;
            if (cursor.selectionStart() <= block.position() &&
                block.position() < cursor.selectionEnd()) {
                painter->fillRect(box, selection.format.background());
                pen.setBrush(selection.format.foreground());
            }
        }
        painter->setFont(font);
        painter->setPen(pen);
        painter->drawText(QPointF(box.left(), lineStart.y() + line.ascent()), text);
    }
    painter->restore();
}

void DocumentLayout::layOutInBackground()
{
    QElapsedTimer step;
    step.start();
    // Paragraphs above the one at the view's top move what the view shows when they change.
    const int firstShown =
        m_heights.size() > 0 ? m_heights.indexAt(m_viewTop - frameMargins().top) : 0;
    double shift = 0;
    QTextBlock block = document()->findBlockByNumber(m_backgroundFrom);
    for (int i = 0; block.isValid() && m_backgroundFrom < m_heights.size();
         block = block.next(), ++m_backgroundFrom, ++i) {
        if (i % 64 == 0 && step.elapsed() >= BackgroundStepMs)
            break;
        const double before = m_heights.height(m_backgroundFrom);
        if (ensureLaidOut(block) && m_backgroundFrom < firstShown)
            shift += m_heights.height(m_backgroundFrom) - before;
    }
    notifySize();
    m_unshifted += shift;
    const int pixels = int(std::lround(m_unshifted));
    if (pixels != 0) {
        m_unshifted -= pixels;
        m_viewTop += pixels;
        emit contentShifted(pixels);
    }
    if (m_backgroundFrom < m_heights.size())
        m_background.start();
}

void DocumentLayout::notifySize() const
{
    const QSizeF size = documentSize();
    if (size == m_notifiedSize)
        return;
    m_notifiedSize = size;
    emit const_cast<DocumentLayout*>(this)->documentSizeChanged(size);
}

#include "DocumentLayout.moc"
