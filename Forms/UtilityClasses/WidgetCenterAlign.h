#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>

class QWidget;

/// Keeps a widget centred on an anchor: whenever the anchor or its window moves,
/// the aligned widget is moved so that its size hint is centred on the anchor's
/// centre (global coordinates). Moves nothing at construction; never consumes events.
class WidgetCenterAlign : public QObject
{
public:
    WidgetCenterAlign(QWidget* anchor, QWidget* aligned, QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_anchor;
    QPointer<QWidget> m_aligned;
};
