/*
 * Collects what a handler has to say about one request and turns it into the answer: the data
 * elements in the order they were added, then a closing "response" that carries the error, if
 * there is one. Queued messages bypass the answer and go to the session.
 */
#include "XimssTestServer/RequestContext.h"

#include "XimssTestServer/ServerState.h"

namespace XimssTest {

RequestContext::RequestContext(ServerState& state, const XmlElement& request, Session* session)
    : m_state(state)
    , m_request(request)
    , m_session(session)
{
}

// Null without a session; otherwise looked up anew on each call.
Account* RequestContext::account()
{
    return m_session ? m_state.findAccount(m_session->login) : nullptr;
}

void RequestContext::addData(const XmlElement& element)
{
    m_data.append(element);
}

void RequestContext::fail(int errorNum, const QString& errorText)
{
    // A later failure replaces an earlier one, and data already added is still sent. The number
    // must not be 0, which answer() takes as success.
    m_errorNum = errorNum;
    m_errorText = errorText;
}

void RequestContext::queueAsync(const XmlElement& message)
{
    if (m_session) {
        m_session->queued.append(message);
    }
}

QVector<XmlElement> RequestContext::answer() const
{
    const QString requestId = id();
    QVector<XmlElement> elements;
    // Copies, so that setting the id leaves the collected data untouched.
    for (XmlElement element : m_data) {
        if (!requestId.isEmpty()) {
            element.setId(requestId);
        }
        elements.append(element);
    }
    XmlElement response(QStringLiteral("response"));
    if (!requestId.isEmpty()) {
        response.setId(requestId);
    }
    if (m_errorNum != 0) {
        response.setAttribute(QStringLiteral("errorNum"), QString::number(m_errorNum));
        response.setAttribute(QStringLiteral("errorText"), m_errorText);
    }
    elements.append(response);
    return elements;
}

} // namespace XimssTest
