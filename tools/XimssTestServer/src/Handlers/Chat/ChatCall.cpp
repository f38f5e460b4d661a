/*
 * Carries one chat command from its JSON body to its answers: lookup helpers read the body and
 * find the chat, reply() and fail() collect the results, and answers() turns them into JSON text
 * at the end. The lookup helpers record the error themselves, so a handler that gets null only has
 * to return. An empty error text is what marks success. The handlers of the four families are
 * gathered into one table keyed by event name.
 */
#include "Handlers/Chat/ChatCall.h"

#include "Handlers/Chat/ChatActions.h"
#include "Handlers/Chat/ChatJson.h"
#include "XimssTestServer/ServerState.h"

#include <QJsonDocument>

namespace XimssTest {

ChatCall::ChatCall(ServerState& state, const ChatSession& session, const QString& id, const QJsonObject& body)
    : m_state(state)
    , m_outbox(state)
    , m_user(session.userName)
    , m_taskRef(session.taskRef)
    , m_ximssSessionId(session.ximssSessionId)
    , m_id(id)
    , m_body(body)
{
}

ChatStore& ChatCall::store()
{
    return m_state.chat;
}

std::optional<qint64> ChatCall::number(const QString& key) const
{
    return ChatActions::wholeNumber(m_body.value(key));
}

void ChatCall::reply(const QString& name, QJsonObject data)
{
    data.insert(QStringLiteral("id"), m_id);
    m_replies.append({ name, data });
}

// A later error replaces an earlier one; data replies already collected stay and are still sent
// before the "response".
bool ChatCall::fail(const QString& error)
{
    m_error = error;
    return false;
}

Chat* ChatCall::chat(const QString& key)
{
    const QString name = text(key);
    if (name.isEmpty()) {
        fail(QStringLiteral("chatName is required"));
        return nullptr;
    }
    Chat* chat = ChatActions::find(m_state, m_user, name);
    if (!chat || !chat->hasParticipant(m_user)) {
        fail(QStringLiteral("chat not found"));
        return nullptr;
    }
    return chat;
}

Chat* ChatCall::groupAsAdmin()
{
    Chat* group = chat();
    // A null from chat() passes both checks untouched, so the error recorded there is kept.
    if (group && !group->group) {
        fail(QStringLiteral("not a group"));
        return nullptr;
    }
    if (group && !isAdmin(*group)) {
        fail(QStringLiteral("not permitted"));
        return nullptr;
    }
    return group;
}

bool ChatCall::isAdmin(const Chat& chat) const
{
    const QString role = chat.members.value(m_user).role;
    // value() gives a default ChatMember for a user who is not in the map, so membership is
    // checked as well.
    return chat.members.contains(m_user) && (role == QLatin1String("owner") || role == QLatin1String("admin"));
}

bool ChatCall::may(const Chat& chat, const QString& right) const
{
    return !chat.group || isAdmin(chat) || ChatJson::allowed(chat, right, false);
}

QVector<QPair<QString, QString>> ChatCall::answers() const
{
    QVector<QPair<QString, QString>> answers;
    for (const auto& reply : m_replies) {
        answers.append({ reply.first, QString::fromUtf8(QJsonDocument(reply.second).toJson(QJsonDocument::Compact)) });
    }
    QJsonObject response { { QStringLiteral("id"), m_id } };
    if (!m_error.isEmpty()) {
        response.insert(QStringLiteral("error"), m_error);
    }
    answers.append(
        { QStringLiteral("response"), QString::fromUtf8(QJsonDocument(response).toJson(QJsonDocument::Compact)) });
    return answers;
}

const ChatCommandTable& chatCommands()
{
    // Built once, at the first call. insert() replaces an entry of the same name, so command names
    // must differ between the families.
    static const ChatCommandTable table = []() {
        ChatCommandTable commands;
        registerChatListCommands(commands);
        registerChatMessageCommands(commands);
        registerChatGroupCommands(commands);
        registerChatSessionCommands(commands);
        return commands;
    }();
    return table;
}

} // namespace XimssTest
