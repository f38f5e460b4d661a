#pragma once

// What the chat core's tests share: the invariant reports a reader gave, JSON text in, and a
// session for name completion.

#include "ChatV2/FromJsonParser.h"
#include "ChatV2/Session.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace ChatTest {

/// Records the condition texts of the invariant reports made while it lives (other messages
/// go on to the handler before it). One recorder at a time, on the test's thread.
class AssertionLog
{
public:
    AssertionLog()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&AssertionLog::handle);
    }
    ~AssertionLog()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    AssertionLog(const AssertionLog&) = delete;
    AssertionLog& operator=(const AssertionLog&) = delete;

    /// "condition | message" (or the condition alone) per report, in order.
    QStringList reports() const { return m_reports; }
    void clear() { m_reports.clear(); }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (s_current && type == QtCriticalMsg && text.startsWith(QLatin1String("Assertion Failed!"))) {
            static const QRegularExpression condition(QStringLiteral("Condition: ([^\\n]*)"));
            static const QRegularExpression message(QStringLiteral("Message:   ([^\\n]*)"));
            QString entry = condition.match(text).captured(1);
            const QRegularExpressionMatch withMessage = message.match(text);
            if (withMessage.hasMatch()) {
                entry += QStringLiteral(" | ") + withMessage.captured(1);
            }
            s_current->m_reports << entry;
            return;
        }
        if (s_current && s_current->m_previous) {
            s_current->m_previous(type, context, text);
        }
    }

    static inline AssertionLog* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_reports;
};

/// alice's session on example.test: bare names read get "@example.test".
inline ChatV2::Session aliceSession()
{
    ChatV2::Session session;
    session.setPeer(QStringLiteral("alice@example.test"));
    session.setSessionId(QStringLiteral("1-2-3"));
    return session;
}

inline QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

/// "1,2,3".
inline QString ids(const ChatV2::MessageIds& list)
{
    QStringList parts;
    for (const ChatV2::MessageId id : list) {
        parts << QString::number(id);
    }
    return parts.join(QLatin1Char(','));
}

template <typename T>
T read(const char* json, const ChatV2::Session& session = aliceSession())
{
    return ChatV2::FromJsonParser(session).fromJson<T>(object(json));
}

} // namespace ChatTest
