#pragma once

#include "Formats.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>

// Our character and paragraph formats (richtext/) as Qt's text formats, and back. Lengths are
// twips on our side and pixels at 96 dpi on Qt's, as it lays out for the screen. What Qt cannot
// show takes its nearest form: double, thick and words-only underlines become single ones.

QTextCharFormat toQt(const richtext::CharFormat& format);
richtext::CharFormat fromQt(const QTextCharFormat& format);

// Text shown in another size, or in the editor's font, than the file's (the editing area bounds
// the sizes and fonts it builds): the format keeps the file's, and fromQt() gives it back while
// the text still shows as it was opened.
void showInSize(QTextCharFormat& format, int shownHalfPoints);
void showInEditorFont(QTextCharFormat& format);

QTextBlockFormat toQt(const richtext::ParagraphFormat& format);
richtext::ParagraphFormat fromQt(const QTextBlockFormat& format);

// Characters that a QTextDocument cannot hold as text, as it makes blocks of them: line feed,
// carriage return, U+2029 and its frame marks U+FDD0 and U+FDD1. In the editing area each is an
// object replacement character (U+FFFC) that shows nothing and knows the character it stands for.
inline bool isKeptAsObject(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == u'\u2029' || c == u'\uFDD0' || c == u'\uFDD1';
}
QTextCharFormat keptCharacterFormat(QTextCharFormat format, char16_t c);
// The character that an object replacement in this format stands for; 0 for none.
char16_t keptCharacter(const QTextCharFormat& format);
