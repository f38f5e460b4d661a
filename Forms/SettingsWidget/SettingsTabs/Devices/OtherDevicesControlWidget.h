#pragma once

#include "Agent/Connection/XIMSSActiveSessionInfo.h"

#include <QtCore/QVector>
#include <QtWidgets/QWidget>

class ActiveSessionInfoWidget;
class PrimaryButton;
class QFontIconButton;
class QLabel;
class QVBoxLayout;
class XIMSSActiveSession;

/// The "Other Devices" panel of the devices tab: asks the server's session administration
/// for the account's sessions, hands this client's record to the "This Device" section,
/// lists every other session as a card (latest login first) and ends one or all of them.
/// Cards are reused from one list to the next. GUI thread only.
class OtherDevicesControlWidget : public QWidget
{
    Q_OBJECT

public:
    explicit OtherDevicesControlWidget(QWidget* parent = nullptr);

    /// The cards, top to bottom.
    QVector<ActiveSessionInfoWidget*> cards() const;
    QFontIconButton* refreshButton() const { return m_refresh; }
    PrimaryButton* logOutFromAllButton() const { return m_logOutAll; }
    QLabel* noInternetConnectionLabel() const { return m_noConnection; }
    XIMSSActiveSession* service() const { return m_service; }

Q_SIGNALS:
    void currentSession(const XIMSSActiveSessionInfo& info);
    void enabledCurrentSession(bool enabled);

public Q_SLOTS:
    /// Asks the server for the account's sessions. An account that is not signed in has no
    /// session to ask with (a restored one may be long gone): the list is asked for once it
    /// is, through signedIn().
    void requestActiveSessionsInfo();
    /// The current account has signed in: the list held back for it is asked for now.
    void signedIn();
    void setVisibleLogOut(bool visible);
    void setButtonsEnabled(bool enabled);
    void setVisibleNoInternetConnection(bool visible);
    void onRemovedActiveSessionId(const QString& id);
    void showOnlyCurrentActiveSessionInfo();
    void onLogOutFromAllOtherDevicesClicked();
    void onLogOutClicked();
    void onActiveSessionsRequested(QVector<XIMSSActiveSessionInfo> sessions);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ActiveSessionInfoWidget* activeSessionWidgetBy(int index) const;
    int indexOfActiveSessionInfoWidget(const QString& id) const;
    void removeActiveSessionWidgetBy(int index);
    void deleteAllActiveSessionWidgets();
    void setActiveSessionWidgetsEnabled(bool enabled);
    void checkActiveSessionWidgetsCount();

    XIMSSActiveSession* m_service = nullptr;
    QFontIconButton* m_refresh = nullptr;
    PrimaryButton* m_logOutAll = nullptr;
    QLabel* m_noConnection = nullptr;
    QVBoxLayout* m_cards = nullptr;
    /// A list was asked for while the account was not signed in.
    bool m_requestWhenSignedIn = false;
};
