#include "LongParagraphInputMethod.h"

#include "DocumentLayout.h"

#include <QRectF>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cmath>

namespace {

// As much text before and after the caret as Qt's text control gives at least.
constexpr int TextAroundCaret = 1024;

// Where the document's text has a table or another frame start and end.
constexpr QChar FrameStart(0xfdd0);
constexpr QChar FrameEnd(0xfdd1);

// The document's text between two positions, read a character at a time (a QTextCursor would have
// Qt analyse the whole paragraph), with paragraphs ending in '\n' as Qt's text control gives them.
QString plainTextBetween(const QTextDocument& document, int from, int to)
{
    QString text;
    for (int at = from; at < to; ++at) {
        const QChar c = document.characterAt(at);
        if (c == QChar::ParagraphSeparator)
            text.append(u'\n');
        else if (c != FrameStart && c != FrameEnd)
            text.append(c);
    }
    return text;
}

// Moved off a surrogate pair's second half, to keep the pair whole.
int pairStart(const QTextDocument& document, int position)
{
    return document.characterAt(position).isLowSurrogate() ? position - 1 : position;
}

} // namespace

std::optional<QVariant> inputMethodAnswerInSlices(const QTextEdit& edit, Qt::InputMethodQuery query)
{
    constexpr Qt::InputMethodQueries answered = Qt::ImCursorRectangle | Qt::ImAnchorRectangle |
                                                Qt::ImSurroundingText | Qt::ImCursorPosition |
                                                Qt::ImAnchorPosition | Qt::ImTextBeforeCursor |
                                                Qt::ImTextAfterCursor;
    const auto* layout = qobject_cast<DocumentLayout*>(edit.document()->documentLayout());
    const QTextCursor cursor = edit.textCursor();
    const QTextBlock block = cursor.block();
    if (!answered.testFlag(query) || !layout || !block.isValid() ||
        !(layout->laidOutInSlices(block) ||
          layout->laidOutInSlices(edit.document()->findBlock(cursor.anchor()))))
        return std::nullopt;
    const QTextDocument& document = *edit.document();
    const int position = cursor.position();
    const auto caretRect = [&](int at) {
        const DocumentLayout::Line line = layout->lineAt(at);
        const QVariant cursorWidth = layout->property("cursorWidth");
        const QPointF scrolled(edit.horizontalScrollBar()->value(),
                               edit.verticalScrollBar()->value());
        // Of the line's height, Qt gives whole pixels.
        return QRectF(line.caretX, line.rect.top(), cursorWidth.isValid() ? cursorWidth.toInt() : 1,
                      std::ceil(line.rect.height()))
            .translated(-scrolled);
    };
    // The paragraph's text near the caret, in place of all of it.
    const int blockEnd = block.position() + block.length() - 1;
    const int from = pairStart(document, std::max(block.position(), position - TextAroundCaret));
    const int to = pairStart(document, std::min(blockEnd, position + TextAroundCaret));
    switch (query) {
    case Qt::ImCursorRectangle:
        return caretRect(position);
    case Qt::ImAnchorRectangle:
        return caretRect(cursor.anchor());
    case Qt::ImSurroundingText:
        return plainTextBetween(document, from, to);
    case Qt::ImCursorPosition:
        return position - from;
    case Qt::ImAnchorPosition:
        return std::clamp(cursor.anchor(), from, to) - from;
    case Qt::ImTextBeforeCursor:
        return plainTextBetween(
            document, pairStart(document, std::max(0, position - TextAroundCaret)), position);
    case Qt::ImTextAfterCursor:
        return plainTextBetween(document, position,
                                pairStart(document, std::min(document.characterCount() - 1,
                                                             position + TextAroundCaret)));
    default:
        return std::nullopt;
    }
}
