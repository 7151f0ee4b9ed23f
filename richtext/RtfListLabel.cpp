#include "RtfListLabel.h"

#include <utility>

namespace richtext {

std::u16string RtfListLabel::take(const GroupState& state, RtfListTable& lists,
                                  RtfOldListNumbering& oldList)
{
    std::u16string label;
    if (lists.listOf(state.listOverride))
        label = lists.nextLabel(state.listOverride, state.listLevel);
    else if (state.listOverride != notInList) {
        // A list the table lacks: LibreOffice shows no label at all.
    } else if (oldList.active())
        label = oldList.nextLabel();
    else
        label = listTextLabel(std::move(m_text));
    m_hasText = false;
    m_done = true;
    m_text.clear();
    label.append(std::exchange(m_spacesBefore, 0), u' ');
    return label;
}

} // namespace richtext
