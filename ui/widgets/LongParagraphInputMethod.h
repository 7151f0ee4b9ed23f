#pragma once

#include <QVariant>
#include <optional>

class QTextEdit;

// What an input method is told of the text and the caret while the caret or the selection's other
// end is in a paragraph laid out in slices. Qt's text control would hand over all the paragraph's
// text, and read the caret's rectangle from the paragraph's own QTextLayout, which has none of its
// lines: the rectangle is wrong, and after an edit reading it has Qt analyse the whole paragraph
// again, at each keystroke. Nothing where Qt's answer is right.
std::optional<QVariant> inputMethodAnswerInSlices(const QTextEdit& edit,
                                                  Qt::InputMethodQuery query);
