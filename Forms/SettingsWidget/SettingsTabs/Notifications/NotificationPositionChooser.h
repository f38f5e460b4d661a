#pragma once

#include "Forms/Notification/NotificationManager.h"

#include <QtWidgets/QWidget>

class QAbstractButton;
class QButtonGroup;
class QFontIconButton;
class QFrame;

/// The four corners of a miniature screen, one checkable button each, of which one is the
/// corner where pop-up notifications appear. A click only changes the choice here; the
/// notifications tab hands it to the notification window when it is saved.
class NotificationPositionChooser : public QWidget
{
    Q_OBJECT

public:
    explicit NotificationPositionChooser(QWidget* parent = nullptr);

    NotificationManager::Position getPosition() const { return m_position; }
    /// Checks the corner of @p position; a value outside the four corners changes nothing.
    void setPosition(NotificationManager::Position position);

    QFontIconButton* topLeft() const { return m_topLeft; }
    QFontIconButton* topRight() const { return m_topRight; }
    QFontIconButton* bottomLeft() const { return m_bottomLeft; }
    QFontIconButton* bottomRight() const { return m_bottomRight; }

Q_SIGNALS:
    void positionChange(NotificationManager::Position position);

public Q_SLOTS:
    void onClicked(QAbstractButton* button);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QButtonGroup* m_group = nullptr;
    QFontIconButton* m_topLeft = nullptr;
    QFontIconButton* m_topRight = nullptr;
    QFontIconButton* m_bottomLeft = nullptr;
    QFontIconButton* m_bottomRight = nullptr;
    NotificationManager::Position m_position = NotificationManager::BottomLeft;
};
