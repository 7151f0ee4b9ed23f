/*
 * Tests that RTF and plain-text bytes read into a QTextDocument show the formats they carry,
 * survive writing back to RTF and reading again, and paste as Qt would paste a fragment of the
 * same document. The helpers dump and everyFormat turn a document's formats into text, so two
 * documents are compared by comparing strings. The helpers withoutMergedCells, asTheEditorHoldsIt
 * and readingOf bring the tool's own reading and the editing area's reading to the same richtext
 * paragraphs so they can be compared one by one. Tests that need the RTF corpus skip themselves
 * when its directory is missing.
 */
#include "CaseNames.h"
#include "DocumentModel.h"
#include "QtLists.h"
#include "QtPictures.h"
#include "QtPrinters.h"
#include "QtTables.h"
#include "QtTextFormats.h"
#include "ReadDocument.h"
#include "RtfTestIo.h"
#include "TestPictures.h"
#include "TextDocumentIo.h"

#include <QDebug>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextList>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace {

// Every block and fragment with the format properties the editing area shows, one line each.
QString dump(const QTextDocument& document)
{
    // Alignment is masked to its horizontal bits, and each tab stop is written as position:type,
    // so vertical flags cannot make two equal blocks differ.
    QString out;
    for (QTextBlock block = document.begin(); block != document.end(); block = block.next()) {
        const QTextBlockFormat b = block.blockFormat();
        out += QString("block align=%1 margins=%2,%3,%4,%5 indent=%6 tabs=")
                   .arg(int(b.alignment() & Qt::AlignHorizontal_Mask))
                   .arg(b.leftMargin())
                   .arg(b.rightMargin())
                   .arg(b.topMargin())
                   .arg(b.bottomMargin())
                   .arg(b.textIndent());
        for (const QTextOption::Tab& tab : b.tabPositions())
            out += QString("%1:%2 ").arg(tab.position).arg(int(tab.type));
        out += '\n';
        // One line per fragment. A colour is printed only when the format holds that property, so
        // "auto" and "none" tell an unset brush from a black or white one.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            out +=
                QString("  \"%1\" font=%2 size=%3 b=%4 i=%5 s=%6 u=%7 v=%8 fg=%9 bg=%10\n")
                    .arg(it.fragment().text(), f.fontFamilies().toStringList().join(','))
                    .arg(f.fontPointSize())
                    .arg(f.fontWeight() >= QFont::Bold)
                    .arg(f.fontItalic())
                    .arg(f.fontStrikeOut())
                    .arg(int(f.underlineStyle()))
                    .arg(int(f.verticalAlignment()))
                    .arg(f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name()
                                                                     : "auto")
                    .arg(f.hasProperty(QTextFormat::BackgroundBrush) ? f.background().color().name()
                                                                     : "none");
        }
    }
    return out;
}

const char* formatted =
    "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}"
    "{\\f1\\fmodern\\fcharset238\\fprq1 Courier New;}}"
    "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
    "\\pard\\qc\\li1440\\ri720\\fi-360\\sb240\\sa120\\tx720\\tqr\\tx4320\\tqdec\\tx6000"
    "\\f0\\fs28 Nadpis \\b tu\\'e8n\\'fd\\b0  \\i kurz\\'edva\\i0\\par"
    "\\pard\\qj\\f1\\fs20\\ul podtr\\u382?en\\'e9\\ulnone  \\strike "
    "p\\'f8e\\'9akrtnut\\'e9\\strike0"
    "\\tab\\cf1 \\'e8erven\\'e1\\cf0  \\highlight2 zv\\'fdrazn\\'ecn\\'e1\\highlight0  "
    "x\\super 2\\nosupersub  H\\sub 2\\nosupersub O \\ulwave vlnka\\ulnone\\line \\uld "
    "te\\'e8ky\\par"
    "\\pard\\par"
    "\\pard\\qr \\u-10179?\\u-8704? konec}";

TEST(TextDocumentIo, showsTheFormatsItReads)
{
    // A document read from a file starts with undo and redo switched off.
    auto document = readTextDocument(formatted);
    ASSERT_EQ(document->blockCount(), 4);
    EXPECT_FALSE(document->isUndoRedoEnabled());
    QTextBlock first = document->begin();
    EXPECT_EQ(first.text(), "Nadpis tučný kurzíva");
    EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // Lengths are twips shown at 96 pixels per inch, 15 twips to a pixel: \li1440 gives 1440 / 15
    // = 96 and \fi-360 gives -24.
    EXPECT_DOUBLE_EQ(first.blockFormat().leftMargin(), 96.0);
    EXPECT_DOUBLE_EQ(first.blockFormat().textIndent(), -24.0);
    // The three \tx stops come in the file's order, and \tqr makes the second one a right tab.
    ASSERT_EQ(first.blockFormat().tabPositions().size(), 3);
    EXPECT_EQ(first.blockFormat().tabPositions()[1].type, QTextOption::RightTab);

    QTextCursor cursor(document.get());
    // find selects the word, so charFormat gives the format of the character just before the
    // selection's end, which is the word's last character. A word that is not found fails the
    // check and leaves a null cursor.
    auto formatAt = [&](const QString& word) {
        cursor = document->find(word);
        EXPECT_FALSE(cursor.isNull()) << word.toStdString();
        return cursor.charFormat();
    };
    EXPECT_EQ(formatAt("tučný").fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt("tučný").fontFamilies().toStringList(), QStringList{"Arial"});
    // \fs28 counts half-points: 28 / 2 = 14 points.
    EXPECT_EQ(formatAt("tučný").fontPointSize(), 14.0);
    EXPECT_TRUE(formatAt("kurzíva").fontItalic());
    EXPECT_EQ(formatAt("podtržené").underlineStyle(), QTextCharFormat::SingleUnderline);
    EXPECT_TRUE(formatAt("podtržené").fontFixedPitch());
    EXPECT_TRUE(formatAt("přeškrtnuté").fontStrikeOut());
    EXPECT_EQ(formatAt("červená").foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatAt("zvýrazněná").background().color(), QColor(0, 128, 0));
    EXPECT_EQ(formatAt("2").verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(formatAt("vlnka").underlineStyle(), QTextCharFormat::WaveUnderline);
    EXPECT_EQ(formatAt("tečky").underlineStyle(), QTextCharFormat::DotLine);
    // \tab stays a tab character and \line becomes U+2028, so the second paragraph stays one
    // block.
    EXPECT_EQ(
        document->begin().next().text(),
        QString::fromUtf8("podtržené přeškrtnuté\tčervená zvýrazněná x2 H2O vlnka\u2028tečky"));
    EXPECT_EQ(document->lastBlock().text(), QString::fromUtf8("\U0001F600 konec"));
}

TEST(TextDocumentIo, formatsSurviveWritingAndReadingAgain)
{
    auto document = readTextDocument(formatted);
    // The first reading is written and read again, and must show exactly the same formats as the
    // first.
    auto again = readTextDocument(writeRtf(*document));
    EXPECT_EQ(dump(*again), dump(*document));
    // And the bytes are stable from then on.
    EXPECT_EQ(writeRtf(*again), writeRtf(*document));
}

TEST(TextDocumentIo, keepsTypedTextAndItsEmptyParagraphs)
{
    // A document as the user edits it: formats set through the cursor, trailing empty lines.
    QTextDocument document;
    // Formats are set through the cursor as typing sets them. The two trailing newlines make two
    // more blocks, the last two of them empty.
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor("#123456"));
    cursor.insertText("Příliš ");
    cursor.insertText("žluťoučký", bold);
    cursor.insertText(" kůň\n\n");
    auto read = readTextDocument(writeRtf(document));
    EXPECT_EQ(read->toPlainText(), document.toPlainText());
    // Three blocks: the text's paragraph and the two empty ones the newlines left, which writing
    // and reading must keep.
    EXPECT_EQ(read->blockCount(), 3);
    EXPECT_EQ(dump(*read), dump(document));

    QTextDocument empty;
    // An empty document writes RTF that reads back as one empty block, because a QTextDocument
    // always has a block.
    EXPECT_EQ(readTextDocument(writeRtf(empty))->toPlainText(), "");
    EXPECT_EQ(readTextDocument(writeRtf(empty))->blockCount(), 1);
}

TEST(TextDocumentIo, readsPlainTextFiles)
{
    // CR LF, a lone CR and a lone LF each end one line. The final LF leaves no empty block after
    // it. The first line's bytes are not valid UTF-8 and must still come out as the expected text.
    auto document = readTextDocument(QByteArray("\xe8\x61\r\nsecond\rthird\n"));
    EXPECT_EQ(document->toPlainText(), "ča\nsecond\nthird");
    // Reading a file leaves the document unmodified.
    EXPECT_FALSE(document->isModified());
}

TEST(TextDocumentIo, readsLargePlainTextWithLineEndsAcrossItsPieces)
{
    // Large text goes in pieces of 2^20 characters: a CR LF at a piece's end stays one line end.
    for (const int before : {(1 << 20) - 2, (1 << 20) - 1, 1 << 20}) {
        // The three sizes put the CR LF wholly in the first piece (2^20 - 2), split across the
        // pieces' border (2^20 - 1), or at the start of the second piece (2^20).
        const QByteArray first(before, 'x');
        auto document = readTextDocument(first + "\r\n" + first + "\r\nlast\r\n");
        EXPECT_EQ(document->blockCount(), 3) << before;
        EXPECT_EQ(document->lastBlock().text(), "last");
        // A block's length counts its separator, so the first line of before characters has length
        // before + 1.
        EXPECT_EQ(document->firstBlock().length(), before + 1);
    }
}

// The document without the paragraphs of cells merged into others: the editing area shows merged
// cells as one, with the text of the covered ones in it and their empty paragraphs left out.
richtext::Document withoutMergedCells(richtext::Document document)
{
    // covered marks each paragraph to drop. cells keeps, for each depth, the [start, end)
    // paragraph ranges of the cells met since the last row end at that depth. lastEnd holds the
    // paragraph index where the last end at each depth stopped.
    std::vector<bool> covered(document.paragraphs.size(), false);
    std::vector<std::vector<std::size_t>> cells(richtext::maxTableDepth + 1);
    std::vector<std::size_t> lastEnd(richtext::maxTableDepth + 1, 0);
    for (const richtext::TableEnd& end : document.tableEnds) {
        const auto depth = std::size_t(end.depth);
        // A cell's end has no row; a row's end carries the row's cell definitions.
        if (!end.row) {
            // The cell holds the paragraphs since the last end at its depth that lie in the table.
            std::size_t start = end.paragraphs;
            // The walk goes back over paragraphs at this depth or deeper, and never past the
            // previous end at this depth. For example, with paragraphs "before" (depth 0), "a"
            // (depth 1) and "b" (depth 1), a cell end at 2 gives [1, 2) and the next at 3 gives
            // [2, 3).
            while (start > lastEnd[depth] &&
                   document.paragraphs[start - 1].format.tableDepth >= end.depth)
                --start;
            cells[depth].push_back(start);
            cells[depth].push_back(end.paragraphs);
        } else {
            // Cell definitions and cell ranges are paired by position. The bound on 2 * i + 1
            // skips definitions that have no cell end collected for them.
            for (std::size_t i = 0; i < end.row->cells.size() && 2 * i + 1 < cells[depth].size();
                 ++i) {
                const richtext::TableCell& cell = end.row->cells[i];
                // A cell that continues a horizontal or vertical merge loses all of its
                // paragraphs. In the example, a second cell marked Continue drops "b".
                if (cell.horizontalMerge == richtext::Merge::Continue ||
                    cell.verticalMerge == richtext::Merge::Continue)
                    std::fill(covered.begin() + std::ptrdiff_t(cells[depth][2 * i]),
                              covered.begin() + std::ptrdiff_t(cells[depth][2 * i + 1]), true);
            }
            // A row's end closes its cells, so the next row's cells start with an empty list.
            cells[depth].clear();
        }
        lastEnd[depth] = end.paragraphs;
    }
    std::vector<richtext::Paragraph> kept;
    for (std::size_t i = 0; i < document.paragraphs.size(); ++i) {
        if (!covered[i])
            kept.push_back(std::move(document.paragraphs[i]));
    }
    document.paragraphs = std::move(kept);
    // The table ends point at paragraph indexes that no longer hold once paragraphs are dropped,
    // so they are cleared.
    document.tableEnds.clear();
    return document;
}

// The paragraphs of a reading, in the formats that the editing area can hold.
std::vector<richtext::Paragraph> asTheEditorHoldsIt(const richtext::Document& document)
{
    std::vector<richtext::Paragraph> paragraphs;
    for (const richtext::Paragraph& p : document.paragraphs) {
        // Each paragraph goes through a builder of its own. Its run and paragraph formats pass
        // through toQt and fromQt, so they keep only what Qt formats can hold, and at(0) takes the
        // one paragraph built.
        richtext::DocumentBuilder builder;
        for (const richtext::TextRun& run : p.runs)
            builder.text(run.text, fromQt(toQt(run.format)));
        richtext::ParagraphFormat format = fromQt(toQt(p.format));
        format.list = p.format.list; // the block's QTextList holds it
        format.listLevel = p.format.listLevel;
        format.tableDepth = p.format.tableDepth; // the block's table cell holds it
        builder.endParagraph(format);
        paragraphs.push_back(builder.take().paragraphs.at(0));
    }
    // This matches the single empty block that an empty reading leaves in the QTextDocument.
    if (paragraphs.empty()) // a QTextDocument always has a block
        paragraphs.emplace_back();
    return paragraphs;
}

richtext::Document readingOf(const QTextDocument& document)
{
    richtext::DocumentBuilder builder;
    QtListReader lists;
    // In document order, table cells' blocks with their depth, as saving walks them.
    writeFrame(*document.rootFrame(), builder, [&](const QTextBlock& block, int depth) {
        qsizetype label = listLabelLength(block); // the list's, not the paragraph's text
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // The list label can span fragments. Each fragment loses at most what is left of the
            // label, and label falls by what was cut, so only the label's first characters are
            // skipped.
            const qsizetype inLabel = std::min(label, qsizetype(it.fragment().length()));
            label -= inLabel;
            const QString text = it.fragment().text().sliced(inLabel);
            builder.text(text.toStdU16String(), fromQt(it.fragment().charFormat()));
        }
        richtext::ParagraphFormat format = fromQt(block.blockFormat());
        // The list reader fills in the list fields of the paragraph format from the block's list.
        lists.read(block, format);
        format.tableDepth = depth;
        builder.endParagraph(format);
    });
    return builder.take();
}

// The editing area read plain text by a way of its own, which split lines where the tool's
// reading did not. Both must give the same paragraphs in the same formats.
void expectTheToolsReading(const std::string& bytes, const std::string& what)
{
    richtext::DocumentBuilder tool;
    richtext::readDocument(bytes, tool);
    // The tool's reading goes through withoutMergedCells and then asTheEditorHoldsIt. The editing
    // area's reading comes back out of the QTextDocument through readingOf and withoutMergedCells,
    // so both sides lose the same things.
    const std::vector<richtext::Paragraph> expected =
        asTheEditorHoldsIt(withoutMergedCells(tool.take()));
    const std::vector<richtext::Paragraph> read =
        withoutMergedCells(readingOf(*readTextDocument(QByteArray::fromStdString(bytes))))
            .paragraphs;
    // Sizes are checked first, so the loop below never reads past either vector; each paragraph is
    // compared with ==.
    ASSERT_EQ(read.size(), expected.size()) << what;
    for (std::size_t i = 0; i < read.size(); ++i)
        ASSERT_TRUE(read[i] == expected[i]) << what << ": paragraph " << i;
}

TEST(TextDocumentIo, readsAsTheToolDoes)
{
    using namespace std::literals;
    // The plain inputs cover empty input, mixed line ends, lines made only of line ends, a
    // trailing CR, bytes with NULs, a tab, and text that opens with a brace yet is not RTF.
    for (std::string_view plain : {""sv, "one\r\ntwo\rthree\nfour\n"sv, "\n\n\r\r\n"sv, "x\r"sv,
                                   "\xEF\xBB\xBF"
                                   "bom\nline"sv,
                                   "\xFF\xFE"
                                   "a\0\r\0\n\0b\0"sv,
                                   "\xE8\x9A\xF8\x9E\r\n"sv, "a\0b\tc"sv, "{\\rtx not rtf}\r\n"sv})
        expectTheToolsReading(std::string(plain), "plain text");

    const std::filesystem::path corpus = BRINDLEMARK_CORPUS_DIR;
    // The plain-text cases above have already run, so skipping here still keeps their results.
    if (!std::filesystem::is_directory(corpus))
        GTEST_SKIP() << "no RTF corpus at " << corpus << ": only plain text compared";
    for (const std::filesystem::path& path : richtext::corpusRtfFiles(corpus))
        expectTheToolsReading(richtext::fileBytes(path.string()),
                              path.lexically_relative(corpus).string());
}

// Characters that Qt would make blocks of stay characters, as the file format reads them,
// through open, save and open again.
TEST(TextDocumentIo, keepsSeparatorsAsCharacters)
{
    const std::u16string separators = u"a\u2029b\uFDD0c\uFDD1d\ne\rf";
    const struct
    {
        const char* what;
        QByteArray file;
    } cases[] = {
        {"RTF", "{\\rtf1 a\\u8233?b\\u-560?c\\u-559?d\\u10?e\\u13?f\\par}"},
        {"plain text", "a\xe2\x80\xa9"
                       "b\xef\xb7\x90"
                       "c\xef\xb7\x91"
                       "d\n"},
    };
    for (const auto& c : cases) {
        // Each file is read, saved as RTF, and the saved RTF is read by the tool's own reader to
        // see the characters the save wrote.
        auto document = readTextDocument(c.file);
        const QByteArray saved = writeRtf(*document);
        const richtext::Document read = richtext::readRtfDocument(saved.toStdString());
        ASSERT_FALSE(read.paragraphs.empty()) << c.what;
        const std::u16string text = read.paragraphs[0].runs.at(0).text;
        // The plain-text file ends with "d" and a line end, so only the first 7 characters are
        // expected from it.
        EXPECT_EQ(text, c.file.startsWith("{") ? separators : separators.substr(0, 7)) << c.what;
        EXPECT_EQ(document->blockCount(), 1) << c.what;
        // Reading the saved RTF and saving it again gives the same bytes.
        EXPECT_EQ(writeRtf(*readTextDocument(saved)), saved) << c.what;
    }
}

// The editing area builds a font for each size and family it shows: a file with more than it
// shows in good time is shown in fewer, and saved with all of its own.
TEST(TextDocumentIo, boundsTheSizesAndFontsItShowsAndSavesTheFilesOwn)
{
    // 200 fonts, each used by its own paragraph at a size of its own: 2 + i * 7 half-points, from
    // 2 up to 1395.
    QByteArray rtf = "{\\rtf1{\\fonttbl";
    for (int i = 0; i < 200; ++i)
        rtf += "{\\f" + QByteArray::number(i) + " Font " + QByteArray::number(i) + ";}";
    rtf += "}";
    for (int i = 0; i < 200; ++i)
        rtf += "\\f" + QByteArray::number(i) + "\\fs" + QByteArray::number(2 + i * 7) + " x\\par ";
    auto document = readTextDocument(rtf + "}");

    std::set<qreal> sizes;
    QSet<QString> families;
    // Only each block's first fragment is taken, since each paragraph holds a single "x".
    for (QTextBlock block = document->begin(); block != document->end(); block = block.next()) {
        const QTextCharFormat shown = block.begin().fragment().charFormat();
        sizes.insert(shown.fontPointSize());
        for (const QString& family : shown.fontFamilies().toStringList())
            families.insert(family);
    }
    // Fewer sizes and families than the file holds may be shown, at most 64 of each, while the
    // checks after this require all 200 to be saved.
    EXPECT_LE(sizes.size(), 64u);
    EXPECT_LE(families.size(), 64);

    // The saved RTF must give back each paragraph's own size and family, not the one shown.
    const richtext::Document saved = richtext::readRtfDocument(writeRtf(*document).toStdString());
    ASSERT_EQ(saved.paragraphs.size(), 200u);
    for (int i = 0; i < 200; ++i) {
        const richtext::CharFormat& format = saved.paragraphs[std::size_t(i)].runs.at(0).format;
        EXPECT_EQ(format.sizeHalfPoints, 2 + i * 7);
        EXPECT_EQ(QString::fromStdU16String(format.fontFamily), QString("Font %1").arg(i));
    }
}

// Each underline as Qt shows it and as it is written again: Qt has no double, thick or
// words-only line, so those come back single.
using U = richtext::Underline;

// One underline of the file's format, the Qt style it is shown with, and the underline that fromQt
// gives back from that style.
struct UnderlineCase
{
    const char* what;
    U ours;
    QTextCharFormat::UnderlineStyle qt;
    U back;
};

// Names a case by its what in gtest's messages.
void PrintTo(const UnderlineCase& c, std::ostream* out)
{
    *out << c.what;
}

class QtUnderline : public testing::TestWithParam<UnderlineCase>
{
};

TEST_P(QtUnderline, mapsToQtsNearestLine)
{
    // Only the underline is set, so the mapping is tested apart from any other format.
    const UnderlineCase& c = GetParam();
    richtext::CharFormat ours;
    ours.underline = c.ours;
    const QTextCharFormat qt = toQt(ours);
    EXPECT_EQ(qt.underlineStyle(), c.qt);
    EXPECT_EQ(fromQt(qt).underline, c.back);
}

INSTANTIATE_TEST_SUITE_P(
    Underlines, QtUnderline,
    testing::Values(UnderlineCase{"none", U::None, QTextCharFormat::NoUnderline, U::None},
                    UnderlineCase{"single", U::Single, QTextCharFormat::SingleUnderline, U::Single},
                    UnderlineCase{"double", U::Double, QTextCharFormat::SingleUnderline, U::Single},
                    UnderlineCase{"thick", U::Thick, QTextCharFormat::SingleUnderline, U::Single},
                    UnderlineCase{"words", U::Words, QTextCharFormat::SingleUnderline, U::Single},
                    UnderlineCase{"dotted", U::Dotted, QTextCharFormat::DotLine, U::Dotted},
                    UnderlineCase{"dash", U::Dash, QTextCharFormat::DashUnderline, U::Dash},
                    UnderlineCase{"dash dot", U::DashDot, QTextCharFormat::DashDotLine, U::DashDot},
                    UnderlineCase{"dash dot dot", U::DashDotDot, QTextCharFormat::DashDotDotLine,
                                  U::DashDotDot},
                    UnderlineCase{"wave", U::Wave, QTextCharFormat::WaveUnderline, U::Wave}),
    NamedByWhat{});

// Hidden text is marked by a dotted grey underline that is not written back as one; raised
// text moves its baseline by its share of the font's size.
TEST(QtTextFormats, keepHiddenRaisedAndEachScriptsFont)
{
    // "hidden" takes positions 0 to 5, "own" 6 to 8, and "up" starts at 9.
    auto document =
        readTextDocument("{\\rtf1 {\\v hidden}{\\v\\uldash own}{\\fs20\\up5 up}{\\dn6 down}\\par}");
    QTextCursor cursor(document.get());
    // The cursor's format is that of the character before position 1, the hidden 'h', shown with a
    // dotted underline.
    cursor.setPosition(1);
    EXPECT_EQ(cursor.charFormat().underlineStyle(), QTextCharFormat::DotLine);
    cursor.setPosition(10);
    EXPECT_DOUBLE_EQ(cursor.charFormat().baselineOffset(), 25);
    const QByteArray rtf = writeRtf(*document);
    for (const char* written : {"\\v hidden", "\\uldash\\v own", "\\fs20\\up5 up", "\\dn6 down"})
        EXPECT_TRUE(rtf.contains(written)) << written << '\n' << rtf.constData();
    // The dotted line shown for hidden text is not written out as an underline of its own.
    EXPECT_FALSE(rtf.contains("\\uld\\v")) << rtf.constData();
    // Complex-script and East Asian fonts, which Qt does not tell apart.
    const QByteArray scripts =
        "{\\rtf1{\\fonttbl{\\f0\\fcharset177 David;}{\\f1\\fcharset128 Mincho;}}"
        "\\rtlch\\af0\\afs28\\ltrch\\dbch\\af1 x\\par}";
    // Writing keeps the complex-script and East Asian font words, and \loch follows them.
    EXPECT_TRUE(writeRtf(*readTextDocument(scripts))
                    .contains("\\rtlch\\af0\\afs28\\ltrch\\dbch\\af1\\loch x"));
}

// The editing area wrote every font as Central European: Qt's formats have no charset.
TEST(QtTextFormats, keepEachFontsCharsetFamilyAndFallback)
{
    // Three fonts: one with a Cyrillic-range charset, one with the symbol charset, and one with a
    // fallback name and no charset.
    auto document = readTextDocument(
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman\\fcharset204 Times;}{\\f1\\ftech\\fcharset2 "
        "Symbol;}{\\f2\\fswiss{\\*\\falt Arial}Calibri;}}\\f0 a\\f1 b\\f2 c\\par}");
    const QByteArray rtf = writeRtf(*document);
    EXPECT_TRUE(rtf.contains("\\froman\\fcharset204 Times;")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\ftech\\fcharset2 Symbol;")) << rtf.constData();
    // The font without a charset is written with \fcharset238, and its fallback group goes before
    // the font name.
    EXPECT_TRUE(rtf.contains("\\fswiss\\fcharset238{\\*\\falt Arial} Calibri;")) << rtf.constData();

    richtext::CharFormat times;
    times.fontFamily = u"Times";
    times.fontCharset = 204;
    times.fontClass = richtext::FontFamilyClass::Roman;
    // Qt has no charset or family class, so toQt turns the Roman class into the Serif style hint.
    QTextCharFormat qt = toQt(times);
    EXPECT_EQ(qt.fontStyleHint(), QFont::Serif);
    // A font the user picks later takes nothing of the one it replaces.
    qt.setFontFamilies({"DejaVu Sans"});
    richtext::CharFormat picked = fromQt(qt);
    // Once the family changes, fromQt gives no charset and the Nil class.
    EXPECT_FALSE(picked.fontCharset);
    EXPECT_EQ(picked.fontClass, richtext::FontFamilyClass::Nil);
}

TEST(QtTextFormats, paragraphLengthsArePixelsAt96Dpi)
{
    richtext::ParagraphFormat ours;
    ours.leftIndent = 1440;
    ours.firstLineIndent = -360;
    // 7 twips are 7 / 15 of a pixel; fromQt must round back to exactly 7 twips for the == below to
    // hold.
    ours.spaceAfter = 7; // not a whole pixel: rounds back to the same twips
    ours.tabStops = {{720, richtext::TabKind::Decimal}};
    const QTextBlockFormat qt = toQt(ours);
    // 1440 / 15 = 96 pixels, and -360 / 15 = -24.
    EXPECT_DOUBLE_EQ(qt.leftMargin(), 96.0);
    EXPECT_DOUBLE_EQ(qt.textIndent(), -24.0);
    ASSERT_EQ(qt.tabPositions().size(), 1);
    // A decimal tab becomes a Qt delimiter tab on '.'.
    EXPECT_EQ(qt.tabPositions()[0].delimiter, QChar('.'));
    EXPECT_TRUE(fromQt(qt) == ours);
}

// The pictures of a document, in order, with the image each shows.
std::vector<std::pair<QTextImageFormat, QImage>> imagesOf(const QTextDocument& document)
{
    std::vector<std::pair<QTextImageFormat, QImage>> images;
    for (QTextBlock block = document.begin(); block != document.end(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // A fragment that is not a picture gives an invalid image format and is passed over. A
            // picture's image is looked up as a document resource under its name.
            const QTextImageFormat image = it.fragment().charFormat().toImageFormat();
            if (image.isValid())
                images.emplace_back(
                    image, document.resource(QTextDocument::ImageResource, QUrl(image.name()))
                               .value<QImage>());
        }
    }
    return images;
}

TEST(TextDocumentPictures, showPngAtTheirSizeAndOtherKindsAsAPlaceholder)
{
    const QByteArray png = pngBytes(4, 2, Qt::red);
    // 600 by 300 twips show at 600 / 15 = 40 by 300 / 15 = 20 pixels, while the image keeps the
    // PNG's own 4 by 2.
    const auto document = readTextDocument(rtfWithPng(png, 600, 300));
    EXPECT_EQ(document->toPlainText(), "a\uFFFCb");
    auto images = imagesOf(*document);
    ASSERT_EQ(images.size(), 1u); // the \nonshppict copy is not shown
    EXPECT_EQ(images[0].first.width(), 40);
    EXPECT_EQ(images[0].first.height(), 20);
    EXPECT_EQ(images[0].second.size(), QSize(4, 2));
    EXPECT_EQ(images[0].second.pixelColor(0, 0), QColor(Qt::red));

    // A metafile, and a PNG that does not decode, show a placeholder of their size; a size
    // too big to show is bounded.
    const auto others = readTextDocument("{\\rtf1 {\\pict\\emfblip\\picwgoal1500\\pichgoal750 0102}"
                                         "{\\pict\\pngblip\\picwgoal2000000\\pichgoal15 0304}}");
    images = imagesOf(*others);
    ASSERT_EQ(images.size(), 2u);
    // The metafile's goal of 1500 by 750 twips shows as 100 by 50 pixels, with a non-null
    // placeholder image.
    EXPECT_EQ(images[0].first.width(), 100);
    EXPECT_EQ(images[0].first.height(), 50);
    EXPECT_FALSE(images[0].second.isNull());
    // A width of 2,000,000 twips is bounded to maxShownPictureTwips, shown at 15 twips to a pixel.
    // The undecodable PNG shares the metafile's placeholder image.
    EXPECT_EQ(images[1].first.width(), richtext::maxShownPictureTwips / 15);
    EXPECT_EQ(images[1].second, images[0].second);
}

TEST(TextDocumentPictures, decodeAtMostAtTheLargestSizeShown)
{
    // Without a goal size the picture shows at its own; a PNG wider than a picture may show
    // is held only at the size it shows.
    const int shownMost = richtext::maxShownPictureTwips / 15;
    // The PNG has no goal size and is twice as wide as any picture may show.
    const QByteArray rtf =
        "{\\rtf1 {\\pict\\pngblip " + pngBytes(shownMost * 2, 4, Qt::blue).toHex() + "}}";
    const auto images = imagesOf(*readTextDocument(rtf));
    ASSERT_EQ(images.size(), 1u);
    // Both sides are halved, 2 * shownMost by 4 becoming shownMost by 2, so the held image keeps
    // the picture's shape.
    EXPECT_EQ(images[0].second.size(), QSize(shownMost, 2));
    EXPECT_EQ(images[0].first.width(), shownMost);
    EXPECT_EQ(images[0].second.pixelColor(0, 0), QColor(Qt::blue));
}

TEST(TextDocumentPictures, areSavedWithTheirWordsAndBytesAsRead)
{
    const QByteArray png = pngBytes(3, 3, Qt::blue);
    // The metafile's data comes through \bin with three raw bytes, one of them a closing brace, so
    // the bytes must be counted and not parsed as RTF.
    const QByteArray rtf = "{\\rtf1 {\\pict\\pngblip\\picw3\\pich3\\picwgoal45\\pichgoal45 " +
                           png.toHex() + "}x{\\pict\\wmetafile8\\picw10\\pich10\\bin3 \x01}\x02}}";
    const richtext::Document read =
        richtext::readRtfDocument(std::string_view(rtf.constData(), std::size_t(rtf.size())));
    const QByteArray saved = writeRtf(*readTextDocument(rtf));
    const richtext::Document again =
        richtext::readRtfDocument(std::string_view(saved.constData(), std::size_t(saved.size())));
    EXPECT_EQ(again, richtext::asWritten(read));
    ASSERT_EQ(again.paragraphs.size(), 1u);
    const auto& runs = again.paragraphs[0].runs;
    // The runs are the PNG, the "x" between the pictures, and the metafile.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].picture.get().data, png.toStdString());
    // The metafile's control words and its raw bytes come back exactly as they were read.
    EXPECT_EQ(runs[2].picture.get().words, "\\wmetafile8\\picw10\\pich10");
    EXPECT_EQ(runs[2].picture.get().data, "\x01}\x02");
}

TEST(TextDocumentShading, showsBlendedAndKeepsTheFilesShadingAndBorders)
{
    const QByteArray rtf = "{\\rtf1{\\colortbl;\\red255\\green255\\blue0;}"
                           "\\pard\\cbpat1\\shading5000\\brdrb\\brdrs\\brdrw10\\brdrcf1 a\\par"
                           "\\pard b\\par}";
    const auto document = readTextDocument(rtf);
    const QTextBlock first = document->begin();
    // A shading of 5000 is half, so the yellow pattern colour 255,255,0 is shown as 128,128,0. The
    // next paragraph gets no background.
    EXPECT_EQ(first.blockFormat().background().color(), QColor(128, 128, 0));
    EXPECT_FALSE(first.next().blockFormat().hasProperty(QTextFormat::BackgroundBrush));
    const QByteArray saved = writeRtf(*document);
    // The file's own shading and border words are written back as they were read, not as the
    // blended colour shown.
    EXPECT_TRUE(saved.contains("\\cbpat1\\shading5000\\brdrb\\brdrs\\brdrw10\\brdrcf1"))
        << saved.toStdString();
    const auto view = [](const QByteArray& bytes) {
        return std::string_view(bytes.constData(), std::size_t(bytes.size()));
    };
    EXPECT_EQ(richtext::readRtfDocument(view(saved)), richtext::readRtfDocument(view(rtf)));
}

// Every property of every block, list and fragment, but the numbers of the lists' objects.
QString everyFormat(const QTextDocument& document)
{
    QString out;
    QDebug print(&out);
    // ObjectIndex is removed because the list objects are numbered by each document, and so differ
    // between two documents with equal formats.
    const auto properties = [&](const QTextFormat& format) {
        QMap<int, QVariant> all = format.properties();
        all.remove(QTextFormat::ObjectIndex);
        print << all;
    };
    for (QTextBlock block = document.begin(); block != document.end(); block = block.next()) {
        print << "\nblock";
        properties(block.blockFormat());
        // A list item adds its number in the list and the list's format.
        if (const QTextList* list = block.textList()) {
            print << "item" << list->itemNumber(block) << "of";
            properties(list->format());
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            print << "\n " << it.fragment().text();
            properties(it.fragment().charFormat());
        }
    }
    return out;
}

// Pasting a file's RTF puts it into the text straight away; the text must come out as Qt's paste
// of a fragment of the file's document makes it, at the text's start, in a paragraph, at its end,
// over a selection across paragraphs and at a paragraph's start.
void expectPastedAsAFragmentWouldBe(const QByteArray& rtf)
{
    // A position of -1 stands for the document's last position, characterCount() - 1, worked out
    // for each document by at.
    for (const auto& [from, to] : {std::pair{0, 0}, {16, 16}, {-1, -1}, {5, 28}, {24, 24}}) {
        SCOPED_TRACE(testing::Message() << "pasted over " << from << "-" << to);
        QTextDocument fragments, ours;
        // Both documents get the same two paragraphs, one indented with a bold word and one
        // centred, so the same positions fall in the same places.
        for (QTextDocument* document : {&fragments, &ours}) {
            QTextCursor cursor(document);
            QTextBlockFormat indented;
            indented.setLeftMargin(20);
            cursor.setBlockFormat(indented);
            cursor.insertText("Před vložením ");
            QTextCharFormat bold;
            bold.setFontWeight(QFont::Bold);
            cursor.insertText("tučně", bold);
            cursor.insertText(" a konec.", {});
            QTextBlockFormat centred;
            centred.setAlignment(Qt::AlignHCenter);
            cursor.insertBlock(centred);
            cursor.insertText("Druhý odstavec");
        }
        const auto at = [&](QTextDocument& document) {
            QTextCursor cursor(&document);
            cursor.setPosition(from < 0 ? document.characterCount() - 1 : from);
            cursor.setPosition(to < 0 ? document.characterCount() - 1 : to,
                               QTextCursor::KeepAnchor);
            return cursor;
        };
        const std::unique_ptr<QTextDocument> read = readTextDocument(rtf);
        // The expected text comes from Qt pasting a fragment of the whole read document. The
        // checked text comes from insertTextDocument taking the RTF bytes themselves.
        at(fragments).insertFragment(QTextDocumentFragment(read.get()));
        QTextCursor cursor = at(ours);
        insertTextDocument(cursor, rtf);
        // ASSERT stops at the first position whose formats differ, so later positions do not pile
        // up failures.
        ASSERT_EQ(everyFormat(ours), everyFormat(fragments));
        EXPECT_EQ(ours.toPlainText(), fragments.toPlainText());
    }
}

TEST(TextDocumentIo, pastesRtfAsQtPastesAFragmentOfItsDocument)
{
    const char* const pasted[] = {
        "{\\rtf1 \\pard\\qr A\\par\\pard\\qc B\\par\\pard\\qj C}",
        "{\\rtf1 \\pard\\qr A\\par\\pard\\qc B\\par}",
        "{\\rtf1 \\pard\\qc\\par\\pard\\qr after an empty paragraph\\par}",
        // A list item first: it starts a paragraph of its own.
        "{\\rtf1{\\pntext\\'B7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'B7}}\\fi-360\\li720 A\\par"
        "{\\pntext\\'B7\\tab}B\\par\\pard C\\par}",
        "{\\rtf1 \\b bold only}",
        // Nothing: a selection stays.
        "{\\rtf1 }",
        // A table, placed by Qt's own rules.
        "{\\rtf1 before\\par\\trowd\\cellx2000\\cellx4000\\pard\\intbl a\\cell b\\cell\\row"
        "\\pard after\\par}",
    };
    // SCOPED_TRACE puts the RTF into each failure's message.
    for (const char* rtf : pasted) {
        SCOPED_TRACE(rtf);
        expectPastedAsAFragmentWouldBe(rtf);
    }
}

// Into an empty text, with a paragraph format of its own or none, RTF with tables goes in
// straight too.
void expectPastedIntoAnEmptyTextAsAFragmentWouldBe(const QByteArray& rtf)
{
    for (const bool formatted : {false, true}) {
        SCOPED_TRACE(formatted ? "into a centred, bold paragraph" : "into a plain paragraph");
        QTextDocument fragments, ours;
        for (QTextDocument* document : {&fragments, &ours}) {
            // With formatted false, both documents stay empty and plain.
            if (!formatted)
                continue;
            QTextBlockFormat centred;
            centred.setAlignment(Qt::AlignHCenter);
            QTextCharFormat bold;
            bold.setFontWeight(QFont::Bold);
            // Each temporary cursor sits at the start of the empty document and sets the format of
            // its only block.
            QTextCursor(document).setBlockFormat(centred);
            QTextCursor(document).setBlockCharFormat(bold);
        }
        const std::unique_ptr<QTextDocument> read = readTextDocument(rtf);
        QTextCursor(&fragments).insertFragment(QTextDocumentFragment(read.get()));
        QTextCursor cursor(&ours);
        insertTextDocument(cursor, rtf);
        ASSERT_EQ(everyFormat(ours), everyFormat(fragments));
        EXPECT_EQ(ours.toPlainText(), fragments.toPlainText());
    }
}

TEST(TextDocumentIo, pastesRtfWithTablesIntoAnEmptyTextAsQtPastesAFragment)
{
    expectPastedIntoAnEmptyTextAsAFragmentWouldBe(
        "{\\rtf1 \\trowd\\cellx2000\\cellx4000\\pard\\intbl a\\cell b\\cell\\row"
        "\\pard after\\par}");
    const std::filesystem::path corpus = BRINDLEMARK_CORPUS_DIR;
    if (!std::filesystem::is_directory(corpus))
        GTEST_SKIP() << "no RTF corpus at " << corpus;
    int withTables = 0;
    for (const std::filesystem::path& path : richtext::corpusRtfFiles(corpus)) {
        const std::string read = richtext::fileBytes(path.string());
        const QByteArray rtf(read.data(), qsizetype(read.size()));
        // The file is read first and then skipped if it is over 3,000,000 bytes or has neither
        // \trowd nor \intbl.
        if (std::filesystem::file_size(path) > 3'000'000 ||
            !(rtf.contains("\\trowd") || rtf.contains("\\intbl")))
            continue;
        SCOPED_TRACE(path.lexically_relative(corpus).string());
        ++withTables;
        expectPastedIntoAnEmptyTextAsAFragmentWouldBe(rtf);
    }
    // This needs more than 20 files with tables, so the check cannot pass on a corpus with almost
    // none.
    EXPECT_GT(withTables, 20);
}

TEST(TextDocumentIo, pastesTheCorpusFilesAsQtPastesFragmentsOfTheirDocuments)
{
    const std::filesystem::path corpus = BRINDLEMARK_CORPUS_DIR;
    if (!std::filesystem::is_directory(corpus))
        GTEST_SKIP() << "no RTF corpus at " << corpus;
    for (const std::filesystem::path& path : richtext::corpusRtfFiles(corpus)) {
        // Files over 300,000 bytes are skipped, since each file is pasted at five positions.
        if (std::filesystem::file_size(path) > 300'000)
            continue;
        SCOPED_TRACE(path.lexically_relative(corpus).string());
        const std::string read = richtext::fileBytes(path.string());
        expectPastedAsAFragmentWouldBe(QByteArray(read.data(), qsizetype(read.size())));
    }
}

} // namespace
