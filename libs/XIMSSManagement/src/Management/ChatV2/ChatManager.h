#pragma once

// The account's chat plug-in: opens the chat service's session, sends every chat command
// through one queue, sorts the service's replies and events, and hands out each command's
// result as a future.
//
// Session. With the XIMSS connection up and the messenger task's name known, the manager
// creates and activates a rendezvous meeting, asks the messenger task for a session bound
// to it ("sendIM" with "createSession"), takes the task reference from the "sessionData"
// event, removes the meeting and sets the session's status "on". A step cancelled by the
// request time-out is tried again a bounded number of times; a chain that fails, or whose
// "sessionData" does not come, starts afresh after a growing pause, so Connecting never lasts
// for ever while the connection is up.
//
// Commands. An operation registers its future under the command's id before the command goes
// out; without a task reference the command waits in the queue, which is sent in order once
// the session is up. The queue keeps the order the commands were made in: one taken back
// (its request cancelled with the connection, its session ended before its answer) goes to
// its place there, not behind the commands made after it. A command whose request was
// cancelled is sent again (with the current task reference) while the session is up; a
// refused task reference or a dead session task opens a new session and the command waits
// for it. Each command is tried a bounded number of times; a command that is dropped rejects
// its future with its error.
//
// Threads. The manager lives on the GUI thread; so do its tables, its queue and its commands.
// The agent offers incoming messages on its worker thread: processInMessage() decides there,
// under one small lock, whether the message is the chat service's (its task reference, or a
// "sessionData" while a session is being opened), and hands the parsed document to the
// manager's thread, where everything else happens. No signal is emitted under that lock.

#include "Agent/IBasePlugin.h"
#include "Agent/Modules/ChatV2/PrefManager.h"
#include "ChatV2/Attachment.h"
#include "ChatV2/ChatInfo.h"
#include "ChatV2/ChatState.h"
#include "ChatV2/ConferenceMode.h"
#include "ChatV2/Draft.h"
#include "ChatV2/Events.h"
#include "ChatV2/GroupRights.h"
#include "ChatV2/Ids.h"
#include "ChatV2/InviteInfo.h"
#include "ChatV2/Manager/PendingPromises.h"
#include "ChatV2/MemberRole.h"
#include "ChatV2/Message.h"
#include "ChatV2/MessageEdit.h"
#include "ChatV2/MessageInfoAtom.h"
#include "ChatV2/MessageOut.h"
#include "ChatV2/Session.h"
#include "ChatV2/SessionStatus.h"
#include "ChatV2/Settings.h"
#include "Logging/LogFormat.h"
#include "Logging/Logger.h"
#include "Transactions/Transaction.h"

#include <QFuture>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVersionNumber>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace Kestrune::Environment {
class XIMSSAgent;
}
class InMsg_ErrorIm;
class InMsg_TaskEvent;
class TransactionLauncher;

namespace ChatV2 {

class NetworkCommandBase;

namespace Literals {
/// "1.0.5"_version: the text as a version number.
inline QVersionNumber operator"" _version(const char* text, std::size_t size)
{
    return QVersionNumber::fromString(QString::fromUtf8(text, int(size)));
}
} // namespace Literals

class ChatManager : public QObject, public IBasePlugin
{
    Q_OBJECT

public:
    enum class PluginStatus { Offline = 0, Online = 1 };
    enum class MessengerSessionStatus { Offline = 0, Connecting = 1, Online = 2 };
    static QString PluginStatusToString(PluginStatus status);
    static QString MessengerSessionStatusToString(MessengerSessionStatus status);

    /// How the manager retries; the defaults suit a real server, tests shorten them.
    struct RetryPolicy
    {
        /// Reply time-out of the meeting and session requests.
        std::chrono::milliseconds requestTimeout { 30000 };
        /// Sends of one session step cancelled by the time-out before the chain counts as failed.
        int stepAttempts = 3;
        /// How long the "sessionData" event may take after the session request was accepted.
        std::chrono::milliseconds sessionDataTimeout { 30000 };
        /// The pause before a fresh attempt after a failed chain, doubled after each failure.
        std::chrono::milliseconds firstBackoff { 1000 };
        std::chrono::milliseconds maxBackoff { 60000 };
        /// Sends of one command before it is dropped and its future rejected.
        int commandAttempts = 5;
        /// How long a user photo's vCard may take.
        std::chrono::milliseconds photoTimeout { 30000 };
    };

    /// @p agent is not owned; the manager has no Qt parent (the agent deletes its plug-ins).
    explicit ChatManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr);
    ~ChatManager() override;

    /// Makes the agents of this process create a chat manager for every account.
    static void registerPlugin();

    // The plug-in entry points.
    AgentModules::Module module() const override;
    void initialize() override { }
    void processConnected() override;
    void processRestored() override;
    void processDisconnected() override;
    bool processInMessage(QSharedPointer<InMessageBase> message) override;
    void modulesRead(const ModulesHandler& handler) override;

    /// The messenger task's name for the account; an empty name opens no session.
    void setTaskName(const QString& name);
    QString taskName() const { return m_taskName; }

    Session session() const { return m_session; }
    /// The account the manager serves (not owned).
    Kestrune::Environment::XIMSSAgent* agent() const { return m_agent; }
    PrefManager* prefManager() const { return m_prefManager; }
    /// The XIMSS connection is up (whether or not a chat session exists).
    bool isConnected() const { return m_pluginStatus == PluginStatus::Online; }
    PluginStatus pluginStatus() const { return m_pluginStatus; }
    MessengerSessionStatus sessionStatus() const { return m_sessionStatus; }
    /// Empty while there is no chat session.
    QString taskRef() const { return m_taskRef; }
    /// The commands waiting for a session, by event name, oldest first.
    QStringList queuedCommands() const;
    /// Futures still waiting for their "response".
    std::size_t pendingCount() const { return m_pending.size(); }

    void setRetryPolicy(const RetryPolicy& policy) { m_policy = policy; }
    RetryPolicy retryPolicy() const { return m_policy; }

    /// Sends @p command now when a session is up (with @p separateConnection on a one-off
    /// launcher), else queues it. The manager owns the command from here on.
    void execCommand(NetworkCommandBase* command, bool separateConnection);

    // Chats.
    QFuture<QList<ChatListEvent::Data>> listChats();
    QFuture<ChatInfoEvent::Data> getChat(const QString& chatName);
    QFuture<void> createChat(const QString& chatName);
    QFuture<void> deleteChat(const QString& chatName);
    QFuture<void> setChatHidden(const QString& chatName, bool hidden);
    QFuture<void> pinChat(const ChatName& name, bool pinned);
    QFuture<void> muteChat(const ChatName& name, bool muted, std::optional<int> duration);
    QFuture<void> clearHistory(const QString& chatName);
    QFuture<void> setChatState(const ChatName& name, State state);

    // Messages, drafts and history.
    QFuture<void> sendMessage(const MessageOut& message);
    QFuture<void> editMessage(const MessageEdit& message);
    QFuture<void> deleteMessages(const ChatName& name, const MessageIds& ids, bool forEveryone);
    QFuture<void> forwardMessages(const ChatName& sourceChatName, const MessageIds& messageIds,
        const QList<QString>& senderIds, const ChatName& targetChatName);
    QFuture<void> pinMessage(const ChatName& name, MessageId id, bool pinned);
    QFuture<void> readMessage(const ChatName& name, MessageId id);
    QFuture<void> ackMessage(const Message& message);
    QFuture<QList<MessageInfoAtom>> getMessageInfo(const ChatName& name, MessageId id);
    QFuture<QList<Message>> getHistory(const QString& chatName, qint64 tillId, qint64 skip, qint64 limit);
    QFuture<void> editDraft(const ChatName& name, const Draft& draft);

    // Groups.
    QFuture<QString> createGroup(const QString& subject, const QStringList& users, std::optional<QString> description);
    QFuture<void> addUserToGroup(const QString& chatName, const QString& userName);
    QFuture<void> removeUserFromGroup(const QString& chatName, const QString& userName);
    QFuture<void> setParticipantRole(const QString& chatName, const QString& userName, MemberRole role);
    QFuture<QList<Member>> getGroupMembers(const ChatName& name);
    QFuture<Settings> getSettings(const ChatName& name);
    QFuture<void> updateSettings(const QString& chatName, const SettingsOut& info);
    QFuture<GroupRightsEvent> getGroupRights(const ChatName& name);
    QFuture<void> updateGroupRights(const ChatName& name, GroupRight right, bool allowed);
    QFuture<GroupParamsEvent> getGroupParams(const ChatName& name);
    QFuture<void> updateGroupParams(const ChatName& name, GroupParam param, bool allowed);
    QFuture<void> setChatPhoto(const ChatName& name, const QString& source, const QString& type);
    QFuture<void> setChatPhoto(const ChatName& name, bool deleted);

    // Invitation links and invitations.
    QFuture<void> addGroupInvite(const QString& chatName);
    QFuture<void> removeGroupInvite(const QString& chatName, const QString& inviteId);
    QFuture<QString> joinGroup(const QString& inviteId);
    QFuture<std::variant<Pre105::InviteInfo, QString>> resolveGroupInvitePre105(const QString& inviteId);
    QFuture<InviteInfo> resolveGroupInvite(const QString& inviteId);
    QFuture<void> acceptInvitation(const ChatName& name);
    QFuture<void> declineInvitation(const ChatName& name);
    QFuture<void> revokeInvitation(const ChatName& chatName, const QString& userName);

    // Preferences and session.
    QFuture<Prefs> getUserPrefs();
    QFuture<void> updatePref(const QString& key, const QString& value);
    QFuture<void> setSessionStatus(SessionStatus status);
    QFuture<void> pong();

    // Conference.
    QFuture<void> createConference(const ChatName& chatName, std::optional<QString> subject);
    QFuture<void> joinConference(const ChatName& chatName);
    QFuture<void> leaveConference(const QString& chatName, bool endForEverybody);
    QFuture<void> sendRtpCapabilities(const QString& chatName, const QJsonObject& capabilities);
    QFuture<void> receiveTracks(const QString& chatName, const QJsonObject& data);
    QFuture<void> sendTrack(const QString& chatName, const QJsonObject& data);
    QFuture<void> connectTransport(const QString& chatName, const QJsonObject& data);
    QFuture<void> restartIce(const QString& chatName, const QString& transportId);
    QFuture<void> pauseConsumers(const QString& chatName, const QJsonObject& data);
    QFuture<void> resumeConsumers(const QString& chatName, const QJsonObject& data);
    QFuture<void> pauseTrack(const QString& chatName, const QJsonObject& data);
    QFuture<void> resumeTrack(const QString& chatName, const QJsonObject& data);

    // Photos and attachments (ChatManagerPhotos.cpp). Overlapping asks for the same object
    // share one fetch and one future.
    /// A group's photo: NullPhotoException when it has none, ResponseException when the
    /// download fails.
    QFuture<QPixmap> getChatPhoto(const QString& chatName);
    /// The photo of the user's vCard; the answer is kept for later asks, a failure or a
    /// vCard that does not come in time is not.
    QFuture<QPixmap> getUserPhoto(const QString& userName);
    QFuture<QByteArray> getMsgAttachment(const ChatInfo& chat, const Attachment& attachment);

    /// A conference document with every null value (at any depth) read as false.
    static QJsonObject nullsAsFalse(const QJsonObject& object);

Q_SIGNALS:
    void sessionData(const ChatV2::SessionDataEvent& event);
    void chatAdd(const ChatV2::ChatAddedEvent& event);
    void chatUpdate(const ChatV2::ChatUpdatedEvent& event);
    void chatRemove(const ChatV2::ChatRemovedEvent& event);
    void draftUpdate(const ChatV2::DraftUpdatedEvent& event);
    void message(const ChatV2::MessageEvent& event);
    void messageUpdate(const ChatV2::MessageUpdatedEvent& event);
    void messageRedact(const ChatV2::MessageRedactedEvent& event);
    void messagePin(const ChatV2::MessagePinnedEvent& event);
    void messageRemove(const ChatV2::MessageRemovedEvent& event);
    void userStatus(const ChatV2::UserStatusEvent& event);
    void prefsUpdated(const ChatV2::PrefsUpdatedEvent& event);
    void peerJoined(const QJsonObject& json);
    void confEvent(const QJsonObject& json);
    void peerDisconnected(const QJsonObject& json);
    void pluginConnected();
    void pluginDisconnected();
    void messengerConnected();

private:
    // Session (ChatManagerSession.cpp).
    void startMessengerAuth();
    void createMeeting();
    void activateMeeting();
    void removeMeeting();
    void createSession();
    void onCreateMeeting(Transaction* transaction);
    void onActivateMeeting(Transaction* transaction);
    void onCreateSession(Transaction* transaction);
    void processErrorIm(const QString& sendId, const QString& signalCode, const QString& errorText);
    /// The chain of the current attempt ended without a session: a fresh one after a pause.
    void failAttempt(const QString& reason);
    void onSessionEstablished(const QString& taskRef, const SessionDataEvent& event);
    /// The session task is gone or refused: forget it and open a new one.
    void restartSession();
    struct LaunchState
    {
        bool completed = false;
        bool deleted = false;
    };
    /// Starts @p transaction alone on a launcher of its own, which deletes it when done; its
    /// completion callback must set @p state's completed mark.
    void launch(Transaction* transaction, const std::shared_ptr<LaunchState>& state);
    /// A completion that marks @p state and calls @p handler only within the current attempt.
    Transaction::FinishCallback completion(
        const std::shared_ptr<LaunchState>& state, std::function<void(Transaction*)> handler);
    void removeMeetingOf(const QString& name, const QString& set, int tries);
    void setSessionStatusValue(MessengerSessionStatus status);
    void setListenedTaskRef(const QString& taskRef, bool acceptNewSession);

    // Commands (ChatManagerOperations.cpp).
    /// Puts @p command into the queue at its place by the order the commands were made in.
    void enqueue(NetworkCommandBase* command);
    void execScheduledCommands();
    void onCommandFinished();
    /// Registers a future of @p T under the command's id, then sends or queues the command.
    template <typename T>
    QFuture<T> run(NetworkCommandBase* command, bool separateConnection = false);

    // Dispatch (ChatManagerDispatch.cpp), on the manager's thread.
    void dispatchTaskEvent(
        const QString& taskRef, const QString& name, const QJsonDocument& document, const QByteArray& text);
    bool processSyncResponse(const QString& name, const QJsonObject& object);
    bool processAsyncEvent(const QString& taskRef, const QString& name, const QJsonObject& object);
    bool isBelow105() const;

    // Photos (ChatManagerPhotos.cpp), on the manager's thread.
    void onUserPhotoAnswered(const QString& iqId, const QByteArray& avatar, bool hasVCard);
    void failUserPhoto(const QString& iqId, const QString& text);

    Kestrune::Environment::XIMSSAgent* m_agent;
    Kestrune::Logger m_logger;
    PrefManager* m_prefManager;
    RetryPolicy m_policy;
    PluginStatus m_pluginStatus = PluginStatus::Offline;
    MessengerSessionStatus m_sessionStatus = MessengerSessionStatus::Offline;
    Session m_session;
    QString m_sessionRequestId;
    QString m_taskName;
    QString m_taskRef;
    QString m_meetingSet;
    QString m_meetingName;
    /// Owned (children of the manager) from the operation on; deleted after their last send.
    /// In the order the commands were made (NetworkCommandBase::sequence()).
    QList<NetworkCommandBase*> m_queue;
    /// Sends so far of each command still owned.
    QHash<const NetworkCommandBase*, int> m_attempts;
    PendingPromises m_pending;
    /// Commands the service took that wait for its "response", in the order they went: a
    /// session that ends takes their answers with it, so they go again first in the next one.
    QList<NetworkCommandBase*> m_awaitingAnswer;
    void forgetAnswered(const QString& id);
    void dropEndedAtFront();
    /// Sends so far of the current session step, and failed chains in a row.
    int m_stepAttempts = 0;
    int m_failedChains = 0;
    /// Bumped by every fresh attempt and every disconnection: completions of an older
    /// attempt's requests change nothing.
    int m_attempt = 0;
    QTimer m_retryTimer;
    QTimer m_sessionDataTimer;

    template <typename T>
    using SharedPromise = std::shared_ptr<LibCore::QPromise<T>>;
    QMap<QString, SharedPromise<QPixmap>> m_chatPhotos;
    /// By user name; an answered entry stays for later asks.
    QMap<QString, SharedPromise<QPixmap>> m_userPhotos;
    /// The user names of the vCard requests waiting for their "iqRead", by request id.
    QMap<QString, QString> m_userPhotoRequests;
    QMap<QString, SharedPromise<QByteArray>> m_attachments;

    /// What the worker thread reads to decide whether a message is the chat manager's: the
    /// task reference of the session (or a new session being opened) and the ids of the vCard
    /// requests waiting for their answer.
    mutable QMutex m_routeMutex;
    QString m_routeTaskRef;
    /// The task reference of the session given up last: its replies still count for the
    /// commands taken back into the queue (their answers were on their way).
    QString m_routeEndedTaskRef;
    bool m_routeAcceptsNewSession = false;
    QSet<QString> m_routeVCardIds;
};

} // namespace ChatV2
