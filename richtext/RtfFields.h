#pragma once

#include "ControlWords.h"

#include <string>
#include <string_view>
#include <utility>

namespace richtext {

// Fields and footnotes in the body: which field results show, and the number of each
// footnote's mark. Footnotes themselves are not shown.
class RtfFields
{
public:
    // A field's instruction (\fldinst), as far as its type: the character a SYMBOL field shows
    // in place of its result, 0 for none.
    char16_t instruction(std::string_view text);
    // Where the text of the field's result (\fldrslt) goes.
    Destination resultDestination()
    {
        return std::exchange(m_ignoreResult, false) ? Destination::IgnoreText : Destination::Text;
    }

    void footnote() { ++m_footnotes; }
    // \chftn: the number of the footnote that follows.
    std::string footnoteMark() const { return std::to_string(m_footnotes + 1); }

private:
    int m_footnotes = 0;
    bool m_ignoreResult = false;
};

} // namespace richtext
