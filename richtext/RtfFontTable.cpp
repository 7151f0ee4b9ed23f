/*
 * Gathers the entries of a font table: a \fN opens a pending entry, later words and characters
 * fill it, and commit stores it under its number. The name and alternate name are capped in length
 * and trimmed of spaces on commit, and each commit bumps a revision count. controlWord's result
 * tells the caller when the code page used to decode the name may have changed.
 */
#include "RtfFontTable.h"

#include "CodePage.h"

#include <algorithm>

namespace richtext {

namespace {

// Longer than any font's name (Windows keeps 31 characters): the rest is damage, and every run
// in the font would carry it.
constexpr std::size_t maxFontNameLength = 255;

} // namespace

void RtfFontTable::begin()
{
    m_hasPending = false;
}

bool RtfFontTable::controlWord(Word word, int parameter, std::size_t depth)
{
    switch (word) {
    case Word::Font:
        // A new \fN stores the entry before it, so a table whose entries lack the ';' still keeps
        // each font.
        commit();
        m_pending = {};
        m_pendingName.clear();
        m_pendingAltName.clear();
        m_pendingNumber = parameter;
        m_pendingDepth = depth;
        m_hasPending = true;
        return true;
    case Word::FontCharset:
        m_pending.charset = std::uint8_t(parameter);
        m_pending.symbol = parameter == symbolCharset;
        // A \cpg seen before the charset wins, and one after it overwrites, so \cpg takes
        // precedence in either order.
        if (m_pending.codePage == 0)
            m_pending.codePage = codePageOfCharset(parameter);
        return true;
    case Word::FontCodePage:
        // A non-positive \cpg is ignored and false leaves the decoding code page as it was.
        if (parameter <= 0)
            return false;
        m_pending.codePage = parameter;
        return true;
    case Word::FontFamily:
        m_pending.familyClass = FontFamilyClass(parameter);
        // Family and pitch do not touch the code page, hence false.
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
    if (m_hasPending && m_pendingName.size() < maxFontNameLength)
        m_pendingName += c;
}

void RtfFontTable::closeGroup(std::size_t depth)
{
    // Only the group holding the \fN, or one outside it, commits; inner groups such as {\*\falt}
    // close deeper and leave the entry pending.
    if (depth <= m_pendingDepth)
        commit();
}

void RtfFontTable::altNameCharacter(char16_t c)
{
    if (m_hasPending && m_pendingAltName.size() < maxFontNameLength)
        m_pendingAltName += c;
}

void RtfFontTable::commit()
{
    if (!m_hasPending)
        return;
    m_hasPending = false;
    // Names end with ';' and may carry spaces around them.
    auto& name = m_pendingName;
    name.erase(0, std::min(name.find_first_not_of(u' '), name.size()));
    // For "Arial  " find_last_not_of gives 4 and the erase starts at 5; on an empty name it gives
    // npos, npos + 1 wraps to 0, and erasing from 0 is harmless.
    name.erase(std::min(name.find_last_not_of(u' ') + 1, name.size()));
    auto& alt = m_pendingAltName;
    alt.erase(0, std::min(alt.find_first_not_of(u' '), alt.size()));
    alt.erase(std::min(alt.find_last_not_of(u' ') + 1, alt.size()));
    m_pending.name = std::move(name);
    m_pending.altName = std::move(alt);
    // A repeated font number replaces the earlier entry.
    m_fonts[m_pendingNumber] = std::move(m_pending);
    m_pending = {};
    m_pendingName.clear();
    m_pendingAltName.clear();
    ++m_revision;
}

} // namespace richtext
