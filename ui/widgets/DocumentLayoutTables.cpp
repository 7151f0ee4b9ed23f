// The tables of DocumentLayout: each laid out whole by a TableLayout, its height the entry of
// its first paragraph, its other paragraphs' entries empty.
#include "DocumentLayout.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <algorithm>

namespace {

// Wide enough for any paragraph on one line, as Qt measures the narrowest a cell can be.
constexpr double UnboundedLine = 1e7;

} // namespace

bool DocumentLayout::laysOut(const QTextDocument& document)
{
    const QList<QTextFrame*> frames = document.rootFrame()->childFrames();
    const auto alignedInPage = [](const QTextFrame* frame) {
        return bool(frame->frameFormat().toTableFormat().alignment() & Qt::AlignHorizontal_Mask &
                    ~Qt::AlignLeft);
    };
    for (qsizetype i = 0; i < frames.size(); ++i) {
        auto* table = qobject_cast<QTextTable*>(frames[i]);
        // Qt moves a line break that starts the paragraph after a table up beside the table.
        const QTextBlock after = document.findBlock(frames[i]->lastPosition() + 1);
        // Points beside a table aligned in the page right after another, with only the
        // paragraph that Qt keeps between them, find their places in Qt's layout far up.
        const bool besideAnAligned =
            i > 0 && alignedInPage(frames[i]) && alignedInPage(frames[i - 1]) &&
            frames[i]->firstPosition() == frames[i - 1]->lastPosition() + 2;
        if (!table || !TableLayout::laysOut(*table) ||
            after.text().startsWith(QChar::LineSeparator) || besideAnAligned)
            return false;
    }
    return true;
}

QTextTable* DocumentLayout::tableOf(const QTextBlock& block) const
{
    if (!m_hasTables || !block.isValid())
        return nullptr;
    QTextFrame* frame = document()->frameAt(block.position());
    while (frame && frame->parentFrame() != document()->rootFrame())
        frame = frame->parentFrame();
    return qobject_cast<QTextTable*>(frame);
}

int DocumentLayout::firstBlockOf(const QTextTable& table) const
{
    return document()->findBlock(table.firstPosition()).blockNumber();
}

const TableLayout* DocumentLayout::tableLayout(const QTextTable& table) const
{
    const auto found = m_tables.find(firstBlockOf(table));
    return found == m_tables.end() ? nullptr : &found->second;
}

QPointF DocumentLayout::tableOrigin(int firstBlock) const
{
    const Margins margins = frameMargins();
    const auto table = m_tables.find(firstBlock);
    const double aligned =
        table == m_tables.end() ? 0 : table->second.alignedIn(contentWidth() + margins.right);
    return {margins.left + aligned, margins.top + m_heights.top(firstBlock)};
}

bool DocumentLayout::ensureTableLaidOut(QTextTable& table) const
{
    const int first = firstBlockOf(table);
    const int last = document()->findBlock(table.lastPosition()).blockNumber();
    if (first < 0 || last >= m_heights.size())
        return false;
    if (m_laid[std::size_t(first)] != Estimated && m_tables.count(first))
        return true;
    TableLayout& layout = m_tables[first];
    layout.layOut(table, TableLayout::widthIn(table, contentWidth()),
                  document()->defaultTextOption().wrapMode(), cellParagraphs());
    m_heights.setHeight(first, layout.size().height());
    for (int number = first + 1; number <= last; ++number)
        m_heights.setHeight(number, 0);
    std::fill(m_laid.begin() + first, m_laid.begin() + last + 1, char(WithLines));
    return true;
}

TableLayout::Paragraphs DocumentLayout::cellParagraphs() const
{
    TableLayout::Paragraphs paragraphs;
    paragraphs.widths = [this](const QTextBlock& block, bool anywhere) {
        LineSettings settings = lineSettings(block, UnboundedLine);
        if (anywhere && settings.option.wrapMode() != QTextOption::NoWrap)
            settings.option.setWrapMode(QTextOption::WrapAnywhere);
        // Pictures are measured only in the paragraph's own layout.
        std::unique_ptr<QTextLayout> apart;
        QTextLayout* layout = block.layout();
        if (holdsObjects(block))
            layout->setTextOption(settings.option);
        else
            layout = (apart = layoutApart(block, settings)).get();
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine())
            line.setLineWidth(UnboundedLine);
        layout->endLayout();
        // With the margins as set, even where they reach out of the frame, as Qt counts them.
        const QTextList* list = block.textList();
        const int indent = settings.format.indent() + (list ? list->format().indent() : 0);
        const double margins = settings.format.leftMargin() + indent * document()->indentWidth() +
                               settings.format.rightMargin();
        return TableLayout::Paragraphs::Widths{layout->minimumWidth() + margins,
                                               layout->maximumWidth() + margins};
    };
    paragraphs.layOut = [this](const QTextBlock& block, double width) {
        const LineSettings settings = lineSettings(block, width);
        QTextLayout& layout = *block.layout();
        layout.setTextOption(settings.option);
        const double height = layOutLines(layout, settings);
        // Lines that end elsewhere than at a space or a line break may have a word broken; and
        // Qt's layout widens columns to whole pixels: lines within two pixels of the width may
        // hold a word that widens its column by one.
        const QString text = block.text();
        bool wordsFit = true;
        for (int i = 0; i < layout.lineCount() && wordsFit; ++i) {
            const QTextLine line = layout.lineAt(i);
            const int start = line.textStart();
            wordsFit = line.naturalTextWidth() <= line.width() - 2 &&
                       (i == 0 || text.at(start - 1).isSpace());
        }
        return TableLayout::Paragraphs::Laid{height, wordsFit};
    };
    return paragraphs;
}

bool DocumentLayout::changedInTable(int from, int added)
{
    QTextDocument* document = this->document();
    QTextTable* table = tableOf(document->findBlock(from));
    if (!table || from < table->firstPosition() || from + added > table->lastPosition())
        return false;
    const int tableFirst = firstBlockOf(*table);
    const auto kept = m_tables.find(tableFirst);
    if (kept == m_tables.end() || tableFirst >= m_heights.size() ||
        m_laid[std::size_t(tableFirst)] == Estimated)
        return false;
    const int first = document->findBlock(from).blockNumber();
    const int last = document->findBlock(from + added).blockNumber();
    const int changed = last - first + 1;
    const int replaced = changed - (document->blockCount() - m_heights.size());
    if (replaced < 1 || first + replaced > m_heights.size())
        return false;

    // The table's paragraphs other than its first have empty entries: the first holds its height.
    TableLayout layout = std::move(kept->second);
    m_tables.erase(kept);
    shiftKept(m_long, first, replaced, changed);
    shiftKept(m_tables, first, replaced, changed);
    const double totalBefore = m_heights.total();
    m_heights.replace(first, replaced, QList<double>(changed, 0.0));
    m_laid.erase(m_laid.begin() + first, m_laid.begin() + first + replaced);
    m_laid.insert(m_laid.begin() + first, std::size_t(changed), WithLines);
    if (!layout.layOutAgain(*table, from, from + added, cellParagraphs()))
        layout.layOut(*table, TableLayout::widthIn(*table, contentWidth()),
                      document->defaultTextOption().wrapMode(), cellParagraphs());
    m_heights.setHeight(tableFirst, layout.size().height());
    const double height = layout.size().height();
    m_tables.emplace(tableFirst, std::move(layout));

    notifySize();
    const double top = tableOrigin(tableFirst).y();
    emit update(QRectF(0, top, Unbounded, m_heights.total() == totalBefore ? height : Unbounded));
    return true;
}

bool DocumentLayout::hiddenBeforeTable(const QTextBlock& block) const
{
    if (block.length() != 1 || tableOf(block))
        return false;
    const QTextTable* table = tableOf(block.next());
    const QTextBlockFormat format = block.blockFormat();
    return table && table->firstPosition() == block.position() + 1 &&
           !format.hasProperty(QTextFormat::BackgroundBrush) &&
           !format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
}

bool DocumentLayout::hiddenAfterTable(const QTextBlock& block) const
{
    if (block.length() != 1 || tableOf(block))
        return false;
    const QTextTable* table = tableOf(block.previous());
    // One before a table too is laid out as before it.
    return table && table->lastPosition() == block.position() - 1 && !hiddenBeforeTable(block);
}

void DocumentLayout::widenToTables(int from, int added, int& first, int& last) const
{
    if (!m_hasTables)
        return;
    // A table keeps its place whatever the margins of the paragraph before it.
    const int changeEnd = document()->findBlock(from + added).blockNumber();
    if (last > changeEnd && tableOf(document()->findBlockByNumber(last)))
        last = changeEnd;
    const QList<QTextFrame*> frames = document()->rootFrame()->childFrames();
    // In the order of the text: from the first that ends at the change or after it.
    auto frame = std::lower_bound(frames.begin(), frames.end(), from,
                                  [](QTextFrame* f, int at) { return f->lastPosition() < at; });
    const int count = document()->blockCount();
    for (; frame != frames.end() && (*frame)->firstPosition() <= from + added; ++frame) {
        first = std::min(first, document()->findBlock((*frame)->firstPosition()).blockNumber());
        const int lastInTable = document()->findBlock((*frame)->lastPosition()).blockNumber();
        last = std::max(last, std::min(lastInTable + 1, count - 1));
    }
}

int DocumentLayout::tableHitTest(QTextTable& table, QPointF point,
                                 Qt::HitTestAccuracy accuracy) const
{
    const TableLayout* layout = tableLayout(table);
    if (!layout)
        return accuracy == Qt::ExactHit ? -1 : table.firstPosition();
    const QPointF origin = tableOrigin(firstBlockOf(table));
    // Beside the table, the paragraph after it takes the points from its top margin on, which
    // reaches up into the table, or, hidden at the table's bottom right, beside its line: as in
    // Qt's layout.
    const QTextBlock after = document()->findBlock(table.lastPosition() + 1);
    const bool beside = point.x() < origin.x() || point.x() > origin.x() + layout->size().width();
    const QRectF lines = linesRect(after);
    if (beside && point.y() >= lines.top() - after.blockFormat().topMargin() &&
        point.y() <= lines.bottom()) {
        if (point.y() >= lines.top())
            return hitInBlock(after, point, accuracy);
        return accuracy == Qt::ExactHit ? -1 : after.position();
    }
    return layout->hitTest(table, point - origin, accuracy);
}

void DocumentLayout::drawTable(QPainter* painter, const PaintContext& context,
                               QTextTable& table) const
{
    const TableLayout* layout = tableLayout(table);
    if (!layout)
        return;
    drawCells(painter, context, table, *layout, tableOrigin(firstBlockOf(table)), QPointF());

    // The caret in the empty paragraph hidden before the table shows over the table.
    const QTextBlock before = document()->findBlock(table.firstPosition() - 1);
    if (hiddenBeforeTable(before) && before.contains(context.cursorPosition)) {
        painter->setPen(context.palette.color(QPalette::Text));
        drawCaret(painter, *before.layout(), context.cursorPosition - before.position());
    }
}

void DocumentLayout::drawCells(QPainter* painter, const PaintContext& context,
                               const QTextTable& table, const TableLayout& layout, QPointF origin,
                               QPointF shifted) const
{
    const int rows = table.rows();
    const int columns = table.columns();
    auto [firstRow, endRow] = context.clip.isValid()
                                  ? layout.rowsBetween(context.clip.top() - origin.y(),
                                                       context.clip.bottom() - origin.y())
                                  : std::pair(0, rows);
    // The row after too: its top border reaches up into the row above.
    endRow = std::min(endRow + 1, rows);
    for (int c = 0; c < columns; ++c)
        firstRow = std::min(firstRow, layout.cornerOf(firstRow, c).first);

    // The cells that a selection across cells selects, whole.
    struct CellRange
    {
        int row = -1, rows = 0, column = -1, columns = 0;
    };
    std::vector<CellRange> selected(std::size_t(context.selections.size()));
    for (std::size_t i = 0; i < selected.size(); ++i) {
        const QTextCursor& cursor = context.selections[qsizetype(i)].cursor;
        CellRange& range = selected[i];
        if (cursor.currentTable() == &table)
            cursor.selectedTableCells(&range.row, &range.rows, &range.column, &range.columns);
    }

    // Qt draws a table at whole pixels, those in cells too.
    const QPointF drawnAt = QPointF((origin + shifted).toPoint());
    painter->save();
    painter->translate(drawnAt - origin - shifted);
    layout.drawFrame(*painter, table, origin);
    for (int r = firstRow; r < endRow; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Qt looks a cell's row and column up through the whole table at each call.
            if (layout.cornerOf(r, c) != std::pair(r, c))
                continue;
            const QTextTableCell cell = table.cellAt(r, c);
            layout.drawCell(*painter, table, r, c, origin);
            PaintContext inCell = context;
            for (std::size_t i = 0; i < selected.size(); ++i) {
                const CellRange& range = selected[i];
                if (range.row < 0)
                    continue;
                QTextCursor& cursor = inCell.selections[qsizetype(i)].cursor;
                if (r >= range.row && r < range.row + range.rows && c >= range.column &&
                    c < range.column + range.columns) {
                    // An empty cell shows as selected too.
                    cursor.setPosition(cell.firstPosition());
                    cursor.setPosition(std::max(cell.lastPosition(), cell.firstPosition() + 1),
                                       QTextCursor::KeepAnchor);
                } else {
                    cursor.clearSelection();
                }
            }
            for (QTextBlock block = document()->findBlock(cell.firstPosition());
                 block.isValid() && block.position() <= cell.lastPosition(); block = block.next()) {
                if (document()->frameAt(block.position()) == &table)
                    drawBlock(painter, inCell, block);
            }
            for (const TableLayout::Nested& nested : layout.nestedIn(cell))
                drawCells(painter, inCell, *nested.table, *nested.layout,
                          origin + layout.contentOrigin(cell) + nested.place, drawnAt - origin);
        }
    }
    painter->restore();
}
