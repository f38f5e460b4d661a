/*
 * Composes the public link of a shared entry and keeps two in-memory lists: the account's
 * subscriptions and the folders that other users share. Subscriptions change at once, while a
 * request for shared folders is answered by a signal from the event loop.
 */
#include "Agent/Modules/Storage/StorageManager.h"

#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QTimer>
#include <QUrlQuery>

QString StorageManager::ComposeSharedLink(
    QSharedPointer<XIMSSConnectionInfo> info, QSharedPointer<Kestrune::Storage::StorageBase> entry)
{
    if (info.isNull() || entry.isNull())
        return {};
    QUrl url;
    url.setScheme(info->currentProtocol());
    url.setHost(info->getServer());
    url.setPort(info->getRemotePort());
    // Both values go in by one arg() call, so a "%1" inside a login or file name is not replaced
    // in turn.
    url.setPath(QStringLiteral("/~%1/%2").arg(info->getLogin(), entry->fullName()));
    if (!entry->accessPwd().isEmpty()) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("password"), entry->accessPwd());
        url.setQuery(query);
    }
    return url.toString(QUrl::FullyEncoded);
}

void StorageManager::addSubscription(const QVector<QString>& paths)
{
    for (const QString& path : paths)
        if (!m_subscriptions.contains(path))
            m_subscriptions.append(path);
}

void StorageManager::removeSubscription(const QVector<QString>& paths)
{
    for (const QString& path : paths)
        removeSubscription(path);
}

void StorageManager::removeSubscription(const QString& path)
{
    m_subscriptions.removeAll(path);
}

QVector<QString> StorageManager::subscriptionsFor(const QString& root) const
{
    QVector<QString> found;
    // The added "/" keeps the match to whole path segments: root "~ann" finds "~ann/docs" but
    // neither "~anna/docs" nor "~ann" itself.
    for (const QString& path : m_subscriptions)
        if (path.startsWith(root + QLatin1Char('/')))
            found << path;
    return found;
}

void StorageManager::resolveSharedFolders(const QString& user)
{
    const QString filter = QStringLiteral("~%1/*").arg(user);
    const QStringList folders = m_shared.value(user);
    const QString failure = m_error;
    // The lambda holds copies made at the call, so later changes to the folders or the error do
    // not alter this answer.
    QTimer::singleShot(0, this, [this, filter, folders, failure]() {
        if (!failure.isEmpty())
            Q_EMIT error(NotificationError(QStringLiteral("Storage"), failure));
        else
            Q_EMIT sharedReceived(filter, folders);
    });
}
