#pragma once

#include "RtfGroupState.h"
#include "RtfLists.h"

#include <cstddef>
#include <string>

namespace richtext {

// The label a list paragraph starts with, and whether it is written yet. As in LibreOffice, a
// list that the list table defines is numbered from it; the label written in \listtext or
// \pntext is shown only for lists not defined there.
class RtfListLabel
{
public:
    // \listtext: what it holds is the label where the list is not known.
    void beginListText()
    {
        m_text.clear();
        m_hasText = true;
    }
    void listTextCharacter(char16_t ch)
    {
        if (m_text.size() < maxLabelLength)
            m_text += ch;
    }

    // The paragraph is in a list and its label is not written yet.
    bool pending(const GroupState& state, const RtfOldListNumbering& oldList) const
    {
        return !m_done && (state.listOverride != notInList || m_hasText || oldList.active());
    }
    // White space before the label group goes after the label, as in LibreOffice.
    void spaceBefore() { ++m_spacesBefore; }
    // The label to write now, the spaces seen before it after it; from then on it is written.
    std::u16string take(const GroupState& state, RtfListTable& lists, RtfOldListNumbering& oldList);

    void endParagraph()
    {
        m_hasText = false;
        m_done = false;
    }

private:
    std::u16string m_text; // \listtext of the paragraph
    bool m_hasText = false;
    bool m_done = false;
    std::size_t m_spacesBefore = 0;
};

} // namespace richtext
