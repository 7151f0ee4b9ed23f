#include "DocumentLayout.h"

#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>
#include <gtest/gtest.h>
// To see whether Qt analysed a paragraph's text: its engine's items.
#include <private/qtextengine_p.h>

namespace {

const QString words = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy. ");

// Qt's text engine of the paragraph's own layout, as Qt's cursor left it after looking for a line.
const QTextEngine& engineOf(const QTextBlock& block)
{
    return *block.layout()->engine();
}

} // namespace

// After any edit, Qt's cursors and text control look for the caret's line in a paragraph laid out
// in slices without analysing its text, and the layout holds the paragraph's text as it is.
TEST(QtLineLookups, FindNoLineInALongParagraphWithoutAnalysingItAfterEdits)
{
    QTextEdit edit;
    edit.resize(400, 300);
    QTextDocument& document = *edit.document();
    document.setDocumentLayout(new DocumentLayout(&document));
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("Nadpis"));
    cursor.insertBlock();
    cursor.insertText(words.repeated(2'500));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("Konec"));
    const QTextBlock paragraph = document.findBlockByNumber(1);
    ASSERT_TRUE(
        qobject_cast<DocumentLayout*>(document.documentLayout())->laidOutInSlices(paragraph));
    QRandomGenerator random(5);
    const auto somewhere = [&] {
        return paragraph.position() + random.bounded(paragraph.length());
    };
    for (int step = 0; step < 120; ++step) {
        SCOPED_TRACE(step);
        // A few edits at once, as typing makes them, before Qt looks for a line.
        cursor.beginEditBlock();
        for (int edits = random.bounded(1, 4); edits > 0; --edits) {
            cursor.setPosition(somewhere());
            switch (random.bounded(6)) {
            case 0:
                cursor.insertText(words.left(random.bounded(1, 12)));
                break;
            case 1:
                // More than is read a character at a time.
                cursor.insertText(QString(70'000, QLatin1Char('w')));
                break;
            case 2:
                cursor.setPosition(std::min(paragraph.position() + paragraph.length() - 1,
                                            cursor.position() + random.bounded(1, 3'000)),
                                   QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
                break;
            case 3: {
                cursor.setPosition(std::min(paragraph.position() + paragraph.length() - 1,
                                            cursor.position() + random.bounded(1, 400)),
                                   QTextCursor::KeepAnchor);
                QTextCharFormat bold;
                bold.setFontWeight(random.bounded(2) ? QFont::Bold : QFont::Normal);
                cursor.mergeCharFormat(bold);
                break;
            }
            case 4:
                // In another paragraph.
                cursor.setPosition(1);
                cursor.insertText(QStringLiteral("x"));
                break;
            default:
                cursor.deletePreviousChar();
            }
        }
        cursor.endEditBlock();
        while (paragraph.length() > 300'000) {
            cursor.setPosition(paragraph.position());
            cursor.setPosition(paragraph.position() + 100'000, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        const auto lookedWithoutAnalysing = [&] {
            const QTextEngine& engine = engineOf(paragraph);
            ASSERT_NE(engine.layoutData, nullptr);
            EXPECT_TRUE(engine.layoutData->items.isEmpty()) << "the text was analysed";
            ASSERT_EQ(engine.layoutData->string, paragraph.text());
        };
        // Each of Qt's ways to look: an undo that leaves the caret there, a cursor moved, the
        // caret shown.
        if (step % 3 == 2) {
            edit.undo();
            if (edit.textCursor().block() == paragraph)
                lookedWithoutAnalysing();
        }
        QTextCursor moved(&document);
        moved.setPosition(somewhere());
        if (step % 3 == 1)
            edit.setTextCursor(moved);
        lookedWithoutAnalysing();
    }
}

// While an input method composes text in the paragraph, the layout's text holds it, and only
// while it does.
TEST(QtLineLookups, TextBeingComposedIsInTheLayoutsText)
{
    QTextEdit edit;
    QTextDocument& document = *edit.document();
    document.setDocumentLayout(new DocumentLayout(&document));
    QTextCursor cursor(&document);
    cursor.insertText(words.repeated(1'000));
    const QTextBlock paragraph = document.firstBlock();
    const auto lookedUp = [&] {
        QTextCursor(&document).setPosition(20);
        return engineOf(paragraph).layoutData->string;
    };
    const std::pair<int, QString> steps[] = {
        {20, QStringLiteral("n")},
        {20, QStringLiteral("ni")},
        {-1, {}},
        {500, QStringLiteral("ž")},
    };
    for (const auto& [at, composed] : steps) {
        SCOPED_TRACE(composed.toStdString());
        paragraph.layout()->setPreeditArea(at, composed);
        EXPECT_EQ(lookedUp(), paragraph.text().insert(std::max(at, 0), composed));
        cursor.setPosition(10);
        cursor.insertText(QStringLiteral("a"));
        EXPECT_EQ(lookedUp(), paragraph.text().insert(std::max(at, 0), composed));
    }
}
