#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>

class QWidget;

/// Keeps the follower's geometry equal to the target's (both in the target's
/// parent's coordinates): at construction and on every move or resize of the
/// target. Does nothing once either widget is gone; never consumes events.
class WidgetGeometryMatcher : public QObject
{
public:
    WidgetGeometryMatcher(QWidget* follower, QWidget* target, QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void match();

    QPointer<QWidget> m_follower;
    QPointer<QWidget> m_target;
};
