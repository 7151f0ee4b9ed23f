#include "QtConfirmationQuestion.h"

#include <QMessageBox>
#include <QPushButton>

QtConfirmationQuestion::QtConfirmationQuestion(QWidget* parent) : m_parent(parent) {}

ConfirmationQuestion::Answer QtConfirmationQuestion::ask(const QString& text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text, QMessageBox::NoButton,
                    m_parent);
    // Action roles keep the buttons in the order they are added, whatever the desktop's
    // button layout would do with yes/no/reject roles.
    QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::ActionRole);
    QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::ActionRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::ActionRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes)
        return Answer::Yes;
    if (box.clickedButton() == no)
        return Answer::No;
    return Answer::Cancel;
}
