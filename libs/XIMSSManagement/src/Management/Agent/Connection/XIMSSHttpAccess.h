#pragma once

#include "Agent/Connection/HttpWire.h"
#include "Transactions/InMessageStorage.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QVector>

#include <memory>
#include <vector>

class XIMSSHttpConnection;
class XIMSSHttpExchange;
class XIMSSHttpPackage;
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
///
/// Packages of transaction requests (sendPackage()) are no replies: plain objects that the
/// manager keeps and uses again, reported through packageFinished(). One that goes through a
/// proxy is carried by a reply of Qt's stack, which finished() reports as well; such a
/// carrier is told by isPackageCarrier().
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
    using Body = XIMSS::HttpWire::Body;
    /// A POST of @p request (marked with DirectAttribute) as a package of the requests @p ids:
    /// sent as send() would send it, with the same bytes. Its end is reported by packageFinished().
    XIMSSHttpPackage* sendPackage(const QNetworkRequest& request, const Body& body, ExpectedIds ids);
    /// Aborts every package still running, in the order they were sent.
    void abortPackages();
    /// Whether @p reply is Qt's reply that carries a package (the package reports its end).
    static bool isPackageCarrier(const QNetworkReply* reply);

    // Used by the packages.
    void packageEnded(XIMSSHttpPackage* package);

Q_SIGNALS:
    /// @p package has ended: it is valid until the receivers return (see XIMSSHttpPackage).
    void packageFinished(XIMSSHttpPackage* package);

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* outgoingData) override;

private:
    bool sendsDirectly(Operation operation, const QNetworkRequest& request) const;
    void dispatch(XIMSSHttpReply* reply);
    void onConnectionIdle(XIMSSHttpConnection* connection);
    void onConnectionClosed(XIMSSHttpConnection* connection);
    /// The head of @p request for @p operation, kept from one request to the next over plain HTTP.
    QByteArray headOf(Operation operation, const QNetworkRequest& request);
    void dispatch(XIMSSHttpExchange* exchange, const QUrl& url);
    void onCarrierFinished(QNetworkReply* reply);

    QList<XIMSSHttpConnection*> m_connections;
    /// Packages sent and not ended, in the order they were sent.
    QVector<XIMSSHttpPackage*> m_running;
    /// Packages ended and handled, for the next ones.
    QVector<XIMSSHttpPackage*> m_spare;
    /// Every package the manager made: as many as have run at the same time.
    std::vector<std::unique_ptr<XIMSSHttpPackage>> m_packages;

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
