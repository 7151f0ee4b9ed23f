// Real-world RTF files (Word, WordPad, LibreOffice, TextEdit, Outlook, pandoc...) beside the
// project, each with LibreOffice's reading of it: our words must match, file by file, on every
// file that matched before.
#include "DocumentModel.h"
#include "ReadDocument.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <set>
#include <sstream>
#include <vector>

using namespace richtext;
namespace fs = std::filesystem;

namespace {

// Reads the file's raw bytes; a file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Unicode white space (and the separators U+001C-U+001F), as Python's str.split() sees it.
bool isSpace(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0 ||
           c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

// Words of UTF-8 text; a malformed byte stands for itself.
std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> out;
    std::string word;
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        // The sequence length comes from the lead byte: 0xF0 and up gives four, 0xE0 three, 0xC0
        // two; ASCII and stray continuation bytes (0x80 to 0xBF) count as one.
        std::size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        // Clipped, so a sequence cut off at the end of the text never reads past it.
        length = std::min(length, text.size() - i);
        // Keeps the lead byte's payload bits: the mask is 0x1F for length 2, 0x0F for 3 and 0x07
        // for 4. For example, é is C3 A9: (0x03 << 6) | 0x29 = 0xE9.
        char32_t c = length == 1 ? b : b & (0x3F >> (length - 1));
        // Continuation bytes are not checked, so a malformed sequence still decodes to some value
        // and is only tested for white space.
        for (std::size_t k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (isSpace(c)) {
            if (!word.empty())
                out.push_back(std::move(word));
            word.clear();
        } else {
            // The word keeps the bytes as they stand, so words compare byte for byte, malformed
            // bytes included.
            word.append(text, i, length);
        }
        i += length;
    }
    if (!word.empty())
        out.push_back(word);
    return out;
}

std::string lower(std::string s)
{
    // Folds ASCII letters only in the default C locale; used here so ".RTF" matches ".rtf".
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The files under rtf/ whose words differ from LibreOffice's reading today; every other file must
// keep agreeing. A file that comes to agree can leave the list.
const std::set<std::string> knownDifferences = {
    "apache-tika/tika-parsers/tika-parsers-standard/tika-parsers-standard-modules/"
    "tika-parser-microsoft-module/src/test/resources/test-documents/testRTFHyperlinkAndStyles.rtf",
    "apache-tika/tika-parsers/tika-parsers-standard/tika-parsers-standard-modules/"
    "tika-parser-microsoft-module/src/test/resources/test-documents/testRTFInvalidUnicode.rtf",
    "apache-tika/tika-parsers/tika-parsers-standard/tika-parsers-standard-modules/"
    "tika-parser-microsoft-module/src/test/resources/test-documents/"
    "testRTFTableCellSeparation2.rtf",
    "erdomke-RtfPipe/RtfPipe.Tests/Files/Test01.rtf",
    "erdomke-RtfPipe/RtfPipe.Tests/Files/phprtflite/footnotes.rtf",
    "erdomke-RtfPipe/RtfPipe.Tests/Files/rtf2xml/complex_list_diff_styles.rtf",
    "erdomke-RtfPipe/RtfPipe.Tests/Files/rtf2xml/fields_simple_format_switch.rtf",
    "erdomke-RtfPipe/RtfPipe.Tests/Files/rtf2xml/old3_from_web.rtf",
    "erdomke-RtfPipe/RtfPipe.Tests/Files/rtf2xml/outline_list.rtf",
    "jgm-pandoc/test/rtf/table_nested_malformed_itap.rtf",
    "jgm-pandoc/test/rtf/table_simple.rtf",
    "seamustuohy-RTFDE/tests/test_data/rtf_parsing/surrogate_pairs.rtf",
    "seamustuohy-RTFDE/tests/test_data/rtf_parsing/windows_950.rtf",
};

TEST(Fidelity, matchesLibreOfficeOnTheCorpus)
{
    const fs::path corpus = BRINDLEMARK_CORPUS_DIR;
    if (!fs::is_directory(corpus))
        GTEST_SKIP() << "no RTF corpus at " << corpus << ": fidelity not checked";
    int agree = 0, total = 0;
    std::vector<std::string> differing;
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
        const fs::path& path = entry.path();
        // The reading sits beside each file under its full name plus ".lo.txt": a.rtf has its
        // reading in a.rtf.lo.txt.
        fs::path reference = path;
        reference += ".lo.txt";
        // Files with no reading are skipped and do not count toward the total.
        if (!entry.is_regular_file() || lower(path.extension().string()) != ".rtf" ||
            !fs::exists(reference))
            continue;
        DocumentBuilder builder;
        readDocument(readFile(path), builder);
        std::string ours = plainTextUtf8(builder.take());
        std::string theirs = readFile(reference);
        if (theirs.starts_with("\xEF\xBB\xBF"))
            theirs.erase(0, 3);
        ++total;
        // Only the word sequences are compared, so differences in spacing, line breaks or
        // paragraph layout do not count.
        if (words(ours) == words(theirs))
            ++agree;
        else
            differing.push_back(fs::relative(path, corpus / "rtf").string());
    }
    ASSERT_GT(total, 0) << "the corpus has no readings";
    // Sorted so that the binary_search below can find entries.
    std::sort(differing.begin(), differing.end());
    for (const std::string& file : differing) {
        // Only a differing file missing from the list fails; listed files may go on differing.
        if (!knownDifferences.contains(file))
            ADD_FAILURE() << "no longer agrees with LibreOffice: " << file;
    }
    for (const std::string& file : knownDifferences) {
        // A listed file that agrees now is only reported, not counted as a failure.
        if (!std::binary_search(differing.begin(), differing.end(), file))
            std::cout << "agrees now, can leave the list: " << file << '\n';
    }
    // The assertion above makes total at least 1, so this division is defined.
    std::cout << "words agree on " << agree << " of " << total << " files ("
              << 100.0 * agree / total << " %)\n";
}

} // namespace
