#include "LongParagraph.h"

#include "DocumentLayout.h"

#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace {

// Layouts kept for drawing and hit tests: a screen shows two or three slices.
constexpr std::size_t CachedLayouts = 8;
// Slices laid out at once after an edit, looking for the lines laid out before.
constexpr int SlicesToMeet = 2;
// A line that starts with a word this long is tried broken anywhere first (see layOut()).
constexpr int LongWord = 64;
// Asked for lines this many characters past those laid out in order, the layout lays out lines
// there at once, from a place where a line may start, instead of all the lines before them.
constexpr int JumpLength = 32 * LongParagraph::SliceLength;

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

} // namespace

LongParagraph::LongParagraph(LineSettings settings, int length, double estimatedHeightPerCharacter)
    : m_settings(std::move(settings)), m_length(length),
      m_heightPerCharacter(estimatedHeightPerCharacter)
{
}

LongParagraph::~LongParagraph() = default;
LongParagraph::LongParagraph(LongParagraph&&) noexcept = default;
LongParagraph& LongParagraph::operator=(LongParagraph&&) noexcept = default;

double lineAdvance(const QTextLine& line, const QTextBlockFormat& format)
{
    return format.lineHeight(std::ceil(line.ascent() + line.descent() + line.leading()), 1);
}

int hitInLines(const QTextLayout& layout, int lineCount, QPointF local,
               Qt::HitTestAccuracy accuracy, int position)
{
    int offset = 0;
    for (int i = 0; i < lineCount; ++i) {
        const QTextLine line = layout.lineAt(i);
        const QRectF text = line.naturalTextRect();
        if (text.top() > local.y()) {
            offset = std::min(offset, line.textStart());
        } else if (text.bottom() <= local.y()) {
            offset = std::max(offset, line.textStart() + line.textLength());
        } else {
            const bool onText = text.left() <= local.x() && local.x() <= text.right();
            if (accuracy == Qt::ExactHit && !onText)
                return -1;
            // An exact hit is the character under the point; a fuzzy one the nearest gap.
            return position + line.xToCursor(local.x(), accuracy == Qt::ExactHit
                                                            ? QTextLine::CursorOnCharacter
                                                            : QTextLine::CursorBetweenCharacters);
        }
    }
    return accuracy == Qt::ExactHit ? -1 : position + offset;
}

bool holdsObjects(const QTextBlock& block)
{
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().objectType() != QTextFormat::NoObject)
            return true;
    return false;
}

QList<QTextLayout::FormatRange> formatsOf(const QTextBlock& block)
{
    QList<QTextLayout::FormatRange> formats;
    int start = 0;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        formats.append({start, fragment.length(), fragment.charFormat()});
        start += fragment.length();
    }
    return formats;
}

bool LongParagraph::fits(const QTextBlock& block)
{
    return block.length() > MinLength && !holdsObjects(block);
}

bool LongParagraph::stillFits(const QTextBlock& block, int from, int added)
{
    if (block.length() <= MinLength)
        return false;
    // An object is an object replacement character: typing brings none.
    if (added > SliceLength)
        return !holdsObjects(block);
    const QTextDocument& document = *block.document();
    for (int at = from; at < from + added; ++at)
        if (document.characterAt(at) == QChar::ObjectReplacementCharacter)
            return !holdsObjects(block);
    return true;
}

double LongParagraph::laidHeight() const
{
    return m_slices.empty() ? 0 : m_slices.back().top + m_slices.back().height;
}

int LongParagraph::laidLength() const
{
    return m_slices.empty() ? 0 : m_slices.back().start + m_slices.back().length;
}

double LongParagraph::perCharacter() const
{
    const int laid = laidLength();
    return laid > 0 ? laidHeight() / laid : m_heightPerCharacter;
}

double LongParagraph::aheadTop() const
{
    // Never over the lines laid out in order, which push it down when they grow past it.
    return std::max(m_aheadTop, laidHeight());
}

double LongParagraph::height() const
{
    if (m_ahead.empty())
        return laidHeight() + (m_length - laidLength()) * perCharacter();
    const Slice& first = m_ahead.front();
    const Slice& last = m_ahead.back();
    return aheadTop() + (last.top + last.height - first.top) +
           (m_length - last.start - last.length) * perCharacter();
}

double LongParagraph::linesHeight() const
{
    if (!complete())
        return height();
    const Slice& last = m_slices.back();
    return last.top + last.linesBottom;
}

LongParagraph::Slice LongParagraph::slice(int index) const
{
    if (index < int(m_slices.size()))
        return m_slices[std::size_t(index)];
    Slice ahead = m_ahead[std::size_t(index) - m_slices.size()];
    ahead.top = aheadTop() + ahead.top - m_ahead.front().top;
    return ahead;
}

void LongParagraph::layOutNext(const QTextBlock& block)
{
    const int start = laidLength();
    if (start >= m_length)
        return;
    m_slices.push_back(
        taken(layOutSlice(block, start, m_ahead.empty() ? -1 : m_ahead.front().start), start,
              laidHeight()));
    const int end = m_slices.back().start + m_slices.back().length;
    // Those the new lines went past can no longer meet them.
    while (!m_ahead.empty() && m_ahead.front().start < end) {
        const double droppedTop = m_ahead.front().top;
        m_ahead.pop_front();
        if (!m_ahead.empty())
            m_aheadTop += m_ahead.front().top - droppedTop;
    }
    if (!m_ahead.empty() && m_ahead.front().start == end) {
        // The lines meet those laid out ahead: from here on they are the same.
        const double shift = laidHeight() - m_ahead.front().top;
        for (Slice slice : m_ahead) {
            slice.top += shift;
            m_slices.push_back(slice);
        }
        m_ahead.clear();
    }
}

LongParagraph::Slice LongParagraph::taken(Laid laid, int start, double top)
{
    m_widest = std::max(m_widest, laid.widest);
    keep(start, laid.end, std::move(laid.layout));
    return {start, laid.end - start, laid.lineCount, top, laid.height, laid.linesBottom, laid.cut};
}

void LongParagraph::layOutTo(const QTextBlock& block, double y)
{
    while (!complete() && y >= laidHeight()) {
        const double aheadBottom =
            m_ahead.empty() ? 0 : slice(sliceCount() - 1).top + m_ahead.back().height;
        const bool toTheEnd = aheadEnd() == m_length;
        if (!m_ahead.empty() && y >= aheadTop() && (y < aheadBottom || toTheEnd))
            return;
        const int near =
            int(std::min<double>((y - laidHeight()) / perCharacter(), m_length - laidLength()));
        if (near < JumpLength)
            layOutNext(block);
        else if (!m_ahead.empty() && y >= aheadBottom &&
                 (y - aheadBottom) / perCharacter() < JumpLength)
            extendAhead(block);
        else
            jumpTo(block, laidLength() + near);
    }
}

void LongParagraph::layOutToPosition(const QTextBlock& block, int position)
{
    while (!complete() && position >= laidLength()) {
        if (!m_ahead.empty() && position >= m_ahead.front().start &&
            (position < aheadEnd() || aheadEnd() == m_length))
            return;
        if (position - laidLength() < JumpLength)
            layOutNext(block);
        else if (!m_ahead.empty() && position >= aheadEnd() && position - aheadEnd() < JumpLength)
            extendAhead(block);
        else
            jumpTo(block, position);
    }
}

void LongParagraph::layOutAll(const QTextBlock& block)
{
    while (!complete())
        layOutNext(block);
}

int LongParagraph::aheadEnd() const
{
    return m_ahead.empty() ? laidLength() : m_ahead.back().start + m_ahead.back().length;
}

void LongParagraph::extendAhead(const QTextBlock& block)
{
    const int start = aheadEnd();
    if (start >= m_length)
        return;
    const double top = m_ahead.back().top + m_ahead.back().height;
    m_ahead.push_back(taken(layOutSlice(block, start, -1), start, top));
}

void LongParagraph::jumpTo(const QTextBlock& block, int position)
{
    // From where a line may start a little before the position: the lines are those of the
    // paragraph once the lines laid out in order meet them, and are replaced where they do not.
    const int windowStart = std::max(laidLength(), position - LongWord * 4);
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line,
                               textBetween(block, windowStart, std::min(m_length, position + 1)));
    breaks.setPosition(position - windowStart);
    if (position >= m_length || !breaks.isAtBoundary())
        breaks.toPreviousBoundary();
    const int start = windowStart + std::max(0, int(breaks.position()));
    const int meetAt =
        !m_ahead.empty() && start < m_ahead.front().start ? m_ahead.front().start : -1;
    std::deque<Slice> island;
    double y = 0;
    for (int at = start; at < m_length && at <= position;) {
        island.push_back(taken(layOutSlice(block, at, meetAt), at, y));
        y += island.back().height;
        at += island.back().length;
        if (at == meetAt) {
            // Joined to the lines laid out ahead before, which stay where they are.
            const double frontTop = m_ahead.front().top;
            m_aheadTop = aheadTop() - y;
            for (auto slice = island.rbegin(); slice != island.rend(); ++slice) {
                slice->top += frontTop - y;
                m_ahead.push_front(*slice);
            }
            return;
        }
    }
    m_ahead = std::move(island);
    m_aheadTop = laidHeight() + (start - laidLength()) * perCharacter();
}

int LongParagraph::sliceCount() const
{
    return int(m_slices.size() + m_ahead.size());
}

int LongParagraph::sliceAt(double y) const
{
    if (!m_slices.empty() && (y < laidHeight() || complete())) {
        const auto after = std::upper_bound(m_slices.begin(), m_slices.end(), y,
                                            [](double at, const Slice& s) { return at < s.top; });
        return std::max(0, int(after - m_slices.begin()) - 1);
    }
    if (m_ahead.empty())
        return sliceCount();
    // The first laid out ahead whose bottom is below y.
    const double relative = y - aheadTop() + m_ahead.front().top;
    const auto below = std::upper_bound(
        m_ahead.begin(), m_ahead.end(), relative,
        [](double at, const Slice& slice) { return at < slice.top + slice.height; });
    return int(m_slices.size() + (below - m_ahead.begin()));
}

int LongParagraph::sliceHolding(int position) const
{
    if (!m_slices.empty() && (position < laidLength() || complete())) {
        const auto after =
            std::upper_bound(m_slices.begin(), m_slices.end(), position,
                             [](int at, const Slice& slice) { return at < slice.start; });
        return int(after - m_slices.begin()) - 1;
    }
    if (m_ahead.empty() || position < m_ahead.front().start || position > aheadEnd() ||
        (position == aheadEnd() && aheadEnd() < m_length))
        return -1;
    const auto after =
        std::upper_bound(m_ahead.begin(), m_ahead.end(), position,
                         [](int at, const Slice& slice) { return at < slice.start; });
    return int(m_slices.size() + (after - m_ahead.begin())) - 1;
}

int LongParagraph::positionAt(double y) const
{
    const int index = sliceAt(y);
    return index < sliceCount() ? slice(index).start : -1;
}

double LongParagraph::yOf(const QTextBlock& block, int position)
{
    const int index = sliceHolding(position);
    if (index < 0)
        return laidHeight() + (position - laidLength()) * perCharacter();
    const Slice holding = slice(index);
    const QTextLayout& layout = layoutOf(block, index);
    for (int i = holding.lineCount - 1; i > 0; --i)
        if (holding.start + layout.lineAt(i).textStart() <= position)
            return holding.top + layout.lineAt(i).y();
    return holding.top;
}

QTextLayout& LongParagraph::layoutOf(const QTextBlock& block, int index)
{
    const Slice wanted = slice(index);
    const std::pair<int, int> key(wanted.start, wanted.start + wanted.length);
    const auto cached = std::find_if(m_cache.begin(), m_cache.end(),
                                     [&](const auto& entry) { return entry.first == key; });
    if (cached != m_cache.end()) {
        m_cache.splice(m_cache.begin(), m_cache, cached);
        return *m_cache.front().second;
    }
    keep(wanted.start, wanted.start + wanted.length, layOutAgain(block, wanted).layout);
    return *m_cache.front().second;
}

void LongParagraph::keep(int start, int end, std::unique_ptr<QTextLayout> layout)
{
    m_cache.emplace_front(std::pair(start, end), std::move(layout));
    if (m_cache.size() > CachedLayouts)
        m_cache.pop_back();
}

void LongParagraph::keepLayouts(int before, int past, int delta)
{
    // A slice's lines are its text's, wherever that moved; the text after it in its layout is
    // neither drawn nor read.
    m_cache.remove_if([&](auto& entry) {
        auto& [start, end] = entry.first;
        if (start > past) {
            start += delta;
            end += delta;
            return false;
        }
        return end > before;
    });
}

bool LongParagraph::noteComposition(const QTextBlock& block)
{
    const QTextLayout& own = *block.layout();
    Composition now{own.preeditAreaPosition(), own.preeditAreaText(), own.formats()};
    const bool changed = now != m_composition;
    m_composition = std::move(now);
    return changed;
}

void LongParagraph::edited(const QTextBlock& block, LineSettings settings, int position,
                           int removed, int added)
{
    m_settings = std::move(settings);
    m_lineLookups.edited(position, removed, added);
    noteComposition(block);
    const int delta = added - removed;
    const int laidBefore = laidLength();
    m_length += delta;
    if (position > laidBefore) {
        // Lines laid out ahead from the slice before the one holding the change on are laid out
        // again as asked: its last line may take in what the change brings up.
        while (!m_ahead.empty() && m_ahead.back().start + m_ahead.back().length >= position)
            m_ahead.pop_back();
        if (!m_ahead.empty())
            m_ahead.pop_back();
        const int kept =
            m_ahead.empty() ? laidBefore : m_ahead.back().start + m_ahead.back().length;
        keepLayouts(kept, INT_MAX, 0);
        return;
    }
    // Slices past the change may meet the new lines; their text moved by delta. What was laid
    // out ahead past them goes: it does not join them.
    std::deque<Slice> past;
    for (Slice slice : m_slices)
        if (slice.start > position + removed) {
            slice.start += delta;
            past.push_back(slice);
        }
    m_aheadTop = past.empty() ? 0 : past.front().top;
    m_ahead = std::move(past);
    // The line before the change may take in what the change brings up: the slice before the
    // one holding it is laid out again too.
    const int holding = std::max(0, sliceHolding(std::min(position, laidBefore - 1)));
    keepLayouts(holding > 0 ? slice(holding - 1).start : 0, position + removed, delta);
    m_slices.resize(std::size_t(std::max(0, holding - 1)));
    layOutToPosition(block, position + added);
    for (int i = 0; i < SlicesToMeet && !m_ahead.empty() && !complete(); ++i)
        layOutNext(block);
}

LongParagraph::Laid LongParagraph::layOutSlice(const QTextBlock& block, int start, int meetAt) const
{
    const int gridEnd = (start / SliceLength + 1) * SliceLength;
    return layOut(block, start, std::min(m_length, gridEnd + SliceLength), meetAt, gridEnd);
}

LongParagraph::Laid LongParagraph::layOutAgain(const QTextBlock& block, const Slice& slice) const
{
    // With the text it was laid out with: Qt's layout measures a line a little differently where
    // the text it is given starts elsewhere.
    const int end = slice.start + slice.length;
    const int windowEnd = (slice.start / SliceLength + 2) * SliceLength;
    return layOut(block, slice.start,
                  slice.cut ? end : std::min(m_length, std::max(windowEnd, end + LongWord)), end,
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
    const auto& documentLayout =
        *qobject_cast<const DocumentLayout*>(block.document()->documentLayout());
    layout.setFormats(
        documentLayout.formatsBetween(block.position() + start, block.position() + textEnd));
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
    double lastBottom = 0;
    bool stopped = false;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true); // as in Qt's layout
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
        lastBottom = y + m_settings.format.lineHeight(line.height(), 1);
        y += lineAdvance(line, m_settings.format);
        laid.widest = std::max(laid.widest, m_settings.left + indent + line.naturalTextWidth());
        ++laid.lineCount;
    }
    layout.endLayout();
    // The paragraph's last line counts whole, where a negative leading made it reach lower.
    laid.height = !stopped && textEnd >= m_length ? std::max(y, lastBottom) : y;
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
