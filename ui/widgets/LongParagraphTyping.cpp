#include "LongParagraphTyping.h"

#include "CaretMoves.h"
#include "DocumentLayout.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>

namespace {

bool printable(QChar c)
{
    return c.isPrint() || c.isSurrogate();
}

// Letters typed as they are, with no shortcut or control character among them.
bool typesLetters(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    const QString text = event.text();
    if (text.isEmpty() || (modifiers & ~Qt::ShiftModifier))
        return false;
    return std::all_of(text.begin(), text.end(), printable);
}

// Where the character before `position` starts as Backspace takes it: one unit of the text, or
// both halves of a surrogate pair.
int characterStart(const QTextDocument& document, int position, int blockStart)
{
    const int start = position - 1;
    const bool pair = start > blockStart && document.characterAt(start).isLowSurrogate() &&
                      document.characterAt(start - 1).isHighSurrogate();
    return pair ? start - 1 : start;
}

} // namespace

bool LongParagraphTyping::inLongParagraph(const QTextEdit& edit)
{
    const auto* layout = qobject_cast<DocumentLayout*>(edit.document()->documentLayout());
    return layout && !edit.overwriteMode() && layout->laidOutInSlices(edit.textCursor().block());
}

bool LongParagraphTyping::type(QTextEdit& edit, const QKeyEvent& event)
{
    if (!inLongParagraph(edit))
        return false;
    const bool plainKey = !(event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (event.key() == Qt::Key_Backspace && plainKey)
        return this->edit(edit, Kind::Backspaces, {});
    if (event.matches(QKeySequence::Delete))
        return this->edit(edit, Kind::Deletes, {});
    if (event.matches(QKeySequence::DeleteStartOfWord))
        return this->edit(edit, Kind::Backspaces, {}, true);
    if (event.matches(QKeySequence::DeleteEndOfWord))
        return this->edit(edit, Kind::Deletes, {}, true);
    if (event.matches(QKeySequence::InsertParagraphSeparator))
        return this->edit(edit, Kind::Paragraph, {});
    if (event.matches(QKeySequence::InsertLineSeparator))
        return this->edit(edit, Kind::Letters, QString(QChar::LineSeparator));
    if (typesLetters(event))
        return this->edit(edit, Kind::Letters, event.text());
    return false;
}

bool LongParagraphTyping::commit(QTextEdit& edit, const QInputMethodEvent& event)
{
    // Text that an input method finished, with none being composed, before or after.
    const QString text = event.commitString();
    const bool justText = event.preeditString().isEmpty() && event.attributes().isEmpty() &&
                          event.replacementStart() == 0 && event.replacementLength() == 0 &&
                          !text.isEmpty() && std::all_of(text.begin(), text.end(), printable);
    if (!justText || !inLongParagraph(edit) ||
        !edit.textCursor().block().layout()->preeditAreaText().isEmpty())
        return false;
    // Qt starts an undo step with it, which letters typed next go on with.
    m_run = Kind::None;
    return this->edit(edit, Kind::Letters, text);
}

bool LongParagraphTyping::edit(QTextEdit& edit, Kind kind, const QString& letters, bool byWords)
{
    const QTextDocument& document = *edit.document();
    QTextCursor cursor = edit.textCursor();
    const QTextBlock block = cursor.block();
    const bool selection = cursor.hasSelection();
    int from = cursor.selectionStart();
    int to = cursor.selectionEnd();
    // At the paragraph's ends, Qt's own rules join paragraphs, take list items out of their
    // list and indents back. Qt's new paragraph leaves some formats of a list item, a heading or
    // a check mark behind.
    const QTextBlockFormat blockFormat = cursor.blockFormat();
    if (kind == Kind::Paragraph &&
        (cursor.currentList() || blockFormat.hasProperty(QTextFormat::HeadingLevel) ||
         blockFormat.hasProperty(QTextFormat::BlockMarker) ||
         blockFormat.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)))
        return false;
    if (!selection && kind == Kind::Backspaces) {
        if (from == block.position())
            return false;
        from = byWords ? wordStep(block, from, false)
                       : characterStart(document, from, block.position());
        if (from < 0)
            return false;
    } else if (!selection && kind == Kind::Deletes) {
        to = byWords ? wordStep(block, to, true) : characterStep(block, to, true);
        if (to < 0)
            return false;
    }
    // Qt merges an edit into the undo step before when it carries on where that one ended, with
    // text of the same format that lay next to it in the document's store of text: letters typed
    // one after another, or characters read in one piece. Letters typed among older text lie
    // next only to each other there.
    // A selection or a word taken goes into an undo step of its own, as where Qt takes them.
    const bool ownStep = selection || byWords;
    const QTextCharFormat format = kind == Kind::Letters ? cursor.charFormat() : QTextCharFormat();
    const bool goesOn = !ownStep && kind == m_run &&
                        (kind == Kind::Backspaces ? to : from) == m_runPosition &&
                        format == m_runFormat;
    const bool takesLettersBack =
        kind == Kind::Backspaces && !ownStep && m_run == Kind::Letters && to == m_runPosition;
    int typedStart = -1;
    if (kind == Kind::Letters)
        typedStart = goesOn ? m_typedStart : from;
    else if (kind == Kind::Backspaces && (goesOn || takesLettersBack))
        typedStart = m_typedStart;
    // Within one piece of the text in one format: the character next to the one taken is too.
    const auto& layout = *qobject_cast<DocumentLayout*>(edit.document()->documentLayout());
    const auto oneFormat = [&](int a, int b) {
        return layout.formatIndexAt(a) == layout.formatIndexAt(b);
    };
    const int blockEnd = block.position() + block.length() - 1;
    bool runCanGoOn = kind == Kind::Letters;
    if (kind == Kind::Backspaces)
        runCanGoOn =
            !ownStep && from > std::max(block.position(), typedStart) && oneFormat(from - 1, from);
    else if (kind == Kind::Deletes)
        runCanGoOn = !ownStep && to < blockEnd && oneFormat(to - 1, to);
    m_editing = true;
    if (goesOn)
        cursor.joinPreviousEditBlock();
    else
        cursor.beginEditBlock();
    // Moved within an edit block, a cursor does not have Qt look for its line.
    if (kind == Kind::Letters)
        cursor.insertText(letters);
    else if (kind == Kind::Paragraph)
        cursor.insertBlock(blockFormat, cursor.charFormat());
    else {
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.endEditBlock();
    m_editing = false;
    m_run = kind;
    m_runPosition = runCanGoOn ? cursor.position() : -1;
    m_runFormat = format;
    m_typedStart = typedStart;
    return true;
}

void LongParagraphTyping::documentChanged()
{
    if (!m_editing)
        m_run = Kind::None;
}
