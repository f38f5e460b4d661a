/*
 * Turns chat replies and events into taskEvent elements and holds them, paired with a XIMSS
 * session id, until flush passes them to the server state in the order they were added. Whether a
 * recipient is live is checked when a message is added, not again in flush. toUser also removes
 * ended sessions of any user while it looks for matches.
 */
#include "Handlers/Chat/ChatOutbox.h"

#include "XimssTestServer/ServerState.h"

#include <QJsonDocument>

namespace XimssTest {

XmlElement chatTaskEvent(const QString& taskRef, const QString& name, const QByteArray& json)
{
    XmlElement event(QStringLiteral("taskEvent"));
    event.setAttribute(QStringLiteral("taskRef"), taskRef);
    event.setAttribute(QStringLiteral("eventName"), name);
    event.setText(QString::fromUtf8(json));
    return event;
}

ChatOutbox::ChatOutbox(ServerState& state)
    : m_state(state)
{
}

void ChatOutbox::toUser(const QString& user, const QString& name, const QJsonObject& body)
{
    const QByteArray json = QJsonDocument(body).toJson(QJsonDocument::Compact);
    ChatStore& store = m_state.chat;
    // The loop has no increment of its own because erase already returns the next element.
    for (auto it = store.sessions.begin(); it != store.sessions.end();) {
        if (!m_state.findLiveSession(it->ximssSessionId)) {
            // The XIMSS session has ended, and its chat session with it.
            it = store.sessions.erase(it);
            continue;
        }
        if (it->userName == user) {
            m_pending.append({ it->ximssSessionId, chatTaskEvent(it->taskRef, name, json) });
        }
        ++it;
    }
}

void ChatOutbox::toSession(const QString& taskRef, const QString& name, const QByteArray& json)
{
    const ChatSession* session = m_state.chat.findSession(taskRef);
    if (session && m_state.findLiveSession(session->ximssSessionId)) {
        m_pending.append({ session->ximssSessionId, chatTaskEvent(taskRef, name, json) });
    }
}

void ChatOutbox::flush()
{
    for (const auto& pending : qAsConst(m_pending)) {
        m_state.queueMessage(pending.first, pending.second);
    }
    // Emptying the list lets the destructor call flush again without sending anything twice.
    m_pending.clear();
}

} // namespace XimssTest
