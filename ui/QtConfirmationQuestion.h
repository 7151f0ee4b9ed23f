#pragma once

#include "ConfirmationQuestion.h"

class QWidget;

// The confirmation question as a modal message box: "Confirm", question icon, "&Yes",
// "&No", "Cancel" in this order, Yes the default, Esc and closing the box answer Cancel.
class QtConfirmationQuestion : public ConfirmationQuestion
{
public:
    explicit QtConfirmationQuestion(QWidget* parent);

    Answer ask(const QString& text) override;

private:
    QWidget* m_parent;
};
