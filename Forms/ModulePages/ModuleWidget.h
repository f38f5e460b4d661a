#pragma once

#include "UndockWidget.h"

/// The base of every module page of the main window's page stack: a page that can
/// be undocked, told when the program exits, and that reports its unread count.
class ModuleWidget : public UndockWidget
{
    Q_OBJECT

public:
    explicit ModuleWidget(QWidget* parent = nullptr);

    /// Called once on exit while the page is docked; finishes work that must not be lost.
    virtual void aboutToQuit();
    /// The page's unread items, shown on its sidebar badge; 0 by default.
    virtual int unreadCount() const;

Q_SIGNALS:
    void unreadCountChanged(int value);
};
