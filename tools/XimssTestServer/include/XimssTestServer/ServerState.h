#pragma once

#include "XimssTestServer/Account.h"
#include "XimssTestServer/CallStore.h"
#include "XimssTestServer/ChatStore.h"
#include "XimssTestServer/DirectoryStore.h"
#include "XimssTestServer/Fault.h"
#include "XimssTestServer/HandlerTable.h"
#include "XimssTestServer/MessengerRooms.h"
#include "XimssTestServer/RecordedRequest.h"
#include "XimssTestServer/ScriptedReply.h"
#include "XimssTestServer/Session.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>

namespace XimssTest {

class SfuPeerLink;
class StateBlobs;

/// A message that left the server: submitted or redirected by a session.
struct SentMessage
{
    QString login; ///< the sending account
    QStringList recipients;
    QByteArray raw;
};

/// Everything the server knows, held in memory: its settings, accounts,
/// sessions, the XIMSS handler table, what tests scripted and injected, and
/// the request log. It has no lock of its own: the server guards it with one
/// mutex, held by every request it handles and by every control call.
class ServerState
{
public:
    ServerState();

    // Settings (the fixture's "server" object).
    QString domain = QStringLiteral("example.test");
    QString protocolVersion = QStringLiteral("6.1");
    QStringList sasl { QStringLiteral("PLAIN") };
    /// The "X-ReasonText" of a rejected login.
    QString loginFailureText = QStringLiteral("Incorrect password or account name");

    /// The chat service's task name, answered to "getMessengerInfo"; null: the
    /// server has no chat service and its helper page answers 404.
    QString messengerTaskName;
    /// The chat service (on while messengerTaskName is not null).
    ChatStore chat;
    /// The rooms of the messenger's room service by address ("team@conference.example.test").
    QMap<QString, MessengerRoom> messengerRooms;
    /// The call control: calls between the sessions and the accounts' call logs.
    CallStore calls;
    /// The conference router: "scripted" (signalling only) or "sfu" (the SFU peer with real
    /// media; the fixture's server option "conferenceRouter").
    QString conferenceRouter = QStringLiteral("scripted");
    /// The SFU peer's program, started at the first conference that needs it.
    std::shared_ptr<SfuPeerLink> sfuPeer;
    /// "http://127.0.0.1:<port>" (or https) while the server listens; the chat service's
    /// invitation links and the "{serverUrl}" of preferences point there.
    QString baseUrl;
    /// Skin files by domain, then by file name below "/SkinFiles/<domain>/Maerlune/".
    QMap<QString, QMap<QString, QByteArray>> skinFiles;

    /// The server's default preferences by name (the fixture's "server" "defaultPrefs"). A
    /// value holding "{serverUrl}" is read with the server's own address in its place
    /// (baseUrl), so that a fixture can name pages the server itself serves.
    QMap<QString, XmlElement> defaultPrefs;
    /// The UIDVALIDITY that the next created mailbox gets.
    quint32 nextUidValidity = 1000;
    QVector<SentMessage> sentMessages;

    QMap<QString, Account> accounts; ///< by login
    DirectoryStore directory; ///< the domain's directory beyond the accounts
    QMap<QString, Session> sessions; ///< by session id
    /// What each mailbox synchronisation ID stands for (see TaskRequests.cpp): by
    /// "<owner>/<mailbox>#<syncID>", the objects the client had then (origUID to UID).
    QHash<QString, QHash<int, int>> syncPoints;
    int nextSyncPoint = 1;
    HandlerTable handlers;
    QHash<QString, QList<ScriptedReply>> scripts; ///< by request tag, used in order
    QList<Fault> faults;
    QVector<RecordedRequest> requestLog;
    int requestLogLimit = -1; ///< negative: keep every request

    /// The account whose login or user name is @p name, or null.
    Account* findAccount(const QString& name);
    /// The live session of that id, or null (unknown, ended or not logged in).
    Session* findLiveSession(const QString& id);
    Session* findByAdminId(const QString& adminId);

    /// Opens a new live session for the account; returns it.
    Session& openSession(const Account& account, const QString& loginAddress);
    /// Adds a session as the fixture describes it; its id is kept when given.
    Session& addSession(Session session);
    bool endSession(const QString& id);
    /// Queues an asynchronous message for the session's poll; false when it is not live.
    bool queueMessage(const QString& sessionId, const XmlElement& message);

    /// The "session" element that describes a session, with the two-factor
    /// offer inside while the second factor is pending.
    XmlElement sessionElement(const Session& session) const;

    /// The scripted reply for the next request of @p tag, used up by this call.
    std::optional<ScriptedReply> takeScript(const QString& tag);
    /// The first fault that matches, used up by this call.
    /// The first fault that matches a request of @p endpoint and @p sessionId whose package holds
    /// @p requests (their tags in @p requestTags), counted down; nothing when none matches.
    std::optional<Fault> takeFault(Endpoint endpoint, const QString& sessionId, const QStringList& requestTags,
        const QVector<XmlElement>& requests = {});

    /// Appends to the request log and returns the entry's sequence number.
    int record(RecordedRequest entry);
    RecordedRequest* recorded(int sequence);

    /// Every session id the server has issued or loaded, ended ones included,
    /// so that logs can mask them.
    const QSet<QString>& knownSessionIds() const { return m_knownSessionIds; }

    /// The file that keeps the durable state across restarts (see src/Store/StateFile.h); empty:
    /// the state lives in memory only.
    QString stateFile;
    /// What the state file's blob file holds, kept between saves (src/Store/StateBlobs.h).
    mutable std::shared_ptr<StateBlobs> stateBlobs;
    /// Writes the durable state to the state file, when there is one. A failure is logged;
    /// the server goes on answering from memory.
    bool persist() const;
    /// The number that the next session id starts with; kept across restarts, so that a
    /// restarted server never issues an id it issued before.
    int nextSessionNumber() const { return m_nextSessionNumber; }
    void setNextSessionNumber(int number) { m_nextSessionNumber = number; }

private:
    QString newSessionId();

    int m_nextSessionNumber = 1001;
    int m_nextRequestSequence = 1;
    QSet<QString> m_knownSessionIds;
};

} // namespace XimssTest
