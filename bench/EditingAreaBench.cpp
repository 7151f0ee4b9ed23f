#include "EditingAreaBench.h"

#include "FileSystem.h"
#include "RichEdit.h"
#include "RichEditArea.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

bool writeBenchFile(const QString& path, const std::string& content)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly) &&
           out.write(content.data(), qint64(content.size())) == qint64(content.size());
}

bool runAlone(const QStringList& arguments, int timeoutMs)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(timeoutMs)) {
        child.kill();
        child.waitForFinished();
        return false;
    }
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

qint64 openToPaintedMs(RichEdit& edit, const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    RichEditArea(edit).load(readWholeFile(path));
    edit.viewport()->repaint();
    return timer.elapsed();
}
