#include "Mail.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

const QString MailTool = QStringLiteral("xdg-email");

// The kernel takes no single argument longer than this (its limit counts the closing zero).
constexpr qsizetype MaxArgumentBytes = 128 * 1024 - 1;

QString findMailTool(const QProcessEnvironment& environment)
{
    const QStringList path =
        environment.value(QStringLiteral("PATH")).split(QDir::listSeparator(), Qt::SkipEmptyParts);
    return QStandardPaths::findExecutable(MailTool, path);
}

} // namespace

QString mailBody(const QStringList& lines)
{
    qsizetype count = lines.size();
    if (count > 0 && lines.last().isEmpty())
        --count;
    QString body;
    for (const QString& line : lines.first(count))
        body += line + QStringLiteral("\r\n");
    return body;
}

QByteArray mailtoUri(const QString& body)
{
    return "mailto:?body=" + QUrl::toPercentEncoding(body);
}

bool sendMail(const QString& body, const QProcessEnvironment& environment)
{
    static const QString tool = findMailTool(environment);
    if (tool.isEmpty())
        return false;
    const QByteArray uri = mailtoUri(body);
    // Too long to start at all; cutting it would send part of the text as if it were all.
    if (uri.size() > MaxArgumentBytes)
        return false;

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(tool, {QString::fromLatin1(uri)});
    // The mail client returns when the user has sent or dismissed the message.
    if (!process.waitForStarted(-1) || !process.waitForFinished(-1))
        return false;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
