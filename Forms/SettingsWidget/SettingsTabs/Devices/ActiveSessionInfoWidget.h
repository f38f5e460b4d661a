#pragma once

#include "Agent/Connection/XIMSSActiveSessionInfo.h"

#include <QtWidgets/QWidget>

class QLabel;
class QLabelClickable;

/// A session card: what kind of client a session is, where it came from, when it logged in
/// and, for another session, a "Log Out" link. setEnabled(false) shows placeholder bars
/// instead of the texts while a list is being fetched; the card widget itself stays enabled.
class ActiveSessionInfoWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ActiveSessionInfoWidget(QWidget* parent = nullptr);
    explicit ActiveSessionInfoWidget(const XIMSSActiveSessionInfo& info, QWidget* parent = nullptr);

    XIMSSActiveSessionInfo info() const { return m_info; }
    /// Replaces the record; a null record leaves the labels as they were.
    void setInfo(const XIMSSActiveSessionInfo& info);
    void setVisibleLogOut(bool visible);
    /// Texts (true) or placeholder bars (false); hides QWidget::setEnabled on purpose.
    void setEnabled(bool enabled);

    QLabel* mainInfoLabel() const { return m_mainInfo; }
    QLabel* extendedInfoLabel() const { return m_extendedInfo; }
    QLabel* loginTimeLabel() const { return m_loginTime; }
    QLabelClickable* logOutLink() const { return m_logOut; }

Q_SIGNALS:
    void logOutClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString mainInfo() const;
    QString extendedInfo() const;
    QString loginTime() const;
    void updateInfo();
    static QPixmap disabledPixmap(int width);

    XIMSSActiveSessionInfo m_info;
    QLabel* m_mainInfo = nullptr;
    QLabel* m_loginTime = nullptr;
    QLabel* m_extendedInfo = nullptr;
    QLabelClickable* m_logOut = nullptr;
};
