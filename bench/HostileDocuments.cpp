/*
 * Builds small RTF documents, each repeating one construct thousands of times. repeated and
 * numbered join copies of a piece, and the table builders declare each entry once and use it once
 * in the body. hostileDocuments returns each document with the name of its class.
 */
#include "HostileDocuments.h"

namespace {

std::string repeated(const std::string& piece, int times)
{
    std::string out;
    // Reserving first means the string is not reallocated as it grows; a count of zero gives an
    // empty string.
    out.reserve(piece.size() * std::size_t(times));
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// For example, numbered("\\tx", 3, "") gives "\tx0\tx1\tx2".
std::string numbered(const char* before, int count, const char* after)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += before + std::to_string(i) + after;
    return out;
}

// Each font is declared once in the table and used by exactly one paragraph of the body.
std::string distinctFonts(int count)
{
    std::string table = "{\\fonttbl", body;
    for (int i = 0; i < count; ++i) {
        table += "{\\f" + std::to_string(i) + " Font " + std::to_string(i) + ";}";
        body += "\\f" + std::to_string(i) + " x\\par ";
    }
    return "{\\rtf1" + table + "}" + body + "}";
}

// Green holds i/256 and blue holds i%256, so i=300 gives green 1 and blue 44. The \cf index is i+1
// because the leading ";" makes an empty entry 0.
std::string distinctColours(int count)
{
    std::string table = "{\\colortbl;", body;
    for (int i = 0; i < count; ++i) {
        table +=
            "\\red0\\green" + std::to_string(i / 256) + "\\blue" + std::to_string(i % 256) + ";";
        body += "\\cf" + std::to_string(i + 1) + " x\\par ";
    }
    return "{\\rtf1" + table + "}" + body + "}";
}

// Row i's only cell ends at 1000+10i, so row 0 ends at 1000 and row 4999 at 50,990, and no two
// rows share a boundary.
std::string staircaseTable(int rows)
{
    std::string out;
    for (int i = 0; i < rows; ++i)
        out += "\\trowd\\cellx" + std::to_string(1000 + 10 * i) + "\\pard\\intbl r\\cell\\row\n";
    return out;
}

} // namespace

std::vector<HostileDocument> hostileDocuments()
{
    // The level text repeats one escaped byte 65,535 times, and all 2,000 paragraphs use this
    // level through \ls1.
    const std::string listTable = "{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'ff" +
                                  repeated("\\'00", 65'535) + ";}}\\listid1}}" +
                                  "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}";
    // The deep-nesting document opens a million groups before its word and closes all of them
    // before the plain text that follows.
    return {
        {"list-label-placeholders.rtf",
         "{\\rtf1" + listTable + "\\ls1 " + repeated("x\\par ", 2'000) + "}"},
        {"repeated-pn-text.rtf", "{\\rtf1{\\pn\\pnlvlbody\\pndec{\\pntxtb " +
                                     std::string(100'000, 'b') + "}}" + repeated("x\\par ", 8'000) +
                                     "}"},
        {"long-font-name.rtf", "{\\rtf1{\\fonttbl{\\f1 " + std::string(100'000, 'n') + ";}}\\f1 " +
                                   repeated("\\b x\\b0 y\\par ", 10'000) + "}"},
        {"tab-stops.rtf",
         "{\\rtf1\\pard" + numbered("\\tx", 20'000, "") + " " + repeated("x\\par ", 10'000) + "}"},
        {"distinct-font-sizes.rtf", "{\\rtf1 " + numbered("\\fs", 10'000, " x\\par ") + "}"},
        {"distinct-fonts.rtf", distinctFonts(10'000)},
        {"distinct-colours.rtf", distinctColours(20'000)},
        {"separators.rtf",
         "{\\rtf1 " + repeated("a\\u8233?b\\u-560?c\\u-559?d\\u10?e\\u13?f\\par ", 20'000) + "}"},
        {"deep-nesting.rtf", "{\\rtf1 " + std::string(1'000'000, '{') + "\\b deep" +
                                 std::string(1'000'000, '}') + " plain}"},
        // Each row's cell ends further right: one grid of all of them would be 5,000 x 5,000.
        {"table-of-distinct-boundaries.rtf", "{\\rtf1 " + staircaseTable(5'000) + "}"},
    };
}
