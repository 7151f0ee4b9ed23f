#pragma once

#include <QTextCharFormat>

class QInputMethodEvent;
class QKeyEvent;
class QTextEdit;

// Letters, line and paragraph breaks, Backspace and Delete, with Ctrl too, typed inside a paragraph
// laid out in slices, put into the document here. Through Qt's text control each of them would cost
// a pass over the whole paragraph's text: Qt's steps over characters and words analyse all of it,
// and its caret, looked for after each edit, needs the text given back to the paragraph's own
// layout (QtLineLookups). Our layout lays out again only the slices that the edit touched.
//
// A run of letters, of Backspaces or of Deletes goes into one undo step, as where Qt types them.
class LongParagraphTyping
{
public:
    // Whether the key was typed here; false for Qt to do it. The edit must be editable.
    bool type(QTextEdit& edit, const QKeyEvent& event);
    // The same for text that an input method commits.
    bool commit(QTextEdit& edit, const QInputMethodEvent& event);
    // For every change of the document: one not made here ends the run.
    void documentChanged();

private:
    static bool inLongParagraph(const QTextEdit& edit);
    enum class Kind
    {
        None,
        Letters,
        Backspaces,
        Deletes,
        Paragraph
    };
    // Backspace and Delete take a word with `byWords`.
    bool edit(QTextEdit& edit, Kind kind, const QString& letters, bool byWords = false);

    Kind m_run = Kind::None;
    // Where an edit of the same kind goes on with the run (-1: it cannot), and the format of the
    // letters typed.
    int m_runPosition = -1;
    QTextCharFormat m_runFormat;
    // Where the letters typed last start, while they or Backspaces taking them back go on.
    int m_typedStart = -1;
    bool m_editing = false;
};
