#pragma once

#include "Formats.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>

// Our character and paragraph formats (richtext/) as Qt's text formats, and back. Lengths are
// twips on our side and pixels at 96 dpi on Qt's, as it lays out for the screen. What Qt cannot
// show takes its nearest form: double, thick and words-only underlines become single ones.

QTextCharFormat toQt(const richtext::CharFormat& format);
richtext::CharFormat fromQt(const QTextCharFormat& format);

QTextBlockFormat toQt(const richtext::ParagraphFormat& format);
richtext::ParagraphFormat fromQt(const QTextBlockFormat& format);
