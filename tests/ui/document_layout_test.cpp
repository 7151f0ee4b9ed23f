#include "DocumentLayout.h"
#include "RichEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <gtest/gtest.h>

namespace {

const QString prose = QStringLiteral(
    "Žluťoučký kůň úpěl ďábelské ódy, a pak běžel přes louku k řece, kde pil vodu. ");

QString sentence(int words)
{
    return prose.repeated(words / 14 + 1).section(QLatin1Char(' '), 0, words - 1);
}

// Wrapped paragraphs with margins that overlap, indents, alignments, line spacing, a background,
// lists, a line break, an empty paragraph and a picture.
void fill(QTextDocument& document)
{
    QTextCursor cursor(&document);
    cursor.insertText(sentence(40));
    QTextBlockFormat margins;
    margins.setTopMargin(10);
    margins.setBottomMargin(7);
    margins.setLeftMargin(20);
    margins.setRightMargin(15);
    margins.setTextIndent(25);
    margins.setBackground(QColor(255, 230, 200));
    cursor.insertBlock(margins);
    cursor.insertText(sentence(30));
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setTopMargin(3);
    centred.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    cursor.insertBlock(centred);
    cursor.insertText(sentence(25));
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    cursor.insertBlock(right);
    cursor.insertText(sentence(6) + QChar::LineSeparator + sentence(4));
    cursor.insertBlock(QTextBlockFormat());
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    cursor.insertList(bullets);
    cursor.insertText(sentence(20));
    cursor.insertBlock();
    cursor.insertText(sentence(3));
    QTextListFormat numbers;
    numbers.setStyle(QTextListFormat::ListDecimal);
    numbers.setIndent(2);
    cursor.insertList(numbers);
    cursor.insertText(sentence(12));
    cursor.insertBlock();
    cursor.insertText(sentence(2));
    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    cursor.insertBlock(justified);
    cursor.insertText(sentence(35));
    cursor.insertBlock(QTextBlockFormat());
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(200, 0, 0));
    document.addResource(QTextDocument::ImageResource, QUrl("picture"), picture);
    cursor.insertText(sentence(3));
    QTextImageFormat image;
    image.setName("picture");
    image.setWidth(40);
    image.setHeight(30);
    cursor.insertImage(image);
    cursor.insertText(sentence(8));
    cursor.insertBlock();
    cursor.insertBlock();
    cursor.insertText(sentence(50));
}

// Lays the whole document out: each paragraph asked for.
void layOutAll(QAbstractTextDocumentLayout& layout, const QTextDocument& document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        layout.blockBoundingRect(block);
}

// The same content in two text edits, ours on our layout, the other on Qt's.
class SideBySide : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (QTextEdit* edit : {&ours, &qts}) {
            fill(*edit->document());
            edit->resize(340, 260);
            edit->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(edit));
        }
        ours.document()->setDocumentLayout(new DocumentLayout(ours.document()));
    }

    static QAbstractTextDocumentLayout& layout(QTextEdit& edit)
    {
        return *edit.document()->documentLayout();
    }
    static void layOutAll(QTextEdit& edit) { ::layOutAll(layout(edit), *edit.document()); }

    QTextEdit ours;
    QTextEdit qts;
};

TEST_F(SideBySide, ParagraphsSitWhereQtPutsThem)
{
    ASSERT_NE(qobject_cast<DocumentLayout*>(&layout(ours)), nullptr);
    for (QTextBlock mine = ours.document()->begin(), theirs = qts.document()->begin();
         mine.isValid(); mine = mine.next(), theirs = theirs.next()) {
        SCOPED_TRACE(mine.blockNumber());
        const QRectF expected = layout(qts).blockBoundingRect(theirs);
        const QRectF actual = layout(ours).blockBoundingRect(mine);
        EXPECT_EQ(actual.top(), expected.top());
        EXPECT_EQ(actual.left(), expected.left());
        EXPECT_EQ(actual.height(), expected.height());
        ASSERT_EQ(mine.layout()->lineCount(), theirs.layout()->lineCount());
        for (int i = 0; i < mine.layout()->lineCount(); ++i) {
            EXPECT_EQ(mine.layout()->lineAt(i).textStart(), theirs.layout()->lineAt(i).textStart());
            EXPECT_EQ(mine.layout()->lineAt(i).x(), theirs.layout()->lineAt(i).x());
        }
    }
    EXPECT_EQ(layout(ours).documentSize().height(), layout(qts).documentSize().height());
    EXPECT_EQ(layout(ours).documentSize().width(), layout(qts).documentSize().width());
}

TEST_F(SideBySide, HitTestsFindWhatQtFinds)
{
    layOutAll(qts);
    for (QTextBlock block = qts.document()->begin(); block.isValid(); block = block.next()) {
        const QRectF place = layout(qts).blockBoundingRect(block);
        // Before each line's start, in it, past its end, and in the space above the paragraph.
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            const QRectF line =
                block.layout()->lineAt(i).naturalTextRect().translated(place.topLeft());
            for (const QPointF& point :
                 {QPointF(1, line.center().y()), QPointF(line.left() + 3, line.center().y()),
                  line.center(), QPointF(line.right() - 2, line.center().y()),
                  QPointF(1000, line.center().y()), QPointF(line.center().x(), place.top() - 2)}) {
                SCOPED_TRACE(testing::Message() << block.blockNumber() << " " << i << " "
                                                << point.x() << "," << point.y());
                for (Qt::HitTestAccuracy accuracy : {Qt::FuzzyHit, Qt::ExactHit})
                    EXPECT_EQ(layout(ours).hitTest(point, accuracy),
                              layout(qts).hitTest(point, accuracy));
            }
        }
    }
    const double past = layout(qts).documentSize().height() + 50;
    EXPECT_EQ(layout(ours).hitTest({10, past}, Qt::FuzzyHit),
              layout(qts).hitTest({10, past}, Qt::FuzzyHit));
}

TEST_F(SideBySide, CaretMovesByLinesAndPagesAsWithQt)
{
    // Down to the end, back up, then by pages both ways, from the middle of the first line.
    std::vector<Qt::Key> keys(60, Qt::Key_Down);
    keys.insert(keys.end(), 60, Qt::Key_Up);
    keys.insert(keys.end(), 4, Qt::Key_PageDown);
    keys.insert(keys.end(), 4, Qt::Key_PageUp);
    for (QTextEdit* edit : {&ours, &qts}) {
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(12);
        edit->setTextCursor(cursor);
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        QTest::keyClick(&ours, keys[i]);
        QTest::keyClick(&qts, keys[i]);
        ASSERT_EQ(ours.textCursor().position(), qts.textCursor().position()) << "key " << i;
        EXPECT_EQ(ours.verticalScrollBar()->value(), qts.verticalScrollBar()->value()) << i;
    }
}

TEST_F(SideBySide, LooksLikeQtWithListsPicturesAndASelection)
{
    for (QTextEdit* edit : {&ours, &qts}) {
        QTextCursor cursor(edit->document());
        cursor.setPosition(edit->document()->findBlockByNumber(4).position() + 5);
        cursor.setPosition(edit->document()->findBlockByNumber(7).position() + 9,
                           QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
        edit->verticalScrollBar()->setValue(
            int(layout(*edit).blockBoundingRect(edit->document()->findBlockByNumber(4)).top()) -
            20);
    }
    const QImage mine = ours.viewport()->grab().toImage();
    const QImage theirs = qts.viewport()->grab().toImage();
    ASSERT_EQ(mine.size(), theirs.size());
    const QRgb highlight = qts.palette().color(QPalette::Inactive, QPalette::Highlight).rgb();
    // Down past the paragraph with the picture.
    const QTextBlock picture = qts.document()->findBlockByNumber(11);
    const int end =
        int(layout(qts).blockBoundingRect(picture).top()) - qts.verticalScrollBar()->value();
    int highlighted = 0, differing = 0;
    for (int y = 0; y < end; ++y) {
        for (int x = 0; x < theirs.width(); ++x) {
            highlighted += theirs.pixel(x, y) == highlight;
            differing += mine.pixel(x, y) != theirs.pixel(x, y);
        }
    }
    EXPECT_GT(highlighted, 1000);
    // List markers differ only in the smoothing of their edges.
    EXPECT_LT(differing, 150);
}

TEST_F(SideBySide, WithoutWrapTheWidthIsTheWidestLine)
{
    for (QTextEdit* edit : {&ours, &qts}) {
        edit->setLineWrapMode(QTextEdit::NoWrap);
        layOutAll(*edit);
    }
    EXPECT_GT(layout(ours).documentSize().width(), 1000);
    EXPECT_NEAR(layout(ours).documentSize().width(), layout(qts).documentSize().width(), 1);
    EXPECT_EQ(ours.horizontalScrollBar()->maximum(), qts.horizontalScrollBar()->maximum());
}

// Paragraphs of many lengths in a 300-pixel-wide document.
void fillWithParagraphs(QTextDocument& document, int count)
{
    document.setTextWidth(300);
    QTextCursor cursor(&document);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(sentence(i % 17 * 3));
    }
}

// After each of thousands of random edits the kept heights agree with a layout made afresh.
TEST(DocumentLayoutEdits, KeptHeightsMatchAFreshLayout)
{
    QTextDocument document;
    fillWithParagraphs(document, 100);
    QTextCursor cursor(&document);
    auto* layout = new DocumentLayout(&document);
    document.setDocumentLayout(layout);
    QRandomGenerator random(7);
    for (int step = 0; step < 3000; ++step) {
        SCOPED_TRACE(step);
        const int length = document.characterCount() - 1;
        cursor.setPosition(random.bounded(length + 1));
        switch (random.bounded(5)) {
        case 0:
            cursor.insertText(sentence(random.bounded(1, 12)));
            break;
        case 1:
            cursor.insertBlock();
            break;
        case 2:
            cursor.setPosition(std::min(length, cursor.position() + random.bounded(1, 200)),
                               QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            break;
        case 3:
            // Two edits far apart in one undo step reach the layout as one change.
            cursor.beginEditBlock();
            cursor.insertText(QStringLiteral("x\nyy"));
            cursor.movePosition(QTextCursor::End);
            cursor.insertBlock();
            cursor.endEditBlock();
            break;
        default:
            random.bounded(2) ? document.undo() : document.redo();
        }
        ASSERT_EQ(layout->heights().size(), document.blockCount());
        const QTextBlock probe = document.findBlockByNumber(random.bounded(document.blockCount()));
        const QRectF place = layout->blockBoundingRect(probe);

        const std::unique_ptr<QTextDocument> copy(document.clone());
        copy->setTextWidth(300);
        auto* fresh = new DocumentLayout(copy.get());
        copy->setDocumentLayout(fresh);
        const QTextBlock probeCopy = copy->findBlock(probe.position());
        ASSERT_EQ(place.size(), fresh->blockBoundingRect(probeCopy).size());
        // Where it sits, once the paragraphs above are laid out in both.
        layOutAll(*layout, document);
        layOutAll(*fresh, *copy);
        ASSERT_EQ(layout->blockBoundingRect(probe), fresh->blockBoundingRect(probeCopy));
        if (step % 50 == 0) {
            for (int i = 0; i < document.blockCount(); ++i)
                ASSERT_NEAR(layout->heights().height(i), fresh->heights().height(i), 1e-6) << i;
            ASSERT_NEAR(layout->documentSize().height(), fresh->documentSize().height(), 1e-6);
        }
    }
}

TEST(DocumentLayoutEdits, TheRestIsLaidOutInTheBackground)
{
    QTextDocument document;
    fillWithParagraphs(document, 3000);
    const std::unique_ptr<QTextDocument> copy(document.clone());
    copy->setTextWidth(300);
    auto* forced = new DocumentLayout(copy.get());
    copy->setDocumentLayout(forced);
    layOutAll(*forced, *copy); // everything, at once

    auto* layout = new DocumentLayout(&document);
    document.setDocumentLayout(layout);
    layout->blockBoundingRect(document.firstBlock()); // what a first paint asks for
    ASSERT_NE(layout->documentSize().height(), forced->documentSize().height())
        << "the rest is estimated at first";
    // Unasked, the estimates become the real heights.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return layout->documentSize().height() == forced->documentSize().height(); }));
    for (int i = 0; i < document.blockCount(); i += 97)
        EXPECT_DOUBLE_EQ(layout->heights().height(i), forced->heights().height(i)) << i;
}

// Paragraphs the background measures apart from the document are as high as their own layouts
// make them once they are shown, with the same lines.
TEST(DocumentLayoutEdits, MeasuredHeightsAreThoseOfTheParagraphsOwnLayouts)
{
    QTextDocument document;
    document.setTextWidth(300);
    QTextCharFormat large;
    large.setFontPointSize(28);
    QTextBlockFormat tabs;
    tabs.setTabPositions({QTextOption::Tab(120, QTextOption::LeftTab)});
    // Many times over: a change of a few paragraphs is laid out at once, in their own layouts.
    for (int i = 0; i < 20; ++i) {
        fill(document);
        QTextCursor cursor(&document);
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock(QTextBlockFormat(), large); // empty, in a large font
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        cursor.insertText(sentence(5));
        cursor.insertText(sentence(4), large);
        cursor.insertText(sentence(9), QTextCharFormat());
        cursor.insertBlock(tabs);
        cursor.insertText(QStringLiteral("a\tb\tc ") + sentence(10));
        // Ending in a line break, its paragraph mark in a large font.
        cursor.insertBlock(QTextBlockFormat(), large);
        cursor.insertText(sentence(7) + QChar::LineSeparator, QTextCharFormat());
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    }
    ASSERT_GT(document.blockCount(), 256);
    auto* layout = new DocumentLayout(&document);
    document.setDocumentLayout(layout);
    ASSERT_TRUE(QTest::qWaitFor([&] { return layout->heightKnown(document.lastBlock()); }));
    std::vector<double> measured;
    std::vector<QList<std::pair<int, int>>> lines; // as the displayed lines read them
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        measured.push_back(layout->heights().height(block.blockNumber()));
        lines.push_back(layout->lineSpans(block));
    }
    const double documentHeight = layout->documentSize().height();

    layOutAll(*layout, document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const auto i = std::size_t(block.blockNumber());
        EXPECT_DOUBLE_EQ(layout->heights().height(int(i)), measured[i]) << i;
        EXPECT_EQ(DocumentLayout::lineSpans(*block.layout()), lines[i]) << i;
    }
    EXPECT_DOUBLE_EQ(layout->documentSize().height(), documentHeight);
}

bool hasOurLayout(const RichEdit& edit)
{
    return qobject_cast<DocumentLayout*>(edit.document()->documentLayout()) != nullptr;
}

// Our layout lays out the tables read from RTF, those nested in cells too; Qt's takes over where a
// table of another kind comes in (from a web page) and gives way again when it goes.
TEST(RichEditLayout, OursWithTablesFromRtfQtsWithOthers)
{
    RichEdit edit;
    edit.resize(300, 200);
    edit.show();
    EXPECT_TRUE(hasOurLayout(edit));

    const QByteArray table =
        "{\\rtf1\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row\\pard c\\par}";
    edit.loadContent(table);
    EXPECT_TRUE(hasOurLayout(edit));
    const QByteArray nested =
        "{\\rtf1\\pard\\intbl\\itap2 a\\nestcell{\\*\\nesttableprops\\trowd\\cellx500\\nestrow}"
        "\\pard\\intbl\\itap1\\cell\\trowd\\cellx1000\\row\\pard c\\par}";
    edit.loadContent(nested);
    EXPECT_TRUE(hasOurLayout(edit));
    edit.loadContent("plain");
    EXPECT_TRUE(hasOurLayout(edit));

    // A web page's table of bevelled borders is ours too, one of dotted borders is not.
    auto paste = [&](const char* html) {
        auto* data = new QMimeData;
        data->setHtml(html);
        QApplication::clipboard()->setMimeData(data);
        edit.paste();
    };
    paste("<table border=1 cellspacing=2><tr><td>a</td><td>b</td></tr></table>");
    EXPECT_TRUE(hasOurLayout(edit));
    paste("<table border=1 style='border-style: dotted'><tr><td>a</td></tr></table>");
    EXPECT_FALSE(hasOurLayout(edit));
    edit.undo();
    EXPECT_TRUE(hasOurLayout(edit));

    // A large paste goes in with the layout paused, then back on ours.
    QApplication::clipboard()->setText(sentence(40'000));
    edit.paste();
    EXPECT_TRUE(hasOurLayout(edit));
    EXPECT_GT(edit.document()->documentLayout()->documentSize().height(), 10'000);
}

// A jump to the end lays out what it shows, not all the text before it; the background then
// lays out the rest without moving the text the view shows.
TEST(RichEditLayout, AJumpFarDownLaysOutWhatItShowsAndTheViewStaysOnIt)
{
    // Wide letters: the estimates from their count are short of the real heights.
    QByteArray text;
    for (int i = 0; i < 20'000; ++i)
        text += QByteArray(i % 7 * 15, 'W').replace("WWWWW", "WWWW ") + '\n';
    RichEdit edit;
    edit.resize(300, 200);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    edit.loadContent(text);
    QTest::keyClick(&edit, Qt::Key_End, Qt::ControlModifier);
    edit.viewport()->repaint();
    const QTextDocument& document = *edit.document();
    const auto& layout = *qobject_cast<DocumentLayout*>(document.documentLayout());
    const QTextBlock middle = document.findBlockByNumber(10'000);
    EXPECT_FALSE(layout.heightKnown(middle)) << "the middle is not laid out yet";
    const int shown = edit.cursorForPosition(QPoint(5, 5)).block().blockNumber();

    ASSERT_TRUE(QTest::qWaitFor([&] { return layout.heightKnown(middle); }, 20'000));
    // Measured only: the lines of paragraphs not shown are not kept.
    EXPECT_EQ(middle.layout()->lineCount(), 0);
    edit.viewport()->repaint();
    EXPECT_EQ(edit.cursorForPosition(QPoint(5, 5)).block().blockNumber(), shown);
    EXPECT_EQ(edit.textCursor().position(), document.characterCount() - 1);
}

} // namespace
