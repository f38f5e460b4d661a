#include "StorageRequests.h"

#include "XimssTestServer/Account.h"
#include "XimssTestServer/HandlerTable.h"
#include "XimssTestServer/RequestContext.h"
#include "XimssTestServer/XmlElement.h"

#include <QJsonObject>
#include <QJsonValue>

namespace XimssTest {

namespace {

void fileDirInfo(RequestContext& context)
{
    const Account* account = context.account();
    qint64 bytes = 0;
    for (const StoredFile& file : account->files) {
        bytes += file.data.size();
    }
    XmlElement info(QStringLiteral("fileDirInfo"));
    info.setAttribute(QStringLiteral("size"), QString::number(bytes));
    info.setAttribute(QStringLiteral("files"), QString::number(account->files.size()));
    const QJsonObject quota = account->fixture.value(QStringLiteral("fileQuota")).toObject();
    for (const QString& limit : { QStringLiteral("sizeLimit"), QStringLiteral("filesLimit") }) {
        const QJsonValue value = quota.value(limit);
        if (value.isDouble()) {
            info.setAttribute(limit, QString::number(qint64(value.toDouble())));
        } else if (value.isString()) {
            info.setAttribute(limit, value.toString());
        }
    }
    context.addData(info);
}

} // namespace

void registerStorageRequests(HandlerTable& table)
{
    table.add(QStringLiteral("fileDirInfo"), fileDirInfo);
}

} // namespace XimssTest
