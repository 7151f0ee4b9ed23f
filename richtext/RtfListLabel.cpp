#include "RtfListLabel.h"

#include <algorithm>
#include <utility>

namespace richtext {

std::u16string RtfListLabel::take(const GroupState& state, RtfListTable& lists,
                                  RtfOldListNumbering& oldList)
{
    std::u16string label;
    if (!m_list.empty()) {
        // A further cell of an item.
    } else if (Shared<List> list = lists.listOf(state.listOverride); !list.empty()) {
        m_list = std::move(list);
        m_level = std::clamp(state.listLevel, 0, maxListLevels - 1);
    } else if (state.listOverride != notInList) {
        // A list the table lacks: LibreOffice shows no label at all.
    } else if (oldList.active()) {
        m_list = oldList.nextItem();
        m_level = 0;
    } else {
        label = listTextLabel(std::move(m_text));
    }
    m_hasText = false;
    m_done = true;
    m_text.clear();
    label.append(std::exchange(m_spacesBefore, 0), u' ');
    return label;
}

} // namespace richtext
