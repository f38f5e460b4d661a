#pragma once

#include <QObject>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>

/// Keeps a list's vertical scroll bar at the right edge of a host form, full height.
class ScrollbarPositionController : public QObject
{
public:
    ScrollbarPositionController(QScrollBar* scrollBar, QWidget* host, QObject* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QScrollBar> m_scrollBar;
};

/// Posts the wheel events of a source widget to a target (a list's viewport) and keeps
/// the source from scrolling.
class WheelEventRedirect : public QObject
{
public:
    WheelEventRedirect(QWidget* source, QWidget* target, QObject* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_target;
};
