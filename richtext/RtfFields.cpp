#include "RtfFields.h"

#include <algorithm>
#include <charconv>

namespace richtext {

// Fields whose result Word and LibreOffice compute rather than take from \fldrslt: a drop-down
// form field shows its chosen entry, of which we know none, and SYMBOL n shows character n.
char16_t RtfFields::instruction(std::string_view text)
{
    std::size_t at = text.find_first_not_of(' ');
    std::string_view type = text.substr(std::min(at, text.size()));
    m_ignoreResult = type.starts_with("FORMDROPDOWN") || type.starts_with("SYMBOL ");
    int code = 0;
    if (type.starts_with("SYMBOL ") &&
        std::from_chars(type.data() + 7, type.data() + type.size(), code).ec == std::errc() &&
        code > 0 && code < 0x10000)
        return char16_t(code);
    return 0;
}

} // namespace richtext
