// What a test steers of the chat service: messages, typing and presence of other users, pings
// and the end of a chat session.

#include "Handlers/Chat/ChatActions.h"
#include "Handlers/Chat/ChatOutbox.h"
#include "Store/ChatStateFile.h"
#include "XimssTestServer/XimssTestServer.h"

#include <QMutexLocker>

namespace XimssTest {

// Returns the id of the posted message, or 0 when the user is unknown, the chat is not found or
// the user does not take part in it. withState runs the lambda before it returns, so the id is set
// by then; it also saves the state and wakes the waiting polls.
qint64 XimssTestServer::postChatMessage(const QString& user, const QString& chatName, const QString& body)
{
    qint64 id = 0;
    withState([&](ServerState& state) {
        const QString sender = ChatActions::knownUser(state, user);
        Chat* chat = sender.isEmpty() ? nullptr : ChatActions::find(state, sender, chatName, true);
        if (chat && chat->hasParticipant(sender)) {
            ChatOutbox outbox(state);
            ChatMessage message;
            message.from = sender;
            message.body = body;
            id = ChatActions::post(state, outbox, *chat, message).id;
        }
    });
    return id;
}

// Sends the state word to the other participants without checking it. The stored chat is only
// read. True means the sender and chat were valid, even if nobody else is in the chat.
bool XimssTestServer::setChatState(const QString& user, const QString& chatName, const QString& word)
{
    bool done = false;
    withState([&](ServerState& state) {
        const QString sender = ChatActions::knownUser(state, user);
        const Chat* chat = sender.isEmpty() ? nullptr : ChatActions::find(state, sender, chatName);
        if (chat && chat->hasParticipant(sender)) {
            ChatOutbox outbox(state);
            QStringList others = chat->participants();
            others.removeAll(sender);
            ChatActions::chatUpdated(state, outbox, *chat, others,
                QJsonObject { { QStringLiteral("chatState"),
                    QJsonObject { { QStringLiteral("userName"), sender }, { QStringLiteral("duration"), 5 },
                        { QStringLiteral("state"), word } } } });
            done = true;
        }
    });
    return done;
}

bool XimssTestServer::setChatPresence(const QString& user, bool online)
{
    bool done = false;
    withState([&](ServerState& state) {
        const QString name = ChatActions::knownUser(state, user);
        if (!name.isEmpty()) {
            ChatOutbox outbox(state);
            // Stored before the announcement: presenceChanged is not given the new value, so it
            // can only find it in the state.
            state.chat.forcedPresence.insert(name, online);
            ChatActions::presenceChanged(state, outbox, name);
            done = true;
        }
    });
    return done;
}

// An empty user pings the chat sessions of all users. The result counts pings sent, not answers;
// chatPongs reads those.
int XimssTestServer::pingChatSessions(const QString& user)
{
    int pinged = 0;
    withState([&](ServerState& state) {
        const QString name = user.isEmpty() ? QString() : ChatActions::userName(state, user);
        ChatOutbox outbox(state);
        for (const ChatSession& session : qAsConst(state.chat.sessions)) {
            // A chat session whose XIMSS session is no longer live is skipped and not counted.
            if ((name.isEmpty() || session.userName == name) && state.findLiveSession(session.ximssSessionId)) {
                outbox.toSession(session.taskRef, QStringLiteral("ping"), QByteArrayLiteral("{}"));
                ++pinged;
            }
        }
    });
    return pinged;
}

// The caller names the XIMSS session; the chat session found for it is ended by its own taskRef.
// False when it has none.
bool XimssTestServer::endChatSession(const QString& ximssSessionId)
{
    bool ended = false;
    withState([&](ServerState& state) {
        if (const ChatSession* session = state.chat.sessionOfXimss(ximssSessionId)) {
            ChatOutbox outbox(state);
            ChatActions::endSession(state, outbox, session->taskRef);
            ended = true;
        }
    });
    return ended;
}

QString XimssTestServer::chatTaskRef(const QString& ximssSessionId) const
{
    QMutexLocker locker(&m_mutex);
    const ChatSession* session = const_cast<ServerState&>(m_state).chat.sessionOfXimss(ximssSessionId);
    // Builds the string from its characters, so the caller's copy shares no buffer with the state
    // once the lock is released.
    return session ? QString(session->taskRef.constData(), session->taskRef.size()) : QString();
}

// 0 stands both for no pong so far and for no chat session.
int XimssTestServer::chatPongs(const QString& ximssSessionId) const
{
    QMutexLocker locker(&m_mutex);
    const ChatSession* session = const_cast<ServerState&>(m_state).chat.sessionOfXimss(ximssSessionId);
    return session ? session->pongs : 0;
}

// Keeps one refusal per event name, a later call replacing the earlier one. An empty error or a
// count of 0 takes it back, as does clearScriptsAndFaults.
void XimssTestServer::refuseChatCommand(const QString& eventName, const QString& error, int count)
{
    withState([&](ServerState& state) {
        if (error.isEmpty() || count == 0) {
            state.chat.refusals.remove(eventName);
        } else {
            state.chat.refusals.insert(eventName, ChatStore::Refusal { error, count });
        }
    });
}

void XimssTestServer::silenceChatCommand(const QString& eventName, int count)
{
    withState([&](ServerState& state) {
        if (count == 0) {
            state.chat.silences.remove(eventName);
        } else {
            state.chat.silences.insert(eventName, count);
        }
    });
}

// Only a count of 0 removes the scripted answer; an empty reply is stored like any other. Refusals
// and silences for the same event are kept separately and stay as they are.
void XimssTestServer::scriptChatAnswer(
    const QString& eventName, const QString& reply, const QJsonObject& data, int count)
{
    withState([&](ServerState& state) {
        if (count == 0) {
            state.chat.scriptedAnswers.remove(eventName);
        } else {
            state.chat.scriptedAnswers.insert(eventName, ChatStore::ScriptedAnswer { reply, data, count });
        }
    });
}

// The copy is detached under the lock, so a test can read it while the server goes on changing the
// chat. Unlike posting, this does not check that the user is a participant, and it neither saves
// the state nor wakes polls.
std::optional<Chat> XimssTestServer::chat(const QString& user, const QString& chatName) const
{
    QMutexLocker locker(&m_mutex);
    ServerState& state = const_cast<ServerState&>(m_state);
    const QString viewer = ChatActions::knownUser(state, user);
    const Chat* chat = viewer.isEmpty() ? nullptr : ChatActions::find(state, viewer, chatName);
    return chat ? std::optional<Chat>(detachedCopy(*chat)) : std::nullopt;
}

} // namespace XimssTest
