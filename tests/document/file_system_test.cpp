/*
 * Tests the file helpers from FileSystem.h against a temporary folder: existence checks,
 * whole-file reading with its error text, and writeFileSafely, which must either replace a file's
 * content whole or leave it untouched. Each test gets a fresh QTemporaryDir through the fixture
 * and builds its files, links, folders and modes there. Failures that cannot be staged in the test
 * process, such as a file-size limit, a dropped root identity or a private tmpfs mount, run in a
 * forked child whose exit code carries a SaveResult back. Listings from entriesOf and rawEntriesOf
 * check that no temporary file is left after a save or a refused save.
 */
#include "DocumentErrors.h"
#include "FileSystem.h"
#include "TestFiles.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

// Runs `body` in a child process and gives its exit code, or 128 plus the signal that
// ended it.
int exitCodeOfChild(const std::function<int()>& body)
{
    // fork copies the whole process, so the lambda's captures stay valid in the child; _exit then
    // skips the atexit handlers and the flushing of stdio buffers that the child shares with the
    // parent.
    const pid_t child = fork();
    if (child == 0)
        _exit(body());
    int status = 0;
    // -1 covers both a failed fork and a failed wait; real results are 0 to 255, or 128 plus a
    // signal number, so no expected result equals it.
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1;
    // A child killed by SIGXFSZ, for example, gives 128 + SIGXFSZ, which is what the killed-save
    // test compares against.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// For a child process: root writes through permission bits and may rename any file, so it
// becomes an ordinary user (nobody); any other user already is one.
bool actAsAnOrdinaryUser()
{
    // The uid and gid of nobody are used as a number directly, with no passwd lookup.
    constexpr uid_t nobody = 65534;
    // The order matters: supplementary groups and the gid can only be dropped while still root, so
    // setuid comes last. A non-root effective user returns true with no change.
    return ::geteuid() != 0 ||
           (::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0);
}

// Exit codes of a child that saves.
enum SaveResult
{
    Saved = 0,
    Refused = 1,
    WrongError = 2,
    WrongContent = 3,
    // 77 stays clear of the save outcomes 0 to 3 and of 128 plus a signal, so a child that could
    // not prepare its scenario is told apart from any save result.
    CannotSetUp = 77
};

// Success counts only if reading the file back gives exactly the content. The message of
// EOutOfResources is checked too, so a refusal for some other reason counts as WrongError rather
// than Refused.
int saveInChild(const QString& path, const QByteArray& content)
{
    try {
        writeFileSafely(path, content);
        return readBytes(path) == content ? Saved : WrongContent;
    } catch (const EOutOfResources& error) {
        return std::string(error.what()) == "Failed to Save Stream" ? Refused : WrongError;
    } catch (...) {
        return WrongError;
    }
}

// Entries by their bytes: Qt leaves out names that are not text.
QList<QByteArray> rawEntriesOf(const QString& folder)
{
    QList<QByteArray> names;
    // opendir needs the local 8-bit bytes of the path; a folder that cannot be opened yields an
    // empty list.
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.append(entry->d_name);
    ::closedir(dir);
    // readdir order depends on the file system, so the names are sorted by bytes to compare stably
    // with a literal list.
    std::sort(names.begin(), names.end());
    return names;
}

void writeRawBytes(const QByteArray& name, const QByteArray& bytes)
{
    // O_EXCL fails if the name already exists, so the test never writes over an entry it did not
    // create; ASSERT_GE in a void helper returns from this helper only, not from the test.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
}

QByteArray readRawBytes(const QByteArray& name)
{
    QFile file;
    const int fd = ::open(name.constData(), O_RDONLY);
    // The file is opened by its raw bytes because a QString path would be re-encoded; on failure a
    // marker text comes back, which makes the comparison fail visibly.
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFile::AutoCloseHandle))
        return "<unreadable>";
    return file.readAll();
}

ino_t inodeOf(const QString& path)
{
    struct stat status;
    // Gives 0 when stat fails. The in-place test compares inodes before and after a save to tell
    // an overwrite from a rename.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

void expectCreateError(const QString& path, const QString& reason)
{
    // The save must throw EFCreateError whose message quotes the full path and adds the system
    // error text; a save that succeeds is a failure, and any other exception reaches gtest.
    try {
        writeFileSafely(path, "new content");
        ADD_FAILURE() << "saved " << path.toStdString();
    } catch (const EFCreateError& error) {
        EXPECT_EQ(std::string(error.what()),
                  QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason).toStdString());
    }
}

class FileSystemTest : public ::testing::Test
{
protected:
    // m_dir is removed along with the fixture, so each test starts with an empty folder.
    QString path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

TEST_F(FileSystemTest, OnlyAnExistingNonFolderEntryCountsAsAFile)
{
    writeBytes(path("file.txt"), "x");
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder"));
    QFile::link(path("file.txt"), path("link"));
    // The link's target is never created, so checking this link's existence follows it and finds
    // nothing.
    QFile::link(path("gone"), path("dangling"));

    EXPECT_TRUE(fileExists(path("file.txt")));
    EXPECT_TRUE(fileExists(path("link")));
    EXPECT_FALSE(fileExists(path("folder")));
    EXPECT_FALSE(fileExists(path("gone")));
    EXPECT_FALSE(fileExists(path("dangling")));
    // An empty path is simply no file, not an error.
    EXPECT_FALSE(fileExists(QString()));
}

TEST_F(FileSystemTest, ReadingGivesEveryByteOfTheFile)
{
    // Filling with i*7 modulo 256 gives a repeating pattern that includes zero bytes, so a read
    // that stopped at a NUL or lost a chunk would show.
    QByteArray bytes(200'000, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    writeBytes(path("data"), bytes);

    EXPECT_EQ(readWholeFile(path("data")), bytes);
}

TEST_F(FileSystemTest, ReadingWhatCannotBeOpenedNamesTheFullPathAndTheReason)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder"));
    const struct
    {
        QString name;
        const char* reason;
    } cases[] = {{"missing.rtf", "No such file or directory"}, {"folder", "Is a directory"}};
    for (const auto& c : cases) {
        try {
            readWholeFile(path(c.name));
            ADD_FAILURE() << "read " << c.name.toStdString();
        } catch (const EFOpenError& error) {
            // The expected text is the quoted full path followed by the system's text for the
            // failed open.
            EXPECT_EQ(std::string(error.what()), QStringLiteral("Cannot open file \"%1\". %2")
                                                     .arg(path(c.name), c.reason)
                                                     .toStdString());
        }
    }
}

TEST_F(FileSystemTest, SavingCreatesANewFileWithTheUsualMode)
{
    writeFileSafely(path("new.rtf"), "{\\rtf1 ahoj}");

    EXPECT_EQ(readBytes(path("new.rtf")), "{\\rtf1 ahoj}");
    // umask can only be read by setting it, so it is set to 0 and restored at once; the expected
    // mode is 0666 less the mask, e.g. 0644 under a mask of 022.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat status;
    ASSERT_EQ(::stat(QFile::encodeName(path("new.rtf")).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask & 0777);
    // Only the target is left, so the temporary file used during the save is gone.
    EXPECT_EQ(entriesOf(m_dir.path()), QStringList{"new.rtf"});
}

TEST_F(FileSystemTest, SavingReplacesTheContentAndKeepsThePermissions)
{
    writeBytes(path("doc.rtf"), QByteArray(10'000, 'o'));
    // The old 10 000 bytes against a 3-byte new content show truncation, and 0640 differs from the
    // default mode, so keeping it is no coincidence; the 07777 mask also checks the special bits.
    ASSERT_EQ(::chmod(QFile::encodeName(path("doc.rtf")).constData(), 0640), 0);

    writeFileSafely(path("doc.rtf"), "new");

    EXPECT_EQ(readBytes(path("doc.rtf")), "new");
    struct stat status;
    ASSERT_EQ(::stat(QFile::encodeName(path("doc.rtf")).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(entriesOf(m_dir.path()), QStringList{"doc.rtf"});
}

TEST_F(FileSystemTest, SavingThroughASymbolicLinkWritesTheRealFile)
{
    // Renaming over the link itself would turn it into a plain file and leave the real
    // file stale.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("real"));
    writeBytes(path("real/doc.rtf"), "old");
    ASSERT_TRUE(QFile::link(path("real/doc.rtf"), path("link.rtf")));
    // This link points at a file that does not exist yet, so the save must create real/new.rtf.
    ASSERT_TRUE(QFile::link(path("real/new.rtf"), path("dangling.rtf")));

    writeFileSafely(path("link.rtf"), "through the link");
    writeFileSafely(path("dangling.rtf"), "created at the target");

    // Both links stay links, meaning the save resolved them and wrote at their targets.
    EXPECT_TRUE(QFileInfo(path("link.rtf")).isSymLink());
    EXPECT_EQ(readBytes(path("real/doc.rtf")), "through the link");
    EXPECT_TRUE(QFileInfo(path("dangling.rtf")).isSymLink());
    EXPECT_EQ(readBytes(path("real/new.rtf")), "created at the target");
}

TEST_F(FileSystemTest, AFileThatCannotBeCreatedIsReportedAndLeftAlone)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("locked"));
    // A folder with a document's name gives the Is a directory case.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("folder.rtf"));
    writeBytes(path("protected.rtf"), "protected");
    writeBytes(path("locked/inside.rtf"), "inside");
    ASSERT_EQ(::chmod(QFile::encodeName(path("protected.rtf")).constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path("locked")).constData(), 0555), 0);
    // A FIFO with no reader: the expected reason is the ENXIO text, the error a non-blocking open
    // for writing gives on such a FIFO.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0644), 0);

    PermissionBitsApply asAUser;
    // Where the permission bits do not stop this process from writing, the refusals below cannot
    // happen, so the test is skipped.
    if (!PermissionBitsApply::holdIn(m_dir.path()))
        GTEST_SKIP() << "permission bits do not stop writing for this process";
    const struct
    {
        QString name;
        const char* reason;
    } cases[] = {
        {"protected.rtf", "Permission denied"},
        {"locked/new.rtf", "Permission denied"},
        {"missing/new.rtf", "No such file or directory"},
        {"folder.rtf", "Is a directory"},
        {"pipe", "No such device or address"}, // nobody reads it: refused, not waited on
    };
    for (const auto& c : cases)
        expectCreateError(path(c.name), c.reason);
    // Nothing was written: the protected file keeps its bytes and neither folder holds a leftover
    // temporary file.
    EXPECT_EQ(readBytes(path("protected.rtf")), "protected");
    EXPECT_EQ(entriesOf(path("locked")), QStringList{"inside.rtf"});
    EXPECT_EQ(entriesOf(m_dir.path()),
              (QStringList{"folder.rtf", "locked", "pipe", "protected.rtf"}));
    ::chmod(QFile::encodeName(path("locked")).constData(), 0755);
}

TEST_F(FileSystemTest, AFailureWhileWritingKeepsTheOldFileByteForByte)
{
    // A file-size limit stands in for a full disk: the write stops part way, as it would.
    QByteArray old(5'000, '\0');
    // i % 251 gives a pattern that does not line up with 256- or 4096-byte boundaries, so any
    // partial overwrite shows in the comparison.
    for (qsizetype i = 0; i < old.size(); ++i)
        old[i] = char(i % 251);
    writeBytes(path("doc.rtf"), old);
    const QByteArray larger(100'000, 'n');

    const int result = exitCodeOfChild([&] {
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the
        // child, so the save sees an error it can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // The 4096-byte limit is below both the 5 000-byte old file and the 100 000-byte new
        // content; only writes past the limit fail, so the old file can stay.
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        return saveInChild(path("doc.rtf"), larger);
    });
    // Refused means writeFileSafely threw EOutOfResources with its save message, not some other
    // error.
    EXPECT_EQ(result, Refused);

    EXPECT_EQ(readBytes(path("doc.rtf")), old);
    EXPECT_EQ(entriesOf(m_dir.path()), QStringList{"doc.rtf"});
}

TEST_F(FileSystemTest, ANameAsLongAsTheSystemAllowsSaves)
{
    // The temporary file beside the target must not be longer than the target's name.
    const auto nameOfBytes = [](int bytes) {
        // Each ž is two UTF-8 bytes: 245 gives 120 of them plus "a.rtf" (240 + 5), 255 gives 125
        // plus "a.rtf" (250 + 5), and 256 gives 126 plus ".rtf" (252 + 4).
        return QString(bytes / 2 - 2, u'ž') + (bytes % 2 ? "a.rtf" : ".rtf");
    };
    // 255 bytes is the name limit of common Linux file systems, so a temporary name longer than
    // the target would fail at exactly this length.
    for (const int bytes : {245, 255}) {
        const QString name = nameOfBytes(bytes);
        ASSERT_EQ(name.toUtf8().size(), bytes);
        writeFileSafely(path(name), "first");
        // Saving twice covers both creating and replacing a file at the longest name.
        writeFileSafely(path(name), "second");
        EXPECT_EQ(readBytes(path(name)), "second");
        EXPECT_EQ(entriesOf(m_dir.path()), QStringList{name});
        QFile::remove(path(name));
    }
    // At 256 bytes the create fails with the ENAMETOOLONG text and leaves nothing behind.
    expectCreateError(path(nameOfBytes(256)), "File name too long");
    EXPECT_EQ(entriesOf(m_dir.path()), QStringList{});
}

TEST_F(FileSystemTest, ANameThatCannotBeGivenExactlyIsRefusedAndNothingIsWritten)
{
    // Names of bytes that are not text reach us decoded with U+FFFD (Qt's listings leave
    // them out); saving under the decoded name would make a second file and report success.
    const QByteArray raw = QFile::encodeName(m_dir.path()) + "/a\xff\xfe"
                                                             "b.rtf";
    // The name is built and created as bytes, since its bytes are not valid UTF-8 and no QString
    // can name it exactly.
    writeRawBytes(raw, "old");
    // A lone high surrogate has no UTF-8 encoding, which is a second way for a name to miss its
    // bytes.
    const QString loneSurrogate = path("x") + QChar(0xD800) + "y.rtf";
    // Both the lossy decoded name and the unencodable one must be refused with the EILSEQ text
    // rather than saved under a near name.
    for (const QString& name : {QFile::decodeName(raw), loneSurrogate})
        expectCreateError(name, "Invalid or incomplete multibyte or wide character");
    EXPECT_EQ(readRawBytes(raw), "old");
    EXPECT_EQ(rawEntriesOf(m_dir.path()), QList<QByteArray>{"a\xff\xfe"
                                                            "b.rtf"});

    // Reached by its bytes, through a link, the same file saves; and a file truly named
    // with U+FFFD is that file.
    ASSERT_EQ(::symlink(raw.constData(), QFile::encodeName(path("link.rtf")).constData()), 0);
    // The link's own name is plain text, so the save follows it to the file with the raw name.
    writeFileSafely(path("link.rtf"), "through the link");
    // A real U+FFFD is valid text and encodes to three UTF-8 bytes, so a name holding it must not
    // be refused.
    writeBytes(path("real\uFFFD.rtf"), "old");
    writeFileSafely(path("real\uFFFD.rtf"), "named so");

    EXPECT_EQ(readRawBytes(raw), "through the link");
    EXPECT_EQ(readBytes(path("real\uFFFD.rtf")), "named so");
    EXPECT_EQ(rawEntriesOf(m_dir.path()), (QList<QByteArray>{"a\xff\xfe"
                                                             "b.rtf",
                                                             "link.rtf", "real\xef\xbf\xbd.rtf"}));
}

TEST_F(FileSystemTest, AWritableFileInAFolderThatTakesNoNewFileIsOverwrittenInPlace)
{
    // A read-only folder refuses the temporary file; a sticky folder refuses renaming over
    // another user's file. The file itself is writable, so the save must still work.
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
    const struct
    {
        QString folder;
        mode_t mode;
    } cases[] = {{"read-only", 0555}, {"sticky", 01777}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        // The sticky case needs the file to belong to someone else: only root can create it and
        // then drop to nobody, so other users skip. GTEST_SKIP also ends the remaining cases.
        if (c.mode & S_ISVTX && ::geteuid() != 0)
            GTEST_SKIP() << "a sticky folder needs a file of another user: run as root";
        const QString doc = path(c.folder + "/doc.rtf");
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(c.folder));
        // The old content is longer than "short", so the final read shows the file was truncated
        // to the new length.
        writeBytes(doc, "the old content, longer than the last");
        // 0666 lets nobody write the file itself, while the folder's mode refuses a new entry or a
        // rename.
        ASSERT_EQ(::chmod(QFile::encodeName(doc).constData(), 0666), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(path(c.folder)).constData(), c.mode), 0);
        // The inode is taken before the save; an equal inode afterwards shows the bytes went into
        // the same file.
        const ino_t inode = inodeOf(doc);

        const int result = exitCodeOfChild([&] {
            if (!actAsAnOrdinaryUser())
                return int(CannotSetUp);
            const int longer = saveInChild(doc, QByteArray(10'000, 'l'));
            // Growing and then shrinking checks both directions of an in-place write; the first
            // failing code is passed on as the result.
            return longer != Saved ? longer : saveInChild(doc, "short");
        });
        ASSERT_NE(result, CannotSetUp) << "cannot act as an ordinary user";
        EXPECT_EQ(result, Saved);
        EXPECT_EQ(readBytes(doc), "short");
        EXPECT_EQ(inodeOf(doc), inode); // the same file, not a renamed new one
        EXPECT_EQ(entriesOf(path(c.folder)), QStringList{"doc.rtf"});
    }
}

TEST_F(FileSystemTest, InPlaceOnAFullDiskTheOldFileStays)
{
    // A small file system of its own, filled up, in a folder that takes no new file. The
    // mount lives in the child's own namespace and goes with it.
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("disk"));
    const QByteArray disk = QFile::encodeName(path("disk"));
    const QString doc = path("disk/doc.rtf");
    const QByteArray old(5'000, 'o');

    enum
    {
        OldFileLost = 10,
        SmallerFailed = 11
    };
    const int result = exitCodeOfChild([&] {
        // A private mount namespace keeps the 64k tmpfs away from the parent and drops it when the
        // child exits; marking / recursively private stops the mount from propagating out. Any
        // failure here, for example without the needed privilege, becomes CannotSetUp.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", disk.constData(), "tmpfs", 0, "size=64k,mode=0755") != 0)
            return int(CannotSetUp);
        QFile file(doc);
        if (!file.open(QIODevice::WriteOnly) || file.write(old) != old.size())
            return int(CannotSetUp);
        file.close();
        // ReadOwner, WriteOwner, ReadOther and WriteOther give mode 0606, so nobody can write the
        // file that root created.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                            QFile::WriteOther);
        QFile filler(path("disk/filler"));
        if (!filler.open(QIODevice::WriteOnly))
            return int(CannotSetUp);
        // 4096-byte blocks are written until a write or flush fails, leaving the tmpfs full.
        while (filler.write(QByteArray(4096, 'f')) == 4096 && filler.flush()) {
        }
        filler.close();
        // Once the folder is 0555 and privileges are dropped, the save cannot make a temporary
        // file and must write in place.
        if (::chmod(disk.constData(), 0555) != 0 || !actAsAnOrdinaryUser())
            return int(CannotSetUp);

        // 100 000 bytes cannot fit in 64k, so the save must be refused and the old file must stay
        // whole.
        const int larger = saveInChild(doc, QByteArray(100'000, 'n'));
        if (larger != Refused)
            return larger;
        if (readBytes(doc) != old)
            return int(OldFileLost);
        // What fits in the space the old file holds still saves.
        return saveInChild(doc, QByteArray(3'000, 's')) == Saved ? 0 : int(SmallerFailed);
    });
    if (result == CannotSetUp)
        GTEST_SKIP() << "cannot mount a small tmpfs in a mount namespace of its own here";
    // The child's own codes 10 and 11 lie between the SaveResult codes and 77, so every outcome
    // stays distinct in the message.
    EXPECT_EQ(result, 0) << "0: kept, then saved; " << Saved << ": saved on a full disk; "
                         << OldFileLost << ": old file lost; " << SmallerFailed
                         << ": a smaller content did not save";
}

TEST_F(FileSystemTest, TheNextSaveRemovesOldTemporaryFilesLeftBesideTheSameFile)
{
    // A file-size limit kills the saving process midway, as a crash would, leaving its
    // temporary file.
    writeBytes(path("doc.rtf"), "old");
    writeBytes(path("other.rtf"), "other");
    const auto killedSave = [&](const QString& name) {
        const QStringList before = entriesOf(m_dir.path());
        const int result = exitCodeOfChild([&] {
            // Core dumps are off, and SIGXFSZ at its default action kills the child mid-write, as
            // a crash would.
            const rlimit noCore{0, 0}, limit{4096, 4096};
            setrlimit(RLIMIT_CORE, &noCore);
            setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, SIG_DFL);
            writeFileSafely(path(name), QByteArray(100'000, 'n'));
            return 0;
        });
        // A normal exit of 0 here would mean the save finished despite the limit.
        EXPECT_EQ(result, 128 + SIGXFSZ);
        QStringList left = entriesOf(m_dir.path());
        for (const QString& entry : before)
            left.removeOne(entry);
        // The one new entry is the temporary file the killed save left behind.
        EXPECT_EQ(left.size(), 1);
        return left.value(0);
    };
    const auto age = [&](const QString& name) {
        // Both the access and the modification time go an hour back, so these leftovers look old;
        // a flags value of 0 follows links.
        const timespec hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path(name)).constData(), hourAgo, 0), 0);
    };
    const QString oldOfDoc = killedSave("doc.rtf");
    const QString oldOfOther = killedSave("other.rtf");
    // An old file whose name merely resembles a temporary one; the save must not remove it.
    writeBytes(path(".doc.rtf~"), "the user's"); // not ours, however old
    for (const QString& name : {oldOfDoc, oldOfOther, QStringLiteral(".doc.rtf~")})
        age(name);
    // A fresh leftover of the same target must stay, since it may still be in use.
    const QString recentOfDoc = killedSave("doc.rtf"); // perhaps another instance's, saving now

    writeFileSafely(path("doc.rtf"), "new");

    EXPECT_EQ(readBytes(path("doc.rtf")), "new");
    // Only oldOfDoc is expected to go: oldOfOther lies beside another file, and recentOfDoc is too
    // new.
    QStringList expected = {".doc.rtf~", oldOfOther, recentOfDoc, "doc.rtf", "other.rtf"};
    expected.sort();
    EXPECT_EQ(entriesOf(m_dir.path()), expected);
    EXPECT_EQ(readBytes(path("other.rtf")), "other");
}

} // namespace
