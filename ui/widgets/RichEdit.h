#pragma once

#include "CaretBlink.h"
#include "LongParagraphTyping.h"

#include <QTextEdit>
#include <functional>
#include <optional>

class QMenu;
class QTextBlock;

// The editing area: a rich-text edit with a modified flag, a read-only flag, a limit on the text
// that the user can type, paste or drop, and a pop-up menu of its own.
class RichEdit : public QTextEdit
{
    Q_OBJECT
public:
    // The rich-edit control's own default (2^31 - 16), so a new document never refuses typing;
    // loading a file raises the limit to this same value.
    static constexpr qint64 InitialTextLimit = 2'147'483'632;

    explicit RichEdit(QWidget* parent = nullptr);

    // Kept by the document, so a document set by a load brings its own flag.
    bool modified() const;
    void setModified(bool modified);

    // Hides QTextEdit's: a read-only text keeps its caret and keyboard selection, so it can
    // still be copied from.
    void setReadOnly(bool readOnly);

    // In characters, a paragraph break counting as one. Typed, pasted or dropped text beyond it
    // is not inserted, with a beep.
    qint64 textLimit() const { return m_textLimit; }
    void setTextLimit(qint64 limit) { m_textLimit = limit; }

    // Replaces the whole content with a file's content, read as RTF or else as plain text.
    // The undo history starts empty and the text is not modified.
    void loadContent(const QByteArray& fileContent);
    // The whole content with its formatting, as RTF.
    QByteArray contentAsRtf() const;
    // The text as laid out on screen, one entry a line: with word wrap on, a paragraph shown on
    // three lines gives three. The last paragraph's line is there even when it is empty.
    QStringList displayedLines() const;

    // On: lines wrap at the right edge. Off: they run on and the area scrolls sideways. Switching
    // keeps the text, its formatting, the selection and the modified flag, and the paragraph at
    // the top of the view while it is near the start; it puts the text limit back to its
    // initial value.
    bool wordWrap() const { return lineWrapMode() != NoWrap; }
    void setWordWrap(bool wrap);

    // The font and colour of text without a character format of its own, and of new text; text
    // with its own format keeps what it sets itself.
    QColor defaultTextColour() const { return palette().color(QPalette::Text); }
    void setEditingFont(const QFont& font, const QColor& textColour);

    // The background; the text keeps its colour.
    QColor colour() const { return palette().color(QPalette::Base); }
    void setColour(const QColor& colour);

    // Opened by a right-click at the pointer and by the context-menu key at the top-left corner.
    void setPopupMenu(QMenu* menu) { m_popupMenu = menu; }
    QMenu* popupMenu() const { return m_popupMenu; }

    // For input methods: where the caret is, the text around it.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    // The clipboard and drag-and-drop formats: the single place where they are offered and taken.
    bool canInsertFromMimeData(const QMimeData* source) const override;
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Lays the document out with the layout that fits it, now and after each change.
    void adoptDocument();
    // Keeps our layout told where the view is, and the view where the text it shows went.
    void followLayout();
    void shiftView(int dy);
    // Moves by lines and pages that Qt's own movement does not see; false for it to move.
    bool moveThroughSlices(const QKeyEvent& event);
    // Whether a press of the left button on a paragraph is ours to handle, not Qt's text
    // control's.
    bool pressesWithoutQt(const QTextBlock& pressed) const;
    // Whether a point of the viewport lies on the text itself.
    bool onText(QPoint point) const;
    // Drags the selection away, or a copy of it.
    void dragSelection();
    // Selects the word double-clicked in a paragraph whose lines Qt's text control does not see.
    void selectWordInSlices(const QMouseEvent& event);
    // Gives the middle button the selection made where Qt does not see it.
    void offerSelectionToMiddleButton();
    // Scrolls to the caret where Qt cannot find its line to show it.
    void keepCaretVisible();
    // Scrolls to the caret after typing that Qt's text control did not see.
    void showTypedCaret();
    // Text from an input method, composed or finished, put in by Qt's text control.
    void inputThroughQt(QInputMethodEvent* event);
    // How many characters may still go in, in place of the selection.
    qint64 room() const;
    // Inserts in place of the selection, in one undo step; what goes beyond the text limit is
    // cut off, with a beep. `length` is about how many characters `insert` brings.
    void insertWithinLimit(const QTextDocumentFragment& fragment, qint64 length);
    void insertWithinLimit(qint64 length, const std::function<void(QTextCursor&)>& insert);

    qint64 m_textLimit = InitialTextLimit;
    // The x that moves up and down through such lines keep to, while the caret is where the
    // last of them put it.
    std::optional<double> m_goalX;
    int m_goalPosition = -1;
    LongParagraphTyping m_typing;
    CaretBlink m_blink{*this};
    // Whether an edit since the layout was last chosen may have brought tables, and how many
    // tables the text held then.
    bool m_tablesMayHaveChanged = false;
    qsizetype m_tableCount = 0;
    QMenu* m_popupMenu = nullptr;
    // While Qt's text control handles a key or a click, after which it offers the selection to
    // the middle button, but neither copies nor drags.
    bool m_offeringToMiddleButton = false;
    // What a press of the left button that we handled started, and where.
    enum class Gesture
    {
        None,
        Selecting,
        MayDrag
    };
    Gesture m_gesture = Gesture::None;
    QPoint m_pressedAt;
    // Since a double-click, Qt's text control selects by words or paragraphs until one of its
    // presses places the caret.
    bool m_qtSelectsByUnits = false;
};
