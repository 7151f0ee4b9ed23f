#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>
#include <memory>
#include <vector>

class QProcess;

// A print spooler of the tests' own: cupsd in a temporary folder, reachable only through a
// socket there (CUPS_SERVER points this process at it), with PDF queues whose device is a file.
// Stopped when destroyed.
class PrivateCups
{
public:
    struct Job
    {
        int id = 0;
        QString name;
        int copies = 0;
    };

    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // Empty while the spooler runs; otherwise why CUPS cannot run here.
    QString error() const { return m_error; }

    // A queue that writes each job's PDF, after the spooler's filters, to outputFile(queue).
    void addPdfQueue(const QString& queue);
    void setDefaultQueue(const QString& queue);
    // Cancels every job and purges the job history.
    void forgetJobs();
    void removeQueue(const QString& queue);
    QString outputFile(const QString& queue) const;

    // Waits up to half a minute until count jobs are completed; returns the completed jobs.
    std::vector<Job> completedJobs(int count) const;
    // Every job, whatever its state.
    std::vector<Job> allJobs() const;
    // The document of a job as the program handed it to the spooler.
    QString submittedDocument(int jobId) const;

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    void start();
    void lpadmin(const QStringList& arguments);
    std::vector<Job> jobs(const QString& which) const;

    QTemporaryDir m_dir{QStringLiteral("/tmp/brindlemark-cups-XXXXXX")};
    std::unique_ptr<QProcess> m_cupsd;
    QString m_error;
};

// What a command printed on its standard output; empty if it could not run.
QString commandOutput(const QString& program, const QStringList& arguments);
// The page count of a PDF file, by pdfinfo; 0 when it cannot be read.
int pdfPages(const QString& file);
// The text of a PDF file, by pdftotext.
QString pdfText(const QString& file);
