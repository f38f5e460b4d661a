#pragma once

// One XIMSS session's chat client for the server's tests: it posts packages, polls without
// waiting (the server queues a command's replies and events before it answers the package),
// opens a chat session the way the client does, and sorts what comes back into the replies
// of each command and the asynchronous events.

#include "HttpTestClient.h"
#include "XimssReplies.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

struct ChatDocument
{
    QString name;
    QJsonObject body;
    QString taskRef;
};

class ChatTestClient
{
public:
    ChatTestClient(HttpTestClient& http, const QUrl& base, const QString& sessionId)
        : m_http(http)
        , m_base(base)
        , m_sessionId(sessionId)
    {
    }

    const QString& sessionId() const { return m_sessionId; }
    const QString& taskRef() const { return m_taskRef; }
    void setTaskRef(const QString& taskRef) { m_taskRef = taskRef; }

    XimssTest::XmlElement sync(const QByteArray& requests)
    {
        return m_http.post(sessionUrl(m_base, m_sessionId, QStringLiteral("sync")), "<XIMSS>" + requests + "</XIMSS>")
            .xml();
    }

    /// What the session's poll hands out now, acknowledged by the next poll.
    QVector<XimssTest::XmlElement> poll()
    {
        const XimssTest::XmlElement root = m_http.get(pollUrl(m_base, m_sessionId, 0, m_ackSeq)).xml();
        m_ackSeq = qMax(m_ackSeq, root.attribute(QStringLiteral("respSeq")).toInt());
        QVector<XimssTest::XmlElement> messages = root.children();
        for (const XimssTest::XmlElement& message : qAsConst(messages)) {
            if (message.name() == QLatin1String("taskEvent")) {
                const QJsonObject body = QJsonDocument::fromJson(message.text().toUtf8()).object();
                ChatDocument document { message.attribute(QStringLiteral("eventName")), body,
                    message.attribute(QStringLiteral("taskRef")) };
                if (body.contains(QStringLiteral("id"))) {
                    m_replies.append(document);
                } else {
                    m_events.append(document);
                }
            }
        }
        return messages;
    }

    /// Meeting, "sendIM" with "createSession", "sessionData": the chat session's task reference,
    /// or empty (the "sessionData" then is not there).
    QString openChatSession()
    {
        const QString meeting = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString attributes = QStringLiteral(" meetingName=\"%1\" meetingSet=\"MaerluneDesktop\"/>").arg(meeting);
        sync(("<taskCreateMeeting id=\"m1\"" + attributes + "<taskActivateMeeting id=\"m2\"" + attributes).toUtf8());
        const QByteArray json
            = QJsonDocument(QJsonObject { { QStringLiteral("setName"), QStringLiteral("MaerluneDesktop") },
                                { QStringLiteral("key"), meeting }, { QStringLiteral("shortID"), m_sessionId.left(4) },
                                { QStringLiteral("protocolVersion"), QStringLiteral("1.0.2") } })
                  .toJson(QJsonDocument::Compact);
        sync("<sendIM id=\"s1\" peer=\"messenger\"><createSession>" + json + "</createSession></sendIM>");
        poll();
        for (const ChatDocument& event : qAsConst(m_events)) {
            if (event.name == QLatin1String("sessionData")) {
                m_taskRef = event.taskRef;
                m_sessionData = event.body;
            }
        }
        m_events.clear();
        return m_taskRef;
    }
    const QJsonObject& sessionData() const { return m_sessionData; }

    /// Sends one command with the id given (a new one when empty); the XIMSS response's error
    /// text, empty on success.
    QString send(const QString& name, QJsonObject body, QString id = QString())
    {
        if (id.isEmpty()) {
            id = QString::number(++m_nextId);
        }
        body.insert(QStringLiteral("id"), id);
        const QString text = QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)).toHtmlEscaped();
        const XimssTest::XmlElement root
            = sync(QStringLiteral("<taskSendEvent id=\"x%1\" taskRef=\"%2\" eventName=\"%3\">%4</taskSendEvent>")
                       .arg(++m_nextXimssId)
                       .arg(m_taskRef, name, text)
                       .toUtf8());
        m_lastId = id;
        return errorTextOf(root, QStringLiteral("x%1").arg(m_nextXimssId));
    }
    const QString& lastId() const { return m_lastId; }

    /// Sends the command and polls: its replies, the "response" last.
    QVector<ChatDocument> call(const QString& name, const QJsonObject& body, const QString& id = QString())
    {
        m_replies.clear();
        const QString error = send(name, body, id);
        if (!error.isEmpty()) {
            return { ChatDocument {
                QStringLiteral("XIMSS error"), QJsonObject { { QStringLiteral("error"), error } }, QString() } };
        }
        poll();
        return m_replies;
    }
    /// The command's data reply (its first), after a "response" without error; empty otherwise.
    QJsonObject data(const QString& name, const QJsonObject& body)
    {
        const QVector<ChatDocument> replies = call(name, body);
        if (replies.size() != 2 || replies.last().name != QLatin1String("response")
            || replies.last().body.contains(QStringLiteral("error"))) {
            return QJsonObject();
        }
        return replies.first().body;
    }
    /// The "error" of the command's "response"; empty on success, "none" without a response.
    QString error(const QString& name, const QJsonObject& body)
    {
        const QVector<ChatDocument> replies = call(name, body);
        if (replies.isEmpty() || (replies.last().name != QLatin1String("response"))) {
            return QStringLiteral("none");
        }
        return replies.last().body.value(QStringLiteral("error")).toString();
    }

    /// The events received since the last call, each "name" or "name:key" for the keys asked.
    QVector<ChatDocument> takeEvents()
    {
        poll();
        const QVector<ChatDocument> events = m_events;
        m_events.clear();
        return events;
    }

private:
    HttpTestClient& m_http;
    QUrl m_base;
    QString m_sessionId;
    QString m_taskRef;
    QJsonObject m_sessionData;
    int m_ackSeq = 0;
    int m_nextId = 0;
    int m_nextXimssId = 0;
    QString m_lastId;
    QVector<ChatDocument> m_replies;
    QVector<ChatDocument> m_events;
};
