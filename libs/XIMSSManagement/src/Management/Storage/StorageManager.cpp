#include "Storage/StorageManager.h"

#include "Agent/XIMSSConnectionInfo.h"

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
    url.setPath(QStringLiteral("/~%1/%2").arg(info->getLogin(), entry->fullName()));
    if (!entry->accessPwd().isEmpty()) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("password"), entry->accessPwd());
        url.setQuery(query);
    }
    return url.toString(QUrl::FullyEncoded);
}
