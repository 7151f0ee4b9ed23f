#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A desktop of its own for xdg-email: a temporary home whose only mailto handler is a script that
// records the URI it gets. Only the child process sees it; the test process keeps its environment.
class TestMailClient
{
public:
    explicit TestMailClient(bool registered = true, int exitCode = 0)
    {
        const QString root = m_folder.path();
        for (const char* sub : {"home", "data/applications", "config", "bin"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        writeScript(root + "/bin/mail-client", recordingScript(receivedPath(), exitCode));
        // Stands in for the browsers xdg-email falls back to, so none of the machine's starts.
        writeScript(root + "/bin/browser", recordingScript(root + "/browser-was-started", 1));
        if (registered) {
            writeFile(root + "/data/applications/test-mail.desktop",
                      "[Desktop Entry]\nType=Application\nName=Test mail\nExec=" +
                          (root + "/bin/mail-client").toUtf8() +
                          " %u\nMimeType=x-scheme-handler/mailto;\n");
            writeFile(root + "/config/mimeapps.list",
                      "[Default Applications]\nx-scheme-handler/mailto=test-mail.desktop\n");
        }

        m_environment = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "MAILER", "KDE_FULL_SESSION",
              "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "LXQT_SESSION_CONFIG",
              "DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY"})
            m_environment.remove(QString::fromLatin1(name));
        m_environment.insert("HOME", root + "/home");
        m_environment.insert("XDG_DATA_HOME", root + "/data");
        m_environment.insert("XDG_CONFIG_HOME", root + "/config");
        m_environment.insert("XDG_DATA_DIRS", root + "/data");
        m_environment.insert("XDG_CONFIG_DIRS", root + "/config");
        // xdg-open looks at scheme handlers only with a display; no server is needed.
        m_environment.insert("DISPLAY", ":99");
        m_environment.insert("BROWSER", root + "/bin/browser");
    }

    const QProcessEnvironment& environment() const { return m_environment; }

    bool wasStarted() const { return QFile::exists(receivedPath()); }
    bool browserWasStarted() const
    {
        return QFile::exists(m_folder.path() + "/browser-was-started");
    }

    // The URI the client got as its one argument.
    QByteArray received() const
    {
        QFile file(receivedPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<not started>");
    }

private:
    QString receivedPath() const { return m_folder.path() + "/received"; }

    static QByteArray recordingScript(const QString& recordPath, int exitCode)
    {
        return "#!/bin/sh\nprintf '%s' \"$1\" > '" + recordPath.toUtf8() + "'\nexit " +
               QByteArray::number(exitCode) + "\n";
    }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    static void writeScript(const QString& path, const QByteArray& script)
    {
        writeFile(path, script);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QTemporaryDir m_folder;
    QProcessEnvironment m_environment;
};
