#pragma once

#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkRequest>

class XIMSSHttpConnection;
class XIMSSHttpReply;

/// The HTTP client of the XIMSS transport: Qt's access manager, except for the requests
/// marked with DirectAttribute (request packages and long polls), which it sends over
/// connections of its own.
///
/// Why: Qt's HTTP stack writes the headers of a POST at once and its body later, in a second
/// write (the body is handed over from the caller's thread), on sockets that keep Nagle's
/// algorithm on. The body then waits until the server has acknowledged the headers, and an
/// ordinary server delays that acknowledgement by up to 40 ms: every package would pay it.
/// Here each request leaves in one write on a socket with low delay, over a kept-alive
/// connection per server.
///
/// Marked requests still go through Qt's own stack when a proxy applies to them, and so do
/// all others (logins, whose authentication Qt's stack negotiates). Replies of both kinds are
/// children of the manager and are reported through finished() alike.
class XIMSSHttpAccess : public QNetworkAccessManager
{
    Q_OBJECT

public:
    /// A request attribute: true sends the request over the manager's own connections.
    static constexpr QNetworkRequest::Attribute DirectAttribute
        = static_cast<QNetworkRequest::Attribute>(QNetworkRequest::User + 15);

    explicit XIMSSHttpAccess(QObject* parent = nullptr);
    ~XIMSSHttpAccess() override;

    /// A GET (@p body ignored) or POST of @p request marked with DirectAttribute. When it may go
    /// directly it is handed to a connection at once, without the generic stages of get() and
    /// post() (a buffer for the body, connections made by signature); otherwise it goes through
    /// them. Its end is reported by finished() either way.
    QNetworkReply* send(Operation operation, const QNetworkRequest& request, const QByteArray& body);

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* outgoingData) override;

private:
    bool sendsDirectly(Operation operation, const QNetworkRequest& request) const;
    void dispatch(XIMSSHttpReply* reply);
    void onConnectionIdle(XIMSSHttpConnection* connection);
    void onConnectionClosed(XIMSSHttpConnection* connection);

    QList<XIMSSHttpConnection*> m_connections;

    /// The head of the last plain-HTTP request sent directly, kept while the requests stay the
    /// same (the packages of a session share theirs).
    struct LastHead
    {
        Operation operation = UnknownOperation;
        QNetworkRequest request;
        QByteArray head;
    };
    LastHead m_lastHead;

    /// The last server asked whether a proxy applies, with the answer and what it depended on.
    struct DirectAnswer
    {
        QString scheme;
        QString host;
        int port = -1;
        QNetworkProxy proxy;
        QNetworkProxyFactory* factory = nullptr;
        QNetworkProxy applicationProxy;
        bool direct = false;
    };
    mutable DirectAnswer m_lastAnswer;
};
