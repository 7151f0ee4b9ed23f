// The tables of RtfWriter: rows as Word writes them, the outermost table's definitions before
// the row's cells, nested rows' in {\*\nesttableprops} before \nestrow.
#include "RtfWriter.h"

namespace richtext {

namespace {

// Each written paragraph's ending; replaceParagraphEnd removes it when a cell ends the paragraph.
constexpr std::string_view paragraphEnd = "\\par\r\n";

} // namespace

void RtfWriter::noteRowStart(const ParagraphFormat& format)
{
    // The first table paragraph of a row notes where it starts. A chunk index equal to the chunk
    // count means m_out, so the spot is still found after m_out becomes a chunk.
    if (format.tableDepth > 0 && !m_rowStart)
        m_rowStart = Position{m_chunks.size(), m_paragraphStart};
}

void RtfWriter::endCell(int depth)
{
    // Depth above 1 is a nested table's cell.
    replaceParagraphEnd(depth > 1 ? "\\nestcell" : "\\cell");
}

void RtfWriter::endRow(const TableRow& row)
{
    std::string definition;
    // Words go to m_target, so the definition is built in a local string.
    m_target = &definition;
    m_lineStart = 0;
    if (row.depth > 1) {
        // Nested rows carry their definition after their cells, in the destination group.
        definition += "{\\*\\nesttableprops";
        writeRowDefinition(row);
        definition += "\\nestrow}\r\n";
        m_target = &m_out;
        m_out += definition;
    } else {
        writeRowDefinition(row);
        definition += "\r\n";
        m_target = &m_out;
        // A row with no noted start gets its definition at the current end, just before \row.
        Position at = m_rowStart.value_or(Position{m_chunks.size(), m_out.size()});
        std::string& chunk = at.chunk < m_chunks.size() ? m_chunks[at.chunk] : m_out;
        // m_rowStart is cleared below, so the next row notes its own start.
        chunk.insert(at.offset, definition);
        m_out += "\\row\r\n";
        m_rowStart.reset();
    }
    // Taken after the insert and \row, so both include them.
    m_lineStart = m_paragraphStart = m_out.size();
    // The next paragraph sets its properties anew, out of the table or in the next row.
    m_paragraphFormat.tableDepth = -1;
}

void RtfWriter::writeRowDefinition(const TableRow& row)
{
    const RowFormat& f = row.format;
    word("trowd");
    word("trgaph", f.gap);
    if (f.left)
        word("trleft", f.left);
    if (f.header)
        word("trhdr");
    writeBorder("trbrdrt", f.borders.top);
    writeBorder("trbrdrl", f.borders.left);
    writeBorder("trbrdrb", f.borders.bottom);
    writeBorder("trbrdrr", f.borders.right);
    // Indexed by enum value; index 0 is never used, because None and Top write nothing.
    static constexpr std::string_view horizontal[] = {"", "clmgf", "clmrg"};
    static constexpr std::string_view vertical[] = {"", "clvmgf", "clvmrg"};
    static constexpr std::string_view alignments[] = {"", "clvertalc", "clvertalb"};
    for (const TableCell& cell : row.cells) {
        if (cell.verticalMerge != Merge::None)
            word(vertical[std::size_t(cell.verticalMerge)]);
        if (cell.horizontalMerge != Merge::None)
            word(horizontal[std::size_t(cell.horizontalMerge)]);
        if (cell.vertical != VerticalAlignment::Top)
            word(alignments[std::size_t(cell.vertical)]);
        writeBorder("clbrdrt", cell.borders.top);
        writeBorder("clbrdrl", cell.borders.left);
        writeBorder("clbrdrb", cell.borders.bottom);
        writeBorder("clbrdrr", cell.borders.right);
        if (cell.background)
            word("clcbpat", colorIndex(*cell.background));
        if (cell.shading)
            word("clshdng", cell.shading);
        // \cellx completes the cell, so each cell's words must come before it.
        word("cellx", cell.right);
    }
}

void RtfWriter::writeBorder(std::string_view side, const CellBorder& border)
{
    // A default border writes nothing, not even its side word.
    if (border == CellBorder{})
        return;
    static constexpr std::string_view styles[] = {"brdrnone", "brdrs", "brdrth", "brdrdb"};
    word(side);
    word(styles[std::size_t(border.style)]);
    if (border.width)
        word("brdrw", border.width);
    if (border.color)
        word("brdrcf", colorIndex(*border.color));
}

// A cell's last paragraph ends with the cell: its \par becomes \cell.
void RtfWriter::replaceParagraphEnd(std::string_view end)
{
    // When m_out has just been flushed, the last paragraph is in the last chunk.
    std::string& last = m_out.empty() && !m_chunks.empty() ? m_chunks.back() : m_out;
    // \par is removed only if the text ends with it; otherwise the end is simply appended.
    if (last.ends_with(paragraphEnd))
        last.resize(last.size() - paragraphEnd.size());
    last += end;
    last += "\r\n";
    m_lineStart = m_paragraphStart = m_out.size();
}

} // namespace richtext
