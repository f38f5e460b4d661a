#pragma once

// Fetches one linked page for its preview. The start address and every redirect must be http
// or https and lead to a public host (checked before connecting, names resolved first); the
// request goes to the addresses that were checked, never to a second lookup of the name (the
// name stays in the Host header and is what the peer's certificate is verified against); at
// most MaxRedirects 301 or 302 redirects are followed, a relative Location against the current
// address; only text/html is read, at most MaxBodyBytes of it, within Timeout. The page is
// decoded and read on a worker thread (WebSnippetParser), so a hostile page never holds up the
// GUI thread. Whatever the outcome, finished() comes once, and a refused or failed page leaves
// a preview that is not valid. GUI thread; deleting the handler while its page is read drops
// the result.

#include "Forms/ChatV2/WebSnippet/WebSnippet.h"

#include <QByteArray>
#include <QFutureWatcher>
#include <QHostInfo>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

class WebSnippetHandler : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxRedirects = 5;
    static constexpr qint64 MaxBodyBytes = 1048576;
    static constexpr int TimeoutMs = 15000;
    /// A longer address (encoded) is not fetched.
    static constexpr int MaxUrlBytes = 8192;

    explicit WebSnippetHandler(const QUrl& url, QObject* parent = nullptr);
    ~WebSnippetHandler() override;

    void start();
    WebSnippet result() const { return m_snippet; }
    /// The addresses requested so far, in order.
    QList<QUrl> requested() const { return m_requested; }
    /// Test control: a shorter time-out.
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

Q_SIGNALS:
    void finished();

public Q_SLOTS:
    void onReplyFinished(QNetworkReply* reply);

private:
    void request(const QList<QHostAddress>& addresses);
    /// Sends the request for the current address to the next checked address.
    void send();
    void onReadyRead();
    void onMetaData();
    void refuse();
    void finish(const QByteArray& body, const QString& contentType);
    void onPageRead();

    QUrl m_url;
    QNetworkAccessManager* m_network;
    WebSnippet m_snippet;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    QString m_contentType;
    QTimer m_timer;
    /// The checked addresses of the current host not tried yet.
    QList<QHostAddress> m_addresses;
    QFutureWatcher<WebSnippet> m_reading;
    int m_redirects = 0;
    int m_lookupId = -1;
    int m_timeoutMs = TimeoutMs;
    bool m_done = false;
    QList<QUrl> m_requested;
};
