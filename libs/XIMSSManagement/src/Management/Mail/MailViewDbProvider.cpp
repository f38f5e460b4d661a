#include "Mail/MailViewDbProvider.h"

#include "Mail/BaseMailboxItem.h"

#include <QSqlQuery>

namespace {

const QString kComputedColumns = QStringLiteral(
    "(coalesce(\"From\", '') || ' ' || coalesce(\"FromReal\", '')) AS \"FullFrom\", "
    "(\"Flags\" IS NULL OR \"Flags\" NOT LIKE '%Seen%' OR \"Flags\" LIKE '%Unseen%') AS \"isUnseen\", "
    "(coalesce(\"Flags\", '') LIKE '%Flagged%') AS \"isFavorite\", "
    "(\"AttachmentHeader\" LIKE '%{%' OR coalesce(\"ContentType\", '') LIKE 'multipart/mixed%') AS \"isAttachment\"");

} // namespace

MailViewDbProvider::MailViewDbProvider(const QString& archivePath, const QSqlDatabase& db)
    : BaseMailDbProvider(db)
    , m_archivePath(archivePath)
{
}

bool MailViewDbProvider::prepare()
{
    _composer.setTableName(QStringLiteral("Mails"));
    if (!BaseMailDbProvider::prepare()) {
        return false;
    }
    QSqlQuery probe(_database);
    bool attached = false;
    if (probe.exec(QStringLiteral("PRAGMA database_list;"))) {
        while (probe.next()) {
            attached = attached || probe.value(1).toString() == QLatin1String("local_db");
        }
    }
    probe.finish();
    if (!attached && !execManipulationQuery(QStringLiteral("ATTACH DATABASE ? AS local_db;"), { m_archivePath })) {
        return false;
    }
    const QString view = QStringLiteral(
        "CREATE TEMP VIEW IF NOT EXISTS \"%1\" AS SELECT *, %2 FROM main.\"Mails\" "
        "UNION ALL SELECT *, %2 FROM local_db.\"Mails\";")
                             .arg(viewName(), kComputedColumns);
    if (!execManipulationQuery(view)) {
        return false;
    }
    _composer.setTableName(viewName());
    return true;
}

qint64 MailViewDbProvider::selectCount(const QString& where, const QList<QVariant>& values) const
{
    const QString sql = QStringLiteral("SELECT count() FROM \"%1\"%2;")
                            .arg(viewName(), where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
    return execSelectCount(sql, values, 0);
}

QString MailViewDbProvider::loadDetails(const QSharedPointer<Kestrune::Mail::EMail>& mail) const
{
    if (mail.isNull()) {
        return QString();
    }
    const bool local = mail->getMailboxName().startsWith(BaseMailboxItem::localMailboxName());
    return BaseMailDbProvider::loadDetails(mail, local ? QStringLiteral("local_db.\"Mails\"")
                                                       : QStringLiteral("main.\"Mails\""));
}

int MailViewDbProvider::selectRowNumber(const QString& where, const QList<QVariant>& values,
    const QString& orderColumn, Qt::SortOrder order, int iid) const
{
    const QString direction = order == Qt::AscendingOrder ? QStringLiteral("ASC") : QStringLiteral("DESC");
    const QString sql = QStringLiteral(
        "SELECT position FROM (SELECT \"IID\", row_number() OVER (ORDER BY %1 %2, \"IID\" ASC) - 1 AS position "
        "FROM \"%3\"%4) WHERE \"IID\" = ?;")
                            .arg(orderColumn, direction, viewName(),
                                where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
    QList<QVariant> all = values;
    all.append(iid);
    return static_cast<int>(execSelectCount(sql, all, 0));
}

bool MailViewDbProvider::matches(
    const QSharedPointer<Kestrune::Mail::EMail>& mail, const QString& where, const QList<QVariant>& values) const
{
    if (mail.isNull()) {
        return false;
    }
    if (where.isEmpty()) {
        return true;
    }
    _object = mail;
    QStringList items;
    QList<QVariant> all;
    for (const DbProviderData& column : _composer.columns()) {
        if (_composer.isIgnored(column)) {
            continue;
        }
        items << QStringLiteral("? AS %1").arg(SqlQueryComposer::escapedColumnName(column.name()));
        all << column.value();
    }
    const QString sql = QStringLiteral("SELECT 1 FROM (SELECT *, %1 FROM (SELECT %2)) WHERE %3;")
                            .arg(kComputedColumns, items.join(QLatin1Char(',')), where);
    all.append(values);
    const QSqlRecord record = execSelect(sql, all);
    return !record.isEmpty();
}
