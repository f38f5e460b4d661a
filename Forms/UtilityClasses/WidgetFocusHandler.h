#pragma once

#include <QtCore/QObject>

class QWidget;

/// Turns the focus changes of one widget into a signal; never consumes events.
class WidgetFocusHandler : public QObject
{
    Q_OBJECT

public:
    WidgetFocusHandler(QWidget* widget, QObject* parent = nullptr);

    Q_INVOKABLE bool hasFocus() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void focusChanged(bool focus);

private:
    QWidget* m_widget;
};
