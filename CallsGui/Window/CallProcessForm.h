#pragma once

#include "CallsGui/Sessions/CallSession.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QSharedPointer>
#include <QWidget>

class CallAdditionalTabs;
class CallItemDelegate;
class CallItemFilterProxy;
class CallItemSortProxy;
class DialerWidget;
class ElidedLabel;
namespace AV {
class FrameDisplayer;
}
using AV::FrameDisplayer;
class QFontIconButton;
class QFrame;
class QLabel;
class QListView;
class QModelIndex;
class QStackedWidget;
class QTimer;
class QToolButton;

/// The widget of the call in progress (the current session): the peer, the elapsed time,
/// the hold state of both sides, the controls (mute, camera, screen, dial pad, chat, hold,
/// hang up) and for video the remote picture with the own one inset; with several calls a
/// tab strip and a side panel list them. Everything comes from the call session store.
class CallProcessForm : public QWidget
{
    Q_OBJECT

public:
    /// How long the finish text stays before the next call or the end.
    static constexpr int FinishDisplayMs = 3000;

    explicit CallProcessForm(QWidget* parent = nullptr);
    ~CallProcessForm() override;

    void setCall(const QSharedPointer<CallSession>& session);
    QSharedPointer<CallSession> session() const { return m_session; }
    QToolButton* undockButton() const;

    // The widgets, for the calls window and for inspection.
    QStackedWidget* stackedWidget() const { return m_stack; }
    QFrame* controls() const { return m_controls; }
    QFrame* tabsFrame() const { return m_frameTabs; }
    QListView* tabsView() const { return m_tabsView; }
    CallAdditionalTabs* sidePanel() const { return m_sidePanel; }
    QFontIconButton* additionalCallsButton() const { return m_btnAdditional; }
    QFontIconButton* holdButton() const { return m_btnHold; }
    QFontIconButton* hangUpButton() const { return m_btnReject; }
    QFontIconButton* muteButton() const { return m_btnMute; }
    QFontIconButton* cameraButton() const { return m_btnCamera; }
    QFontIconButton* screenButton() const { return m_btnScreen; }
    QFontIconButton* dialButton() const { return m_btnDial; }
    QFontIconButton* chatButton() const { return m_btnChat; }
    QLabel* timeLabel() const { return m_labelTime; }
    /// The elapsed time beside the caller's name in the top bar.
    QLabel* headerTimeLabel() const { return m_lblCallTime; }
    QLabel* peerLabel() const;
    QLabel* onHoldLabel() const { return m_lblOnHold; }
    QLabel* callerHoldingLabel() const { return m_lblCallerHolding; }
    /// The shown call's notice (CallSession::notice()); hidden while it is empty.
    QLabel* noticeLabel() const { return m_lblNotice; }
    FrameDisplayer* mainVideo() const { return m_mainVideo; }
    FrameDisplayer* selfView() const { return m_selfView; }
    DialerWidget* dialer() const { return m_dialer; }
    QFrame* audioPage() const { return m_callAudio; }
    QFrame* videoPage() const { return m_callVideo; }

Q_SIGNALS:
    void chatClick();
    void allCallsFinished();
    /// The last call is over: the calls window hides itself.
    void hideRequested();

public Q_SLOTS:
    void stopCall();
    void onMuteClicked(bool checked);
    void onHoldClicked(bool checked);
    void onDialClicked();
    void updateGUI(Calls::CallSessionState state);
    void onAdditionalTabsCallChanged(const QModelIndex& index);
    void onAdditionalTabOpenClick();
    void onMainTabsCallChanged(const QModelIndex& index);
    void onCallStateChanged(CallSession* session, Calls::CallSessionState state);
    void onCallFinished(const QSharedPointer<CallSession>& session, const SDP::SIPCode& code);
    void onVideoViewProcess(const QSize& in, const QSize& out);
    void onVideoButtonClicked();
    void onHoldChanged(bool on);
    void onIncomingHoldChanged(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildForm();
    void retranslate();
    void updateTime();
    void updateTabs();
    void placeSelfView();
    void applyHoldStyle();
    /// The video page while video runs and nobody holds the call, else the audio page.
    void updatePage();
    void updateGUIByStopCall();
    /// The finish text and the header of the call that ended give @p ms.
    void showFinishedDuration(qint64 ms);
    /// The server's record of the call that ended has come: its connected span is the call's
    /// duration, as the history row gives it.
    void takeLoggedDuration();
    void onNoticeChanged(const QString& notice);
    void onPeerChanged(CallSession* session);
    /// The current session's peer: avatars, caption and the window's title.
    void showPeer();
    void showNotice(const QString& notice);
    void onCallStarted(const QSharedPointer<CallSession>& session);
    void onDtmf(QChar character);
    void clearDisplayers();
    void logMissingSession() const;

    QSharedPointer<CallSession> m_session;
    /// The server's id and the calls plug-in of the call whose finish is shown; empty and
    /// null otherwise.
    QString m_finishedCallId;
    QPointer<CallManager> m_finishedManager;
    DialerWidget* m_dialer = nullptr;
    CallItemDelegate* m_delegate = nullptr;
    CallAdditionalTabs* m_sidePanel = nullptr;
    FrameDisplayer* m_selfView = nullptr;
    QList<QMetaObject::Connection> m_frameConnections;
    CallItemSortProxy* m_sortProxy = nullptr;
    CallItemFilterProxy* m_mainTabs = nullptr;
    CallItemFilterProxy* m_sideTabs = nullptr;
    QMetaObject::Connection m_muteConnection;
    QMetaObject::Connection m_holdConnection;
    /// The elapsed time of the current call when it was stopped.
    qint64 m_stoppedElapsedMs = -1;
    /// Fires as the shown call's elapsed time turns to its next second (updateTime()).
    QTimer* m_secondTick = nullptr;

    QFrame* m_frameTabs = nullptr;
    QListView* m_tabsView = nullptr;
    QFontIconButton* m_btnAdditional = nullptr;
    QFrame* m_frameTop = nullptr;
    QLabel* m_lblAvatarSmall = nullptr;
    QLabel* m_lblCallerName = nullptr;
    QLabel* m_lblCallTime = nullptr;
    QFontIconButton* m_btnHold = nullptr;
    QFontIconButton* m_btnReject = nullptr;
    QFrame* m_line = nullptr;
    QToolButton* m_btnUndock = nullptr;
    QStackedWidget* m_stack = nullptr;
    QFrame* m_callAudio = nullptr;
    QLabel* m_labelAvatar = nullptr;
    ElidedLabel* m_labelPeer = nullptr;
    QLabel* m_labelTime = nullptr;
    QLabel* m_lblOnHold = nullptr;
    QLabel* m_lblCallerHolding = nullptr;
    QLabel* m_lblNotice = nullptr;
    QFrame* m_callVideo = nullptr;
    FrameDisplayer* m_mainVideo = nullptr;
    QFrame* m_controls = nullptr;
    QFontIconButton* m_btnMute = nullptr;
    QFontIconButton* m_btnCamera = nullptr;
    QFontIconButton* m_btnScreen = nullptr;
    QFontIconButton* m_btnDial = nullptr;
    QFontIconButton* m_btnChat = nullptr;
};
