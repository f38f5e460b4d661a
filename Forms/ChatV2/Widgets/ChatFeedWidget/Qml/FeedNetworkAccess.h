#pragma once

// What the network of a QML feed may reach. The account's own attachment and photo addresses
// (the chat server's host and port) are allowed; any other picture (link-preview images) only
// over http or https, never on this machine or its private networks, and at most MaxReplyBytes.
// Everything else is refused. Addresses that carry the session id never reach a log.

#include <QMutex>
#include <QQmlNetworkAccessManagerFactory>
#include <QSharedPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

namespace FeedNetworkAccess {

/// The largest reply body a feed reads from outside the account's server.
constexpr qint64 MaxReplyBytes = 10 * 1024 * 1024;

/// The account the feed belongs to: its server's scheme, host and port. Shared between the
/// factory and the managers it made, so an account change reaches them all.
struct Account
{
    QString scheme;
    QString host;
    int port = -1;
};

/// Used by the GUI thread and by the QML engine's loader threads at once: the account is
/// read and changed under a lock.
class Policy
{
public:
    void setAccount(const Account& account);
    Account account() const;
    /// Whether @p url is on the account's own server.
    bool isAccountAddress(const QUrl& url) const;
    /// Whether the feed may fetch @p url at all (before name resolution: the manager checks
    /// the resolved addresses of other hosts again).
    bool mayFetch(const QUrl& url) const;

private:
    mutable QMutex m_mutex;
    Account m_account;
};

/// @p url for a log: no query, no fragment, no user information.
QString forLog(const QUrl& url);
/// A QML warning text with every address's query and user information taken out.
QString redactWarning(const QString& text);

class Factory : public QQmlNetworkAccessManagerFactory
{
public:
    explicit Factory(QSharedPointer<Policy> policy);
    QNetworkAccessManager* create(QObject* parent) override;

private:
    QSharedPointer<Policy> m_policy;
};

} // namespace FeedNetworkAccess
