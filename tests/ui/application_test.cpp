/*
 * Tests the application object: its title taken from the program path, the full stop added to
 * error messages, and the error box shown when an exception escapes an event handler. runHandler
 * posts one event to a Handler while a polling timer answers any modal message box with OK and
 * records what the box showed.
 */
#include "Application.h"
#include "Exceptions.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

namespace {

Application& application()
{
    // The test entry point creates the Application before running the tests, so this cast holds.
    return *static_cast<Application*>(QCoreApplication::instance());
}

TEST(ApplicationTitle, IsTheProgramNameCutAtItsFirstDotWithTheFirstLetterKeepingItsCase)
{
    // Only the file name counts, so the dot in a.b is ignored; after the first letter the rest is
    // lowercased, as ZPRAVA becomes Zprava.
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/EDITOR.EXE", "Editor"},
        {"/opt/my.text.editor.exe", "my"},
        {"/usr/bin/brindlemark", "brindlemark"},
        {"/home/a.b/ZPRAVA", "Zprava"},
        {"ČTENÍ.bin", "Čtení"},
    };
    for (const auto& [path, title] : cases)
        EXPECT_EQ(Application::titleFromProgramPath(path), title) << path;
    EXPECT_EQ(application().title(),
              Application::titleFromProgramPath(QCoreApplication::applicationFilePath()));
}

TEST(ErrorMessage, GetsAFullStopOnlyAfterACharacterAboveTheFullStop)
{
    // Compared by code, ':' and '?' lie above '.' and get a full stop, while ',', '-', ')', '!',
    // the quote and the space lie below; an empty message stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"Chyba", "Chyba."},
        {"Chyba 3", "Chyba 3."},
        {"Soubor:", "Soubor:."},
        {"Přepsat?", "Přepsat?."},
        {"Hotovo.", "Hotovo."},
        {"a,", "a,"},
        {"a-", "a-"},
        {"(a)", "(a)"},
        {"a!", "a!"},
        {"\"a\"", "\"a\""},
        {"a ", "a "},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(Application::withFullStop(message), shown) << message;
}

// Runs `action` inside the handling of an event, as a command handler runs.
class Handler : public QObject
{
public:
    explicit Handler(std::function<void()> action) : m_action(std::move(action)) {}

    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        m_action();
        return true;
    }

private:
    std::function<void()> m_action;
};

struct ShownBox
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    qsizetype buttonCount = 0;
};

// Delivers one event to a handler that runs `action`; answers with OK any error box that comes up
// and returns what it showed (nothing if no box came).
std::optional<ShownBox> runHandler(std::function<void()> action)
{
    std::optional<ShownBox> shown;
    QTimer watcher;
    // Polls every 10 ms because the modal box blocks the caller's flow; clicking OK ends the box's
    // own loop so the handler can return.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = ShownBox{box->windowTitle(), box->text(), box->icon(), box->buttons().size()};
            box->button(QMessageBox::Ok)->click();
        }
    });
    watcher.start(10);
    Handler handler(std::move(action));
    QCoreApplication::postEvent(&handler, new QEvent(QEvent::User));
    // Delivers the event at once, so a box shown by the error handling runs its loop while the
    // timer keeps watching.
    QCoreApplication::sendPostedEvents(&handler);
    // Give a late box the time to show.
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
    return shown;
}

TEST(ErrorDisplay, ShowsAnEscapedErrorInAnErrorBoxAndTheProgramGoesOn)
{
    bool doneBeforeTheError = false;
    const std::optional<ShownBox> shown = runHandler([&] {
        doneBeforeTheError = true;
        throw std::runtime_error("Soubor nelze vytvořit?");
    });

    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->title, application().title());
    EXPECT_EQ(shown->text, QString("Soubor nelze vytvořit?."));
    EXPECT_EQ(shown->icon, QMessageBox::Critical);
    EXPECT_EQ(shown->buttonCount, 1);
    EXPECT_TRUE(doneBeforeTheError);

    bool nextEventHandled = false;
    // A second event brings no box, showing that the program goes on handling events after the
    // error.
    EXPECT_FALSE(runHandler([&] { nextEventHandled = true; }).has_value());
    EXPECT_TRUE(nextEventHandled);
}

TEST(ErrorDisplay, AnAbortShowsNothing)
{
    EXPECT_FALSE(runHandler([] { throw EAbort(); }).has_value());
}

} // namespace
