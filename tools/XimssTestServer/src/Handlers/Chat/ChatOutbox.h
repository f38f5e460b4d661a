#pragma once

#include "XimssTestServer/XmlElement.h"

#include <QJsonObject>
#include <QPair>
#include <QString>
#include <QVector>

namespace XimssTest {

class ServerState;

/// The "taskEvent" that carries one reply or event of the chat service.
XmlElement chatTaskEvent(const QString& taskRef, const QString& name, const QByteArray& json);

/// What the chat service sends while it carries out one command or control: replies and
/// events, collected in order and handed to the XIMSS sessions' polls together by flush(),
/// so that a command's replies come before the events it caused.
class ChatOutbox
{
public:
    explicit ChatOutbox(ServerState& state);
    ChatOutbox(const ChatOutbox&) = delete;
    ChatOutbox& operator=(const ChatOutbox&) = delete;
    ~ChatOutbox() { flush(); }

    /// To every live chat session of @p user (every one of the user's clients).
    void toUser(const QString& user, const QString& name, const QJsonObject& body);
    /// To one chat session; nothing when it is gone.
    void toSession(const QString& taskRef, const QString& name, const QByteArray& json);
    void flush();

private:
    ServerState& m_state;
    QVector<QPair<QString, XmlElement>> m_pending; ///< XIMSS session id and message
};

} // namespace XimssTest
