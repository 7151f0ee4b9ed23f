#include "BenchDocuments.h"

#include <QString>
#include <random>

namespace {

// Czech prose; the letters outside ASCII are the ones LibreOffice escapes.
const char* const words[] = {"který",     "přitom", "však", "řeka",     "učitel", "domov", "škola",
                             "žluťoučký", "kůň",    "úpěl", "ďábelské", "ódy",    "a",     "v",
                             "na",        "se",     "je",   "byl",      "město",  "čas",   "den"};

// Goes through QString so that each letter becomes a UTF-16 code unit that can be compared with
// 0x80; every word in the list lies in the Basic Multilingual Plane, so each letter is one unit.
std::u16string utf16(const char* utf8)
{
    return QString::fromUtf8(utf8).toStdU16String();
}

// A word as RTF, its letters outside ASCII as \\uN with a ? fallback.
void appendWord(std::string& rtf, const char* word)
{
    for (char16_t c : utf16(word)) {
        if (c < 0x80)
            rtf += char(c);
        else
            rtf += "\\u" + std::to_string(int(c)) + '?';
    }
}

} // namespace

std::string libreOfficeStyleRtf(std::size_t targetSize)
{
    // The body's paragraphs refer to \f3 and their runs to \cf2, which are declared in this
    // header's font and colour tables.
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
    // The empty entry gives a plain run; each run takes one entry by random() % 6.
    static const char* const formats[] = {"", "\\b", "\\i", "\\cf2", "\\ul\\ulc0", "\\b\\i"};
    std::mt19937 random(7);
    // The size is tested only before each paragraph of 40 runs, so the text can pass targetSize by
    // one paragraph.
    while (rtf.size() < targetSize) {
        rtf += "\\pard\\plain \\s0\\rtlch\\af6\\afs24\\alang1081 \\ltrch\\lang1029\\loch\\f3"
               "\\fs24\\sb0\\sa140\\ql\\ltrpar\r\n";
        for (int run = 0; run < 40; ++run) {
            rtf += "{\\ltrch\\loch";
            rtf += formats[random() % std::size(formats)];
            rtf += " ";
            // The bound is drawn again at each test, so the first word is always written, and a
            // second follows only when the test after it draws a multiple of 32, in about one run
            // in 32.
            for (int w = 0; w < 1 + int(random() % 32 == 0); ++w) {
                appendWord(rtf, words[random() % std::size(words)]);
                rtf += ' ';
            }
            rtf += "}";
        }
        rtf += "\r\n\\par ";
    }
    // The closing brace ends the group that the \rtf1 header opened.
    return rtf + "}";
}

std::string czechPlainText(std::size_t targetSize)
{
    std::string text;
    // A seed of its own gives a word sequence that differs from the prose RTF's.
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

std::string wordTablesRtf(std::size_t targetSize)
{
    std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\froman\\fcharset238 Times New "
        "Roman;}}{\\colortbl;\\red0\\green0\\blue0;\\red217\\green217\\blue217;}\r\n";
    const std::string border = "\\brdrs\\brdrw10\\brdrcf1";
    // One definition string serves both places where Word writes it: before the row's cells and
    // again in the group just before \row.
    auto definition = [&](bool header, bool spanned) {
        std::string row = "\\trowd\\irow0\\trgaph108\\trleft-108";
        if (header)
            row += "\\trhdr";
        for (const char* side : {"\\trbrdrt", "\\trbrdrl", "\\trbrdrb", "\\trbrdrr"})
            row += side + border;
        // These are the cells' right edges. A spanned row skips 4500, so its second cell runs from
        // 2000 to 7000 and the row has 3 cells instead of 4.
        for (int right : {2000, 4500, 7000, 9500}) {
            if (spanned && right == 4500)
                continue; // this row's second cell spans two columns of the others
            for (const char* side : {"\\clbrdrt", "\\clbrdrl", "\\clbrdrb", "\\clbrdrr"})
                row += side + border;
            // Shades the header's cells with entry 2 of the colour table declared above.
            if (header)
                row += "\\clcbpat2";
            row += "\\clvertalc\\cellx" + std::to_string(right);
        }
        return row + "\r\n";
    };
    std::mt19937 random(11);
    while (rtf.size() < targetSize) {
        // Tables of 50 rows with a paragraph between them, as in a long report.
        for (int r = 0; r < 50; ++r) {
            // Row 0 is the header, and rows 5, 15, 25, 35 and 45 are spanned.
            const bool header = r == 0, spanned = r % 10 == 5;
            const std::string row = definition(header, spanned);
            rtf += row;
            // The cell count has to match the definition: 3 cells for a spanned row, 4 otherwise.
            for (int cell = 0; cell < (spanned ? 3 : 4); ++cell) {
                rtf += "\\pard\\plain\\ql\\intbl\\f0\\fs22";
                rtf += header ? "\\b " : " ";
                // The bound is drawn again at each test, so every cell gets at least two words,
                // and each further word needs a larger draw than the one before it.
                for (int w = 0; w < 2 + int(random() % 6); ++w) {
                    appendWord(rtf, words[random() % std::size(words)]);
                    rtf += ' ';
                }
                rtf += "\\cell\r\n";
            }
            rtf += "\\pard\\plain\\intbl{" + row + "\\row}\r\n";
        }
        // The one-word paragraph keeps adjacent tables from joining into a single table.
        rtf += "\\pard\\plain\\f0\\fs24 ";
        appendWord(rtf, words[random() % std::size(words)]);
        rtf += "\\par\r\n";
    }
    return rtf + "}";
}
