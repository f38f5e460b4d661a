#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>

class QWidget;

/// Turns the show and hide events of one widget into signals; never consumes
/// events. Created without a Qt parent: its creator owns it.
class WidgetVisibilityHandler : public QObject
{
    Q_OBJECT

public:
    explicit WidgetVisibilityHandler(QWidget* widget);

    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void visible();
    void hidden();

private:
    QPointer<QWidget> m_widget;
};
