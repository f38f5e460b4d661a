#pragma once

#include "XimssTestServer/XmlElement.h"

#include <QString>
#include <QVector>

namespace XimssTest {

class ServerState;
struct Account;
struct Session;

/// What a request handler works with: the request element, the server state
/// (locked while the handler runs), the session and its account (both null
/// before login), and the answer it builds: data elements, which the server
/// sends with the request's id before the "response", and the response's error.
class RequestContext
{
public:
    RequestContext(ServerState& state, const XmlElement& request, Session* session);

    const XmlElement& request() const { return m_request; }
    QString tag() const { return m_request.name(); }
    QString id() const { return m_request.attribute(QStringLiteral("id")); }

    ServerState& state() { return m_state; }
    Session* session() { return m_session; }
    Account* account();

    /// Adds a data element to the answer; it gets the request's id.
    void addData(const XmlElement& element);
    /// Makes the response an error; the data added so far is still sent.
    void fail(int errorNum, const QString& errorText);
    /// Queues an asynchronous message for this session's poll.
    void queueAsync(const XmlElement& message);
    /// Ends the session once its reply is written (as "bye" does).
    void endSessionAfterReply() { m_endSession = true; }

    const QVector<XmlElement>& data() const { return m_data; }
    int errorNum() const { return m_errorNum; }
    QString errorText() const { return m_errorText; }
    bool endsSession() const { return m_endSession; }

    /// The elements that answer the request: the data, then its "response".
    QVector<XmlElement> answer() const;

private:
    ServerState& m_state;
    const XmlElement& m_request;
    Session* m_session;
    QVector<XmlElement> m_data;
    int m_errorNum = 0;
    QString m_errorText;
    bool m_endSession = false;
};

} // namespace XimssTest
