#include "LongParagraph.h"

#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <climits>

namespace {

// Layouts kept for drawing and hit tests: a screen shows two or three slices.
constexpr std::size_t CachedLayouts = 8;
// Slices laid out at once after an edit, looking for the lines laid out before.
constexpr int SlicesToMeet = 2;
// A line that starts with a word this long is tried broken anywhere first (see layOut()).
constexpr int LongWord = 64;

// Read a character at a time: a QTextCursor would have Qt analyse the whole paragraph's text,
// and a fragment may be all of it.
QString textBetween(const QTextBlock& block, int from, int to)
{
    QString text;
    text.reserve(to - from);
    const QTextDocument& document = *block.document();
    for (int at = block.position() + from; at < block.position() + to; ++at)
        text.append(document.characterAt(at));
    return text;
}

QList<QTextLayout::FormatRange> formatsBetween(const QTextBlock& block, int from, int to)
{
    QList<QTextLayout::FormatRange> formats;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int fragmentStart = fragment.position() - block.position();
        if (fragmentStart >= to)
            break;
        const int start = std::max(fragmentStart, from);
        const int end = std::min(fragmentStart + fragment.length(), to);
        if (start < end)
            formats.append({start - from, end - start, fragment.charFormat()});
    }
    return formats;
}

} // namespace

LongParagraph::LongParagraph(LineSettings settings, int length, double estimatedHeightPerCharacter)
    : m_settings(std::move(settings)), m_length(length),
      m_heightPerCharacter(estimatedHeightPerCharacter)
{
}

LongParagraph::~LongParagraph() = default;
LongParagraph::LongParagraph(LongParagraph&&) noexcept = default;
LongParagraph& LongParagraph::operator=(LongParagraph&&) noexcept = default;

bool LongParagraph::fits(const QTextBlock& block)
{
    if (block.length() <= MinLength)
        return false;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().objectType() != QTextFormat::NoObject)
            return false;
    return true;
}

double LongParagraph::height() const
{
    const int laid = laidLength();
    const double laidHeight = m_slices.empty() ? 0 : m_slices.back().top + m_slices.back().height;
    const double perCharacter = laid > 0 ? laidHeight / laid : m_heightPerCharacter;
    return laidHeight + (m_length - laid) * perCharacter;
}

double LongParagraph::linesHeight() const
{
    if (!complete())
        return height();
    const Slice& last = m_slices.back();
    return last.top + last.linesBottom;
}

int LongParagraph::laidLength() const
{
    return m_slices.empty() ? 0 : m_slices.back().start + m_slices.back().length;
}

void LongParagraph::layOutNext(const QTextBlock& block)
{
    const int start = laidLength();
    if (start >= m_length)
        return;
    Laid laid = layOutSlice(block, start, m_before.empty() ? -1 : m_before.front().start);
    const double top = m_slices.empty() ? 0 : m_slices.back().top + m_slices.back().height;
    m_slices.push_back(
        {start, laid.end - start, laid.lineCount, top, laid.height, laid.linesBottom, laid.cut});
    m_widest = std::max(m_widest, laid.widest);
    keep(int(m_slices.size()) - 1, std::move(laid.layout));
    // Those the new lines went past can no longer meet them.
    while (!m_before.empty() && m_before.front().start < laid.end)
        m_before.pop_front();
    if (!m_before.empty() && m_before.front().start == laid.end) {
        // The lines meet those laid out before the edit: from here on they are the same.
        for (Slice slice : m_before) {
            slice.top = m_slices.back().top + m_slices.back().height;
            m_slices.push_back(slice);
        }
        m_before.clear();
    }
}

void LongParagraph::layOutTo(const QTextBlock& block, double y)
{
    while (!complete() && (m_slices.empty() || m_slices.back().top + m_slices.back().height <= y))
        layOutNext(block);
}

void LongParagraph::layOutToPosition(const QTextBlock& block, int position)
{
    while (!complete() && laidLength() <= position)
        layOutNext(block);
}

int LongParagraph::sliceAt(double y) const
{
    if (m_slices.empty())
        return -1;
    const auto after = std::upper_bound(m_slices.begin(), m_slices.end(), y,
                                        [](double at, const Slice& s) { return at < s.top; });
    if (after == m_slices.begin())
        return 0;
    const Slice& slice = *(after - 1);
    if (y >= slice.top + slice.height && !complete())
        return -1;
    return int(after - m_slices.begin()) - 1;
}

int LongParagraph::sliceHolding(int position) const
{
    if (m_slices.empty() || (position >= laidLength() && !complete()))
        return -1;
    const auto after =
        std::upper_bound(m_slices.begin(), m_slices.end(), position,
                         [](int at, const Slice& slice) { return at < slice.start; });
    return int(after - m_slices.begin()) - 1;
}

QTextLayout& LongParagraph::layoutOf(const QTextBlock& block, int slice)
{
    const auto cached = std::find_if(m_cache.begin(), m_cache.end(),
                                     [slice](const auto& entry) { return entry.first == slice; });
    if (cached != m_cache.end()) {
        m_cache.splice(m_cache.begin(), m_cache, cached);
        return *m_cache.front().second;
    }
    keep(slice, layOutAgain(block, m_slices[std::size_t(slice)]).layout);
    return *m_cache.front().second;
}

void LongParagraph::keep(int slice, std::unique_ptr<QTextLayout> layout)
{
    m_cache.emplace_front(slice, std::move(layout));
    if (m_cache.size() > CachedLayouts)
        m_cache.pop_back();
}

void LongParagraph::edited(const QTextBlock& block, LineSettings settings, int position,
                           int removed, int added)
{
    m_settings = std::move(settings);
    const int delta = added - removed;
    const int laidBefore = laidLength();
    m_length += delta;
    m_cache.clear();
    // Slices past the change may meet the new lines; their text moved by delta.
    std::deque<Slice> before;
    const auto movePast = [&](const auto& slices) {
        for (Slice slice : slices)
            if (slice.start > position + removed) {
                slice.start += delta;
                before.push_back(slice);
            }
    };
    movePast(m_slices);
    movePast(m_before);
    m_before = std::move(before);
    if (position > laidBefore)
        return; // nothing laid out changed
    // The line before the change may take in what the change brings up: the slice before the
    // one holding it is laid out again too.
    const int holding = std::max(0, sliceHolding(std::min(position, laidBefore - 1)));
    m_slices.resize(std::size_t(std::max(0, holding - 1)));
    layOutToPosition(block, position + added);
    for (int i = 0; i < SlicesToMeet && !m_before.empty() && !complete(); ++i)
        layOutNext(block);
}

LongParagraph::Laid LongParagraph::layOutSlice(const QTextBlock& block, int start, int meetAt) const
{
    const int gridEnd = (start / SliceLength + 1) * SliceLength;
    return layOut(block, start, std::min(m_length, gridEnd + SliceLength), meetAt, gridEnd);
}

LongParagraph::Laid LongParagraph::layOutAgain(const QTextBlock& block, const Slice& slice) const
{
    const int end = slice.start + slice.length;
    return layOut(block, slice.start, slice.cut ? end : std::min(m_length, end + SliceLength), end,
                  INT_MAX);
}

LongParagraph::Laid LongParagraph::layOut(const QTextBlock& block, int start, int textEnd,
                                          int stopAt, int gridEnd) const
{
    QString text = textBetween(block, start, textEnd);
    // A character outside the basic plane is not cut in two.
    if (textEnd < m_length && !text.isEmpty() && text.back().isHighSurrogate()) {
        --textEnd;
        text.chop(1);
    }
    Laid laid{std::make_unique<QTextLayout>(text, m_settings.font), textEnd, 0, 0, 0, 0, false};
    QTextLayout& layout = *laid.layout;
    layout.setCacheEnabled(true);
    layout.setTextOption(m_settings.option);
    layout.setFormats(formatsBetween(block, start, textEnd));
    // Qt breaks a word longer than the line only after measuring it whole for each of its lines,
    // which takes minutes for a word of a million letters. A line that starts with a long word is
    // laid out broken anywhere; if the word ends on it after all, as usual.
    const QTextOption::WrapMode wrap = m_settings.option.wrapMode();
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    int nextBreak = 0;
    const auto setWrap = [&](QTextOption::WrapMode mode) {
        QTextOption option = m_settings.option;
        option.setWrapMode(mode);
        layout.setTextOption(option);
    };
    double y = 0;
    bool stopped = false;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        const int lineStart = start + line.textStart();
        const double indent = lineStart == 0 ? m_settings.firstLineIndent : 0;
        const double width = std::max(0.0, m_settings.lineWidth - indent);
        if (wrap == QTextOption::WrapAtWordBoundaryOrAnywhere && nextBreak <= line.textStart()) {
            breaks.setPosition(line.textStart());
            nextBreak = breaks.toNextBoundary();
            if (nextBreak < 0)
                nextBreak = int(text.size());
        }
        if (wrap == QTextOption::WrapAtWordBoundaryOrAnywhere &&
            nextBreak - line.textStart() > LongWord) {
            setWrap(QTextOption::WrapAnywhere);
            line.setLineWidth(width);
            setWrap(wrap);
            if (line.textStart() + line.textLength() >= nextBreak)
                line.setLineWidth(width);
        } else
            line.setLineWidth(width);
        line.setPosition(QPointF(m_settings.left + indent, y));
        if (line.lineNumber() > 0 && (lineStart == stopAt || lineStart >= gridEnd)) {
            laid.end = lineStart;
            stopped = true;
            break;
        }
        laid.linesBottom = y + line.height();
        y += m_settings.format.lineHeight(line.height(), 1);
        laid.widest = std::max(laid.widest, m_settings.left + indent + line.naturalTextWidth());
        ++laid.lineCount;
    }
    layout.endLayout();
    laid.height = y;
    if (!stopped && textEnd < m_length) {
        // The text ran out inside the last line: it goes on in the next slice, unless it is the
        // only line, longer than the slice, which is then cut where the text was.
        if (laid.lineCount > 1) {
            const QTextLine last = layout.lineAt(laid.lineCount - 1);
            laid.end = start + last.textStart();
            laid.height = last.y();
            --laid.lineCount;
            const QTextLine kept = layout.lineAt(laid.lineCount - 1);
            laid.linesBottom = kept.y() + kept.height();
        } else
            laid.cut = true;
    }
    return laid;
}
