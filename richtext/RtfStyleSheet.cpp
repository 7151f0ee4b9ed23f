#include "RtfStyleSheet.h"

#include <utility>

namespace richtext {

void RtfStyleSheet::begin(std::size_t depth)
{
    m_sheetDepth = depth;
    m_hasPending = false;
    m_pending = {};
}

bool RtfStyleSheet::controlWord(const ControlWordInfo& info, bool hasParameter, int parameter)
{
    switch (info.word) {
    case Word::Style:
        m_pendingKind = StyleKind::Paragraph;
        m_pendingNumber = parameter;
        break;
    case Word::CharacterStyle:
        m_pendingKind = StyleKind::Character;
        m_pendingNumber = parameter;
        break;
    case Word::OtherStyle:
        m_pendingKind = StyleKind::Other;
        break;
    case Word::StyleBasedOn:
        m_pending.basedOn = parameter;
        break;
    default: {
        GroupState scratch;
        if (!applyFormatWord(info, hasParameter, parameter, scratch))
            return false;
        if (m_pending.words.size() < maxWords)
            m_pending.words.push_back({info, hasParameter, parameter});
        break;
    }
    }
    m_hasPending = true;
    return true;
}

void RtfStyleSheet::apply(StyleKind kind, int number, GroupState& state) const
{
    GroupState styled = state;
    applyWords(kind, number, styled, 0);
    state.chars = styled.chars;
    if (kind == StyleKind::Paragraph) {
        state.paragraph = std::move(styled.paragraph);
        state.listLevel = styled.listLevel;
    }
}

void RtfStyleSheet::applyWords(StyleKind kind, int number, GroupState& state, int depth) const
{
    auto it = m_styles.find({kind, number});
    if (it == m_styles.end())
        return;
    const Style& style = it->second;
    if (style.basedOn >= 0 && style.basedOn != number && depth < maxBaseDepth)
        applyWords(kind, style.basedOn, state, depth + 1);
    for (const StyleWord& word : style.words)
        applyFormatWord(word.info, word.hasParameter, word.parameter, state);
}

void RtfStyleSheet::endEntry()
{
    if (m_hasPending && m_pendingKind != StyleKind::Other)
        m_styles[{m_pendingKind, m_pendingNumber}] = std::move(m_pending);
    m_pending = {};
    m_pendingKind = StyleKind::Paragraph;
    m_pendingNumber = 0;
    m_hasPending = false;
}

void RtfStyleSheet::closeGroup(std::size_t depth)
{
    // Inner groups of an entry ({\*\keycode}) end nothing.
    if (depth <= m_sheetDepth + 1)
        endEntry();
}

} // namespace richtext
