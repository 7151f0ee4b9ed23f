#include "MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

void showErrorBox(const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}
