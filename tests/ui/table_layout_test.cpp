// Tables on our layout, side by side with Qt's layout of the same document read from RTF.
#include "DocumentLayout.h"
#include "RtfTestIo.h"
#include "TextDocumentIo.h"

#include <QImage>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextTable>
#include <filesystem>
#include <gtest/gtest.h>

void PrintTo(const QRectF& rect, std::ostream* out)
{
    *out << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
}
void PrintTo(const QSizeF& size, std::ostream* out)
{
    *out << size.width() << "x" << size.height();
}

namespace {

const char* const borderedTable =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}"
    "{\\colortbl;\\red200\\green0\\blue0;\\red220\\green230\\blue255;}"
    // Space above the first paragraph, which counts for nothing in Qt's layout.
    "\\pard\\sb240\\sa200 \\'darvod p\\'f8ed tabulkou, dost dlouh\\'fd na dva \\'f8\\'e1dky v "
    "\\'fazk\\'e9m "
    "okn\\'ec.\\par"
    // Borders of one and two pixels, a cell of wrapped text, a long word, a centred cell.
    "\\trowd\\trgaph108\\trleft-108"
    "\\clbrdrt\\brdrs\\brdrw15\\clbrdrl\\brdrs\\brdrw15\\clbrdrb\\brdrs\\brdrw15"
    "\\clbrdrr\\brdrs\\brdrw15\\cellx3000"
    "\\clbrdrt\\brdrs\\brdrw30\\brdrcf1\\clbrdrb\\brdrs\\brdrw15\\clbrdrr\\brdrs\\brdrw15\\cellx450"
    "0"
    "\\clvertalc\\clbrdrt\\brdrs\\brdrw15\\clbrdrb\\brdrs\\brdrw15\\clbrdrr\\brdrs\\brdrw15"
    "\\cellx7000"
    "\\pard\\intbl Text bu\\'f2ky, kter\\'fd se zalom\\'ed do n\\'eckolika \\'f8\\'e1dk\\'f9 "
    "podle \\'9a\\'ed\\'f8ky sloupce.\\cell Nejneobhospoda\\'f8ov\\'e1vateln\\'ecj\\'9a\\'edmi"
    "\\cell st\\'f8ed\\cell\\row"
    // Two columns merged, shaded, its paragraphs spaced by fractions of a pixel, the first reaching
    // out to the left of its cell; a thick and a double border below.
    "\\trowd\\trgaph108\\trleft-108"
    "\\clmgf\\clcbpat2\\clbrdrb\\brdrth\\brdrw15\\cellx3000\\clmrg\\cellx4500"
    "\\clbrdrb\\brdrdb\\brdrw15\\cellx7000"
    "\\pard\\intbl\\sb125\\sa130\\li-200\\fi200 Slou\\'e8eno p\\'f8es dva sloupce.\\par Druh\\'fd "
    "odstavec."
    "\\cell\\cell\\pard\\intbl\\qr vpravo\\cell\\row"
    // A cell over two rows, taller than both; a cell at the bottom of its row.
    "\\trowd\\trgaph54\\clvmgf\\clbrdrl\\brdrs\\brdrw45\\cellx2500\\clvertalb\\cellx5000"
    "\\pard\\intbl Bu\\'f2ka p\\'f8es dva \\'f8\\'e1dky tabulky s del\\'9a\\'edm textem, "
    "kter\\'fd ob\\'ec \\'f8\\'e1dky zv\\'ect\\'9a\\'ed.\\cell dole\\cell\\row"
    "\\trowd\\trgaph54\\clvmrg\\clbrdrl\\brdrs\\brdrw45\\cellx2500\\cellx5000"
    "\\pard\\intbl\\cell\\cell\\row"
    "\\pard\\sb100\\sa300 Za tabulkou.\\par}";

// Tables without borders, one at the start and one at the end of the text: Qt hides the empty
// paragraphs it keeps before the first and after the last.
const char* const tablesAtBothEnds =
    "{\\rtf1\\ansi\\trowd\\trgaph108\\cellx2000\\cellx4000\\pard\\intbl a\\cell b\\par c\\cell\\row"
    "\\trowd\\trgaph108\\cellx2000\\cellx4000\\pard\\intbl\\cell d\\cell\\row"
    "\\pard mezi\\par"
    "\\trowd\\trgaph108\\clbrdrb\\brdrs\\brdrw15\\cellx1500\\clbrdrb\\brdrs\\brdrw15\\cellx3000"
    "\\pard\\intbl e\\cell f f f f f f f f f f f f f f f f f f f f\\cell\\row}";

// A picture, centred in two merged cells and shown larger than it is, and text beside it.
const char* const pictureInCells =
    "{\\rtf1\\ansi\\trowd\\trgaph108\\clmgf\\cellx2000\\clmrg\\cellx4000\\cellx6000"
    "\\pard\\intbl\\qc {\\pict\\pngblip\\picw4\\pich3\\picwgoal600\\pichgoal1200 "
    "89504e470d0a1a0a0000000d49484452000000040000000308020000003b9639910000001049444154789c63f8cf"
    "c000470c383900f5310bf5357bfb820000000049454e44ae426082}\\cell\\cell vedle obr\\'e1zku"
    "\\cell\\row\\pard za\\par}";

// A table in a cell, bordered, between paragraphs of the cell and at its end, beside a cell of
// text.
const char* const tableInACell =
    "{\\rtf1\\ansi\\pard p\\'f8ed\\par"
    "\\pard\\intbl\\sa100 nad vno\\'f8enou\\par"
    "\\pard\\intbl\\itap2 a\\nestcell b b b b b b b b b b b b b b b b b b b\\nestcell"
    "{\\*\\nesttableprops\\trowd\\trgaph54\\clbrdrb\\brdrs\\brdrw15\\cellx1000"
    "\\clbrdrb\\brdrs\\brdrw15\\cellx2200\\nestrow}"
    "\\pard\\intbl\\itap1 pod vno\\'f8enou\\par"
    "\\pard\\intbl\\itap2 c\\nestcell{\\*\\nesttableprops\\trowd\\cellx800\\nestrow}"
    "\\pard\\intbl\\itap1\\cell vedle\\cell"
    "\\trowd\\trgaph108\\clbrdrl\\brdrs\\cellx3000\\cellx5000\\row\\pard za\\par}";

// Tables pasted from web pages, of separate borders: bevelled ones with spacing and padding, a
// cell of its own padding, one shaded, spans of rows and columns, a cell in the middle of its row.
const char* const webTable =
    "<p>P\u0159ed tabulkou z webu.</p>"
    "<table border=1 cellspacing=2 cellpadding=3>"
    "<tr><td width=120>Text bu\u0148ky, kter\u00fd se zalom\u00ed do n\u011bkolika "
    "\u0159\u00e1dk\u016f."
    "</td><td width=90 bgcolor=#dce6ff>Nejneobhospoda\u0159ov\u00e1vateln\u011bj\u0161\u00edmi</td>"
    "<td width=100 valign=middle style='padding-left: 9px'>st\u0159ed</td></tr>"
    "<tr><td colspan=2>P\u0159es dva sloupce.<p>Druh\u00fd odstavec.</p></td>"
    "<td rowspan=2>P\u0159es dva \u0159\u00e1dky s del\u0161\u00edm textem, kter\u00fd ob\u011b "
    "\u0159\u00e1dky zv\u011bt\u0161\u00ed.</td></tr>"
    "<tr><td>dole</td><td></td></tr></table>"
    "<p>Za tabulkou.</p>";

// A thick plain border in colour, margins, a background, no spacing, and in a cell a table of
// sunken borders.
const char* const webFramedTable =
    "<table border=3 cellspacing=0 cellpadding=1 bgcolor=#ffffc0 "
    "style='border-style: solid; border-color: #c00000; margin: 5px'>"
    "<tr><td width=150>vn\u011bj\u0161\u00ed<table border=2 cellspacing=3 style='border-style: "
    "inset'>"
    "<tr><td width=40>a</td><td width=60>b b b b b b b b b b</td></tr></table>pod</td>"
    "<td width=110>vedle</td></tr></table>"
    "<p>za</p>";

// Widths in percent: of a table in percent of the page, with a word wider than its share; of
// a table of a fixed width beside a fixed column, and of a table in a cell, itself in percent;
// a column that leaves too little to the word of the one after it.
const char* const webPercentTable =
    "<table border=1 cellspacing=2 cellpadding=2 width=90%>"
    "<tr><td width=30%>T\u0159icet procent \u0161\u00ed\u0159ky tabulky.</td>"
    "<td width=15%>Nejneobhospoda\u0159ov\u00e1vateln\u011bj\u0161\u00edmi</td>"
    "<td width=40%>zbytek</td></tr></table>"
    "<table border=2 cellspacing=1 width=420><tr><td width=80>pevn\u00fd</td>"
    "<td width=25%>\u010dtvrtina<table border=1 width=50%><tr><td width=60%>a a a a a a</td>"
    "<td width=40%>b</td></tr></table></td>"
    "<td width=50%>polovina \u0161\u00ed\u0159ky, kter\u00e1 se zalom\u00ed</td></tr></table>"
    "<table border=1 cellspacing=0><tr><td width=95%>skoro v\u0161e</td>"
    "<td width=5%>Nejneobhospoda\u0159ov\u00e1vateln\u011bj\u0161\u00edmi</td></tr></table>"
    "<p>za</p>";

// Columns of no set width: sharing the room by their cells' words and lines, beside a fixed one
// and under a cell over two; growing in a table of a width; beside one in percent; empty; in a
// table in a cell.
const char* const webVariableTable =
    "<table border=1 cellspacing=2 cellpadding=4><tr><td>kr\u00e1tk\u00fd</td>"
    "<td>del\u0161\u00ed text, kter\u00fd se zalom\u00ed, a\u017e nebude m\u00edsto, a "
    "je\u0161t\u011b del\u0161\u00ed, aby se zalomil i v \u0161ir\u0161\u00edm okn\u011b "
    "s tabulkou</td><td width=60>pevn\u00fd</td></tr>"
    "<tr><td colspan=2>p\u0159es dva sloupce bez \u0161\u00ed\u0159ky</td><td></td></tr></table>"
    "<table border=1 width=400><tr><td>roste</td><td>tak\u00e9 roste</td><td></td></tr></table>"
    "<table border=2 cellspacing=0 width=70%><tr><td width=30%>procenta</td>"
    "<td>zbytek bez \u0161\u00ed\u0159ky</td></tr></table>"
    "<table border=1><tr><td width=180>vn\u011bj\u0161\u00ed<table border=1><tr><td>a</td>"
    "<td>b b b b b b b b b b b b b b b b b b b b b b b b</td></tr></table></td></tr></table>"
    "<p>za</p>";

// Tables aligned in cells: to the right, with the empty paragraph after it beside it, and to
// the centre, one wider than its cell.
const char* const webAlignedTable =
    "<table border=1 cellspacing=2><tr><td width=190>v bu\u0148ce<table border=1 align=right>"
    "<tr><td width=50>vpravo</td></tr></table></td><td width=40>vedle</td></tr>"
    "<tr><td>na st\u0159ed<table border=2 align=center><tr><td width=60>st\u0159ed</td></tr>"
    "</table>pod</td><td width=40><table align=center><tr><td width=90>\u0161ir\u0161\u00ed</td>"
    "</tr></table></td></tr></table>"
    "<p>za</p>";

// Tables aligned in the page: centred at the text's start, one not aligned right after it, one
// wider than a narrow window, one of columns of no set width.
const char* const webPageAlignedTable =
    "<table border=1 align=center><tr><td width=60>prvn\u00ed</td><td width=50>b</td></tr></table>"
    "<table border=1><tr><td width=90>hned za n\u00ed</td></tr></table>"
    "<p>p\u0159ed</p><table border=1 cellspacing=2 align=center><tr><td width=100>st\u0159ed</td>"
    "<td width=80>b b b</td></tr></table><p>mezi</p>"
    "<table border=2 align=right><tr><td width=300>vpravo, \u0161ir\u0161\u00ed ne\u017e "
    "\u00fazk\u00e9 okno</td></tr></table>"
    "<p>za</p><table border=3 align=center cellspacing=4><tr><td>bez \u0161\u00ed\u0159ky</td>"
    "<td>druh\u00e1</td></tr></table>";
const char* const webTables[] = {webTable,         webFramedTable,  webPercentTable,
                                 webVariableTable, webAlignedTable, webPageAlignedTable};

struct View
{
    const char* name;
    int width;
    bool wraps;
};
const View views[] = {{"wide", 640, true}, {"narrow", 230, true}, {"unwrapped", 400, false}};

// A document read from RTF, or from HTML as a paste from a web page brings it.
std::unique_ptr<QTextDocument> documentOf(const char* source)
{
    if (source[0] != '<')
        return readTextDocument(source);
    auto document = std::make_unique<QTextDocument>();
    document->setHtml(QString::fromUtf8(source));
    return document;
}

// One document in two text edits, ours on our layout, the other on Qt's.
struct SideBySide
{
    SideBySide(const char* source, const View& view, int height = 300)
        : ourDocument(documentOf(source)), qtDocument(documentOf(source))
    {
        ours.setDocument(ourDocument.get());
        qts.setDocument(qtDocument.get());
        for (QTextEdit* edit : {&ours, &qts}) {
            if (!view.wraps)
                edit->setLineWrapMode(QTextEdit::NoWrap);
            edit->resize(view.width, height);
            edit->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(edit));
        }
        EXPECT_TRUE(DocumentLayout::laysOut(*ourDocument));
        ourDocument->setDocumentLayout(new DocumentLayout(ourDocument.get()));
    }

    static QAbstractTextDocumentLayout& layout(QTextEdit& edit)
    {
        return *edit.document()->documentLayout();
    }

    // Every paragraph, table and line where Qt puts them.
    void expectSamePlaces()
    {
        ASSERT_NE(qobject_cast<DocumentLayout*>(&layout(ours)), nullptr);
        for (QTextBlock mine = ourDocument->begin(), theirs = qtDocument->begin(); mine.isValid();
             mine = mine.next(), theirs = theirs.next()) {
            SCOPED_TRACE(testing::Message() << "paragraph " << mine.blockNumber());
            EXPECT_EQ(layout(ours).blockBoundingRect(mine), layout(qts).blockBoundingRect(theirs));
            ASSERT_EQ(mine.layout()->lineCount(), theirs.layout()->lineCount());
            for (int i = 0; i < mine.layout()->lineCount(); ++i) {
                EXPECT_EQ(mine.layout()->lineAt(i).textStart(),
                          theirs.layout()->lineAt(i).textStart());
                EXPECT_EQ(mine.layout()->lineAt(i).rect(), theirs.layout()->lineAt(i).rect()) << i;
            }
        }
        const QList<QTextFrame*> mine = ourDocument->rootFrame()->childFrames();
        const QList<QTextFrame*> theirs = qtDocument->rootFrame()->childFrames();
        ASSERT_EQ(mine.size(), theirs.size());
        for (qsizetype i = 0; i < mine.size(); ++i)
            EXPECT_EQ(layout(ours).frameBoundingRect(mine[i]),
                      layout(qts).frameBoundingRect(theirs[i]));
        EXPECT_EQ(layout(ours).documentSize(), layout(qts).documentSize());
    }

    std::unique_ptr<QTextDocument> ourDocument;
    std::unique_ptr<QTextDocument> qtDocument;
    QTextEdit ours;
    QTextEdit qts;
};

class Tables : public ::testing::TestWithParam<const char*>
{
};

TEST_P(Tables, SitWhereQtPutsThem)
{
    for (const View& view : views) {
        SCOPED_TRACE(view.name);
        SideBySide edits(GetParam(), view);
        edits.expectSamePlaces();
    }
}

TEST_P(Tables, HitTestsFindWhatQtFinds)
{
    for (const View& view : views) {
        SCOPED_TRACE(view.name);
        SideBySide edits(GetParam(), view);
        const QSizeF size = edits.layout(edits.qts).documentSize();
        // Whole pixels, as the mouse gives them, so that some lie where two lines meet.
        for (double y = -3; y < size.height() + 10; y += 3) {
            for (double x = 5; x < size.width() + 10; x += 7) {
                for (Qt::HitTestAccuracy accuracy : {Qt::FuzzyHit, Qt::ExactHit})
                    ASSERT_EQ(edits.layout(edits.ours).hitTest({x, y}, accuracy),
                              edits.layout(edits.qts).hitTest({x, y}, accuracy))
                        << x << "," << y << (accuracy == Qt::ExactHit ? " exact" : " fuzzy");
            }
        }
    }
}

TEST_P(Tables, CaretMovesThroughCellsAsWithQt)
{
    // Down to the end, back up, by pages both ways; along the first lines letter by letter.
    std::vector<Qt::Key> keys(40, Qt::Key_Down);
    keys.insert(keys.end(), 40, Qt::Key_Up);
    keys.insert(keys.end(), 3, Qt::Key_PageDown);
    keys.insert(keys.end(), 3, Qt::Key_PageUp);
    keys.insert(keys.end(), 120, Qt::Key_Right);
    keys.insert(keys.end(), 6, Qt::Key_Down);
    keys.insert(keys.end(), 10, Qt::Key_End);
    // A window lower than the text, which scrolls to the caret.
    SideBySide edits(GetParam(), views[1], 90);
    int scrolled = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        QTest::keyClick(&edits.ours, keys[i]);
        QTest::keyClick(&edits.qts, keys[i]);
        ASSERT_EQ(edits.ours.textCursor().position(), edits.qts.textCursor().position())
            << "key " << i;
        EXPECT_EQ(edits.ours.verticalScrollBar()->value(), edits.qts.verticalScrollBar()->value())
            << "key " << i;
        scrolled = std::max(scrolled, edits.ours.verticalScrollBar()->value());
    }
    EXPECT_GT(scrolled, 0);
}

TEST_P(Tables, TypingInACellMovesWhatFollowsAsInQt)
{
    SideBySide edits(GetParam(), views[0]);
    for (QTextEdit* edit : {&edits.ours, &edits.qts}) {
        QTextTable* table =
            qobject_cast<QTextTable*>(edit->document()->rootFrame()->childFrames()[0]);
        edit->setTextCursor(table->cellAt(0, 1).lastCursorPosition());
        QTest::keyClicks(edit, " slovo a dalsi slova, az se bunka prodlouzi");
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClicks(edit, "novy odstavec");
        // A word wider than the last column widens it.
        edit->setTextCursor(table->cellAt(0, table->columns() - 1).firstCursorPosition());
        QTest::keyClicks(edit, "nejneobhospodarovavatelnejsimi ");
    }
    edits.expectSamePlaces();
    for (QTextEdit* edit : {&edits.ours, &edits.qts}) {
        for (int i = 0; i < 30; ++i)
            QTest::keyClick(edit, Qt::Key_Backspace);
    }
    edits.expectSamePlaces();
}

std::string nameOf(const char* document)
{
    return document == borderedTable      ? "bordered"
           : document == tablesAtBothEnds ? "atBothEnds"
           : document == pictureInCells   ? "pictureInCells"
           : document == tableInACell     ? "tableInACell"
           : document == webTable         ? "web"
           : document == webFramedTable   ? "webFramed"
           : document == webPercentTable  ? "webPercent"
           : document == webVariableTable ? "webVariable"
           : document == webAlignedTable  ? "webAligned"
                                          : "webPageAligned";
}
std::string paramName(const ::testing::TestParamInfo<const char*>& info)
{
    return nameOf(info.param);
}

INSTANTIATE_TEST_SUITE_P(Rtf, Tables,
                         ::testing::Values(borderedTable, tablesAtBothEnds, pictureInCells,
                                           tableInACell),
                         paramName);
INSTANTIATE_TEST_SUITE_P(Web, Tables, ::testing::ValuesIn(webTables), paramName);

// After each of hundreds of random edits in and around tables, the cells laid out again where
// an edit changed them agree with a layout of the whole document made afresh.
class TableEdits : public ::testing::TestWithParam<const char*>
{
};

TEST_P(TableEdits, CellsLaidOutAgainMatchAFreshLayout)
{
    const std::unique_ptr<QTextDocument> document = documentOf(GetParam());
    document->setTextWidth(500);
    auto* layout = new DocumentLayout(document.get());
    document->setDocumentLayout(layout);
    QTextCursor cursor(document.get());
    const qsizetype tables = document->rootFrame()->childFrames().size();
    QRandomGenerator random(11);
    const QString words[] = {QStringLiteral("a"), QStringLiteral(" slovo"),
                             QStringLiteral(" Nejneobhospodarovavatelnejsimi"),
                             QStringLiteral(" dv\u011b slova")};
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        const int length = document->characterCount() - 1;
        cursor.setPosition(random.bounded(length + 1));
        switch (random.bounded(5)) {
        case 0:
        case 1:
            cursor.insertText(words[random.bounded(4)]);
            break;
        case 2:
            cursor.insertBlock();
            break;
        case 3: {
            // Within a paragraph, or a Backspace, which joins paragraphs of one cell only.
            const QTextBlock block = cursor.block();
            const int end = block.position() + block.length() - 1;
            if (cursor.position() < end) {
                cursor.setPosition(std::min(end, cursor.position() + random.bounded(1, 30)),
                                   QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
            } else {
                cursor.deletePreviousChar();
            }
            break;
        }
        default:
            random.bounded(2) ? document->undo() : document->redo();
        }
        ASSERT_TRUE(DocumentLayout::laysOut(*document));
        const std::unique_ptr<QTextDocument> copy(document->clone());
        copy->setTextWidth(500);
        auto* fresh = new DocumentLayout(copy.get());
        copy->setDocumentLayout(fresh);
        for (QTextBlock mine = document->begin(), theirs = copy->begin(); mine.isValid();
             mine = mine.next(), theirs = theirs.next())
            ASSERT_EQ(layout->blockBoundingRect(mine), fresh->blockBoundingRect(theirs))
                << mine.blockNumber();
        ASSERT_EQ(layout->documentSize(), fresh->documentSize());
    }
    EXPECT_EQ(document->rootFrame()->childFrames().size(), tables);
}

INSTANTIATE_TEST_SUITE_P(Rtf, TableEdits, ::testing::Values(borderedTable, tableInACell),
                         paramName);
INSTANTIATE_TEST_SUITE_P(Web, TableEdits, ::testing::ValuesIn(webTables), paramName);

// The real-world files of the corpus up to a megabyte, where it is beside the project: each
// paragraph and the whole document where Qt's layout puts them.
TEST(CorpusFiles, SitWhereQtPutsThem)
{
    const std::filesystem::path corpus = BRINDLEMARK_CORPUS_DIR;
    if (!std::filesystem::is_directory(corpus))
        GTEST_SKIP() << "no RTF corpus at " << corpus;
    int compared = 0;
    for (const std::filesystem::path& path : richtext::corpusRtfFiles(corpus)) {
        if (std::filesystem::file_size(path) > 1'000'000)
            continue;
        SCOPED_TRACE(path.lexically_relative(corpus).string());
        const std::string read = richtext::fileBytes(path.string());
        const QByteArray bytes(read.data(), qsizetype(read.size()));
        const std::unique_ptr<QTextDocument> ours = readTextDocument(bytes);
        const std::unique_ptr<QTextDocument> qts = readTextDocument(bytes);
        if (!DocumentLayout::laysOut(*ours))
            continue;
        for (QTextDocument* document : {ours.get(), qts.get()})
            document->setTextWidth(780);
        ours->setDocumentLayout(new DocumentLayout(ours.get()));
        for (QTextBlock mine = ours->begin(), theirs = qts->begin(); mine.isValid();
             mine = mine.next(), theirs = theirs.next()) {
            const QRectF expected = qts->documentLayout()->blockBoundingRect(theirs);
            const QRectF actual = ours->documentLayout()->blockBoundingRect(mine);
            ASSERT_EQ(actual.top(), expected.top()) << "paragraph " << mine.blockNumber();
            ASSERT_EQ(actual.height(), expected.height()) << "paragraph " << mine.blockNumber();
            ASSERT_EQ(actual.left(), expected.left()) << "paragraph " << mine.blockNumber();
            ASSERT_EQ(actual.width(), expected.width()) << "paragraph " << mine.blockNumber();
        }
        EXPECT_EQ(ours->documentLayout()->documentSize().height(),
                  qts->documentLayout()->documentSize().height());
        ++compared;
    }
    EXPECT_GT(compared, 100);
}

// Web tables of the kinds that our layout does not make as Qt does, where one in a cell is enough:
// the document stays on Qt's layout.
TEST(WebTables, OfOtherKindsStayOnQtsLayout)
{
    const char* const tables[] = {
        "<table border=1 style='border-style: dotted'><tr><td width=100>dotted</td></tr></table>",
        "<table border=1 align=center><tr><td width=100>centred in the page</td></tr></table>"
        "<table border=1 align=right><tr><td width=100>right after it, to the right</td></tr>"
        "</table>",
        "<table border=1><tr><td width=100 style='border: 1px solid red'>a cell's border</td></tr>"
        "</table>",
        "<table border=1><tr><td width=100><table><tr><td width=40%>in percent</td></tr></table>"
        "</td><td>a table in a column of no width</td></tr></table>",
    };
    for (const char* table : tables) {
        SCOPED_TRACE(table);
        EXPECT_FALSE(DocumentLayout::laysOut(*documentOf(table)));
    }
}

// What the table looks like: text, shading and borders where Qt draws them, and a selection over
// several cells painted over whole cells.
TEST(TablesLook, LikeQtsWithASelectionOverCells)
{
    SideBySide edits(borderedTable, views[0]);
    for (QTextEdit* edit : {&edits.ours, &edits.qts}) {
        QTextTable* table =
            qobject_cast<QTextTable*>(edit->document()->rootFrame()->childFrames()[0]);
        QTextCursor cursor = table->cellAt(1, 2).firstCursorPosition();
        cursor.setPosition(table->cellAt(2, 1).firstPosition(), QTextCursor::KeepAnchor);
        ASSERT_TRUE(cursor.hasComplexSelection());
        edit->setTextCursor(cursor);
    }
    const QImage mine = edits.ours.viewport()->grab().toImage();
    const QImage theirs = edits.qts.viewport()->grab().toImage();
    ASSERT_EQ(mine.size(), theirs.size());
    const QRgb highlight = edits.qts.palette().color(QPalette::Inactive, QPalette::Highlight).rgb();
    const QRgb shading = qRgb(220, 230, 255);
    int highlighted = 0, shaded = 0, dark = 0, differing = 0;
    for (int y = 0; y < theirs.height(); ++y) {
        for (int x = 0; x < theirs.width(); ++x) {
            const QRgb pixel = theirs.pixel(x, y);
            highlighted += pixel == highlight;
            shaded += pixel == shading;
            dark += qGray(pixel) < 60;
            differing += mine.pixel(x, y) != pixel;
        }
    }
    EXPECT_GT(highlighted, 2000);
    EXPECT_GT(shaded, 2000);
    EXPECT_GT(dark, 2000);
    // Borders differ at most where they meet, in which of two borders covers the corner.
    EXPECT_LT(differing, 60);
}

// Tables of separate borders as Qt paints them: the tables' backgrounds and bevelled or plain
// borders, the cells' borders turned inside out, a shaded cell.
class WebTablesLook : public ::testing::TestWithParam<const char*>
{
};

TEST_P(WebTablesLook, LikeQts)
{
    for (const View& view : views) {
        SCOPED_TRACE(view.name);
        SideBySide edits(GetParam(), view);
        const QImage mine = edits.ours.viewport()->grab().toImage();
        const QImage theirs = edits.qts.viewport()->grab().toImage();
        ASSERT_EQ(mine.size(), theirs.size());
        const QRgb background = theirs.pixel(theirs.width() - 1, theirs.height() - 1);
        int painted = 0, differing = 0;
        for (int y = 0; y < theirs.height(); ++y) {
            for (int x = 0; x < theirs.width(); ++x) {
                painted += theirs.pixel(x, y) != background;
                differing += mine.pixel(x, y) != theirs.pixel(x, y);
            }
        }
        EXPECT_GT(painted, 3000);
        EXPECT_EQ(differing, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Web, WebTablesLook, ::testing::ValuesIn(webTables), paramName);

} // namespace
