#pragma once

#include "HtmlEditor/SafeWebPage.h"

#include <QtCore/QUrl>

/// The network access of a page that shows a received message. Always allowed:
/// "qrc:" and "data:" addresses, and GET requests for the parts of the account's
/// own messages (addresses below the message-part address given with
/// setMessagePartUrl: same scheme, host and port, the path below its path, no
/// user information). Remote "http:" and "https:" GET requests pass only while
/// remote content is allowed; each one refused meanwhile is reported with
/// remoteContentBlocked(). Everything else (file:, ftp:, cid:, POST, any other
/// scheme) fails at once without leaving the machine.
class MailNetworkAccessManager : public LocalOnlyNetworkAccessManager
{
    Q_OBJECT

public:
    explicit MailNetworkAccessManager(QObject* parent = nullptr);

    /// The address below which the account's message parts are fetched, for
    /// example "https://host:port/Session/<id>/MIME/". An empty address allows none.
    void setMessagePartUrl(const QUrl& url) { m_messagePartUrl = url; }
    QUrl messagePartUrl() const { return m_messagePartUrl; }

    /// Whether remote "http:"/"https:" content may load. Off at construction.
    void setRemoteContentAllowed(bool allowed) { m_remoteAllowed = allowed; }
    bool remoteContentAllowed() const { return m_remoteAllowed; }

    /// Whether @p url names a part below the message-part address.
    bool isMessagePart(const QUrl& url) const;
    /// Whether @p url is an "http:" or "https:" address.
    static bool isRemote(const QUrl& url);

Q_SIGNALS:
    /// A remote request was refused because remote content is not allowed.
    void remoteContentBlocked(const QUrl& url);

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* data) override;
    /// Sends a request that the rules allow out to the network; the one place where
    /// a request of the page leaves the machine.
    virtual QNetworkReply* passOn(Operation operation, const QNetworkRequest& request, QIODevice* data);

private:
    QUrl m_messagePartUrl;
    bool m_remoteAllowed = false;
};
