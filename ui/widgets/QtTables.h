#pragma once

#include "DocumentSink.h"
#include "Tables.h"

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextFrame>
#include <functional>
#include <memory>
#include <vector>

// Our tables (richtext/Tables.h) as QTextTables. A QTextTable is one grid, where RTF gives each
// row its own cell boundaries: the grid's columns are all the rows' boundaries, and a cell spans
// the columns between its own, as LibreOffice shows it. Merged cells are spans. What the grid
// cannot show (the file's boundaries, borders and shading as written) stays in the formats and
// is written back.

struct QtTableRun
{
    QString text;
    QTextCharFormat format;
    bool asIs = false; // taken from the document: characters that Qt cannot hold are objects
};

struct QtTableParagraph
{
    std::vector<QtTableRun> runs;
    QTextBlockFormat format;
    richtext::ParagraphFormat read; // as the reader gave it
};

// How a table's contents go in: text that may hold characters Qt cannot hold as text, and each
// paragraph, once its text is in, into its list.
struct QtTableInserter
{
    std::function<void(QTextCursor&, const QString&, const QTextCharFormat&)> text;
    std::function<void(QTextCursor&, const richtext::ParagraphFormat&)> endParagraph;
};

// Collects the reader's tables, and builds each outermost one as a QTextTable in one go: a
// table grown row by row makes Qt rebuild its grid for every row.
class QtTableCollector
{
public:
    QtTableCollector();
    ~QtTableCollector();
    bool collecting() const { return !m_open.empty(); }
    // The start of the table's first paragraph, read before it was known to be in a table.
    void begin(std::vector<QtTableRun> runs);
    void text(const QString& text, const QTextCharFormat& format);
    void endParagraph(const richtext::ParagraphFormat& read, const QTextBlockFormat& format);
    void endCell(int depth);
    void endRow(const richtext::TableRow& row);
    // Inserts the table at the cursor, which is then in the block after it; gives back the
    // runs read since the last paragraph in the table.
    std::vector<QtTableRun> insert(QTextCursor& cursor, const QtTableInserter& inserter);

    struct Table;

private:
    void openTo(int depth);
    void closeInnermost();

    std::vector<std::unique_ptr<Table>> m_open; // the outermost first
    std::unique_ptr<Table> m_done;
    QtTableParagraph m_paragraph;
};

// An empty block beside a table in the body that Qt keeps and the file did not have (before a
// table that opens the document, after one that ends it): left out on saving while empty.
void markAsFiller(const QTextBlock& block);

// Writes a frame's blocks and tables to the sink in document order, each block by writeBlock
// with its table depth.
void writeFrame(const QTextFrame& frame, richtext::DocumentSink& sink,
                const std::function<void(const QTextBlock&, int depth)>& writeBlock);
