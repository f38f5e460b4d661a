#include "Contacts/Tables/FullBookDbProvider.h"

#include "Contacts/Tables/ContactSearchTable.h"
#include "Database/NativeSelect.h"

#include <QSqlQuery>

#include <algorithm>

FullBookDbProvider::FullBookDbProvider(const QSqlDatabase& database)
    : DbProvider<ContactPeerItem>(QStringLiteral("v_FullBook"), database)
{
    using C = DbProviderData;
    mapFieldM(C(QStringLiteral("IID")), &ContactPeerItem::setIid, &ContactPeerItem::iid);
    mapFieldM(C(QStringLiteral("Peer")), &ContactPeerItem::setPeerName, &ContactPeerItem::peerName);
    mapFieldM(C(QStringLiteral("DisplayName")), &ContactPeerItem::setDisplayName, &ContactPeerItem::displayName);
    mapFieldM(C(QStringLiteral("Folder"), C::NotNull), &ContactPeerItem::setFolderName, &ContactPeerItem::folderName);
    mapFieldM(C(QStringLiteral("Type"), C::NotNull, 0), &ContactPeerItem::setType, &ContactPeerItem::type);
}

namespace {

// The books of the view, each as a select of the view's columns, in the view's order.
const char* const BookSelects[] = {
    "SELECT Peer AS Peer, DisplayName, 'Roster' AS Folder, IID, 0 AS Type, Email FROM RosterBook",
    "SELECT Peer AS Peer, DisplayName, Folder AS Folder, IID, 1 AS Type, Email FROM DomainBook",
    "SELECT Peer AS Peer, DisplayName, Folder AS Folder, IID, 2 AS Type, Email FROM AddressBook",
    "SELECT Peer AS Peer, DisplayName, Folder AS Folder, IID, 3 AS Type, '' AS Email FROM AddressBookGroup",
    "SELECT Peer AS Peer, DisplayName, Folder AS Folder, IID, 4 AS Type, '' AS Email FROM DirectoryBook",
};

} // namespace

bool FullBookDbProvider::prepare()
{
    QStringList books;
    for (const char* select : BookSelects) {
        books << QLatin1String(select);
    }
    return execManipulationQuery(
        QStringLiteral("CREATE VIEW IF NOT EXISTS %1  AS  %2;")
            .arg(QStringLiteral("\"%1\"").arg(tableName()), books.join(QStringLiteral("  UNION ALL  "))));
}

namespace {

const int BookCount = int(sizeof(BookSelects) / sizeof(BookSelects[0]));

// The list's order: a total one, so that a page can start after any row.
const QString NameOrder = QStringLiteral("\"DisplayName\", \"IID\", \"Type\"");

// One book's rows that meet @p filter, with @p columns, as a select over its branch of the view.
QString bookSelect(int type, const QString& columns, const QString& filter, const QString& more)
{
    QStringList terms;
    if (!filter.isEmpty()) {
        terms << QStringLiteral("(%1)").arg(ContactSearchTable::bookCondition(filter, type));
    }
    if (!more.isEmpty()) {
        terms << more;
    }
    return QStringLiteral("SELECT %1 FROM (%2)%3")
        .arg(columns, QLatin1String(BookSelects[type]),
            terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND ")));
}

// The rows after the row (name, IID, book) given as %1, %2, %3 (bound or selected values),
// in the list's order; @p orSame adds that row itself.
QString rowsAfter(const QString& name, const QString& iid, const QString& type, bool orSame)
{
    return QStringLiteral("\"DisplayName\" >= %1 AND (\"DisplayName\" > %1 OR \"IID\" > %2 OR (\"IID\" = %2 AND "
                          "\"Type\" %4 %3))")
        .arg(name, iid, type, orSame ? QStringLiteral(">=") : QStringLiteral(">"));
}

} // namespace

QString FullBookDbProvider::countQuery(
    const QString& filter, const QList<QVariant>& filterValues, QList<QVariant>& values)
{
    QStringList books;
    values.clear();
    for (int type = 0; type < BookCount; ++type) {
        books << QStringLiteral("(%1)").arg(bookSelect(type, QStringLiteral("count(*)"), filter, QString()));
        values << filterValues;
    }
    return QStringLiteral("SELECT %1;").arg(books.join(QStringLiteral(" + ")));
}

qint64 FullBookDbProvider::selectCount(const QString& filter, const QList<QVariant>& params) const
{
    QList<QVariant> values;
    const QString sql = countQuery(filter, params, values);
    return execSelectCount(sql, values, 0);
}

QString FullBookDbProvider::pageByNameQuery(const QString& filter, const QList<QVariant>& filterValues, int limit,
    int offset, QList<QVariant>& values, const RowKey& after)
{
    // Each book is read along its name index and the books are merged, instead of sorting the
    // whole view for every page.
    values.clear();
    const QString pageColumns = QStringLiteral("\"IID\", \"Peer\", \"DisplayName\", \"Folder\", \"Type\"");
    const QString afterRow
        = after.isValid() ? rowsAfter(QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?"), false) : QString();
    const auto bindAfter = [&values, &after] {
        if (after.isValid()) {
            values << after.displayName << after.displayName << after.iid << after.iid << after.type;
        }
    };
    QStringList books;
    if (offset <= 0) {
        for (int type = 0; type < BookCount; ++type) {
            books << bookSelect(type, pageColumns, filter, afterRow);
            values << filterValues;
            bindAfter();
        }
        values << limit;
        return books.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY %1 LIMIT ?;").arg(NameOrder);
    }
    // The first row of the page is found first, passing over the rows before it with the
    // columns of the order only (those the name indexes hold); the page then starts there.
    QStringList keys;
    for (int type = 0; type < BookCount; ++type) {
        keys << bookSelect(type, QStringLiteral("\"DisplayName\", \"IID\", \"Type\""), filter, afterRow);
        values << filterValues;
        bindAfter();
    }
    values << offset;
    const QString fromStart = rowsAfter(QStringLiteral("(SELECT \"Name\" FROM \"PageStart\")"),
        QStringLiteral("(SELECT \"Iid\" FROM \"PageStart\")"), QStringLiteral("(SELECT \"Book\" FROM \"PageStart\")"),
        true);
    for (int type = 0; type < BookCount; ++type) {
        books << bookSelect(type, pageColumns, filter, fromStart);
        values << filterValues;
    }
    values << limit;
    return QStringLiteral("WITH \"PageStart\"(\"Name\", \"Iid\", \"Book\") AS MATERIALIZED (SELECT * FROM (%1) ORDER "
                          "BY %2 LIMIT 1 OFFSET ?) %3 ORDER BY %2 LIMIT ?;")
        .arg(keys.join(QStringLiteral(" UNION ALL ")), NameOrder, books.join(QStringLiteral(" UNION ALL ")));
}

FullBookDbProvider::Pointer FullBookDbProvider::selectPeer(const QString& peer, ContactPeerItem::PeerType type) const
{
    return execSingleSelect(
        _composer.selectAllQuery(QStringLiteral(" WHERE Peer = ? AND Type = ?;")), { peer, int(type) });
}

namespace {

/// The row chosen so far for one distinct address of a name read: the first readable one in
/// the view's order (book, then IID).
struct ChosenName
{
    int type = -1;
    qint64 iid = 0;
    QString name;

    bool isBefore(int otherType, qint64 otherIid) const
    {
        return type >= 0 && (type < otherType || (type == otherType && iid <= otherIid));
    }
};

// What makes a name readable, as values bound after the statement's own: neither the
// address itself, nor "none", nor empty.
const QString ReadableName = QStringLiteral("Peer <> DisplayName AND DisplayName <> ? AND DisplayName <> ?");

QList<QVariant> readableNameValues()
{
    return { QStringLiteral("none"), QStringLiteral("") };
}

} // namespace

FullBookDbProvider::Pointer FullBookDbProvider::selectPeerWithDisplayName(const QString& peer) const
{
    QList<QVariant> values { peer };
    values << readableNameValues() << 1;
    return execSingleSelect(
        _composer.selectAllQuery(QStringLiteral(" WHERE Peer == ? AND %1 LIMIT ?;").arg(ReadableName)), values);
}

QHash<QString, QString> FullBookDbProvider::selectDisplayNames(const QStringList& peers) const
{
    const QStringList inOrder = selectDisplayNamesInOrder(peers);
    QHash<QString, QString> names;
    for (int i = 0; i < inOrder.size(); ++i) {
        if (!inOrder.at(i).isNull()) {
            names.insert(peers.at(i), inOrder.at(i));
        }
    }
    return names;
}

QStringList FullBookDbProvider::selectDisplayNamesInOrder(const QStringList& peers) const
{
    // Each distinct address once, by its UTF-8 bytes: a row read is matched on the bytes the
    // statement holds, with no string made for a row that is not asked for.
    QHash<QByteArray, int> placeOf;
    placeOf.reserve(peers.size());
    QVector<int> slotOf;
    slotOf.reserve(peers.size());
    for (const QString& peer : peers) {
        const QByteArray key = peer.toUtf8();
        auto slot = placeOf.constFind(key);
        if (slot == placeOf.constEnd()) {
            slot = placeOf.insert(key, placeOf.size());
        }
        slotOf.append(slot.value());
    }
    QVector<ChosenName> chosen(placeOf.size());
    const auto consider = [&chosen](int slot, int type, qint64 iid, const auto& name) {
        ChosenName& kept = chosen[slot];
        if (!kept.isBefore(type, iid)) {
            kept.type = type;
            kept.iid = iid;
            kept.name = name();
        }
    };
    const auto readRows = [this, &placeOf, &consider](const QString& sql, const QList<QVariant>& params) {
        NativeSelect select(database(), sql, params);
        if (select.isAvailable()) {
            if (!select.exec()) {
                setLastError(select.error());
                logStepFailure("Prepare query", sql);
                return false;
            }
            while (select.next()) {
                const auto slot = placeOf.constFind(select.textBytes(0));
                if (slot != placeOf.constEnd()) {
                    consider(
                        slot.value(), int(select.integer(2)), select.integer(3), [&select] { return select.text(1); });
                }
            }
            if (select.error().isValid()) {
                setLastError(select.error());
                logStepFailure("Fetch row", sql);
                return false;
            }
            return true;
        }
        QSqlQuery query(database());
        query.setForwardOnly(true);
        if (!tryExecSqlQuery(query, sql, params)) {
            return false;
        }
        while (query.next()) {
            const auto slot = placeOf.constFind(query.value(0).toString().toUtf8());
            if (slot != placeOf.constEnd()) {
                consider(slot.value(), query.value(2).toInt(), query.value(3).toLongLong(),
                    [&query] { return query.value(1).toString(); });
            }
        }
        if (query.lastError().isValid()) {
            updateLastError(query);
            return false;
        }
        return true;
    };
    const auto inOrder = [&peers, &slotOf, &chosen] {
        QStringList names;
        names.reserve(peers.size());
        for (const int slot : qAsConst(slotOf)) {
            names.append(chosen.at(slot).type >= 0 ? chosen.at(slot).name : QString());
        }
        return names;
    };
    // When the books are not much bigger than the list, one pass over them is cheaper than
    // looking each address up (an IN list is a temporary b-tree per book and slice).
    constexpr int ScanFactor = 4;
    const qint64 bookRows = placeOf.size() > 1 ? selectCount(QString(), {}) : -1;
    clearLastError();
    if (bookRows >= 0 && bookRows <= qint64(placeOf.size()) * ScanFactor) {
        // Each book read straight (the view's compound would copy every value on its way out).
        QStringList books;
        QList<QVariant> params;
        for (int type = 0; type < BookCount; ++type) {
            books << bookSelect(
                type, QStringLiteral("\"Peer\", \"DisplayName\", \"Type\", \"IID\""), QString(), ReadableName);
            params << readableNameValues();
        }
        return readRows(books.join(QStringLiteral(" UNION ALL ")) + QLatin1Char(';'), params) ? inOrder()
                                                                                              : QStringList();
    }
    // The distinct addresses in slices, well below SQLite's bound on the number of values of
    // one statement; every full slice is the same statement, prepared once.
    QStringList distinct;
    distinct.reserve(placeOf.size());
    for (int i = 0; i < peers.size(); ++i) {
        if (slotOf.at(i) == distinct.size()) {
            distinct << peers.at(i);
        }
    }
    constexpr int Slice = 500;
    const QString columns
        = QStringLiteral("SELECT \"Peer\", \"DisplayName\", \"Type\", \"IID\" FROM %1 WHERE %2 AND \"Peer\" IN (%3);")
              .arg(_composer.escapedTableName(), ReadableName);
    for (int from = 0; from < distinct.size(); from += Slice) {
        const int count = std::min(Slice, int(distinct.size()) - from);
        QList<QVariant> params = readableNameValues();
        params.reserve(params.size() + count);
        for (int i = from; i < from + count; ++i) {
            params << distinct.at(i);
        }
        if (!readRows(columns.arg(QStringLiteral("?,").repeated(count).chopped(1)), params)) {
            return {};
        }
    }
    return inOrder();
}

FullBookDbProvider::Vector FullBookDbProvider::selectIntersectPeers(
    const QString& condition, const QList<QVariant>& values, const QStringList& peers) const
{
    if (peers.isEmpty()) {
        return Vector();
    }
    QStringList marks;
    marks.reserve(peers.size());
    QList<QVariant> params = values;
    for (const QString& peer : peers) {
        marks << QStringLiteral("?");
        params << peer;
    }
    const QString filter = condition.isEmpty() ? QString() : QStringLiteral("%1 AND ").arg(condition);
    return execMultiSelect(_composer.selectAllQuery(
                               QStringLiteral(" WHERE %1 \"Peer\" IN (%2);").arg(filter, marks.join(QLatin1Char(',')))),
        params);
}
