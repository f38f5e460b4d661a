/*
 * Reports how much an account stores, adding up the file sizes on each request, together with the
 * quota limits its fixture sets.
 */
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
    // A limit the fixture leaves out gets no attribute. Numbers go through qint64 so that 1048576
    // is written in full rather than in the exponent form of a double; strings are passed on as
    // written.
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

#include "XimssTestServer/FileTree.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace XimssTest {

// The same count and seed give the same tree. File 25 becomes dir5/sub1/file25.dat, filled with
// 'z' and dated 25 seconds after the start; sizes run from 1 to 63 bytes, as the upper bound is
// exclusive. The number in the name keeps paths distinct.
void generateFileTree(Account& account, int count, quint32 seed)
{
    QRandomGenerator random(seed);
    const QDateTime start(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < count; ++i) {
        const QString path = QStringLiteral("dir%1/sub%2/file%3.dat").arg(i % 20).arg((i / 20) % 10).arg(i);
        QByteArray data(int(random.bounded(1, 64)), char('a' + i % 26));
        account.files.insert(path, StoredFile { data, start.addSecs(i) });
    }
}

} // namespace XimssTest
