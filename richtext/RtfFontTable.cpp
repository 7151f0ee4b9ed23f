#include "RtfFontTable.h"

#include "CodePage.h"

#include <algorithm>

namespace richtext {

void RtfFontTable::begin()
{
    m_hasPending = false;
}

bool RtfFontTable::controlWord(Word word, int parameter, std::size_t depth)
{
    switch (word) {
    case Word::Font:
        commit();
        m_pending = {};
        m_pendingNumber = parameter;
        m_pendingDepth = depth;
        m_hasPending = true;
        return true;
    case Word::FontCharset:
        m_pending.charset = std::uint8_t(parameter);
        m_pending.symbol = parameter == symbolCharset;
        if (m_pending.codePage == 0)
            m_pending.codePage = codePageOfCharset(parameter);
        return true;
    case Word::FontCodePage:
        if (parameter <= 0)
            return false;
        m_pending.codePage = parameter;
        return true;
    case Word::FontFamily:
        m_pending.familyClass = FontFamilyClass(parameter);
        return false;
    case Word::FontPitch:
        m_pending.pitch = parameter == 1   ? FontPitch::Fixed
                          : parameter == 2 ? FontPitch::Variable
                                           : FontPitch::Default;
        return false;
    default:
        return false;
    }
}

void RtfFontTable::character(char16_t c)
{
    if (m_hasPending)
        m_pending.name += c;
}

void RtfFontTable::closeGroup(std::size_t depth)
{
    if (depth <= m_pendingDepth)
        commit();
}

void RtfFontTable::altNameCharacter(char16_t c)
{
    if (m_hasPending)
        m_pending.altName += c;
}

void RtfFontTable::commit()
{
    if (!m_hasPending)
        return;
    m_hasPending = false;
    // Names end with ';' and may carry spaces around them.
    auto& name = m_pending.name;
    name.erase(0, std::min(name.find_first_not_of(u' '), name.size()));
    name.erase(std::min(name.find_last_not_of(u' ') + 1, name.size()));
    auto& alt = m_pending.altName;
    alt.erase(0, std::min(alt.find_first_not_of(u' '), alt.size()));
    alt.erase(std::min(alt.find_last_not_of(u' ') + 1, alt.size()));
    m_fonts[m_pendingNumber] = std::move(m_pending);
    m_pending = {};
    ++m_revision;
}

} // namespace richtext
