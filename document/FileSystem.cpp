#include "FileSystem.h"

#include "DocumentErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The system's text for an error code, without the trailing spaces, control characters and
// full stops that some texts carry (the error display adds its own full stop).
QString systemDescription(int errorCode)
{
    QString text = QString::fromLocal8Bit(std::strerror(errorCode));
    while (!text.isEmpty() && (text.back() <= u' ' || text.back() == u'.'))
        text.chop(1);
    return text;
}

QString fullPath(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

[[noreturn]] void throwCreateError(const QString& path, int errorCode)
{
    throw EFCreateError(fullPath(path), systemDescription(errorCode));
}

// Closes the descriptor on every path out of a scope.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    // Closes now, reporting the result: on some file systems close is where a write fails.
    bool close()
    {
        if (m_fd < 0)
            return true;
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// The file a path names once symbolic links are followed; the link's target need not
// exist yet, so that saving through a dangling link creates the file it points to.
QString realFile(const QString& path)
{
    constexpr int maxLinks = 40; // as the kernel allows
    QString file = fullPath(path);
    for (int links = 0; QFileInfo(file).isSymLink(); ++links) {
        if (links == maxLinks)
            throwCreateError(path, ELOOP);
        file = QFileInfo(file).symLinkTarget();
    }
    return file;
}

// A new, empty file beside the target, with the mode a new file gets from the umask.
QString createFileBeside(const QString& target, int& fd)
{
    const QFileInfo info(target);
    for (;;) {
        const QString name = QStringLiteral(".%1.%2~")
                                 .arg(info.fileName())
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0'));
        const QString candidate = info.dir().filePath(name);
        fd = ::open(QFile::encodeName(candidate).constData(),
                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return candidate;
    }
}

bool writeAll(int fd, const QByteArray& content)
{
    const char* data = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

} // namespace

bool fileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

QByteArray readWholeFile(const QString& path)
{
    const auto throwOpenError = [&](int errorCode) {
        throw EFOpenError(fullPath(path), systemDescription(errorCode));
    };
    FileDescriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        throwOpenError(errno);
    struct stat status;
    if (::fstat(file.get(), &status) != 0)
        throwOpenError(errno);
    if (S_ISDIR(status.st_mode))
        throwOpenError(EISDIR);

    // Read straight into the result: a file may be tens of megabytes. Its size is only a
    // first guess, as files in /proc and growing files show.
    QByteArray content(qsizetype(status.st_size), Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == content.size())
            content.resize(qMax(2 * filled, filled + 64 * 1024));
        const ssize_t got =
            ::read(file.get(), content.data() + filled, size_t(content.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throwOpenError(errno);
        if (got == 0) {
            content.truncate(filled);
            return content;
        }
        filled += got;
    }
}

void writeFileSafely(const QString& path, const QByteArray& content)
{
    const QString target = realFile(path);
    const QByteArray targetName = QFile::encodeName(target);

    // Renaming would replace a file the user may not write, so ask the file itself first;
    // this also refuses a folder and a file busy as a running program. A device or pipe
    // is not a document and must not be renamed away.
    struct stat targetStatus;
    const bool replacing = ::stat(targetName.constData(), &targetStatus) == 0;
    if (replacing) {
        FileDescriptor probe(::open(targetName.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        if (probe.get() < 0)
            throwCreateError(path, errno);
        if (!S_ISREG(targetStatus.st_mode))
            throwCreateError(path, EINVAL);
    }

    int fd = -1;
    const QString temporary = createFileBeside(target, fd);
    if (fd < 0)
        throwCreateError(path, errno);
    FileDescriptor file(fd);
    const QByteArray temporaryName = QFile::encodeName(temporary);
    const auto discard = [&] {
        file.close();
        ::unlink(temporaryName.constData());
    };

    if (replacing) {
        // Keep the owner and group where we may (only root may give a file away).
        if (::fchown(file.get(), targetStatus.st_uid, targetStatus.st_gid) != 0)
            (void)::fchown(file.get(), ::geteuid(), targetStatus.st_gid);
        if (::fchmod(file.get(), targetStatus.st_mode & 07777) != 0) {
            const int errorCode = errno;
            discard();
            throwCreateError(path, errorCode);
        }
    }

    if (!writeAll(file.get(), content) || ::fsync(file.get()) != 0 || !file.close()) {
        discard();
        throw EOutOfResources::saveFailed();
    }
    if (::rename(temporaryName.constData(), targetName.constData()) != 0) {
        const int errorCode = errno;
        ::unlink(temporaryName.constData());
        throwCreateError(path, errorCode);
    }
    // Make the rename itself durable; the new content is complete whatever this reports.
    FileDescriptor folder(::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                                 O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        (void)::fsync(folder.get());
}
