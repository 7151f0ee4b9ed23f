/*
 * Gathers the entries of a style sheet and replays them where text names a style. begin notes the
 * sheet's group depth. controlWord fills the pending entry with its kind, number, base and
 * formatting words. endEntry stores that entry under its kind and number; a ';' calls it, and so
 * does closeGroup when an entry's group ends. apply later replays the base chain and then the
 * style's own words on a copy of the state, and copies back only what the kind may set.
 */
#include "RtfStyleSheet.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace richtext {

void RtfStyleSheet::begin(std::size_t depth)
{
    m_sheetDepth = depth;
    m_hasPending = false;
    // Starting a sheet drops anything pending.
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
        // The entry's words are still taken in, but endEntry does not store it.
        m_pendingKind = StyleKind::Other;
        break;
    case Word::StyleBasedOn:
        m_pending.basedOn = parameter;
        break;
    default: {
        // Applying to a throwaway state only tests whether the word is a formatting word. Words
        // past maxWords are still claimed but not kept.
        GroupState scratch;
        if (!applyFormatWord(info, hasParameter, parameter, scratch))
            return false;
        if (m_pending.words.size() < maxWords)
            m_pending.words.push_back({info, hasParameter, parameter});
        break;
    }
    }
    // Any claimed word makes the entry storable, even one holding only \sbasedon.
    m_hasPending = true;
    return true;
}

void RtfStyleSheet::apply(StyleKind kind, int number, GroupState& state) const
{
    // The words run on a copy, so a character style changes only chars.
    GroupState styled = state;
    applyWords(kind, number, styled, 0);
    state.chars = styled.chars;
    if (kind == StyleKind::Paragraph) {
        state.paragraph = std::move(styled.paragraph);
        state.listLevel = styled.listLevel;
        // The flags are set only for a defined style; an unknown number changes nothing.
        if (m_styles.contains({kind, number}))
            state.indentsFromStyle = state.spacingFromStyle = true;
    }
}

void RtfStyleSheet::applyWords(StyleKind kind, int number, GroupState& state, int depth) const
{
    auto it = m_styles.find({kind, number});
    if (it == m_styles.end())
        return;
    const Style& style = it->second;
    // Bases go first, so the style's own words win. A self-base is skipped, and a cycle stops at
    // depth 4, so one apply runs at most five styles.
    if (style.basedOn >= 0 && style.basedOn != number && depth < maxBaseDepth)
        applyWords(kind, style.basedOn, state, depth + 1);
    // A style that sets the space before or after a paragraph sets both, and one that sets an
    // indent sets all three: Word writes a style whole, and LibreOffice reads each group so, so
    // what the style leaves out of a group it sets is not its base's.
    const auto sets = [&](std::initializer_list<Word> words) {
        return std::any_of(style.words.begin(), style.words.end(), [&](const StyleWord& w) {
            return std::find(words.begin(), words.end(), w.info.word) != words.end();
        });
    };
    ParagraphFormat& paragraph = state.paragraph;
    // E.g. base \sb240\sa120, style \sb60: the style gets sb 60 and sa 0, not the base's 120.
    if (kind == StyleKind::Paragraph && sets({Word::SpaceBefore, Word::SpaceAfter}))
        paragraph.spaceBefore = paragraph.spaceAfter = 0;
    if (kind == StyleKind::Paragraph &&
        sets({Word::LeftIndent, Word::RightIndent, Word::FirstLineIndent}))
        paragraph.leftIndent = paragraph.rightIndent = paragraph.firstLineIndent = 0;
    for (const StyleWord& word : style.words)
        applyFormatWord(word.info, word.hasParameter, word.parameter, state);
}

void RtfStyleSheet::endEntry()
{
    // A later entry with the same kind and number replaces the earlier one.
    if (m_hasPending && m_pendingKind != StyleKind::Other)
        m_styles[{m_pendingKind, m_pendingNumber}] = std::move(m_pending);
    m_pending = {};
    m_pendingKind = StyleKind::Paragraph;
    m_pendingNumber = 0;
    m_hasPending = false;
}

// With the sheet at depth 2, closing an entry's group at 3 (or the sheet at 2) ends the entry;
// {\*\keycode} at 4 does not.
void RtfStyleSheet::closeGroup(std::size_t depth)
{
    // Inner groups of an entry ({\*\keycode}) end nothing.
    if (depth <= m_sheetDepth + 1)
        endEntry();
}

} // namespace richtext
