#include "Shell/Application.h"

#include <LibUi/PlatformIntegration.h>

#include <QKeySequence>

Application::Application(int& argc, char** argv)
    : SingleApplication(argc, argv, true, SingleApplication::Mode::User, 1000)
{
}

bool Application::event(QEvent* event)
{
    return QApplication::event(event);
}

bool Application::MacOS_getIsThemeDark()
{
    return false;
}

void Application::onClickOnDockEvent()
{
    emit MacDockIconClicked();
}

void Application::onQuitClickOnDockEvent()
{
    static const QKeySequence quit(QKeySequence::Quit);
    const QString text = tr("Hold %1 to Quit").arg(quit.toString(QKeySequence::NativeText));
    if (LibUi::PlatformIntegration::Instance()->confirmQuit(text))
        emit MacDockQuitClicked();
}
