#pragma once

#include <QApplication>
#include <exception>

// The application object: the idle step and the default error display.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    // The program file's name after its last '/', cut at its first dot, with every character
    // after the first in lower case: "/usr/bin/EDITOR.EXE" gives "Editor".
    static QString titleFromProgramPath(const QString& path);
    // The message as the error display shows it: a full stop is appended when the message is
    // not empty and its last character's code is greater than that of '.'.
    static QString withFullStop(const QString& message);

    // The caption of the error boxes.
    QString title() const { return m_title; }

    // Every event runs inside this: an error that escapes a handler ends that handler only, is
    // shown, and the program goes on with the next event.
    bool notify(QObject* receiver, QEvent* event) override;

    // The default error display: nothing for EAbort, otherwise a modal error box.
    void showException(const std::exception& error);

signals:
    // The event queue has run empty and the loop is about to wait.
    void idle();

private:
    QString m_title;
};
