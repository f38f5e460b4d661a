#pragma once

// The conference window: one per process, made by the chat page. It starts or joins a
// conference in a chat of the chat service through the pre-join device selector, runs the
// conference's media session on the server's "peerJoined" (threads, audio modules, factory,
// mediasoup device, transports, the local producers), turns the conference events into
// consumers and tiles, follows the three media buttons and the device menus, and leaves or
// ends the conference, releasing everything in a fixed order. The WebRTC side is reached
// through ConferenceMedia::Session, which the program installs.

#include "AV/Camera/VideoDevices.h"
#include "Conference/Access/ConferenceAccess.h"
#include "Conference/AudioDevices/AudioDeviceInfo.h"
#include "Conference/MediaSoup/TransportListeners.h"
#include "Conference/Widgets/ConferenceGrid.h"
#include "Conference/Window/ConferenceMedia.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/MessageItem.h"
#include "Forms/ModulePages/UndockWidget.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QMutex>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QSharedPointer>
#include <QtCore/QTimer>

#include <memory>

class ChatManagerBridge;
class ContactsManager;
class MediaDeviceSelector;
class QActionGroup;
class QMenu;
class Ui_ConferenceWidget;

namespace AV {
class FrameDisplayerV2;
class IVideoCaptureDevice;
} // namespace AV
namespace ChatV2 {
class ChatManager;
class ChatUpdatedEvent;
} // namespace ChatV2
namespace Kestrune::Environment {
class XIMSSAgent;
}

class ConferenceWidget : public UndockWidget, public ConferenceAccess
{
    Q_OBJECT

public:
    /// A remote participant's consumers (owned by the window; null when absent).
    struct ParticipantConsumers
    {
        ConferenceMedia::Consumer* audioConsumer = nullptr;
        ConferenceMedia::Consumer* videoConsumer = nullptr;
    };

    explicit ConferenceWidget(QWidget* parent = nullptr);
    ~ConferenceWidget() override;

    void createConference(ChatItem* chat) override;
    void joinToConference(ChatItem* chat) override;
    bool hasActiveConference() const override;
    QString chatName() const override;

    void activateConference();
    void setBridge(ChatManagerBridge* bridge);
    bool isAudioTrack(const QString& trackId) const;
    bool isVideoTrack(const QString& trackId) const;
    /// The widget over which the window's overlays are shown.
    QWidget* overlayParent() const;

    /// The chat the window is bound to (kept after a conference ends).
    ChatItem* currentChat() const { return _chatItem; }
    /// Participant name to "audio on", as the member list shows it.
    QMap<QString, bool> audioStates() const { return _audioStates; }
    /// The names of the participants that have consumers.
    QStringList consumerPeers() const { return _consumers.keys(); }
    ParticipantConsumers consumersOf(const QString& peer) const { return _consumers.value(peer); }

Q_SIGNALS:
    void conferenceFinished();
    void jumpToOriginalMessage(const QString& name, qint64 id);
    void forwardMessagesToChat(const QString& name, const QList<MessageItem>& messages);

public Q_SLOTS:
    void onPeerJoined(const QJsonObject& json);
    void onConfEvent(const QJsonObject& json);
    void onPeerDisconnected(const QJsonObject& json);
    void onReadyExit();
    void onAgentChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    /// The undocked window's geometry in the GUI settings (group "ConferenceWidget").
    void restoreWindowState();
    void saveWindowState();
    /// Shows @p page in the side panel, which then takes that page's size alone.
    void openSidePanel();
    void showSidePage(QWidget* page);

private:
    // Start (window and start).
    void makeAgentConnections();
    void clearAgentConnections();
    void startConferenceProcess(ChatItem* chat, MediaDeviceSelector* selector);
    void onDevicesSelected(const AudioDeviceInfo& microphone, const CameraInfo& camera, const ScreenInfo& screen);
    void setCurrentDevices(const AudioDeviceInfo& microphone, const CameraInfo& camera, const ScreenInfo& screen);
    void onAvatarChanged(const QPixmap& avatar);
    void sendJoinOrCreate(const QString& chatName, const QString& subject, bool join, bool retry);

    // Media session.
    void createSendTransport(const QJsonObject& options);
    void createRecvTransport(const QJsonObject& options);
    void onDtlsReceived(mediasoupclient::Transport* transport, const QJsonObject& dtlsParameters);
    void onFailed(mediasoupclient::Transport* transport);
    void onProduce(const nlohmann::json& rtpParameters, const nlohmann::json& appData);
    void restartIce(const QJsonObject& info);
    void failToStart(const QString& reason);
    /// Tells the user why the conference ended (a box over the window, not modal).
    void showNotice(const QString& text);
    /// The connection to the conference is gone: leaves locally with a notice.
    void leaveLostConference();

    // Local producers.
    void createAudioProducer();
    void createVideoProducer();
    void startCamera(const CameraInfo& camera, const VideoMode& mode);
    void stopCamera();
    void startScreenSharing(
        const ScreenInfo& screen, SharingQualityType::Value quality, CursorCaptureType::Value cursor);
    void stopScreenSharing();
    void onLocalFrame(const QByteArray& i420, const QSize& size);
    void startMicrophone(const AudioDeviceInfo& device);
    void stopMicrophone();
    void startSpeaker(const AudioDeviceInfo& device);
    void stopSpeaker();
    void onMicrophoneChanged();
    void onSpeakerChanged();
    void onCameraChanged();
    void onMicrophoneEnabledChanged(bool isEnabled);
    void onCameraEnabledChanged(bool isEnabled);
    void onScreenClicked(bool isChecked);
    void onScreenEnabledChanged(bool isEnabled);
    void onScreenSelected(
        const ScreenInfo& device, CursorCaptureType::Value cursorCapture, SharingQualityType::Value sharingQuality);
    void onScreenSelectorCanceled();
    void onVoiceActivity();
    void onConferenceTimeTimeout();
    void onChatUpdated(const ChatV2::ChatUpdatedEvent& event);

    // Conference events and consumers.
    void consumerInfoProcess(const QJsonObject& info);
    ConferenceMedia::Consumer* createConsumer(const QJsonObject& description);
    void trackAddedProcess(const QJsonObject& track);
    void trackPausedProcess(const QJsonObject& track, bool paused);
    void consumersPausedProcess(const QJsonArray& ids, bool paused);
    void pauseVideoConsumers(const QList<ParticipantConsumers>& records);
    void resumeVideoConsumers(const QList<ParticipantConsumers>& records);
    void resumeAudioConsumers(const QList<ParticipantConsumers>& records);
    void requestResumption(const QJsonArray& ids);
    QList<ParticipantConsumers> recordsOf(const QVector<QString>& peerNames) const;
    void pauseTrack(const QString& id);
    void resumeTrack(const QString& id);
    void onFramesShown(const QVector<QString>& peerNames);
    void onFramesHidden(const QVector<QString>& peerNames);
    AV::FrameDisplayerV2* tileFor(const QString& peer);
    /// The name @p address gave themselves, as the conference chat's member list or the
    /// account tells it; empty when unknown.
    QString ownNameOf(const QString& address) const;
    QString captionOf(const QString& address, const QString& ownName) const;
    /// The full address of a participant's peer name ("bob" -> "bob@example.test").
    QString addressOf(const QString& peer) const;
    /// Every tile captioned again (the member list or the contacts changed).
    void captionTiles();
    /// The bottom bar's width for its buttons, with or without the page arrows.
    int bottomBarWidth(bool arrows, int margin, int spacing) const;
    bool sidePanelFitsBeside() const;
    void closeSidePanel();
    void publishAudioStates();

    // Participants and leaving.
    void setCurrentChat(ChatItem* chat);
    void readMembers();
    void peersLeftProcess(const QJsonObject& info);
    void removeParticipant(const QString& peer);
    void closeConsumers(ParticipantConsumers& record);
    void onChatClicked(bool isVisible);
    void onMembersClicked(bool isVisible);
    void onInviteClicked();
    void onLeaveClicked();
    void onLeaveProcess(bool killConference);
    void leaveConference();
    void clearingConferenceResources();
    void updateArrows();

    /// The current account's chat core (every request takes it at the moment it is made).
    ChatV2::ChatManager* currentChatManager() const;
    QString conferenceChatName() const;

    Ui_ConferenceWidget* _ui = nullptr;
    std::unique_ptr<ConferenceMedia::Session> _session;
    std::unique_ptr<SendTransportListener> _sendListener;
    std::unique_ptr<RecvTransportListener> _recvListener;
    std::unique_ptr<mediasoupclient::SendTransport> _sendTransport;
    std::unique_ptr<mediasoupclient::RecvTransport> _recvTransport;
    QString _recvTransportId;
    QString _sendTransportId;
    std::unique_ptr<mediasoupclient::Producer::Listener> _producerListener;
    std::unique_ptr<mediasoupclient::Consumer::Listener> _consumerListener;
    std::unique_ptr<ConferenceMedia::Producer> _audioProducer;
    QString _selfAudioTrackId;
    std::unique_ptr<ConferenceMedia::Producer> _videoProducer;
    QString _selfVideoTrackId;
    QMap<QString, ParticipantConsumers> _consumers;
    QList<QString> _audioTrackIds;
    QList<QString> _videoTrackIds;
    QSharedPointer<AV::IVideoCaptureDevice> _cameraDevice;
    QSharedPointer<AV::IVideoCaptureDevice> _screenDevice;
    QList<AudioDeviceInfo> _microphones;
    QList<AudioDeviceInfo> _speakers;
    QList<CameraInfo> _cameras;
    AudioDeviceInfo _currentMicrophone;
    AudioDeviceInfo _currentSpeaker;
    CameraInfo _currentCamera;
    ScreenInfo _currentScreen;
    SharingQualityType::Value _sharingQuality = SharingQualityType::Unknown;
    CursorCaptureType::Value _cursorCapture = CursorCaptureType::Unknown;
    QActionGroup* _viewGroup = nullptr;
    QMenu* _audioMenu = nullptr;
    QActionGroup* _microphoneGroup = nullptr;
    QActionGroup* _speakerGroup = nullptr;
    QMenu* _cameraMenu = nullptr;
    QActionGroup* _cameraGroup = nullptr;
    QPointer<ChatItem> _chatItem;
    QPointer<AV::FrameDisplayerV2> _selfDisplayer;
    QList<QMetaObject::Connection> _agentConnections;
    QMetaObject::Connection _avatarConnection;
    QMetaObject::Connection _membersConnection;
    /// The open side panel covers the tiles (the window is too narrow for both).
    bool _sidePanelCovers = false;
    QPointer<Kestrune::Environment::XIMSSAgent> _agent;
    QPointer<ContactsManager> _contactsManager;
    QPointer<ChatV2::ChatManager> _chatManager;
    QString _selfName;
    QString _serverName;
    QTimer _voiceActivityTimer;
    QDateTime _conferenceStart;
    QTimer _durationTimer;
    QMap<QString, bool> _audioStates;
    /// Set by the user's confirmation of the selector until the server's joined event (or the
    /// end): no conference starts without that click.
    bool _joinRequested = false;
    /// Counts the ends of conferences: an answer to a leave asked for before the last end
    /// (the server's "peerDisconnected" came first) belongs to a conference already over.
    quint64 _leaveCount = 0;
    /// Transports whose ICE restart was asked for and not answered yet.
    QSet<QString> _restartsPending;
    /// The failures reported per transport id, so that a check of an older one is recognised.
    QHash<QString, int> _failures;
    bool _windowStateRestored = false;
    /// Guards what the capture threads reach (the session's video source, the own tile)
    /// against their release on the GUI thread.
    QMutex _frameMutex;
    ConferenceMedia::Session* _frameSession = nullptr;
    AV::FrameDisplayerV2* _frameTile = nullptr;
};
