#pragma once

// Reports the cursor over the widget that hosts a QML feed: its global position on every
// move, (-1, -1) when it leaves. The feed's hover logic needs it because the view cannot tell
// reliably which message is under the cursor. The widget needs mouse tracking on.

#include <QObject>
#include <QPointF>

class QWidget;

class WidgetMouseTracker : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QPointF position READ position WRITE setPosition NOTIFY positionChanged)

public:
    WidgetMouseTracker(QWidget* widget, QObject* parent = nullptr);

    QPointF position() const { return m_position; }
    /// Stores @p position and always emits positionChanged, also when it did not change.
    void setPosition(const QPointF& position);

    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void positionChanged(QPointF pos);

private:
    QPointF m_position;
};
