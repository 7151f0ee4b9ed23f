#include "DocumentErrors.h"
#include "FileSystem.h"
#include "TestFiles.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

class FileSystemTest : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

TEST_F(FileSystemTest, OnlyAnExistingNonFolderEntryCountsAsAFile)
{
    writeBytes(path("file.txt"), "x");
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder"));
    QFile::link(path("file.txt"), path("link"));
    QFile::link(path("gone"), path("dangling"));

    EXPECT_TRUE(fileExists(path("file.txt")));
    EXPECT_TRUE(fileExists(path("link")));
    EXPECT_FALSE(fileExists(path("folder")));
    EXPECT_FALSE(fileExists(path("gone")));
    EXPECT_FALSE(fileExists(path("dangling")));
    EXPECT_FALSE(fileExists(QString()));
}

TEST_F(FileSystemTest, ReadingGivesEveryByteOfTheFile)
{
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
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat status;
    ASSERT_EQ(::stat(QFile::encodeName(path("new.rtf")).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask & 0777);
    EXPECT_EQ(entriesOf(m_dir.path()), QStringList{"new.rtf"});
}

TEST_F(FileSystemTest, SavingReplacesTheContentAndKeepsThePermissions)
{
    writeBytes(path("doc.rtf"), QByteArray(10'000, 'o'));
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
    ASSERT_TRUE(QFile::link(path("real/new.rtf"), path("dangling.rtf")));

    writeFileSafely(path("link.rtf"), "through the link");
    writeFileSafely(path("dangling.rtf"), "created at the target");

    EXPECT_TRUE(QFileInfo(path("link.rtf")).isSymLink());
    EXPECT_EQ(readBytes(path("real/doc.rtf")), "through the link");
    EXPECT_TRUE(QFileInfo(path("dangling.rtf")).isSymLink());
    EXPECT_EQ(readBytes(path("real/new.rtf")), "created at the target");
}

TEST_F(FileSystemTest, AFileThatCannotBeCreatedIsReportedAndLeftAlone)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("locked"));
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("folder.rtf"));
    writeBytes(path("protected.rtf"), "protected");
    writeBytes(path("locked/inside.rtf"), "inside");
    ASSERT_EQ(::chmod(QFile::encodeName(path("protected.rtf")).constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path("locked")).constData(), 0555), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0644), 0);

    PermissionBitsApply asAUser;
    if (!PermissionBitsApply::holdIn(m_dir.path()))
        GTEST_SKIP() << "permission bits do not stop writing for this process";
    const struct
    {
        QString name;
        const char* reason;
    } cases[] = {
        {"protected.rtf", "Permission denied"},
        {"locked/new.rtf", "Permission denied"},
        {"locked/inside.rtf", "Permission denied"}, // writable, but no new file beside it
        {"missing/new.rtf", "No such file or directory"},
        {"folder.rtf", "Is a directory"},
        {"pipe", "No such device or address"}, // nobody reads it: refused, not waited on
    };
    for (const auto& c : cases) {
        try {
            writeFileSafely(path(c.name), "new content");
            ADD_FAILURE() << "saved " << c.name.toStdString();
        } catch (const EFCreateError& error) {
            EXPECT_EQ(std::string(error.what()), QStringLiteral("Cannot create file \"%1\". %2")
                                                     .arg(path(c.name), c.reason)
                                                     .toStdString());
        }
    }
    EXPECT_EQ(readBytes(path("protected.rtf")), "protected");
    EXPECT_EQ(readBytes(path("locked/inside.rtf")), "inside");
    EXPECT_EQ(entriesOf(path("locked")), QStringList{"inside.rtf"});
    EXPECT_EQ(entriesOf(m_dir.path()),
              (QStringList{"folder.rtf", "locked", "pipe", "protected.rtf"}));
    ::chmod(QFile::encodeName(path("locked")).constData(), 0755);
}

TEST_F(FileSystemTest, AFailureWhileWritingKeepsTheOldFileByteForByte)
{
    // A file-size limit stands in for a full disk: the write stops part way, as it would.
    QByteArray old(5'000, '\0');
    for (qsizetype i = 0; i < old.size(); ++i)
        old[i] = char(i % 251);
    writeBytes(path("doc.rtf"), old);
    const QByteArray larger(100'000, 'n');

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        int result = 1;
        try {
            writeFileSafely(path("doc.rtf"), larger);
        } catch (const EOutOfResources& error) {
            result = std::string(error.what()) == "Failed to Save Stream" ? 0 : 2;
        } catch (...) {
            result = 3;
        }
        _exit(result);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: saved anyway, 2: wrong message, 3: wrong error";

    EXPECT_EQ(readBytes(path("doc.rtf")), old);
    EXPECT_EQ(entriesOf(m_dir.path()), QStringList{"doc.rtf"});
}

} // namespace
