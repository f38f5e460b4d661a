#pragma once

// The common form of the module pages that stand in for their modules until each
// module is built and replaces its page: the module's name, its undock button and an
// unread count that can be set.

#include "Forms/ModulePages/ModuleWidget.h"

class QLabel;

class ModulePageStandIn : public ModuleWidget
{
    Q_OBJECT

public:
    /// A page showing @p name; @p type, when not None, becomes its "WidgetType".
    ModulePageStandIn(const QString& name, MainSidebar::WidgetType type, QWidget* parent);

    int unreadCount() const override { return m_unread; }
    /// Sets the count and reports it through unreadCountChanged().
    void setUnreadCount(int count);
    int aboutToQuitCalls() const { return m_aboutToQuitCalls; }
    void aboutToQuit() override { ++m_aboutToQuitCalls; }

private:
    int m_unread = 0;
    int m_aboutToQuitCalls = 0;
};
