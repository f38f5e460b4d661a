#pragma once

#ifndef QAPPLICATION_CLASS
#define QAPPLICATION_CLASS QApplication
#endif
#include <QApplication>
#include <QUrl>
#include <singleapplication/singleapplication.h>

/// The process's application object; one primary instance per user, later starts
/// run as secondaries that hand their arguments to it.
class Application : public SingleApplication
{
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    bool event(QEvent* event) override;
    static bool MacOS_getIsThemeDark();

Q_SIGNALS:
    void MacDockIconClicked();
    void MacDockQuitClicked();
    void ApplicationActivated();
    void ApplicationDeactivated();
    void SystemOpenUrl(QUrl url);

public Q_SLOTS:
    void onClickOnDockEvent();
    void onQuitClickOnDockEvent();
};
