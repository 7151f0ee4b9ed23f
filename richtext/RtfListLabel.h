#pragma once

#include "RtfGroupState.h"
#include "RtfLists.h"

#include <cstddef>
#include <string>

namespace richtext {

// The list a paragraph is an item of, or the label it starts with, and whether it is taken yet.
// As in LibreOffice, a list that the list table or \pn defines is numbered from it; the label
// written in \listtext or \pntext is the paragraph's text only where neither defines one.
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
    // Takes the paragraph's list, or its label; gives the text to write now: that label and the
    // spaces seen before it.
    std::u16string take(const GroupState& state, RtfListTable& lists, RtfOldListNumbering& oldList);
    // The paragraph's format with the list it is an item of.
    const ParagraphFormat& format(const ParagraphFormat& paragraph)
    {
        if (m_list.empty())
            return paragraph;
        m_format = paragraph;
        m_format.list = m_list;
        m_format.listLevel = m_level;
        return m_format;
    }

    void endParagraph()
    {
        m_hasText = false;
        m_done = false;
        m_list = {};
    }

private:
    std::u16string m_text; // \listtext of the paragraph
    bool m_hasText = false;
    bool m_done = false;
    std::size_t m_spacesBefore = 0;
    Shared<List> m_list; // of the paragraph
    int m_level = 0;
    ParagraphFormat m_format;
};

} // namespace richtext
