#pragma once

#include <QString>

// A yes/no/cancel question put to the user before a step that cannot be undone.
//
// The Qt side shows it as a modal message box centred on the screen with the caption
// "Confirm", the question icon, the text, and the buttons "&Yes", "&No", "Cancel" in this
// order; "&Yes" is the default, Esc and closing the box answer Cancel.
class ConfirmationQuestion
{
public:
    enum class Answer
    {
        Yes,
        No,
        Cancel
    };

    virtual ~ConfirmationQuestion() = default;

    virtual Answer ask(const QString& text) = 0;
};
