/*
 * Checks DocumentLayout, which can lay a very long paragraph out in slices, against Qt's own
 * document layout of an identical document. fillWith builds three paragraphs: one sentence, the
 * case's long text with bold runs, and one more sentence, so block 1 is always the paragraph under
 * test. Most tests fill a plain QTextEdit for Qt and a second editor, often a RichEdit, whose
 * layout is a DocumentLayout, then compare lines, heights, hits, word steps, keys, clicks, typing,
 * undo and input method answers. lineAt may lay out lines far ahead of those before them, so tests
 * that compare whole lines first call lineSpans to lay them out in order.
 */
#include "CaretMoves.h"
#include "DocumentLayout.h"
#include "RichEdit.h"

#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// Each repeat ends in a space, so repeated sentences stay separate words and lines can break
// between them.
const QString prose = QStringLiteral(
    "Žluťoučký kůň úpěl ďábelské ódy, a pak běžel přes louku k řece, kde pil vodu. ");

// One parametrised case: the name appears in test names and failures, the text fills the long
// paragraph, and the format becomes that paragraph's block format.
struct LongCase
{
    const char* name;
    QString text;
    QTextBlockFormat format;
};

// Lets gtest print a case by its name alone instead of its tens of thousands of characters.
void PrintTo(const LongCase& longCase, std::ostream* out)
{
    *out << longCase.name;
}

// Five paragraphs: plain prose, one 40,000-letter word, a 30,000-letter word between 100 sentences
// on each side, prose with margins, a first-line indent and justification, and prose at 150% line
// height.
std::vector<LongCase> longCases()
{
    QTextBlockFormat indented;
    indented.setLeftMargin(20);
    indented.setRightMargin(15);
    indented.setTextIndent(30);
    indented.setAlignment(Qt::AlignJustify);
    QTextBlockFormat spaced;
    spaced.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    return {
        {"prose", prose.repeated(800), {}},
        {"one_long_word", QString(40'000, QLatin1Char('x')), {}},
        {"a_long_word_among_words",
         prose.repeated(100) + QString(30'000, QLatin1Char('m')) + prose.repeated(100),
         {}},
        {"justified_with_margins", prose.repeated(500), indented},
        {"spaced_lines", prose.repeated(400), spaced},
    };
}

// Leaves three paragraphs: one sentence, the case's text in the case's block format, and one
// sentence, so the long paragraph has neighbours above and below.
void fillWith(QTextDocument& document, const LongCase& longCase)
{
    QTextCursor cursor(&document);
    cursor.insertText(prose);
    cursor.insertBlock(longCase.format);
    // Runs of bold, so that a slice starts and ends inside formats too.
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // Every 1000 characters go in as 700 plain, then 300 bold: for at = 0, offsets 0 to 699 are
    // plain and 700 to 999 bold. Near the end mid returns a shorter or empty string, so the last
    // chunk may be short.
    for (qsizetype at = 0; at < longCase.text.size(); at += 1000) {
        cursor.insertText(longCase.text.mid(at, 700));
        cursor.insertText(longCase.text.mid(at + 700, 300), bold);
        cursor.setCharFormat({});
    }
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertText(prose);
}

// Qt's lines of a block as (start, length) pairs counted from the block's start, the form
// lineSpans is compared in. It reads the block's layout as it stands, so Qt's document layout must
// have laid the block out first.
QList<std::pair<int, int>> qtLines(const QTextBlock& block)
{
    QList<std::pair<int, int>> lines;
    for (int i = 0; i < block.layout()->lineCount(); ++i)
        lines.append(
            {block.layout()->lineAt(i).textStart(), block.layout()->lineAt(i).textLength()});
    return lines;
}

// Fills two editors alike at the same size; ours then gets a DocumentLayout while qts keeps Qt's,
// and each test compares the long paragraph between them.
class LongParagraphs : public ::testing::TestWithParam<LongCase>
{
protected:
    void SetUp() override
    {
        for (QTextEdit* edit : {&ours, &qts}) {
            fillWith(*edit->document(), GetParam());
            edit->resize(340, 260);
            edit->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(edit));
        }
        // The document takes ownership of the layout it is given, so the raw pointer is never
        // deleted here.
        layout = new DocumentLayout(ours.document());
        ours.document()->setDocumentLayout(layout);
        // Each case must be long enough to be laid out in slices; the tests below are about the
        // sliced layout, not a whole one.
        ASSERT_TRUE(layout->laidOutInSlices(block(ours)));
    }
    // Block 1 is the long paragraph fillWith puts between two sentences.
    static QTextBlock block(QTextEdit& edit) { return edit.document()->findBlockByNumber(1); }

    QTextEdit ours;
    QTextEdit qts;
    DocumentLayout* layout = nullptr;
};

TEST_P(LongParagraphs, LinesAndHeightAreThoseOfOneLayoutOfTheWholeParagraph)
{
    // Asking Qt for the rectangle lays the block out, which qtLines reads next.
    const QRectF qtPlace = qts.document()->documentLayout()->blockBoundingRect(block(qts));
    EXPECT_EQ(layout->lineSpans(block(ours)), qtLines(block(qts)));
    const QRectF place = layout->blockBoundingRect(block(ours));
    EXPECT_EQ(place.top(), qtPlace.top());
    EXPECT_NEAR(place.height(), qtPlace.height(), 1e-6);
    // And the paragraph after it sits where Qt puts it.
    const QTextBlock after = block(ours).next();
    // The next block's top shows that the paragraph's height also places what follows it.
    EXPECT_EQ(layout->blockBoundingRect(after).top(),
              qts.document()->documentLayout()->blockBoundingRect(block(qts).next()).top());
}

TEST_P(LongParagraphs, LinesAndHitsAreWhereQtHasThem)
{
    // Only for its side effect: Qt lays the block out, so its QTextLayout below has lines.
    qts.document()->documentLayout()->blockBoundingRect(block(qts));
    layout->lineSpans(block(ours)); // in order, not ahead of the lines before
    const QTextLayout& qtLayout = *block(qts).layout();
    const QPointF qtPlace = qtLayout.position();
    const int base = block(ours).position();
    QRandomGenerator random(3);
    for (int probe = 0; probe < 60; ++probe) {
        // bounded(length) gives 0 to length - 1, where length counts the block's separator, so the
        // last probe can be the position at the paragraph's end.
        const int offset = random.bounded(block(ours).length());
        SCOPED_TRACE(offset);
        const QTextLine qtLine = qtLayout.lineForTextPosition(offset);
        // lineAt takes a document position and Qt's lineForTextPosition an offset in the block, so
        // base is added to ours and to Qt's starts.
        const DocumentLayout::Line line = layout->lineAt(base + offset);
        EXPECT_EQ(line.start, base + qtLine.textStart());
        EXPECT_EQ(line.end, base + qtLine.textStart() + qtLine.textLength());
        // Qt's line rectangles are relative to the layout's position; translating them gives
        // document coordinates, the ones lineAt returns.
        EXPECT_EQ(line.rect, qtLine.rect().translated(qtPlace));
        EXPECT_NEAR(line.caretX, qtPlace.x() + qtLine.cursorToX(offset), 1e-6);
        // A point on the line finds what Qt finds there.
        const QPointF point(random.bounded(300), line.rect.center().y());
        EXPECT_EQ(layout->hitTest(point, Qt::FuzzyHit),
                  qts.document()->documentLayout()->hitTest(point, Qt::FuzzyHit));
    }
}

// Ctrl+Left and Ctrl+Right and a double-click read only the text near the caret; they go where
// Qt's steps over words go and select the word Qt selects, over words longer than that text too.
TEST_P(LongParagraphs, WordStepsAndWordsAreQts)
{
    const int base = block(ours).position();
    const int length = block(ours).length() - 1;
    // Both ends of the paragraph, where a word step meets the break, and 40 random offsets between
    // them.
    QList<int> offsets = {1, 2, length - 2, length - 1};
    QRandomGenerator random(8);
    for (int probe = 0; probe < 40; ++probe)
        offsets.append(random.bounded(1, length));
    for (const int offset : offsets) {
        SCOPED_TRACE(offset);
        for (const bool forward : {false, true}) {
            QTextCursor qtCursor(qts.document());
            qtCursor.setPosition(base + offset);
            qtCursor.movePosition(forward ? QTextCursor::WordRight : QTextCursor::WordLeft);
            EXPECT_EQ(wordStep(block(ours), base + offset, forward), qtCursor.position());
        }
        QTextCursor qtWord(qts.document());
        qtWord.setPosition(base + offset);
        qtWord.select(QTextCursor::WordUnderCursor);
        EXPECT_EQ(wordAt(block(ours), base + offset),
                  std::make_pair(qtWord.selectionStart(), qtWord.selectionEnd()));
    }
    // Over the paragraph break Qt's own step goes on.
    EXPECT_EQ(wordStep(block(ours), base, false), -1);
    EXPECT_EQ(wordStep(block(ours), base + length, true), -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, LongParagraphs, ::testing::ValuesIn(longCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Edits anywhere in a long paragraph lay out again only what they touched; what they keep must be
// what a fresh layout of the same text makes.
TEST(LongParagraphEdits, KeptLinesMatchAFreshLayout)
{
    QTextEdit edit;
    // 300 sentences, a 30,000-letter word and 300 more sentences, in the default block format.
    fillWith(*edit.document(),
             {"mixed",
              prose.repeated(300) + QString(30'000, QLatin1Char('m')) + prose.repeated(300),
              {}});
    edit.resize(340, 260);
    QTextDocument& document = *edit.document();
    auto* layout = new DocumentLayout(&document);
    document.setDocumentLayout(layout);
    const QTextBlock paragraph = document.findBlockByNumber(1);
    QTextCursor cursor(&document);
    QRandomGenerator random(11);
    for (int step = 0; step < 50; ++step) {
        SCOPED_TRACE(step);
        const int start = paragraph.position();
        // On steps 0, 3, 6 and so on a new layout replaces the old one and is asked for one line
        // at a random place, so the edit that follows meets lines laid out far ahead with a gap
        // before them.
        if (step % 3 == 0) {
            // Nothing laid out yet, then lines far ahead of those laid out in order.
            layout = new DocumentLayout(&document);
            document.setDocumentLayout(layout);
            layout->lineAt(start + random.bounded(paragraph.length()));
        }
        cursor.setPosition(start + random.bounded(paragraph.length()));
        // Four kinds of edit at a random place: 1 to 39 characters of prose, a word of 1 to 2,999
        // letters, a deletion of up to 1,999 characters, or italic set or cleared on up to 499.
        switch (random.bounded(4)) {
        case 0:
            cursor.insertText(prose.left(random.bounded(1, 40)));
            break;
        case 1:
            cursor.insertText(QString(random.bounded(1, 3000), QLatin1Char('w')));
            break;
        case 2:
            // The selection stops at start + length - 1, the position just before the paragraph's
            // separator, so it never reaches the next paragraph.
            cursor.setPosition(std::min(start + paragraph.length() - 1,
                                        cursor.position() + random.bounded(1, 2000)),
                               QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            break;
        default: {
            cursor.setPosition(std::min(start + paragraph.length() - 1,
                                        cursor.position() + random.bounded(1, 500)),
                               QTextCursor::KeepAnchor);
            QTextCharFormat italic;
            italic.setFontItalic(random.bounded(2) == 0);
            cursor.mergeCharFormat(italic);
        }
        }
        // Every edit here must leave the paragraph in slices, so what is compared below is the
        // lines the edit kept.
        ASSERT_TRUE(layout->laidOutInSlices(paragraph));
        // A copy at the same width with a fresh DocumentLayout gives the lines the same text has
        // when laid out from scratch.
        const std::unique_ptr<QTextDocument> copy(document.clone());
        copy->setTextWidth(document.textWidth());
        auto* fresh = new DocumentLayout(copy.get());
        copy->setDocumentLayout(fresh);
        const QTextBlock copied = copy->findBlockByNumber(1);
        const auto kept = layout->lineSpans(paragraph);
        const auto made = fresh->lineSpans(copied);
        // Line by line first, so a failure names the first differing line before any difference in
        // count.
        for (int i = 0; i < std::min(kept.size(), made.size()); ++i)
            ASSERT_EQ(kept[i], made[i]) << "line " << i << " of " << made.size();
        ASSERT_EQ(kept.size(), made.size());
        ASSERT_NEAR(layout->blockBoundingRect(paragraph).height(),
                    fresh->blockBoundingRect(copied).height(), 1e-6);
    }
}

// Qt reports text being composed by an input method as a change of the whole paragraph, and so a
// new paragraph format: the lines stay for the one and are laid out again for the other.
TEST(LongParagraphEdits, AParagraphFormatAfterAComposition)
{
    RichEdit edit;
    fillWith(*edit.document(), longCases()[0]);
    edit.resize(340, 260);
    QTextDocument& document = *edit.document();
    const auto& layout = *qobject_cast<DocumentLayout*>(document.documentLayout());
    const QTextBlock paragraph = document.findBlockByNumber(1);
    QTextCursor cursor(paragraph);
    cursor.setPosition(paragraph.position() + 40);
    edit.setTextCursor(cursor);
    const auto plain = layout.lineSpans(paragraph);
    // Composing "ni" and then committing "ň" in its place.
    QInputMethodEvent composing(QStringLiteral("ni"), {});
    QApplication::sendEvent(&edit, &composing);
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("ň"));
    QApplication::sendEvent(&edit, &committed);
    QTextBlockFormat indented;
    indented.setLeftMargin(60);
    // A 60-pixel left margin narrows every line, so the lines must change from plain.
    cursor.mergeBlockFormat(indented);
    const std::unique_ptr<QTextDocument> copy(document.clone());
    copy->setTextWidth(document.textWidth());
    auto* fresh = new DocumentLayout(copy.get());
    copy->setDocumentLayout(fresh);
    // Of the lines laid out in both so far.
    const auto kept = layout.lineSpans(paragraph);
    const auto made = fresh->lineSpans(copy->findBlockByNumber(1));
    // Only lines all three lists have, since each layout may have laid out a different number;
    // more than 10 must be compared.
    const qsizetype both = std::min({kept.size(), made.size(), plain.size()});
    ASSERT_GT(both, 10);
    EXPECT_EQ(kept.mid(0, both), made.mid(0, both));
    EXPECT_NE(kept.mid(0, both), plain.mid(0, both)) << "the lines are shorter";
}

// Letters keep a long paragraph in slices; a picture in it has Qt's layout of it place the
// picture, and the paragraph is laid out whole again.
TEST(LongParagraphEdits, APictureInItEndsTheSlices)
{
    QTextDocument document;
    fillWith(document, longCases()[0]);
    document.setTextWidth(300);
    auto* layout = new DocumentLayout(&document);
    document.setDocumentLayout(layout);
    const auto paragraph = [&] { return document.findBlockByNumber(1); };
    ASSERT_TRUE(layout->laidOutInSlices(paragraph()));
    QTextCursor cursor(&document);
    cursor.setPosition(paragraph().position() + 20'000);
    cursor.insertText(QStringLiteral("abc"));
    EXPECT_TRUE(layout->laidOutInSlices(paragraph()));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // A 40 by 30 red picture stored as the resource named "picture", which the image format below
    // refers to by that name.
    document.addResource(QTextDocument::ImageResource, QUrl("picture"), picture);
    QTextImageFormat image;
    image.setName("picture");
    image.setWidth(40);
    image.setHeight(30);
    cursor.insertImage(image);
    EXPECT_FALSE(layout->laidOutInSlices(paragraph()));
    // Qt's own QTextLayout of the block now holds the lines.
    EXPECT_GT(paragraph().layout()->lineCount(), 0);
}

// A jump far into a long paragraph lays out lines there at once, not all the lines before them;
// laid out in order in the background, they become the paragraph's own.
TEST(LongParagraphJumps, LinesFarAheadAtOnceAndTheParagraphsOwnLater)
{
    QTextEdit edit;
    fillWith(*edit.document(), {"prose", prose.repeated(4000), {}});
    edit.resize(340, 260);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    auto* layout = new DocumentLayout(edit.document());
    edit.document()->setDocumentLayout(layout);
    const QTextBlock paragraph = edit.document()->findBlockByNumber(1);
    const int end = paragraph.position() + paragraph.length() - 1;

    // A copy laid out in order from the start by lineSpans, the reference for lines and height.
    const std::unique_ptr<QTextDocument> copy(edit.document()->clone());
    copy->setTextWidth(edit.document()->textWidth());
    auto* inOrder = new DocumentLayout(copy.get());
    copy->setDocumentLayout(inOrder);
    const QTextBlock copied = copy->findBlockByNumber(1);
    inOrder->lineSpans(copied);

    // Asked first for the last line, ours lays out the line ending at the paragraph's end without
    // the lines before it.
    const DocumentLayout::Line atEnd = layout->lineAt(end);
    EXPECT_EQ(atEnd.end, end);
    EXPECT_LT(atEnd.start, end);
    const double height = inOrder->blockBoundingRect(copied).height();
    EXPECT_NE(layout->blockBoundingRect(paragraph).height(), height)
        << "the lines before the end are not laid out yet";

    // qWaitFor keeps processing events for up to 20 seconds, letting the background layout run
    // until the height matches the reference.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return layout->blockBoundingRect(paragraph).height() == height; }, 20'000));
    const DocumentLayout::Line laid = layout->lineAt(end);
    const DocumentLayout::Line expected = inOrder->lineAt(end);
    EXPECT_EQ(laid.start, expected.start);
    EXPECT_EQ(laid.rect, expected.rect);
    EXPECT_EQ(layout->lineSpans(paragraph), inOrder->lineSpans(copied));
}

// The editing area beside a QTextEdit on Qt's layout, both showing the same long paragraph.
class LongParagraphBesideQt : public ::testing::Test
{
protected:
    // Both editors get the prose case at 340 by 260 and are shown; ours is a RichEdit, qts a plain
    // QTextEdit.
    void SetUp() override
    {
        for (QTextEdit* edit : both()) {
            fillWith(*edit->document(), longCases()[0]);
            edit->resize(340, 260);
            edit->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(edit));
        }
    }
    std::array<QTextEdit*, 2> both() { return {&ours, &qts}; }
    void putCaretAt(int position)
    {
        for (QTextEdit* edit : both()) {
            QTextCursor cursor(edit->document());
            cursor.setPosition(position);
            edit->setTextCursor(cursor);
        }
    }

    RichEdit ours;
    QTextEdit qts;
};

// Qt's own cursor movement does not see the lines of a paragraph laid out in slices; the keys
// must still take the caret where they take it on Qt's layout.
TEST_F(LongParagraphBesideQt, KeysMoveByItsLinesAsOnQtsLayout)
{
    putCaretAt(3);
    auto* layout = qobject_cast<DocumentLayout*>(ours.document()->documentLayout());
    ASSERT_NE(layout, nullptr);
    // In order: lines laid out ahead of them, where Ctrl+End goes, may differ until then.
    layout->lineSpans(ours.document()->findBlockByNumber(1));
    // Each key goes to both editors, covering line moves, word moves, Shift selections, Home, End
    // and Ctrl+End.
    const std::pair<int, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Down, Qt::NoModifier},
        {Qt::Key_Down, Qt::NoModifier},
        {Qt::Key_Down, Qt::NoModifier},
        {Qt::Key_Left, Qt::ControlModifier},
        {Qt::Key_Left, Qt::ControlModifier},
        {Qt::Key_Right, Qt::ControlModifier},
        {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_Left, Qt::ControlModifier}, // from a selection
        {Qt::Key_Right, Qt::ShiftModifier},
        {Qt::Key_Right, Qt::ControlModifier},
        {Qt::Key_End, Qt::NoModifier},
        {Qt::Key_Down, Qt::ShiftModifier},
        {Qt::Key_Home, Qt::NoModifier},
        {Qt::Key_Up, Qt::NoModifier},
        {Qt::Key_Up, Qt::NoModifier},
        {Qt::Key_Up, Qt::NoModifier},
        {Qt::Key_End, Qt::ControlModifier},
        {Qt::Key_Up, Qt::NoModifier},
        {Qt::Key_Up, Qt::ShiftModifier},
        {Qt::Key_End, Qt::NoModifier},
        {Qt::Key_Down, Qt::NoModifier},
        {Qt::Key_Left, Qt::NoModifier},
        {Qt::Key_Left, Qt::ShiftModifier},
        {Qt::Key_Right, Qt::NoModifier},
        {Qt::Key_Right, Qt::ShiftModifier},
        {Qt::Key_Right, Qt::NoModifier},
    };
    // ASSERT stops at the first key where the editors part, since every later key would start from
    // different places.
    for (const auto& [key, modifiers] : keys) {
        SCOPED_TRACE(QKeySequence(key | modifiers).toString().toStdString());
        QTest::keyClick(&ours, Qt::Key(key), modifiers);
        QTest::keyClick(&qts, Qt::Key(key), modifiers);
        ASSERT_EQ(ours.textCursor().position(), qts.textCursor().position());
        ASSERT_EQ(ours.textCursor().anchor(), qts.textCursor().anchor());
    }
}

// Qt's text control selects a double-clicked word only where the paragraph's own layout has
// the line.
TEST_F(LongParagraphBesideQt, ADoubleClickSelectsTheWordAsOnQtsLayout)
{
    const QTextBlock paragraph = ours.document()->findBlockByNumber(1);
    putCaretAt(paragraph.position());
    ASSERT_EQ(ours.verticalScrollBar()->value(), qts.verticalScrollBar()->value());
    const double top = qobject_cast<DocumentLayout*>(ours.document()->documentLayout())
                           ->blockBoundingRect(paragraph)
                           .top();
    int words = 0;
    for (int x = 10; x < 330; x += 23) {
        for (const int line : {1, 4}) {
            const QPoint point(x, int(top) + line * ours.fontMetrics().height() + 3);
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(point.x()).arg(point.y()).toStdString());
            for (QTextEdit* edit : both())
                QTest::mouseDClick(edit->viewport(), Qt::LeftButton, {}, point);
            ASSERT_EQ(ours.textCursor().block(), paragraph);
            EXPECT_EQ(ours.textCursor().anchor(), qts.textCursor().anchor());
            EXPECT_EQ(ours.textCursor().position(), qts.textCursor().position());
            // Counts the clicks Qt's editor turned into a selected word; more than 10 of the 28
            // must hit a word.
            words += qts.textCursor().hasSelection();
            // Far enough from the word not to count as a third click.
            for (QTextEdit* edit : both())
                QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
        }
    }
    EXPECT_GT(words, 10);
}

TEST(LongParagraphInTheEditingArea, TheCaretStaysInViewWhileTypingAndPagingDeepInIt)
{
    RichEdit edit;
    fillWith(*edit.document(), longCases()[0]);
    edit.resize(340, 260);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    auto& layout = *qobject_cast<DocumentLayout*>(edit.document()->documentLayout());
    // True when the caret's line lies wholly within the vertical range the viewport shows, taking
    // the scroll value as the document y at the viewport's top.
    const auto caretShown = [&] {
        const QRectF line = layout.lineAt(edit.textCursor().position()).rect;
        const int top = edit.verticalScrollBar()->value();
        return line.top() >= top && line.bottom() <= top + edit.viewport()->height();
    };
    QTextCursor cursor(edit.document());
    cursor.setPosition(edit.document()->findBlockByNumber(1).position() + 30'000);
    edit.setTextCursor(cursor);
    QTest::keyClicks(&edit, QStringLiteral("abc"));
    EXPECT_TRUE(QTest::qWaitFor(caretShown));
    const QRectF before = layout.lineAt(edit.textCursor().position()).rect;
    QTest::keyClick(&edit, Qt::Key_PageDown);
    EXPECT_TRUE(QTest::qWaitFor(caretShown));
    const double moved = layout.lineAt(edit.textCursor().position()).rect.top() - before.top();
    EXPECT_GT(moved, 0.7 * edit.viewport()->height());
    EXPECT_LT(moved, 1.3 * edit.viewport()->height());
}

// Letters, Backspace and Delete inside such a paragraph go into the document without Qt's text
// control: the text, the caret, the formats and the undo steps must still be Qt's.
TEST_F(LongParagraphBesideQt, TypingAndUndoingItAreAsOnQtsLayout)
{
    const int start = 30'002; // just after a run of bold, so that deleting crosses formats
    for (QTextEdit* edit : both())
        edit->document()->clearUndoRedoStacks();
    putCaretAt(ours.document()->findBlockByNumber(1).position() + start);
    // The caret's paragraph must be laid out in slices for the typing path under test to be the
    // one taken.
    ASSERT_TRUE(qobject_cast<DocumentLayout*>(ours.document()->documentLayout())
                    ->laidOutInSlices(ours.textCursor().block()));
    const auto send = [](QTextEdit& edit, int key, Qt::KeyboardModifiers modifiers,
                         const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&edit, &press);
    };
    const auto key = [&](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return [=](QTextEdit& edit) { send(edit, key, modifiers, {}); };
    };
    // Sends one key press per character, keeping a surrogate pair together: for "abC\U0001F600", a
    // goes as key A, C as key C with Shift, and the emoji as key 0 with both halves as its text.
    const auto type = [&](const QString& text) {
        return [=](QTextEdit& edit) {
            for (qsizetype at = 0; at < text.size(); ++at) {
                const qsizetype length = text.at(at).isHighSurrogate() ? 2 : 1;
                const QString letter = text.mid(at, length);
                send(edit, letter.at(0).isLetter() ? letter.at(0).toUpper().unicode() : 0,
                     letter.at(0).isUpper() ? Qt::ShiftModifier : Qt::NoModifier, letter);
                at += length - 1;
            }
        };
    };
    const auto bold = [](QTextEdit& edit) {
        QTextCharFormat format;
        format.setFontWeight(QFont::Bold);
        edit.mergeCurrentCharFormat(format);
    };
    const auto toParagraphStart = [](QTextEdit& edit) {
        QTextCursor cursor = edit.textCursor();
        cursor.movePosition(QTextCursor::StartOfBlock);
        edit.setTextCursor(cursor);
    };
    // Each step runs on ours, then on qts, then both are compared; each continues from where the
    // previous step left the caret.
    const std::pair<const char*, std::function<void(QTextEdit&)>> steps[] = {
        {"letters", type(QStringLiteral("abC\U0001F600"))},
        {"backspace over a surrogate pair", key(Qt::Key_Backspace)},
        {"backspaces across a format",
         [&](QTextEdit& edit) {
             // From offset 30,005 after the last step, these delete back to 29,999, the last
             // character of the bold run.
             for (int i = 0; i < 6; ++i)
                 key(Qt::Key_Backspace)(edit);
         }},
        {"bold letters",
         [&](QTextEdit& edit) {
             bold(edit);
             type(QStringLiteral("de"))(edit);
         }},
        {"deletes after moving left",
         [&](QTextEdit& edit) {
             key(Qt::Key_Left)(edit);
             key(Qt::Key_Delete)(edit);
             key(Qt::Key_Delete)(edit);
         }},
        {"delete of a letter with its accent",
         [&](QTextEdit& edit) {
             // e with a combining acute accent, then z; the second Left steps over the accented e
             // as one character, and Delete must then remove what Qt removes there.
             type(QStringLiteral("e\u0301z"))(edit);
             key(Qt::Key_Left)(edit);
             key(Qt::Key_Left)(edit);
             key(Qt::Key_Delete)(edit);
         }},
        {"words taken back and forth",
         [&](QTextEdit& edit) {
             key(Qt::Key_Backspace, Qt::ControlModifier)(edit);
             key(Qt::Key_Backspace, Qt::ControlModifier)(edit);
             key(Qt::Key_Backspace)(edit);
             key(Qt::Key_Backspace, Qt::ControlModifier)(edit);
             key(Qt::Key_Left, Qt::ControlModifier)(edit);
             key(Qt::Key_Delete, Qt::ControlModifier)(edit);
             key(Qt::Key_Delete)(edit);
             key(Qt::Key_Delete, Qt::ControlModifier)(edit);
             type(QStringLiteral("q"))(edit);
             key(Qt::Key_Backspace, Qt::ControlModifier)(edit);
         }},
        {"a letter over a selection",
         [&](QTextEdit& edit) {
             for (int i = 0; i < 3; ++i)
                 key(Qt::Key_Right, Qt::ShiftModifier)(edit);
             type(QStringLiteral("xy"))(edit);
         }},
        {"text from an input method, then a letter",
         [&](QTextEdit& edit) {
             QInputMethodEvent committed;
             committed.setCommitString(QStringLiteral("ů"));
             QApplication::sendEvent(&edit, &committed);
             type(QStringLiteral("k"))(edit);
         }},
        {"line and paragraph breaks",
         [&](QTextEdit& edit) {
             type(QStringLiteral("g"))(edit);
             // Shift+Return, Return and keypad Enter: one break within the paragraph and two
             // paragraph breaks.
             key(Qt::Key_Return, Qt::ShiftModifier)(edit);
             type(QStringLiteral("h"))(edit);
             key(Qt::Key_Return)(edit);
             type(QStringLiteral("ij"))(edit);
             key(Qt::Key_Enter, Qt::KeypadModifier)(edit);
         }},
        {"backspace at the paragraph's start",
         [&](QTextEdit& edit) {
             toParagraphStart(edit);
             key(Qt::Key_Backspace)(edit);
         }},
    };
    // The text around the edits, readable where it differs, and then all of it.
    const auto around = [&](QTextEdit& edit) {
        // 30 characters from 10 before offset 30,002 of block 1, short enough for gtest to print.
        const int at = edit.document()->findBlockByNumber(1).position() + start;
        return edit.toPlainText().mid(at - 10, 30).toStdString();
    };
    const auto expectSame = [&] {
        ASSERT_EQ(around(ours), around(qts));
        ASSERT_TRUE(ours.toPlainText() == qts.toPlainText());
        ASSERT_EQ(ours.textCursor().position(), qts.textCursor().position());
        ASSERT_EQ(ours.textCursor().anchor(), qts.textCursor().anchor());
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step(ours);
        step(qts);
        expectSame();
    }
    EXPECT_EQ(ours.toHtml(), qts.toHtml());
    int undone = 0;
    // Undoes with Ctrl+Z as long as Qt can; ours must match after each undo and run out at the
    // same time, after more than 5 of them.
    while (qts.document()->isUndoAvailable()) {
        SCOPED_TRACE("undo " + std::to_string(++undone));
        ASSERT_TRUE(ours.document()->isUndoAvailable());
        key(Qt::Key_Z, Qt::ControlModifier)(ours);
        key(Qt::Key_Z, Qt::ControlModifier)(qts);
        expectSame();
    }
    EXPECT_FALSE(ours.document()->isUndoAvailable());
    EXPECT_GT(undone, 5);
}

// An input method asks where the caret is and for the text around it at each keystroke.
TEST_F(LongParagraphBesideQt, InputMethodsAreToldWhatQtsLayoutTellsThem)
{
    const auto ask = [](QTextEdit& edit, Qt::InputMethodQuery query) {
        QInputMethodQueryEvent event(query);
        QApplication::sendEvent(&edit, &event);
        return event.value(query);
    };
    // Adds each editor's scroll values to the rectangle it reports, so the two compare in document
    // terms whatever either view shows.
    const auto inView = [&](QTextEdit& edit, Qt::InputMethodQuery query) {
        return ask(edit, query)
            .toRectF()
            .translated(edit.horizontalScrollBar()->value(), edit.verticalScrollBar()->value());
    };
    const int base = ours.document()->findBlockByNumber(1).position();
    const int length = ours.document()->findBlockByNumber(1).length() - 1;
    // (position, anchor) pairs: no selection at 5, 20,000 and the end; 10 characters selected
    // before 30,000; the anchor at 100 with the caret at 40,000; and the anchor at document
    // position 10 in the first paragraph with the caret at 3.
    const std::pair<int, int> selections[] = {
        {base + 5, base + 5},        {base + 20'000, base + 20'000}, {base + 30'000, base + 29'990},
        {base + 40'000, base + 100}, {base + length, base + length}, {base + 3, 10},
    };
    for (const auto& [position, anchor] : selections) {
        SCOPED_TRACE(position - base);
        for (QTextEdit* edit : both()) {
            QTextCursor cursor(edit->document());
            cursor.setPosition(anchor);
            cursor.setPosition(position, QTextCursor::KeepAnchor);
            edit->setTextCursor(cursor);
            QApplication::processEvents();
        }
        EXPECT_EQ(inView(ours, Qt::ImCursorRectangle), inView(qts, Qt::ImCursorRectangle));
        EXPECT_EQ(inView(ours, Qt::ImAnchorRectangle), inView(qts, Qt::ImAnchorRectangle));

        // Of the paragraph's text, what is near the caret, and where the caret is in it.
        const QString surrounding = ask(ours, Qt::ImSurroundingText).toString();
        const int caret = ask(ours, Qt::ImCursorPosition).toInt();
        const int qtCaret = ask(qts, Qt::ImCursorPosition).toInt();
        // Ours answers with at most 2048 characters and at least 1024, or the whole paragraph if
        // it is shorter.
        EXPECT_LE(surrounding.size(), 2048);
        EXPECT_GE(surrounding.size(), std::min(length, 1024));
        // Ours must be the piece of Qt's text that starts caret characters before Qt's caret: with
        // Qt's caret at 20,000 and ours at 1,000, it starts at 19,000.
        EXPECT_EQ(
            surrounding,
            ask(qts, Qt::ImSurroundingText).toString().mid(qtCaret - caret, surrounding.size()));
        // An anchor outside our piece is reported at its nearest end: for the caret at 40,000 and
        // the anchor at 100, selected is -39,900 and clamps to -caret, the piece's start.
        const int selected = ask(qts, Qt::ImAnchorPosition).toInt() - qtCaret;
        EXPECT_EQ(ask(ours, Qt::ImAnchorPosition).toInt() - caret,
                  std::clamp(selected, -caret, int(surrounding.size()) - caret));
        const QString before = ask(ours, Qt::ImTextBeforeCursor).toString();
        const QString after = ask(ours, Qt::ImTextAfterCursor).toString();
        // The text before the caret must end Qt's and the text after must start Qt's, though both
        // may be shorter.
        EXPECT_GE(before.size(), std::min(position, 1024));
        EXPECT_TRUE(ask(qts, Qt::ImTextBeforeCursor).toString().endsWith(before));
        EXPECT_FALSE(after.isEmpty());
        EXPECT_TRUE(ask(qts, Qt::ImTextAfterCursor).toString().startsWith(after));
    }
}

// Qt keeps text being composed in the paragraph's own layout, which has none of the lines here.
TEST_F(LongParagraphBesideQt, TextBeingComposedShowsAtTheCaretAndTheViewStays)
{
    auto& layout = *qobject_cast<DocumentLayout*>(ours.document()->documentLayout());
    const int base = ours.document()->findBlockByNumber(1).position();
    // Just after a run of bold, which the letters take on.
    const int caret = base + 30'000;
    putCaretAt(caret);
    ours.setFocus();
    QApplication::processEvents();
    // The caret's line in the middle of the view, not where scrolling to it would put it.
    const int scrolled = int(layout.lineAt(caret).rect.top()) - ours.viewport()->height() / 2;
    ours.verticalScrollBar()->setValue(scrolled);
    const auto looks = [&] { return ours.viewport()->grab().toImage(); };
    // Crops the viewport image to where three letters at the caret fall: from 2 pixels right of
    // the caret, about the width of "xyz" and the line's height, with the scroll subtracted.
    const auto letters = [&](const QImage& image) {
        const DocumentLayout::Line line = layout.lineAt(caret);
        const QFontMetrics metrics(ours.document()->defaultFont());
        return image.copy(QRectF(line.caretX + 2, line.rect.top() - scrolled,
                                 metrics.horizontalAdvance(QStringLiteral("xyz")) - 3,
                                 line.rect.height())
                              .toRect());
    };
    const QImage before = looks();

    QInputMethodEvent composing(QStringLiteral("xyz"), {});
    QApplication::sendEvent(&ours, &composing);
    QApplication::processEvents();
    EXPECT_EQ(ours.verticalScrollBar()->value(), scrolled);
    const QImage composed = looks();
    EXPECT_NE(letters(composed), letters(before));
    QInputMethodEvent cancelled(QString(), {});
    QApplication::sendEvent(&ours, &cancelled);
    EXPECT_EQ(letters(looks()), letters(before));

    // The same letters typed there look the same, where they stay on the line.
    const int lineStart = layout.lineAt(caret).start;
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("xyz"));
    QApplication::sendEvent(&ours, &committed);
    QApplication::processEvents();
    EXPECT_EQ(ours.verticalScrollBar()->value(), scrolled);
    ASSERT_EQ(layout.lineAt(caret).start, lineStart);
    EXPECT_EQ(letters(looks()), letters(composed));
}

} // namespace
