#include "Mail/MailViewDbProvider.h"

#include "Database/SqliteCipherDriver.h"
#include "Folders/BaseMailboxItem.h"

#include <LibAssertion/ArgumentWarning.h>
#include <LibAssertion/Assert.h>

#include <QDebug>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace {

// Flags are compared as whole words of the comma-separated list, case-sensitively:
// "Unflagged" is not "Flagged", and a keyword is not a flag of another case.
const QString kComputedColumns = BaseMailDbProvider::senderSortExpression()
    + QStringLiteral(" AS \"FullFrom\", "
                     "(\"Flags\" IS NULL OR instr(',' || \"Flags\" || ',', ',Seen,') = 0 "
                     "OR instr(',' || \"Flags\" || ',', ',Unseen,') > 0) AS \"isUnseen\", "
                     "(instr(',' || coalesce(\"Flags\", '') || ',', ',Flagged,') > 0) AS \"isFavorite\", "
                     "(\"AttachmentHeader\" LIKE '%{%' OR coalesce(\"ContentType\", '') LIKE 'multipart/mixed%') AS "
                     "\"isAttachment\"");

const QString kArchiveAlias = QStringLiteral("local_db");

} // namespace

MailViewDbProvider::MailViewDbProvider(const QString& archivePath, const QSqlDatabase& db)
    : BaseMailDbProvider(db)
    , m_archivePath(archivePath)
{
    // The list's search folds case through a registered function, also on a connection that
    // Qt's own SQLite driver opened.
    SqliteCipherDriver::installRegisteredFunctions(db);
}

bool MailViewDbProvider::attachExternalDatabase(const QString& path, const QString& alias)
{
    LIB_ASSERT(QFile::exists(path), QStringLiteral("File '%1' doesn't exist!").arg(path).toStdString());
    if (!QFile::exists(path)) {
        qWarning().noquote() << QStringLiteral("File '%1' doesn't exist!").arg(path);
        return false;
    }
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(alias).hasMatch()) {
        LibAssertion::warnInputArgument(QStringLiteral("alias"), "' is not valid!");
        return false;
    }
    QSqlQuery probe(_database);
    bool attached = false;
    if (probe.exec(QStringLiteral("PRAGMA database_list;"))) {
        while (probe.next()) {
            attached = attached || probe.value(1).toString() == alias;
        }
    }
    probe.finish();
    m_attachedAlias = alias;
    if (attached) {
        return true;
    }
    // The path is bound, never pasted into the statement; the empty key attaches the file
    // unencrypted on an encrypting connection.
    return execManipulationQuery(QStringLiteral("ATTACH DATABASE ? AS %1 KEY '';").arg(alias), { path });
}

bool MailViewDbProvider::detachExternalDatabase(const QString& alias)
{
    if (!execManipulationQuery(QStringLiteral("DETACH DATABASE '%1';").arg(alias))) {
        return false;
    }
    m_attachedAlias.clear();
    return true;
}

QString MailViewDbProvider::attachmentDbTable() const
{
    return m_attachedAlias + QLatin1Char('.') + m_mainTable;
}

bool MailViewDbProvider::prepare()
{
    _composer.setTableName(QStringLiteral("Mails"));
    if (!BaseMailDbProvider::prepare()) {
        return false;
    }
    if (!attachExternalDatabase(m_archivePath, kArchiveAlias)) {
        return false;
    }
    if (!createView()) {
        return false;
    }
    m_mainTable = QStringLiteral("Mails");
    _composer.setTableName(viewName());
    return true;
}

bool MailViewDbProvider::createView() const
{
    // Without archived messages the view reads the account's table alone: SQLite
    // then flattens it into each query and uses the table's indexes, which it does
    // not do through a compound view.
    const qint64 archived = execSelectCount(QStringLiteral("SELECT count() FROM local_db.\"Mails\";"), {}, 0);
    if (archived < 0) {
        return false;
    }
    const bool withArchive = archived > 0;
    if (m_viewMade && m_viewWithArchive == withArchive) {
        return true;
    }
    if (m_viewMade && !execManipulationQuery(QStringLiteral("DROP VIEW IF EXISTS temp.\"%1\";").arg(viewName()))) {
        return false;
    }
    QString view = QStringLiteral("CREATE TEMP VIEW \"%1\" AS SELECT *, %2 FROM main.\"Mails\"")
                       .arg(viewName(), kComputedColumns);
    if (withArchive) {
        view += QStringLiteral(" UNION ALL SELECT *, %1 FROM local_db.\"Mails\"").arg(kComputedColumns);
    }
    if (!execManipulationQuery(QStringLiteral("DROP VIEW IF EXISTS temp.\"%1\";").arg(viewName()))
        || !execManipulationQuery(view + QLatin1Char(';'))) {
        return false;
    }
    m_viewMade = true;
    m_viewWithArchive = withArchive;
    return true;
}

qint64 MailViewDbProvider::selectCount(const QString& where, const QList<QVariant>& values) const
{
    // Counted per table: a count through the compound view copies every row.
    const QString condition = where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where;
    const QString arm = QStringLiteral("(SELECT count() FROM (SELECT *, %1 FROM %2.\"Mails\")%3)");
    const QString sql = QStringLiteral("SELECT %1 + %2;")
                            .arg(arm.arg(kComputedColumns, QStringLiteral("main"), condition),
                                arm.arg(kComputedColumns, QStringLiteral("local_db"), condition));
    return execSelectCount(sql, values + values, 0);
}

QString MailViewDbProvider::loadDetails(const QSharedPointer<Kestrune::Mail::EMail>& mail) const
{
    if (mail.isNull()) {
        return QString();
    }
    const bool local = mail->getMailboxName().startsWith(BaseMailboxItem::localMailboxName());
    return BaseMailDbProvider::loadDetails(
        mail, local ? QStringLiteral("local_db.\"Mails\"") : QStringLiteral("main.\"Mails\""));
}

int MailViewDbProvider::selectRowNumber(
    const QString& where, const QList<QVariant>& values, const QString& orderColumn, Qt::SortOrder order, int iid) const
{
    const QString direction = order == Qt::AscendingOrder ? QStringLiteral("ASC") : QStringLiteral("DESC");
    const QString sql
        = QStringLiteral(
            "SELECT position FROM (SELECT \"IID\", row_number() OVER (ORDER BY %1 %2, \"IID\" ASC) - 1 AS position "
            "FROM \"%3\"%4) WHERE \"IID\" = ?;")
              .arg(orderColumn, direction, viewName(), where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
    if (!createView()) {
        return -1;
    }
    QList<QVariant> all = values;
    all.append(iid);
    // A message outside the list (moved, filtered out) has no position: -1, which is no fault.
    const QSqlRecord row = execSelect(sql, all);
    if (isError() || row.isEmpty() || row.value(0).isNull()) {
        return -1;
    }
    return row.value(0).toInt();
}

QVector<MailViewDbProvider::Position> MailViewDbProvider::selectRowNumbers(const QString& where,
    const QList<QVariant>& values, const QString& orderColumn, Qt::SortOrder order,
    const QVector<QPair<int, QString>>& wanted) const
{
    QVector<Position> positions;
    clearLastError();
    if (wanted.isEmpty() || !createView()) {
        return positions;
    }
    QSet<int> ids;
    QSet<QPair<int, QString>> missing;
    for (const auto& message : wanted) {
        ids.insert(message.first);
        missing.insert(message);
    }
    const bool ascending = order == Qt::AscendingOrder;
    // The list in the order selectRowNumber() numbers it, read from both ends at once until
    // the last message asked for has passed: each statement walks the sort column's index,
    // so messages placed near either end (a sync's newest, at the top or at the bottom) cost
    // a few rows, never a numbering of the whole list. A message met from the bottom is
    // numbered from the list's length.
    const QString filter = where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where;
    const QString sql = QStringLiteral("SELECT \"IID\", \"Mailbox\" FROM \"%1\"%2 ORDER BY %3 %4, \"IID\" %5;");
    QSqlQuery down(_database);
    QSqlQuery up(_database);
    down.setForwardOnly(true);
    up.setForwardOnly(true);
    if (!tryExecSqlQuery(down,
            sql.arg(viewName(), filter, orderColumn, ascending ? QStringLiteral("ASC") : QStringLiteral("DESC"),
                QStringLiteral("ASC")),
            values)
        || !tryExecSqlQuery(up,
            sql.arg(viewName(), filter, orderColumn, ascending ? QStringLiteral("DESC") : QStringLiteral("ASC"),
                QStringLiteral("DESC")),
            values)) {
        return positions;
    }
    QVector<Position> fromBottom;
    const auto step = [&](QSqlQuery& query, int row, QVector<Position>& found) {
        if (!query.next()) {
            return false;
        }
        const int iid = query.value(0).toInt();
        if (ids.contains(iid)) {
            const QString mailbox = query.value(1).toString();
            if (missing.remove({ iid, mailbox })) {
                found.append({ iid, mailbox, row });
            }
        }
        return true;
    };
    // The walk from the top alone covers the list: it ends when that one does.
    bool upOpen = true;
    for (int row = 0; !missing.isEmpty() && step(down, row, positions); ++row) {
        upOpen = upOpen && !missing.isEmpty() && step(up, row, fromBottom);
    }
    const bool failed = down.lastError().isValid() || up.lastError().isValid();
    if (failed) {
        updateLastError(down.lastError().isValid() ? down : up);
    }
    down.finish();
    up.finish();
    if (failed) {
        positions.clear();
        return positions;
    }
    if (!fromBottom.isEmpty()) {
        const qint64 length = selectCount(where, values);
        if (length < 0) {
            positions.clear();
            return positions;
        }
        for (Position& position : fromBottom) {
            position.row = static_cast<int>(length) - 1 - position.row;
        }
        positions += fromBottom;
    }
    return positions;
}

QVector<QSharedPointer<Kestrune::Mail::EMail>> MailViewDbProvider::selectPage(
    const MailPageRequest& request, bool& anchorFound) const
{
    using Rows = QVector<QSharedPointer<Kestrune::Mail::EMail>>;
    anchorFound = true;
    clearLastError();
    if (!createView()) {
        return Rows();
    }
    const QString key = request.sortExpression;
    QVariant anchorKey;
    if (request.anchorIid >= 0) {
        QSqlQuery query(_database);
        query.setForwardOnly(true);
        const QString sql
            = QStringLiteral("SELECT %1 FROM \"%2\" WHERE \"IID\" = ? AND \"Mailbox\" = ?;").arg(key, viewName());
        if (!tryExecSqlQuery(query, sql, { request.anchorIid, request.anchorMailbox })) {
            return Rows();
        }
        if (!query.next()) {
            anchorFound = false;
            return Rows();
        }
        anchorKey = query.value(0);
    }

    // The list is two runs: the rows without a sort value (SQLite puts NULL first in
    // ascending order, last in descending order), ordered by local id, and the rows with
    // one. Each run is read with conditions that leave SQLite an index range to walk
    // (no OR across NULL), and a page that crosses from one run into the other reads both.
    struct Run
    {
        QString condition;
        QList<QVariant> values;
        QString order;
    };
    const bool ascending = request.order == Qt::AscendingOrder;
    const bool forward = !request.backward;
    // Reading direction of the key within the run of values: backwards reverses the list.
    const bool keyUpwards = ascending == forward;
    const QString keyOrder = QStringLiteral("%1 %2, \"IID\" %3")
                                 .arg(key, keyUpwards ? QStringLiteral("ASC") : QStringLiteral("DESC"),
                                     forward ? QStringLiteral("ASC") : QStringLiteral("DESC"));
    const QString idOrder = forward ? QStringLiteral("\"IID\" ASC") : QStringLiteral("\"IID\" DESC");
    const QString idAfter = forward ? QStringLiteral(">") : QStringLiteral("<");
    const Run nullRun { QStringLiteral("%1 IS NULL").arg(key), {}, idOrder };
    const Run valueRun { QStringLiteral("%1 IS NOT NULL").arg(key), {}, keyOrder };
    // NULL comes first in the list when it is ascending, and first in the reading when
    // the reading goes the list's way.
    const bool nullFirst = ascending == forward;
    QVector<Run> runs = nullFirst ? QVector<Run> { nullRun, valueRun } : QVector<Run> { valueRun, nullRun };
    if (request.anchorIid >= 0) {
        if (anchorKey.isNull()) {
            const Run rest { QStringLiteral("%1 IS NULL AND \"IID\" %2 ?").arg(key, idAfter), { request.anchorIid },
                idOrder };
            runs = nullFirst ? QVector<Run> { rest, valueRun } : QVector<Run> { rest };
        } else {
            const QString bound = keyUpwards ? QStringLiteral(">") : QStringLiteral("<");
            const Run rest { QStringLiteral("%1 %2= ? AND (%1 %2 ? OR \"IID\" %3 ?)").arg(key, bound, idAfter),
                { anchorKey, anchorKey, request.anchorIid }, keyOrder };
            runs = nullFirst ? QVector<Run> { rest } : QVector<Run> { rest, nullRun };
        }
    }

    const QString filter = request.where.isEmpty() ? QString() : QStringLiteral("(%1) AND ").arg(request.where);
    Rows page;
    int skip = request.skip;
    for (const Run& run : qAsConst(runs)) {
        const int wanted = request.limit - page.size();
        if (wanted <= 0) {
            break;
        }
        QList<QVariant> all = request.values + run.values;
        const Rows rows = execMultiSelect(
            _composer.selectAllQuery(
                QStringLiteral(" WHERE %1(%2) ORDER BY %3 LIMIT ? OFFSET ?;").arg(filter, run.condition, run.order)),
            all + QList<QVariant> { wanted, skip });
        if (isError()) {
            return Rows();
        }
        if (!rows.isEmpty() || skip == 0) {
            skip = 0;
        } else {
            // The run ended before the rows to skip did: the rest is skipped in the next run.
            const qint64 inRun = execSelectCount(
                QStringLiteral("SELECT count() FROM \"%1\" WHERE %2(%3);").arg(viewName(), filter, run.condition), all,
                0);
            if (inRun < 0) {
                return Rows();
            }
            skip = static_cast<int>(qMax<qint64>(0, skip - inRun));
        }
        page += rows;
    }
    if (request.backward) {
        std::reverse(page.begin(), page.end());
    }
    return page;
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
    clearLastError();
    if (sql != m_matchSql) {
        m_matchSql.clear();
        m_matchQuery = QSqlQuery(database());
        m_matchQuery.setForwardOnly(true);
        if (!m_matchQuery.prepare(sql)) {
            updateLastError(m_matchQuery);
            logStepFailure("Prepare query", sql);
            return false;
        }
        m_matchSql = sql;
    }
    if (!execPreparedQuery(m_matchQuery, sql, all)) {
        return false;
    }
    const bool met = m_matchQuery.next();
    // Reset, so that the kept statement holds no read of the database between checks.
    m_matchQuery.finish();
    return met;
}
