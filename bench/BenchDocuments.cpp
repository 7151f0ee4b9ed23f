#include "BenchDocuments.h"

#include <QString>
#include <random>

namespace {

// Czech prose; the letters outside ASCII are the ones LibreOffice escapes.
const char* const words[] = {"který",     "přitom", "však", "řeka",     "učitel", "domov", "škola",
                             "žluťoučký", "kůň",    "úpěl", "ďábelské", "ódy",    "a",     "v",
                             "na",        "se",     "je",   "byl",      "město",  "čas",   "den"};

std::u16string utf16(const char* utf8)
{
    return QString::fromUtf8(utf8).toStdU16String();
}

} // namespace

std::string libreOfficeStyleRtf(std::size_t targetSize)
{
    std::string rtf =
        "{\\rtf1\\ansi\\deff3\\adeflang1025\r\n"
        "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}"
        "{\\f3\\froman\\fprq2\\fcharset0 Liberation Serif;}"
        "{\\f4\\fswiss\\fprq2\\fcharset0 Liberation Sans;}}\r\n"
        "{\\colortbl;\\red0\\green0\\blue0;\\red201\\green33\\blue30;}\r\n"
        "{\\stylesheet{\\s0\\snext0\\hich\\af3\\dbch\\af5\\langfe2052\\dbch\\af6"
        "\\afs24\\alang1081\\loch\\f3\\fs24\\lang1029 Normal;}}\r\n"
        "{\\*\\generator LibreOffice/7.4.7.2$Linux_X86_64 LibreOffice_project/40$Build-2}"
        "{\\info{\\creatim\\yr2024\\mo3\\dy1}}\\formshade{\\*\\pgdsctbl}\r\n";
    static const char* const formats[] = {"", "\\b", "\\i", "\\cf2", "\\ul\\ulc0", "\\b\\i"};
    std::mt19937 random(7);
    while (rtf.size() < targetSize) {
        rtf += "\\pard\\plain \\s0\\rtlch\\af6\\afs24\\alang1081 \\ltrch\\lang1029\\loch\\f3"
               "\\fs24\\sb0\\sa140\\ql\\ltrpar\r\n";
        for (int run = 0; run < 40; ++run) {
            rtf += "{\\ltrch\\loch";
            rtf += formats[random() % std::size(formats)];
            rtf += " ";
            for (int w = 0; w < 1 + int(random() % 32 == 0); ++w) {
                for (char16_t c : utf16(words[random() % std::size(words)])) {
                    if (c < 0x80) {
                        rtf += char(c);
                    } else {
                        rtf += "\\u" + std::to_string(int(c)) + '?';
                    }
                }
                rtf += ' ';
            }
            rtf += "}";
        }
        rtf += "\r\n\\par ";
    }
    return rtf + "}";
}

std::string czechPlainText(std::size_t targetSize)
{
    std::string text;
    std::mt19937 random(11);
    while (text.size() < targetSize) {
        for (int w = 0; w < 14; ++w) {
            text += words[random() % std::size(words)];
            text += ' ';
        }
        text += "\n";
    }
    return text;
}
