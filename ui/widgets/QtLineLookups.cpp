#include "QtLineLookups.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <utility>
// The one way to give a paragraph's layout its text without analysing it: Qt's own text engine.
#include <private/qtextengine_p.h>

namespace {

// Changed characters read one at a time up to this many; past it, the whole paragraph at once.
constexpr int MostReadAlone = 65'536;

} // namespace

void QtLineLookups::edited(int position, int removed, int added)
{
    if (!m_known)
        return;
    m_keptStart = std::min(m_keptStart, position);
    m_keptEnd = std::min(m_keptEnd, m_length - position - removed);
    m_length += added - removed;
}

void QtLineLookups::ready(const QTextBlock& block)
{
    QTextLayout& layout = *block.layout();
    QTextEngine& engine = *layout.engine();
    if (engine.layoutData)
        return;
    m_text.remove(m_composedAt, std::exchange(m_composedLength, 0));
    const int length = block.length() - 1;
    if (m_known) {
        const int keptStart = std::min({m_keptStart, length, int(m_text.size())});
        const int keptEnd = std::min(m_keptEnd, std::min(length, int(m_text.size())) - keptStart);
        const int changed = length - keptStart - keptEnd;
        m_known = changed <= MostReadAlone;
        if (m_known) {
            QString now(changed, Qt::Uninitialized);
            const int from = block.position() + keptStart;
            for (int i = 0; i < changed; ++i)
                now[i] = block.document()->characterAt(from + i);
            m_text.replace(keptStart, m_text.size() - keptStart - keptEnd, now);
        }
    }
    if (!m_known) {
        m_text = block.text();
        // Room to grow in place, which a fresh copy has not: a copy grown later, in the middle of
        // typing or composing, would cost a fresh copy of it all.
        m_text.reserve(length + std::max(MostReadAlone, length / 64));
    }
    m_known = true;
    m_keptStart = m_keptEnd = m_length = length;
    if (const QString composed = layout.preeditAreaText(); !composed.isEmpty()) {
        m_composedAt = layout.preeditAreaPosition();
        m_composedLength = int(composed.size());
        m_text.insert(m_composedAt, composed);
    }
    // As Qt's own engine does for a paragraph, the text shared rather than copied.
    engine.layoutData = new QTextEngine::LayoutData();
    engine.layoutData->string = m_text;
}
