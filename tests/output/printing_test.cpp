/*
 * Tests Printing::printCommand against the suite's private CUPS spooler. printCommand shows the
 * print dialog modally, so each test first queues an answer: a polling timer that acts on the
 * dialog once it is visible. After the call, the test reads the spooler's jobs, the PDF that was
 * submitted and the PDF the file device wrote. The spooler is shared by every test, so SetUp
 * rebuilds the queues, removes old output and forgets jobs, and it skips the test when CUPS cannot
 * run. waitingAnswers owns the current test's answer timers, so TearDown can report an answer
 * whose dialog never appeared.
 */
#include "Printing.h"
#include "PrivateCups.h"
#include "QtPrinters.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTextDocument>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The window title handed to printCommand; the tests expect each job to be named after it.
const QString Title = QStringLiteral("Brindlemark");

// Holds the answers still waiting for their print dialog; each test makes its own.
QObject* waitingAnswers = nullptr;

// Closes a box that no test expects, so that the test fails instead of waiting for ever.
void closeUnexpected(QWidget* modal)
{
    // The failure is recorded before the box is closed, so the test fails rather than going on as
    // if nothing had opened.
    ADD_FAILURE() << "unexpected " << modal->metaObject()->className() << " \""
                  << modal->windowTitle().toStdString() << "\"";
    // A QDialog is rejected so that its exec() returns; any other modal widget is simply closed.
    if (auto* box = qobject_cast<QDialog*>(modal))
        box->reject();
    else
        modal->close();
}

// Stands in for the person at the print dialog: acts on it once it is shown. Any other box that
// opens first is closed as a failure.
void atPrintDialog(std::function<void(QPrintDialog&)> act)
{
    // Parented to waitingAnswers, so TearDown can find timers still active and delete any left
    // over.
    auto* timer = new QTimer(waitingAnswers);
    // It polls because printCommand blocks in the dialog's modal loop; the timer's events are
    // handled inside that nested loop.
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget* modal = QApplication::activeModalWidget();
        // Nothing happens until a modal widget is really shown; until then the timer keeps
        // polling.
        if (!modal || !modal->isVisible())
            return;
        // Stopped before acting, so the answer is given once even if act enters another event
        // loop; deleteLater is used because this lambda is running from the timer's own signal.
        timer->stop();
        timer->deleteLater();
        if (auto* dialog = qobject_cast<QPrintDialog*>(modal))
            act(*dialog);
        else
            closeUnexpected(modal);
    });
    timer->start();
}

// Looks up a dialog widget by its object name and throws when there is none, instead of handing
// back a null reference.
template <typename Child> Child& child(QPrintDialog& dialog, const char* name)
{
    auto* found = dialog.findChild<Child*>(QString::fromLatin1(name));
    if (!found)
        throw std::runtime_error(std::string("no ") + name + " in the print dialog");
    return *found;
}

void pressPrint(QPrintDialog& dialog)
{
    // Clicks the box's Ok button, the one the print dialog labels Print; this takes the first
    // button box found.
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

// Chooses the queue and the copy count, then presses Print or Cancel.
void answer(const QString& queue, int copies, bool print)
{
    atPrintDialog([=](QPrintDialog& dialog) {
        auto& printers = child<QComboBox>(dialog, "printers");
        // For a queue the list lacks, findText returns -1, and setting index -1 leaves no printer
        // chosen.
        printers.setCurrentIndex(printers.findText(queue));
        child<QSpinBox>(dialog, "copies").setValue(copies);
        if (print)
            pressPrint(dialog);
        else
            dialog.reject();
    });
}

// Lines "line1" to "lineN" with no space inside, so each number is one word that a word-bounded
// search matches exactly once.
QString numberedLines(int count)
{
    QStringList text;
    for (int i = 1; i <= count; ++i)
        text << QStringLiteral("line%1").arg(i);
    return text.join(u'\n');
}

class PrintingTest : public ::testing::Test
{
protected:
    // One spooler for the whole suite, stopped after its last test; SetUp resets its state for
    // each test.
    static void SetUpTestSuite() { cups = new PrivateCups; }
    static void TearDownTestSuite() { delete cups; }

    void SetUp() override
    {
        // Created before the skip check, because TearDown runs even for a skipped test and
        // searches and deletes this object.
        waitingAnswers = new QObject;
        // A box the print dialog opens over itself (Qt's, when its printer is unusable).
        m_strayBoxes.setInterval(100);
        // Every 100 ms, any visible modal other than the print dialog is closed as a failure,
        // including boxes that open after the answer timer has gone.
        QObject::connect(&m_strayBoxes, &QTimer::timeout, [] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->isVisible() && !qobject_cast<QPrintDialog*>(modal))
                closeUnexpected(modal);
        });
        m_strayBoxes.start();
        if (!cups->error().isEmpty())
            GTEST_SKIP() << "CUPS cannot run here, so nothing is printed: "
                         << cups->error().toStdString();
        // Old output is removed, so the page counts read later come only from this test's jobs.
        for (const char* queue : {"PDF", "Second"})
            QFile::remove(cups->outputFile(QString::fromLatin1(queue)));
        // Re-added for each test, since some tests remove one or both queues.
        cups->addPdfQueue(QStringLiteral("PDF"));
        cups->addPdfQueue(QStringLiteral("Second"));
        cups->setDefaultQueue(QStringLiteral("PDF"));
        // Clears jobs from earlier tests, so completedJobs and allJobs see only this test's.
        cups->forgetJobs();
    }

    void TearDown() override
    {
        m_strayBoxes.stop();
        // A timer still active means the dialog it was waiting for never opened.
        for (const QTimer* answer : waitingAnswers->findChildren<QTimer*>())
            if (answer->isActive())
                ADD_FAILURE() << "a print dialog that the test answers never opened";
        delete waitingAnswers;
        waitingAnswers = nullptr;
    }

    QTimer m_strayBoxes;

    static PrivateCups* cups;
};

PrivateCups* PrintingTest::cups = nullptr;

TEST_F(PrintingTest, OneJobNamedAfterTheWindowWithTheCopiesOfTheDialog)
{
    Printing printing;
    std::unique_ptr<QPrintDialog> dialog(createPrintDialog(nullptr));
    QTextDocument document;
    document.setPlainText(numberedLines(150));

    // Queued before the call, because printCommand does not return until the dialog has been
    // answered.
    answer(QStringLiteral("PDF"), 3, true);
    printing.printCommand(*dialog, document, Title);

    const auto jobs = cups->completedJobs(1);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].name, Title);
    EXPECT_EQ(jobs[0].copies, 3);
    // The text is rendered once, every line exactly once; the spooler makes the copies.
    const QString submitted = cups->submittedDocument(jobs[0].id);
    // The submitted PDF is one copy; more than one page shows that 150 lines were split across
    // pages.
    const int pages = pdfPages(submitted);
    EXPECT_GT(pages, 1);
    const QString text = pdfText(submitted);
    for (int i = 1; i <= 150; ++i)
        EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("\\bline%1\\b").arg(i))), 1) << i;
    // After the spooler's filters, the file holds all three copies: three times the submitted page
    // count.
    EXPECT_EQ(pdfPages(cups->outputFile(QStringLiteral("PDF"))), 3 * pages);
}

TEST_F(PrintingTest, EmptyTextIsOneJobOfOneEmptyPage)
{
    Printing printing;
    std::unique_ptr<QPrintDialog> dialog(createPrintDialog(nullptr));
    answer(QStringLiteral("PDF"), 1, true);
    printing.printCommand(*dialog, QTextDocument(), Title);
    const auto jobs = cups->completedJobs(1);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].name, Title);
    EXPECT_EQ(jobs[0].copies, 1);
    EXPECT_EQ(pdfPages(cups->outputFile(QStringLiteral("PDF"))), 1);
    EXPECT_EQ(pdfText(cups->outputFile(QStringLiteral("PDF"))).trimmed(), QString());
}

TEST_F(PrintingTest, CancelChangesNothingAndPrintsNothing)
{
    Printing printing;
    std::unique_ptr<QPrintDialog> dialog(createPrintDialog(nullptr));
    // Changes printer, copies and collation, then cancels; none of these changes may stay on the
    // printer.
    atPrintDialog([](QPrintDialog& shown) {
        auto& printers = child<QComboBox>(shown, "printers");
        printers.setCurrentIndex(printers.findText(QStringLiteral("Second")));
        child<QSpinBox>(shown, "copies").setValue(4);
        child<QCheckBox>(shown, "collate").setChecked(false);
        shown.reject();
    });
    printing.printCommand(*dialog, QTextDocument(QStringLiteral("text")), Title);

    EXPECT_EQ(printing.printer().printerName(), QStringLiteral("PDF"));
    EXPECT_EQ(printing.printer().copyCount(), 1);
    EXPECT_TRUE(printing.printer().collateCopies());
    EXPECT_TRUE(cups->allJobs().empty());
}

TEST_F(PrintingTest, ConfirmedPrinterAndSettingsAreShownNextTime)
{
    Printing printing;
    std::unique_ptr<QPrintDialog> dialog(createPrintDialog(nullptr));
    const QTextDocument document(QStringLiteral("text"));
    // Checks what the first showing offers, then queues a second answer that acts on this same
    // dialog, still open, at the next poll.
    atPrintDialog([](QPrintDialog& shown) {
        // At first the system's default printer, one copy, collated.
        EXPECT_EQ(child<QComboBox>(shown, "printers").currentText(), QStringLiteral("PDF"));
        EXPECT_EQ(child<QSpinBox>(shown, "copies").value(), 1);
        EXPECT_TRUE(child<QCheckBox>(shown, "collate").isChecked());
        answer(QStringLiteral("Second"), 2, true);
    });
    printing.printCommand(*dialog, document, Title);

    QString shownPrinter;
    int shownCopies = 0;
    // The second showing only reads the printer and copy count, then cancels, so one job results
    // in all.
    atPrintDialog([&](QPrintDialog& shown) {
        shownPrinter = child<QComboBox>(shown, "printers").currentText();
        shownCopies = child<QSpinBox>(shown, "copies").value();
        shown.reject();
    });
    printing.printCommand(*dialog, document, Title);

    EXPECT_EQ(shownPrinter, QStringLiteral("Second"));
    EXPECT_EQ(shownCopies, 2);
    const auto jobs = cups->completedJobs(1);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].copies, 2);
    // A one-line text is one page, so two copies give two pages.
    EXPECT_EQ(pdfPages(cups->outputFile(QStringLiteral("Second"))), 2);
}

TEST_F(PrintingTest, SecondPrintIsRefusedWhileTheFirstIsSpooled)
{
    Printing printing;
    std::unique_ptr<QPrintDialog> dialog(createPrintDialog(nullptr));
    QTextDocument document;
    document.setPlainText(numberedLines(300));
    QString refusal;
    bool printingMeanwhile = false;
    // Runs between the first job's pages, as a menu command would.
    const auto secondPrint = [&] {
        // Must be true here: this runs while the first job is still being rendered.
        printingMeanwhile = printing.printing();
        // Editing the window's text meanwhile does not reach the job.
        document.setPlainText(QStringLiteral("changed"));
        atPrintDialog(pressPrint);
        try {
            printing.printCommand(*dialog, document, Title);
        } catch (const EPrinter& error) {
            refusal = QString::fromUtf8(error.what());
        }
    };
    atPrintDialog([&](QPrintDialog& shown) {
        pressPrint(shown);
        // Deferred with a zero timeout, so secondPrint runs from the event loop once the dialog
        // has closed and the first job is under way.
        QTimer::singleShot(0, secondPrint);
    });
    printing.printCommand(*dialog, document, Title);

    EXPECT_TRUE(printingMeanwhile);
    EXPECT_EQ(refusal, QStringLiteral("Printing in progress"));
    EXPECT_FALSE(printing.printing());
    const auto jobs = cups->completedJobs(1);
    ASSERT_EQ(jobs.size(), 1u);
    // The refused print sent nothing: the spooler holds only the first job.
    EXPECT_EQ(cups->allJobs().size(), 1u);
    const QString output = cups->outputFile(QStringLiteral("PDF"));
    EXPECT_GT(pdfPages(output), 1);
    EXPECT_TRUE(pdfText(output).contains(QStringLiteral("line300")));
}

TEST_F(PrintingTest, QueueRemovedWhileTheDialogIsOpenIsAClearError)
{
    Printing printing;
    std::unique_ptr<QPrintDialog> dialog(createPrintDialog(nullptr));
    atPrintDialog([](QPrintDialog& shown) {
        // The queue goes only after the dialog has listed it, so the choice is stale just when
        // Print is pressed.
        cups->removeQueue(QStringLiteral("PDF"));
        pressPrint(shown);
    });
    try {
        printing.printCommand(*dialog, QTextDocument(QStringLiteral("text")), Title);
        ADD_FAILURE() << "printed to a queue that is gone";
    } catch (const EPrinter& error) {
        EXPECT_STREQ(error.what(), "Printer selected is not valid");
    }
    EXPECT_FALSE(printing.printing());
    EXPECT_TRUE(cups->allJobs().empty());
}

TEST_F(PrintingTest, MissingPrinterIsAClearErrorNotAFileOfNoName)
{
    Printing printing;
    // Both queues are gone before the dialog is created, so the system has no default printer to
    // offer.
    cups->removeQueue(QStringLiteral("PDF"));
    cups->removeQueue(QStringLiteral("Second"));
    std::unique_ptr<QPrintDialog> dialog(createPrintDialog(nullptr));
    try {
        printing.printCommand(*dialog, QTextDocument(QStringLiteral("text")), Title);
        ADD_FAILURE() << "printed with no printer";
    } catch (const EPrinter& error) {
        EXPECT_STREQ(error.what(), "There is no default printer currently selected");
    }
    EXPECT_TRUE(cups->allJobs().empty());
}

} // namespace
