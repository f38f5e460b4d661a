#include "Contacts/Tables/DistinctFullBookDbProvider.h"

#include "Contacts/Tables/ContactSearchTable.h"

DistinctFullBookDbProvider::DistinctFullBookDbProvider(const QSqlDatabase& database)
    : DbProvider<Peer>(QStringLiteral("v_DistinctFullBook"), database)
{
    using C = DbProviderData;
    mapFieldM(C(QStringLiteral("PeerEmail")), &Peer::setPeer, &Peer::getPeer);
    mapFieldM(C(QStringLiteral("DisplayName")), &Peer::setDisplayName, &Peer::getDisplayName);
}

bool DistinctFullBookDbProvider::prepare()
{
    return execManipulationQuery(QStringLiteral(
        "CREATE VIEW IF NOT EXISTS %1    AS    SELECT Peer AS PeerEmail, DisplayName FROM RosterBook    UNION    "
        "SELECT Peer AS PeerEmail, DisplayName FROM DomainBook    UNION    SELECT Peer AS PeerEmail, DisplayName "
        "FROM AddressBook    UNION    SELECT Peer AS PeerEmail, DisplayName FROM AddressBookGroup    UNION    "
        "SELECT Peer AS PeerEmail, DisplayName FROM DirectoryBook   UNION    SELECT DISTINCT "
        "json_extract(json_each.value,'$.email') AS PeerEmail, DisplayName FROM RosterBook, json_each(CASE WHEN "
        "json_valid(CAST(RosterBook.Email AS TEXT)) THEN CAST(RosterBook.Email AS TEXT) ELSE '[]' END) WHERE "
        "PeerEmail <> Peer   UNION    SELECT DISTINCT json_extract(json_each.value,'$.email') AS PeerEmail, "
        "DisplayName FROM DomainBook, json_each(CASE WHEN json_valid(CAST(DomainBook.Email AS TEXT)) THEN "
        "CAST(DomainBook.Email AS TEXT) ELSE '[]' END) WHERE PeerEmail <> Peer    UNION    SELECT DISTINCT "
        "json_extract(json_each.value,'$.email') AS PeerEmail, DisplayName FROM AddressBook, json_each(CASE WHEN "
        "json_valid(CAST(AddressBook.Email AS TEXT)) THEN CAST(AddressBook.Email AS TEXT) ELSE '[]' END) WHERE "
        "PeerEmail <> Peer  ;")
                                     .arg(QStringLiteral("\"%1\"").arg(tableName())));
}

namespace {

/// A card book's e-mail list for json_each(): its text when that is JSON, else an empty list
/// (a card without e-mails holds no JSON, and json_each() fails the whole statement on it).
QString emailList(const char* book)
{
    return QStringLiteral(
        "CASE WHEN json_valid(CAST(%1.\"Email\" AS TEXT)) THEN CAST(%1.\"Email\" AS TEXT) ELSE '[]' END")
        .arg(QLatin1String(book));
}

const char* const NamedBooks[] = { "RosterBook", "DomainBook", "AddressBook", "AddressBookGroup", "DirectoryBook" };
// The books whose cards carry further e-mail addresses.
const char* const CardBooks[] = { "RosterBook", "DomainBook", "AddressBook" };

} // namespace

QString DistinctFullBookDbProvider::searchQuery(
    const QString& pattern, int limit, QList<QVariant>& values, bool indexed)
{
    values.clear();
    QStringList parts;
    const QString match = QStringLiteral("(%1 LIKE ? ESCAPE '/' OR \"DisplayName\" LIKE ? ESCAPE '/')");
    if (indexed) {
        // The entries of the search table that hold the text, read once; each book's rows
        // among them are read by their key and tested as the view's rows are.
        values << pattern;
        const auto found = [](int type) {
            return QStringLiteral("\"IID\" IN (SELECT \"Key\" - %1 FROM \"Found\" WHERE \"Key\" BETWEEN %1 AND %2)")
                .arg(ContactSearchTable::firstKey(type))
                .arg(ContactSearchTable::lastKey(type));
        };
        for (int type = 0; type < int(sizeof(NamedBooks) / sizeof(NamedBooks[0])); ++type) {
            parts << QStringLiteral("SELECT Peer AS PeerEmail, DisplayName FROM %1 WHERE %2 AND %3")
                         .arg(QLatin1String(NamedBooks[type]), found(type), match.arg(QStringLiteral("\"Peer\"")));
            values << pattern << pattern;
        }
        for (int type = 0; type < int(sizeof(CardBooks) / sizeof(CardBooks[0])); ++type) {
            parts << QStringLiteral("SELECT json_extract(json_each.value,'$.email') AS PeerEmail, DisplayName FROM %1, "
                                    "json_each(%4) WHERE %1.%2 AND PeerEmail <> Peer AND %3")
                         .arg(QLatin1String(CardBooks[type]), found(type), match.arg(QStringLiteral("\"PeerEmail\"")),
                             emailList(CardBooks[type]));
            values << pattern << pattern;
        }
        values << limit << 0;
        return QStringLiteral("WITH \"Found\"(\"Key\") AS MATERIALIZED (SELECT \"Key\" FROM \"ContactSearch\" WHERE "
                              "\"Words\" LIKE ? ESCAPE '/') ")
            + parts.join(QStringLiteral(" UNION ")) + QStringLiteral(" ORDER BY \"DisplayName\" LIMIT ? OFFSET ?;");
    }
    // The raw e-mail list (JSON stored as a blob, which LIKE never matches uncast) is searched
    // for the text before its addresses are taken apart, so that only the cards that can match
    // are read (a JSON string holds such a text as it is).
    for (const char* book : NamedBooks) {
        parts << QStringLiteral("SELECT Peer AS PeerEmail, DisplayName FROM %1 WHERE %2")
                     .arg(QLatin1String(book), match.arg(QStringLiteral("\"Peer\"")));
        values << pattern << pattern;
    }
    for (const char* book : CardBooks) {
        parts << QStringLiteral("SELECT json_extract(json_each.value,'$.email') AS PeerEmail, DisplayName FROM %1, "
                                "json_each(%4) WHERE %2 AND PeerEmail <> Peer AND %3")
                     .arg(QLatin1String(book),
                         match.arg(QStringLiteral("CAST(%1.\"Email\" AS TEXT)").arg(QLatin1String(book))),
                         match.arg(QStringLiteral("\"PeerEmail\"")), emailList(book));
        values << pattern << pattern << pattern << pattern;
    }
    values << limit << 0;
    return parts.join(QStringLiteral(" UNION ")) + QStringLiteral(" ORDER BY \"DisplayName\" LIMIT ? OFFSET ?;");
}
