#pragma once

// Stand-in of the custom module plug-in interface until the application shell loads
// plug-ins: what the sidebar and the main window ask of a plug-in.

#include <QtCore/QString>
#include <QtGui/QIcon>

class QWidget;

class ICustomPlugin
{
public:
    virtual ~ICustomPlugin() = default;
    virtual QString sidebarText() const = 0;
    virtual QString sidebarToolTip() const = 0;
    virtual QIcon sidebarIcon() const = 0;
    /// The plug-in's page in the main window.
    virtual QWidget* mainWidget() = 0;
};
