#include "FileSystem.h"

#include "DocumentErrors.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <dirent.h>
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

// A name the system cannot be given exactly, or one that stands for bytes that were not
// text: a listing or an argument decodes those with U+FFFD, and saving under that name would
// make a new file and leave the real one stale. A file really named so is saved into.
bool isInexact(const QString& path, const QByteArray& name)
{
    struct stat status;
    return QFile::decodeName(name) != path ||
           (path.contains(QChar::ReplacementCharacter) && ::lstat(name.constData(), &status) != 0);
}

// The file a path names once symbolic links are followed; the link's target need not
// exist yet, so that saving through a dangling link creates the file it points to. Links
// are followed as bytes, since what one points to need not be text.
QByteArray realFile(const QString& path, QByteArray file)
{
    constexpr int maxLinks = 40; // as the kernel allows
    for (int links = 0;; ++links) {
        char target[PATH_MAX];
        const ssize_t length = ::readlink(file.constData(), target, sizeof target);
        if (length < 0)
            return file; // not a link, or not there yet
        if (links == maxLinks)
            throwCreateError(path, ELOOP);
        if (length == sizeof target)
            throwCreateError(path, ENAMETOOLONG);
        const QByteArray link(target, length);
        file = link.startsWith('/') ? link : file.left(file.lastIndexOf('/') + 1) + link;
    }
}

QByteArray folderOf(const QByteArray& file)
{
    const qsizetype slash = file.lastIndexOf('/');
    return slash > 0 ? file.left(slash) : QByteArray("/");
}

// Our temporary files are hidden, of a fixed short length whatever the target's name (which
// may already be as long as the system allows), and carry a digest of that name so that
// the leftovers of one file's saves can be told from another's.
constexpr qsizetype randomDigits = 8;
const QByteArray temporarySuffix = QByteArrayLiteral(".tmp");

QByteArray temporaryPrefix(const QByteArray& target)
{
    const QByteArray name = target.mid(target.lastIndexOf('/') + 1);
    return ".brindlemark-" +
           QCryptographicHash::hash(name, QCryptographicHash::Sha256).toHex().left(8) + '-';
}

bool isTemporaryOf(const QByteArray& name, const QByteArray& prefix)
{
    if (name.size() != prefix.size() + randomDigits + temporarySuffix.size() ||
        !name.startsWith(prefix) || !name.endsWith(temporarySuffix))
        return false;
    const QByteArray digits = name.mid(prefix.size(), randomDigits);
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A new, empty file beside the target, with the mode a new file gets from the umask; an
// empty name when it cannot be made, with errno saying why.
QByteArray createFileBeside(const QByteArray& target, int& fd)
{
    const QByteArray prefix = folderOf(target) + '/' + temporaryPrefix(target);
    for (;;) {
        const QByteArray candidate = prefix +
                                     QByteArray::number(QRandomGenerator::global()->generate(), 16)
                                         .rightJustified(randomDigits, '0') +
                                     temporarySuffix;
        fd = ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return candidate;
        if (errno != EEXIST)
            return {};
    }
}

// A save killed midway leaves its temporary file behind. Those of this target old enough
// that no other instance can still be writing them go with its next save.
void removeLeftTemporaries(const QByteArray& target)
{
    constexpr time_t leftAfter = 15 * 60; // seconds; a save in progress keeps writing
    DIR* folder = ::opendir(folderOf(target).constData());
    if (!folder)
        return;
    const QByteArray prefix = temporaryPrefix(target);
    const time_t cutoff = ::time(nullptr) - leftAfter;
    while (const dirent* entry = ::readdir(folder)) {
        struct stat status;
        if (isTemporaryOf(entry->d_name, prefix) &&
            ::fstatat(::dirfd(folder), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) && status.st_mtime < cutoff)
            ::unlinkat(::dirfd(folder), entry->d_name, 0);
    }
    ::closedir(folder);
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

// Overwrites an open file with the content. The space for the whole content is reserved
// before the first byte changes, so that a full disk or a size limit still leaves the old
// file; only a failure of the device itself can cost it from then on.
void writeInPlace(int fd, const QByteArray& content)
{
    struct stat status;
    if (::fstat(fd, &status) != 0)
        throw EOutOfResources::saveFailed();
    if (!content.isEmpty() && ::posix_fallocate(fd, 0, off_t(content.size())) != 0) {
        (void)::ftruncate(fd, status.st_size); // drop what a partial reservation added
        throw EOutOfResources::saveFailed();
    }
    if (::lseek(fd, 0, SEEK_SET) != 0 || !writeAll(fd, content) ||
        ::ftruncate(fd, off_t(content.size())) != 0 || ::fsync(fd) != 0)
        throw EOutOfResources::saveFailed();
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
    const QByteArray givenName = QFile::encodeName(fullPath(path));
    if (isInexact(fullPath(path), givenName))
        throwCreateError(path, EILSEQ);
    const QByteArray target = realFile(path, givenName);

    // Renaming would replace a file the user may not write, so ask the file itself first;
    // this also refuses a folder and a file busy as a running program. A device or pipe
    // is not a document and must not be renamed away.
    struct stat targetStatus;
    const bool replacing = ::stat(target.constData(), &targetStatus) == 0;
    FileDescriptor existing(
        replacing ? ::open(target.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC) : -1);
    if (replacing) {
        if (existing.get() < 0)
            throwCreateError(path, errno);
        if (!S_ISREG(targetStatus.st_mode))
            throwCreateError(path, EINVAL);
    }
    // A writable file in a folder that takes no new file (read-only, or sticky and another
    // user's) can still be saved, only in place.
    const auto refused = [&](int errorCode) {
        return replacing && (errorCode == EACCES || errorCode == EPERM);
    };

    int fd = -1;
    const QByteArray temporary = createFileBeside(target, fd);
    if (fd < 0) {
        const int errorCode = errno;
        if (!refused(errorCode))
            throwCreateError(path, errorCode);
        writeInPlace(existing.get(), content);
        removeLeftTemporaries(target);
        return;
    }
    FileDescriptor file(fd);
    const auto discard = [&] {
        file.close();
        ::unlink(temporary.constData());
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
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int errorCode = errno;
        ::unlink(temporary.constData());
        if (!refused(errorCode))
            throwCreateError(path, errorCode);
        writeInPlace(existing.get(), content);
        removeLeftTemporaries(target);
        return;
    }
    // Make the rename itself durable; the new content is complete whatever this reports.
    FileDescriptor folder(::open(folderOf(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        (void)::fsync(folder.get());
    removeLeftTemporaries(target);
}
