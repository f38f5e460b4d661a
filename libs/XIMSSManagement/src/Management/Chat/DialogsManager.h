#pragma once

// The account's plug-in of the first-generation messenger: its dialogs keyed by peer name,
// the "messenger" database with the Dialogs, HistoryHotes and Multichats tables, the chat
// settings and the multichats manager; it sends and receives instant messages and typing
// states, keeps what could not be sent as notes in object state 1 and sends them again once
// a dialog's history has been read after a connection, and reads every dialog's history from
// the server's history files.

#include "Agent/IBasePlugin.h"
#include "Chat/ChatSettings.h"
#include "Chat/Dialog.h"
#include "Chat/HistoryReader.h"
#include "Chat/Multichat.h"
#include "Chat/Requests/MessengerRequests.h"
#include "Database/ErrorInfo.h"
#include "Database/NotificationError.h"
#include "EnvironmentInfo/GenericInfo.h"
#include "Types/Agent/ObjectState.h"

#include <QMap>
#include <QObject>
#include <QPair>
#include <QRecursiveMutex>
#include <QSet>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QVector>
#include <memory>

class DialogsDbProvider;
class HistoryNotesDbProvider;
class MultichatDbProvider;
class MultichatsManager;
class Peer;
class Transaction;

namespace Kestrune::Environment {
class XIMSSAgent;
}
namespace Kestrune::Messenger {
class InMsg_ReadIM;
}

/// Threads: the manager lives on the thread that created it (the agent's), where its database
/// connection was opened. Server messages and request completions, which arrive on the
/// agent's worker, are handed over to that thread (OwnThread) before they touch the dialogs
/// or the tables. The recursive lock guards the members; signals to views cross threads queued.
class DialogsManager : public QObject, public IBasePlugin
{
    Q_OBJECT

public:
    using DialogPointer = QSharedPointer<Kestrune::Messenger::Dialog>;
    using NotePointer = QSharedPointer<Kestrune::Messenger::DialogHistoryNote>;
    using Notes = QVector<NotePointer>;

    explicit DialogsManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr);
    ~DialogsManager() override;

    static void registerPlugin();

    // IBasePlugin
    bool processInMessage(QSharedPointer<InMessageBase> message) override;
    void processConnected() override;
    void processRestored() override;
    void processDisconnected() override;
    AgentModules::Module module() const override { return AgentModules::Module::Chats; }
    void initialize() override;
    QSqlDatabase moduleDatabase() const override { return dbEngine(); }

    Kestrune::Environment::XIMSSAgent* agent() const { return _agent; }
    QSqlDatabase dbEngine() const;
    MultichatsManager* multichatManager() const;
    QObject* dialogListModel() const { return _dialogListModel; }
    QSharedPointer<ChatSettings> chatSettings() const;
    /// False when the messenger database did not open: the messenger is off for the account.
    bool isEnabled() const;
    /// How a person is named to the user, as a dialog's notes name its peer: the name of the
    /// contact or roster record with @p address (its resource ignored), or @p address itself
    /// when no record gives a name. Any thread.
    QString personName(const QString& address) const;

    // Dialogs
    DialogPointer dialog(const QString& peer) const;
    DialogPointer dialog(const QSharedPointer<Peer>& peer) const;
    QVector<DialogPointer> dialogs() const;
    bool isDialogActive(DialogPointer dialog) const;
    QSharedPointer<HistoryReader> historyReader(DialogPointer dialog) const;
    void updateHistory(DialogPointer dialog);
    void insertNewDialog(DialogPointer dialog, bool isActive);
    uint unreadMessages() const;
    /// Whether the user reads the dialog of @p peer as its messages come (its pane shown in the
    /// active window, the feed kept at its end): a message arriving meanwhile is read at once
    /// and does not count as unread. Set by the page that shows the dialog. Any thread.
    void setReadLive(const QString& peer, bool live);
    bool isReadLive(const QString& peer) const;
    void updateDialogMessageObjectState(NotePointer note, const Kestrune::Environment::ObjectState& state);
    NotificationError createNotificationError(const DBErrorInfo& info) const;

    // Sending
    Q_INVOKABLE void sendIM(QSharedPointer<Kestrune::Messenger::Dialog> dialog, const QString& message);
    Q_INVOKABLE void sendIMState(QSharedPointer<Kestrune::Messenger::Dialog> dialog, ImState state);

    // Server chat list and attributes
    void updateChatParamsAttributes(DialogPointer dialog, bool hidden);
    void updateChatTypeAttribute(DialogPointer dialog, ChatType type);
    void setChatHidden(DialogPointer dialog, bool hidden);

    // Starting, converting, deleting
    DialogPointer startDialog(const QString& address, const QString& displayName);
    DialogPointer startDialog(QSharedPointer<Peer> peer);
    DialogPointer startGroupChat(const QString& room);
    DialogPointer startMultiChat(const QString& room, const QString& displayName);
    /// Asks the server's chat administration page for a new room, then makes its dialog,
    /// names it @p subject and invites @p peers in order. Offline: an error, nothing sent.
    void createGroupChat(const QList<QSharedPointer<Peer>>& peers, const QString& subject);
    DialogPointer updateDialogType(DialogPointer dialog, ChatType type);
    void updateDialogSubject(DialogPointer dialog, const QString& subject);
    void leaveMultichatDialog(QSharedPointer<Kestrune::Messenger::Multichat> room);
    void deleteDialogHistory(DialogPointer dialog);
    bool deleteDialog(DialogPointer dialog);

public Q_SLOTS:
    void onConferenceServersChanged();
    void onActiveChatChanged();
    void changeUnreadMessage(QSharedPointer<Kestrune::Messenger::Dialog> d, uint count);
    void syncLocalChanges(QSharedPointer<Kestrune::Messenger::Dialog> d);
    void onFinishedHistoryRead();
    void onConnectedStateChanged(QSharedPointer<Kestrune::Messenger::Multichat> mc);
    void updateDialogPeer(QSharedPointer<Peer> peer);

Q_SIGNALS:
    void dialogAdded(QSharedPointer<Kestrune::Messenger::Dialog> dialog, bool isActive);
    void dialogRemoved(const QString& peer);
    void needUpdateDialog(QSharedPointer<Kestrune::Messenger::Dialog> dialog);
    void dialogUpdateActive(QSharedPointer<Kestrune::Messenger::Dialog> dialog, bool isActive);
    void chatInvite(const QString& chatPeer, const QString& toPeer);
    void dialogIncomingIMStateChanged(QSharedPointer<Kestrune::Messenger::Dialog> dialog, int state);
    void dialogNewMessage(QSharedPointer<Kestrune::Messenger::Dialog> dialog,
        const QVector<QSharedPointer<Kestrune::Messenger::DialogHistoryNote>>& newNote);
    void dialogNewMessageForModel(QSharedPointer<Kestrune::Messenger::Dialog> dialog,
        const QVector<QSharedPointer<Kestrune::Messenger::DialogHistoryNote>>& newNote);
    void dialogReadMessage(QSharedPointer<Kestrune::Messenger::Dialog> dialog,
        const QVector<QSharedPointer<Kestrune::Messenger::DialogHistoryNote>>& newNote);
    void dialogMessageObjectStateUpdated(QSharedPointer<Kestrune::Messenger::DialogHistoryNote> note);
    void error(const NotificationError& error);
    void genericInfo(const GenericInfo& info);
    void finishedHistoryRead(QSharedPointer<Kestrune::Messenger::Dialog> dialog);
    void finishedNewRead(QSharedPointer<Kestrune::Messenger::Dialog> dialog);
    void changedUnreadMessages();
    void participantChanged(QSharedPointer<Peer> peer);

private:
    /// What a request's completion tells, taken before the transaction goes.
    struct Outcome
    {
        const void* key = nullptr;
        bool success = false;
        TransactionErrorInfo info;
    };

    void openDatabase();
    void createDb();
    void disable(const NotificationError& notice);
    void takeMessage(QSharedPointer<InMessageBase> message);
    void processReadIMMessage(QSharedPointer<Kestrune::Messenger::InMsg_ReadIM> message);
    void processReadIM(DialogPointer dialog, QSharedPointer<Kestrune::Messenger::InMsg_ReadIM> message);
    void onSendIM(const Outcome& outcome);
    void startSend(DialogPointer dialog, NotePointer note, const QString& text);
    void onChatList(const QStringList& chats);
    void onAttributesReadFinish(const QString& chatName, const QMap<QString, QString>& attributes, bool success,
        const TransactionErrorInfo& info);
    void onInternalTransactionFinished(const QString& operation, bool success, const TransactionErrorInfo& info);
    void onRemoveServerFile(const QString& room, bool success, const TransactionErrorInfo& info);
    void removeServerFile(const QString& path);
    void removeReaderOf(DialogPointer dialog);
    void startReader(DialogPointer dialog);
    void reportDbError(const DBErrorInfo& info);
    /// The user is told that no dialog could be made ("Can`t create chat").
    void reportCantCreateChat();
    /// The chat administration page's answer to createGroupChat(): @p room is empty when it
    /// named none.
    void onGroupChatCreated(const QString& room, const QList<QSharedPointer<Peer>>& peers, const QString& subject);
    void connectAddressBooks();
    /// The contact record of @p address: the stored one, or one named by the address itself.
    QSharedPointer<Peer> lookUpPeer(const QString& address) const;
    QString ownAddress() const;
    bool isRoom(const DialogPointer& dialog) const;

    QMap<QString, DialogPointer> _dialogs;
    mutable QRecursiveMutex _lock;
    Kestrune::Environment::XIMSSAgent* _agent;
    QSqlDatabase _database;
    std::unique_ptr<DialogsDbProvider> _dialogsTable;
    std::unique_ptr<HistoryNotesDbProvider> _notesTable;
    std::unique_ptr<MultichatDbProvider> _multichatsTable;
    QSharedPointer<ChatSettings> _settings;
    QObject* _dialogListModel = nullptr;
    MultichatsManager* _multichatsManager = nullptr;
    QMap<const void*, QPair<DialogPointer, NotePointer>> _pendingSends;
    QList<QSharedPointer<HistoryReader>> _historyReaders;
    bool _enabled = false;
    /// One-to-one chats the chat list made hidden although their server file had no hidden
    /// flag (never hidden by anyone); the first incoming message shows them.
    QSet<QString> _listedUnflagged;
    /// Dialogs that got a message while their history was being read: the reading ends at the
    /// file's size when it began, so the message's line is read by another reading right after.
    QSet<QString> _readAgain;
    /// The peers whose dialogs are read as their messages come (setReadLive).
    QSet<QString> _readLive;
};
