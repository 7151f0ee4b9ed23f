/*
 * Builds the application object around a proxy style with the tooltip timings, a link that emits
 * idle whenever the event loop runs out of work, and a title taken from the program's path. Every
 * event goes through notify, which catches a std::exception from any handler and passes it to
 * showException, which shows it in an error box captioned with that title.
 */
#include "Application.h"

#include "Exceptions.h"
#include "MessageBoxes.h"

#include <QAbstractEventDispatcher>
#include <QProxyStyle>

namespace {

// Tooltips wait 500 ms before they show; one that shows lets the next control's tooltip show at
// once for as long as it is up (2500 ms: ToolButton hides it then).
class ToolTipTimingStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        switch (hint) {
        case SH_ToolTip_WakeUpDelay:
            return 500;
        case SH_ToolTip_FallAsleepDelay:
            return 2500;
        default:
            return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    }
};

} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv), m_title(titleFromProgramPath(applicationFilePath()))
{
    // The proxy wraps a new style of the current one's name and is handed to setStyle, which makes
    // the application its owner.
    setStyle(new ToolTipTimingStyle(style()->name()));
    // aboutToBlock fires each time the dispatcher has no events left and is about to wait, so idle
    // is emitted once per such pause.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &Application::idle);
}

QString Application::titleFromProgramPath(const QString& path)
{
    // With "/opt/x/my.tool.bin" the part after the last '/' is "my.tool.bin" and its first section
    // is "my"; a path with no '/' gives -1 + 1 = 0, so the whole path is used.
    const QString name = path.mid(path.lastIndexOf(u'/') + 1).section(u'.', 0, 0);
    return name.left(1) + name.mid(1).toLower();
}

QString Application::withFullStop(const QString& message)
{
    // "Done" becomes "Done."; text ending in '.', '!', ',' or ')' keeps its end, because those
    // codes are not greater than '.'.
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showException(error);
    }
    // After a caught exception the event counts as not handled.
    return false;
}

void Application::showException(const std::exception& error)
{
    // EAbort ends a handler without any message.
    if (dynamic_cast<const EAbort*>(&error))
        return;
    showErrorBox(m_title, withFullStop(QString::fromUtf8(error.what())));
}
