#include "CodePage.h"

#include "CodePageTables.h"

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>

namespace richtext {

namespace {

constexpr char16_t replacement = u'\uFFFD';

int windowsTwin(int number)
{
    switch (number) {
    case 10001:
        return 932; // Mac Japanese
    case 10002:
        return 950; // Mac traditional Chinese
    case 10003:
        return 949; // Mac Korean
    case 10008:
        return 936; // Mac simplified Chinese
    default:
        return number;
    }
}

std::size_t indexOf(int number)
{
    number = windowsTwin(number);
    std::size_t fallback = 0;
    for (std::size_t i = 0; i < tables::codePageTableCount; ++i) {
        if (tables::codePageTables[i].number == number)
            return i;
        if (tables::codePageTables[i].number == 1252)
            fallback = i;
    }
    return fallback;
}

using Encoder = std::array<std::uint8_t, 0x10000>;

} // namespace

CodePage CodePage::byNumber(int number)
{
    // The common pages are asked for once per font and per document; a scan of ~20 is cheap.
    return CodePage(indexOf(number));
}

const tables::CodePageTable& CodePage::table() const
{
    return tables::codePageTables[m_index];
}

int CodePage::number() const
{
    return table().number;
}

bool CodePage::isDoubleByte() const
{
    return table().firstLead != 0;
}

bool CodePage::isLeadByte(std::uint8_t byte) const
{
    return byte >= 0x80 && table().upper[byte - 0x80] == 0;
}

char16_t CodePage::decode(std::uint8_t byte) const
{
    if (byte < 0x80)
        return byte;
    char16_t c = table().upper[byte - 0x80];
    return c == 0 ? replacement : c;
}

char16_t CodePage::decode(std::uint8_t lead, std::uint8_t trail) const
{
    const tables::CodePageTable& t = table();
    if (lead < t.firstLead || lead > t.lastLead || trail < t.firstTrail || trail > t.lastTrail)
        return replacement;
    std::size_t rowLength = t.lastTrail - t.firstTrail + 1;
    return t.upper[128 + (lead - t.firstLead) * rowLength + (trail - t.firstTrail)];
}

const std::uint8_t* CodePage::encoder() const
{
    // Built on first use: a writer asks only for the pages of its fonts.
    static auto encoders = std::make_unique<std::unique_ptr<Encoder>[]>(tables::codePageTableCount);
    static auto built = std::make_unique<std::once_flag[]>(tables::codePageTableCount);
    std::call_once(built[m_index], [this] {
        auto encoder = std::make_unique<Encoder>();
        encoder->fill(0);
        for (int c = 1; c < 0x80; ++c)
            (*encoder)[c] = std::uint8_t(c);
        if (!isDoubleByte()) {
            // Backwards, so that a character with two bytes gets the lower one.
            for (int byte = 0xFF; byte >= 0x80; --byte) {
                char16_t u = table().upper[byte - 0x80];
                if (u != replacement)
                    (*encoder)[u] = std::uint8_t(byte);
            }
        }
        encoders[m_index] = std::move(encoder);
    });
    return encoders[m_index]->data();
}

int codePageOfCharset(int charset)
{
    switch (charset) {
    case 0:
        return 1252; // ANSI means Western whatever \ansicpg says, as in LibreOffice
    case 77:
        return 10000;
    case 78:
        return 932;
    case 79:
        return 949;
    case 80:
        return 936;
    case 81:
        return 950;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 949; // Johab: no table of ours; its Hangul is closest to 949
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0;
    }
}

} // namespace richtext
