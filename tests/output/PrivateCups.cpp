/*
 * Runs a throwaway CUPS scheduler for the printing tests: a private cupsd listening only on a
 * local socket inside a temporary folder, with PDF queues that print into files there. The
 * constructor starts it and keeps any setup failure as text in m_error instead of throwing. After
 * start, CUPS_SERVER points this process's CUPS clients at the socket. Queues are changed through
 * lpadmin, jobs are read back with ipptool and a Get-Jobs test file, and pdfPages and pdfText
 * inspect the resulting PDFs with pdfinfo and pdftotext.
 */
#include "PrivateCups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <stdexcept>

namespace {

// start refuses to run without this driver, because addPdfQueue gives it to every queue.
const QString GenericPdfDriver =
    QStringLiteral("/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd");

void writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    // Throws on a failed open or write; the file is closed when the QFile goes out of scope.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        throw std::runtime_error("cannot write " + path.toStdString());
}

QString findProgram(const QString& name)
{
    const QString inPath = QStandardPaths::findExecutable(name);
    // cupsd and lpadmin may lie in sbin folders that a user's PATH leaves out; an empty result
    // means not found.
    return inPath.isEmpty() ? QStandardPaths::findExecutable(name, {"/usr/sbin", "/sbin"}) : inPath;
}

} // namespace

QString commandOutput(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Gives an empty string if the program has not finished within 60 s, which also covers a
    // program that never starts; standard error is not read.
    if (!process.waitForFinished(60000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pdfPages(const QString& file)
{
    // Takes the number from pdfinfo's Pages line, e.g. "Pages:          3" gives 3; a missing tool
    // or line gives 0.
    const auto match = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                          QRegularExpression::MultilineOption)
                           .match(commandOutput(QStringLiteral("pdfinfo"), {file}));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QString pdfText(const QString& file)
{
    // -layout keeps the text in its columns, and "-" sends the text to standard output.
    return commandOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, "-"});
}

PrivateCups::PrivateCups()
{
    // A failed start leaves the object in place, with its message kept in m_error.
    try {
        start();
    } catch (const std::exception& error) {
        m_error = QString::fromUtf8(error.what());
    }
}

PrivateCups::~PrivateCups()
{
    // terminate asks cupsd to stop and allows 5 s before kill; the final wait reaps the process.
    if (m_cupsd) {
        m_cupsd->terminate();
        if (!m_cupsd->waitForFinished(5000))
            m_cupsd->kill();
        m_cupsd->waitForFinished();
    }
}

void PrivateCups::start()
{
    const QString cupsd = findProgram(QStringLiteral("cupsd"));
    if (cupsd.isEmpty())
        throw std::runtime_error("cupsd is not installed (scripts/install-deps.sh installs cups)");
    if (!QFile::exists(GenericPdfDriver))
        throw std::runtime_error("the generic PDF printer driver of cups-filters is missing");
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");

    // The filters run as an unprivileged user: they must reach the spool and the temporary files.
    QFile::setPermissions(m_dir.path(), QFile::permissions(m_dir.path()) | QFile::ReadGroup |
                                            QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    m_dir.setAutoRemove(true);
    for (const char* folder : {"spool", "state", "cache", "log", "tmp"})
        if (!QDir(m_dir.path()).mkdir(folder))
            throw std::runtime_error("cannot create the spooler's folders");
    // QFile::Permissions(0x7777) sets every read, write and execute flag for owner, user, group
    // and others.
    QFile::setPermissions(path("tmp"), QFile::Permissions(0x7777));
    const QString socket = path("cups.sock");
    writeFile(path("cups-files.conf"), QStringLiteral("ServerRoot %1\n"
                                                      "RequestRoot %1/spool\n"
                                                      "TempDir %1/tmp\n"
                                                      "StateDir %1/state\n"
                                                      "CacheDir %1/cache\n"
                                                      "AccessLog %1/log/access_log\n"
                                                      "ErrorLog %1/log/error_log\n"
                                                      "PageLog %1/log/page_log\n"
                                                      "FileDevice Yes\n")
                                           .arg(m_dir.path()));
    // No network, no browsing; every local request allowed, jobs and their files kept.
    writeFile(path("cupsd.conf"), QStringLiteral("Listen %1\n"
                                                 "Browsing No\n"
                                                 "WebInterface No\n"
                                                 "PreserveJobHistory Yes\n"
                                                 "PreserveJobFiles Yes\n"
                                                 "LogLevel warn\n"
                                                 "DefaultAuthType None\n"
                                                 "<Location />\n  Order allow,deny\n  Allow all\n"
                                                 "</Location>\n"
                                                 "<Policy default>\n  <Limit All>\n"
                                                 "    AuthType None\n    Order deny,allow\n"
                                                 "  </Limit>\n</Policy>\n")
                                      .arg(socket));
    // $uri and $user are filled in by ipptool, while $which comes from the -d which= argument that
    // jobs passes.
    writeFile(path("get-jobs.test"), QStringLiteral("{\n OPERATION Get-Jobs\n"
                                                    " GROUP operation-attributes-tag\n"
                                                    " ATTR charset attributes-charset utf-8\n"
                                                    " ATTR naturalLanguage "
                                                    "attributes-natural-language en\n"
                                                    " ATTR uri printer-uri $uri\n"
                                                    " ATTR name requesting-user-name $user\n"
                                                    " ATTR keyword which-jobs $which\n"
                                                    " ATTR keyword requested-attributes "
                                                    "job-id,job-name,copies\n"
                                                    " DISPLAY job-id\n DISPLAY job-name\n"
                                                    " DISPLAY copies\n}\n"));

    m_cupsd = std::make_unique<QProcess>();
    // cupsd's own output goes to the test's output, so its errors show in the test log.
    m_cupsd->setProcessChannelMode(QProcess::ForwardedChannels);
    // -f keeps cupsd in the foreground so QProcess can stop it; -c and -s name the two
    // configuration files.
    m_cupsd->start(cupsd, {"-f", "-c", path("cupsd.conf"), "-s", path("cups-files.conf")});
    if (!m_cupsd->waitForStarted())
        throw std::runtime_error("cupsd does not start");
    const QDeadlineTimer deadline(10000);
    // The socket appears once cupsd listens; this polls every 20 ms for up to 10 s and stops early
    // if cupsd has died.
    while (!QFile::exists(socket)) {
        if (deadline.hasExpired() || m_cupsd->state() != QProcess::Running)
            throw std::runtime_error("cupsd did not open its socket; see " +
                                     path("log/error_log").toStdString());
        QThread::msleep(20);
    }
    // Set only once the socket exists, so CUPS clients started later by this process reach this
    // scheduler.
    qputenv("CUPS_SERVER", socket.toUtf8());
}

void PrivateCups::lpadmin(const QStringList& arguments)
{
    QProcess process;
    process.start(findProgram(QStringLiteral("lpadmin")), arguments);
    // A timeout or a nonzero exit throws with the command line and lpadmin's standard error.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        throw std::runtime_error("lpadmin " + arguments.join(' ').toStdString() +
                                 " failed: " + process.readAllStandardError().toStdString());
}

void PrivateCups::addPdfQueue(const QString& queue)
{
    // -E enables the queue and accepts jobs, -v sends its output to the queue's PDF file in the
    // temporary folder, and -P gives the driver.
    lpadmin({"-p", queue, "-E", "-v", "file://" + outputFile(queue), "-P", GenericPdfDriver});
}

void PrivateCups::forgetJobs()
{
    QProcess process;
    // -a cancels every job and -x also purges their files and history, so later job lists start
    // empty; the wait's result is not checked.
    process.start(findProgram(QStringLiteral("cancel")), {"-a", "-x"});
    process.waitForFinished(30000);
}

void PrivateCups::setDefaultQueue(const QString& queue)
{
    lpadmin({"-d", queue});
}

void PrivateCups::removeQueue(const QString& queue)
{
    lpadmin({"-x", queue});
}

QString PrivateCups::outputFile(const QString& queue) const
{
    return path(queue + ".pdf");
}

std::vector<PrivateCups::Job> PrivateCups::jobs(const QString& which) const
{
    const QString server = QString::fromUtf8(QUrl::toPercentEncoding(path("cups.sock")));
    const QString listing =
        commandOutput(QStringLiteral("ipptool"), {"-c", "-d", "which=" + which,
                                                  "ipp://" + server + "/", path("get-jobs.test")});
    // One CSV row a job: id, name (quoted where it holds a comma), copies. Qt leaves the
    // copies attribute out for a single copy; the queue's copies-default, 1, then applies.
    static const QRegularExpression row(QStringLiteral("^(\\d+),(\"[^\"]*\"|[^,]*),(\\d*)$"),
                                        QRegularExpression::MultilineOption);
    std::vector<Job> jobs;
    for (auto it = row.globalMatch(listing); it.hasNext();) {
        const auto match = it.next();
        QString name = match.captured(2);
        // A quoted name has its surrounding quotes stripped.
        if (name.startsWith(u'"'))
            name = name.mid(1, name.size() - 2);
        jobs.push_back({.id = match.captured(1).toInt(),
                        .name = name,
                        .copies = match.captured(3).isEmpty() ? 1 : match.captured(3).toInt()});
    }
    return jobs;
}

std::vector<PrivateCups::Job> PrivateCups::completedJobs(int count) const
{
    // Polls every 50 ms for up to 30 s until count jobs are completed; on timeout it returns
    // whatever it found, so callers must check the size.
    const QDeadlineTimer deadline(30000);
    std::vector<Job> done = jobs(QStringLiteral("completed"));
    while (int(done.size()) < count && !deadline.hasExpired()) {
        QThread::msleep(50);
        done = jobs(QStringLiteral("completed"));
    }
    return done;
}

std::vector<PrivateCups::Job> PrivateCups::allJobs() const
{
    return jobs(QStringLiteral("all"));
}

QString PrivateCups::submittedDocument(int jobId) const
{
    // The first document of a job is named d plus the id padded to five digits, then -001, e.g.
    // job 7 gives spool/d00007-001; PreserveJobFiles keeps it after printing.
    return path(QStringLiteral("spool/d%1-001").arg(jobId, 5, 10, QChar(u'0')));
}
