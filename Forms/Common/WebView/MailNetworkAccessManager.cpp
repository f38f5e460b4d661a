/*
 * Decides for each request of a message page whether it may go out. createRequest() leaves
 * addresses that isAllowed() accepts to the base class, sends a remote GET through passOn() if it
 * names a message part or remote content is allowed, and hands the rest back to the base class.
 * The part address and the remote flag are read anew for each request, so a change affects only
 * later ones.
 */
#include "WebView/MailNetworkAccessManager.h"

#include "WebView/TrustedNetworkAccessManager.h"

#include <QtNetwork/QNetworkRequest>

MailNetworkAccessManager::MailNetworkAccessManager(QObject* parent)
    : LocalOnlyNetworkAccessManager(parent)
{
}

bool MailNetworkAccessManager::isRemote(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool MailNetworkAccessManager::isMessagePart(const QUrl& url) const
{
    if (m_messagePartUrl.isEmpty() || !isRemote(url) || !url.userInfo().isEmpty()) {
        return false;
    }
    // Resolved before the prefix test: below "/MIME/", the path "/MIME/../x" becomes "/x" and no
    // longer matches.
    const QUrl base = m_messagePartUrl.adjusted(QUrl::NormalizePathSegments);
    const QUrl target = url.adjusted(QUrl::NormalizePathSegments);
    if (target.scheme().compare(base.scheme(), Qt::CaseInsensitive) != 0
        || target.host().compare(base.host(), Qt::CaseInsensitive) != 0
        || target.port(target.scheme() == QLatin1String("https") ? 443 : 80)
            != base.port(base.scheme() == QLatin1String("https") ? 443 : 80)) {
        return false;
    }
    // Compared in encoded form, so that an encoded "/" or "." cannot climb out.
    QString basePath = base.path(QUrl::FullyEncoded);
    // Ends the prefix at a whole segment: "/MIME" must not admit "/MIMEother/1".
    if (!basePath.endsWith(QLatin1Char('/'))) {
        basePath += QLatin1Char('/');
    }
    const QString path = target.path(QUrl::FullyEncoded);
    return path.startsWith(basePath) && !path.contains(QLatin1String("%2E"), Qt::CaseInsensitive)
        && !path.contains(QLatin1String("%2F"), Qt::CaseInsensitive);
}

QNetworkReply* MailNetworkAccessManager::createRequest(
    Operation operation, const QNetworkRequest& request, QIODevice* data)
{
    const QUrl url = request.url();
    if (isAllowed(url)) {
        return LocalOnlyNetworkAccessManager::createRequest(operation, request, data);
    }
    if (operation == GetOperation && isRemote(url)) {
        // A message part passes even while remote content is blocked, and is then not reported as
        // blocked.
        if (isMessagePart(url) || m_remoteAllowed) {
            return passOn(operation, request, data);
        }
        Q_EMIT remoteContentBlocked(url);
    }
    // Refused without leaving the machine.
    return LocalOnlyNetworkAccessManager::createRequest(operation, request, data);
}

QNetworkReply* MailNetworkAccessManager::passOn(Operation operation, const QNetworkRequest& request, QIODevice* data)
{
    return QNetworkAccessManager::createRequest(operation, TrustedNetworkAccessManager::verified(request), data);
}
