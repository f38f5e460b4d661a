#include "Contacts/Tables/ContactSearchTable.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

struct Book
{
    const char* table;
    int type;
    bool withEmails;
};

// The books in the numbering of "v_FullBook"; groups and directory records are found by their
// address and name only, as the views give them.
const Book Books[] = {
    { "RosterBook", 0, true },
    { "DomainBook", 1, true },
    { "AddressBook", 2, true },
    { "AddressBookGroup", 3, false },
    { "DirectoryBook", 4, false },
};

constexpr int KeyShift = 40;

const QString TableName = QStringLiteral("ContactSearch");

// The entry's text for the row @p row (a table alias, "new" or "old"): the address, the name
// and, for a card, the addresses of its e-mail list, one a line. The list's raw JSON goes in
// too whenever the addresses alone might not hold every text the list's filters can match in
// it: a list that is not valid JSON, not in the indented layout (one member a line) or with
// escaped characters.
QString wordsOf(const Book& book, const QString& row)
{
    QString words
        = QStringLiteral("coalesce(%1.\"Peer\", '') || char(10) || coalesce(%1.\"DisplayName\", '')").arg(row);
    if (book.withEmails) {
        words += QStringLiteral(
            " || CASE WHEN json_valid(%1) THEN coalesce((SELECT char(10) || group_concat(json_extract(json_each.value, "
            "'$.email'), char(10)) FROM json_each(%1) WHERE json_each.type = 'object'), '') ELSE '' END || CASE WHEN "
            "json_valid(%1) AND instr(%1, char(10)) > 0 AND instr(%1, '\\') = 0 THEN '' ELSE char(10) || "
            "coalesce(%1, '') END")
                     .arg(QStringLiteral("CAST(%1.\"Email\" AS TEXT)").arg(row));
    }
    return words;
}

QString keyOf(const Book& book, const QString& row)
{
    return QStringLiteral("%1 + %2.\"IID\"").arg(ContactSearchTable::firstKey(book.type)).arg(row);
}

bool run(QSqlQuery& query, const QString& sql)
{
    if (query.exec(sql)) {
        return true;
    }
    qCritical().noquote()
        << QStringLiteral("Execute manipulation query failed! %1 %2").arg(query.lastError().text(), sql);
    return false;
}

QStringList triggersOf(const Book& book)
{
    const QString table = QLatin1String(book.table);
    QStringList columns { QStringLiteral("IID"), QStringLiteral("Peer"), QStringLiteral("DisplayName") };
    if (book.withEmails) {
        columns << QStringLiteral("Email");
    }
    QStringList listed;
    QStringList changed;
    for (const QString& column : columns) {
        listed << QStringLiteral("\"%1\"").arg(column);
        changed << QStringLiteral("old.\"%1\" IS NOT new.\"%1\"").arg(column);
    }
    const QString insert
        = QStringLiteral("INSERT OR REPLACE INTO \"%1\" (\"Key\", \"Words\") VALUES (%2, %3);")
              .arg(TableName, keyOf(book, QStringLiteral("new")), wordsOf(book, QStringLiteral("new")));
    const QString remove
        = QStringLiteral("DELETE FROM \"%1\" WHERE \"Key\" = %2;").arg(TableName, keyOf(book, QStringLiteral("old")));
    // Only a change of the entry's columns: the state changes of a sync, and a sync that
    // stores a row again as it was, leave the table alone.
    return {
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS \"%1_%2_insert\" AFTER INSERT ON \"%2\" BEGIN %3 END;")
            .arg(TableName, table, insert),
        QStringLiteral(
            "CREATE TRIGGER IF NOT EXISTS \"%1_%2_update\" AFTER UPDATE OF %3 ON \"%2\" WHEN %4 BEGIN %5 %6 END;")
            .arg(TableName, table, listed.join(QStringLiteral(", ")), changed.join(QStringLiteral(" OR ")), remove,
                insert),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS \"%1_%2_delete\" AFTER DELETE ON \"%2\" BEGIN %3 END;")
            .arg(TableName, table, remove),
    };
}

} // namespace

namespace ContactSearchTable {

bool prepare(const QSqlDatabase& database)
{
    QSqlQuery query(database);
    const bool filled = exists(database);
    if (!run(query, QStringLiteral("SAVEPOINT contact_search;"))) {
        return false;
    }
    bool ok = true;
    if (!filled) {
        ok = run(query,
            QStringLiteral(
                "CREATE TABLE IF NOT EXISTS \"%1\" (\"Key\" INTEGER PRIMARY KEY NOT NULL, \"Words\" TEXT NOT NULL);")
                .arg(TableName));
        for (const Book& book : Books) {
            ok = ok
                && run(query,
                    QStringLiteral(
                        "INSERT OR REPLACE INTO \"%1\" (\"Key\", \"Words\") SELECT %2, %3 FROM \"%4\" AS row;")
                        .arg(TableName, keyOf(book, QStringLiteral("row")), wordsOf(book, QStringLiteral("row")),
                            QLatin1String(book.table)));
        }
    }
    for (const Book& book : Books) {
        for (const QString& trigger : triggersOf(book)) {
            ok = ok && run(query, trigger);
        }
    }
    if (!ok) {
        run(query, QStringLiteral("ROLLBACK TO contact_search;"));
    }
    return run(query, QStringLiteral("RELEASE contact_search;")) && ok;
}

bool exists(const QSqlDatabase& database)
{
    QSqlQuery query(database);
    query.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?;"));
    query.addBindValue(TableName);
    return query.exec() && query.next() && query.value(0).toInt() > 0;
}

QString containsPattern(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('/'), QStringLiteral("//"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("/%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("/_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

bool narrows(const QString& text)
{
    return text.toUcs4().size() >= 3;
}

QString viewCondition()
{
    return QStringLiteral("(\"Type\" * %1 + \"IID\") IN (SELECT \"Key\" FROM \"%2\" WHERE \"Words\" LIKE ? ESCAPE '/')")
        .arg(qint64(1) << KeyShift)
        .arg(TableName);
}

QString bookCondition(const QString& condition, int type)
{
    QString result = condition;
    return result.replace(viewCondition(),
        QStringLiteral("\"IID\" IN (SELECT \"Key\" - %1 FROM \"%2\" WHERE \"Key\" BETWEEN %1 AND %3 AND \"Words\" "
                       "LIKE ? ESCAPE '/')")
            .arg(firstKey(type))
            .arg(TableName)
            .arg(lastKey(type)));
}

qint64 firstKey(int type)
{
    return qint64(type) << KeyShift;
}

qint64 lastKey(int type)
{
    return firstKey(type + 1) - 1;
}

} // namespace ContactSearchTable
