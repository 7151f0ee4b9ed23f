/*
 * Collects colour entries from \red, \green and \blue words, pushing one per ';', an empty one
 * where a ';' came with no component.
 */
#include "RtfColorTable.h"

#include <cstdint>

namespace richtext {

void RtfColorTable::begin()
{
    m_colors.clear();
    m_pending = {};
    m_hasPending = false;
}

void RtfColorTable::controlWord(Word word, int parameter)
{
    // The cast wraps out-of-range values modulo 256, so \red256 gives 0 and \red-1 gives 255.
    auto value = std::uint8_t(parameter);
    if (word == Word::Red)
        m_pending.red = value;
    else if (word == Word::Green)
        m_pending.green = value;
    else if (word == Word::Blue)
        m_pending.blue = value;
    else
        return;
    m_hasPending = true;
}

void RtfColorTable::endEntry()
{
    m_colors.push_back(m_hasPending ? std::optional(m_pending) : std::nullopt);
    m_pending = {};
    m_hasPending = false;
}

void RtfColorTable::close()
{
    // The components are kept: only a ';' starts the next colour afresh.
    if (m_hasPending)
        m_colors.push_back(m_pending), m_hasPending = false;
}

} // namespace richtext
