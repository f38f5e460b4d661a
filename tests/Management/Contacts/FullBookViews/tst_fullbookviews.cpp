// The views over all the books on a real SQLite file: one row per book row in "v_FullBook",
// distinct address and name pairs (further e-mail addresses included) in
// "v_DistinctFullBook", and the look-ups of the full-book provider.

#include "../../Database/DatabaseTestSupport.h"

#include "Contacts/Models/ContactsPeerModel.h"
#include "Contacts/Tables/AddressGroupPeerDbProvider.h"
#include "Contacts/Tables/AddressPeerDbProvider.h"
#include "Contacts/Tables/ContactSearchTable.h"
#include "Contacts/Tables/DirectoryPeerDbProvider.h"
#include "Contacts/Tables/DistinctFullBookDbProvider.h"
#include "Contacts/Tables/DomainPeerDbProvider.h"
#include "Contacts/Tables/FullBookDbProvider.h"
#include "Contacts/Tables/RosterPeerDbProvider.h"

#include <QMetaEnum>

#include <QtTest>
#include <algorithm>

using namespace DatabaseTest;

namespace {

// The five book tables and both views on one connection.
struct Books
{
    // The providers share one connection, so a row written through a table provider shows in both
    // views at the next select, with nothing to refresh in between.
    explicit Books(QSqlDatabase& db)
        : roster(db)
        , domain(db)
        , address(db)
        , groups(db)
        , directory(db)
        , full(db)
        , distinct(db)
    {
    }
    bool prepare()
    {
        // The && chain stops at the first provider that cannot be prepared. The book tables come
        // before the two views, so once this returns true the views can be read at once.
        return roster.prepare() && domain.prepare() && address.prepare() && groups.prepare() && directory.prepare()
            && full.prepare() && distinct.prepare();
    }

    RosterPeerDbProvider roster;
    DomainPeerDbProvider domain;
    AddressPeerDbProvider address;
    AddressGroupPeerDbProvider groups;
    DirectoryPeerDbProvider directory;
    // The two views are only read in these tests: rows go in through the five table providers
    // above or by plain SQL, and come back through these.
    FullBookDbProvider full;
    DistinctFullBookDbProvider distinct;
};

// Builds an address book record in the folder "Contacts" without storing it; the caller inserts
// it. With no e-mails given, the record has only its main address, the case in which the distinct
// view has no further address to add.
QSharedPointer<AddressPeer> card(const QString& address, const QString& name, const QStringList& emails = {})
{
    auto record = QSharedPointer<AddressPeer>::create(address, name);
    record->setFolderName(QStringLiteral("Contacts"));
    for (const QString& email : emails) {
        record->addEmail(ExtendedEMail(ExtendedEMail::Home, email));
    }
    return record;
}

QString fullRows(const FullBookDbProvider& view)
{
    QStringList rows;
    for (const auto& item : view.select()) {
        // The three-string arg() fills %2 to %4 in one go, so a percent sign with a digit in a
        // name would not be taken for a placeholder. The kind is written by its enum key, which
        // keeps the expected texts readable.
        rows << QStringLiteral("%1|%2|%3|%4")
                    .arg(QString::fromLatin1(
                        QMetaEnum::fromType<ContactPeerItem::PeerType>().valueToKey(int(item->type()))))
                    .arg(item->peerName(), item->displayName(), item->folderName());
    }
    // Sorting makes the comparison independent of the order in which the view gives its rows. It
    // goes by character code: "AddressBookGroup|" comes before "AddressBook|" since 'G' (71) is
    // below '|' (124), and the expected texts must be written in that order.
    rows.sort();
    return rows.join(QLatin1Char('\n'));
}

// Equal lines are not merged here, so a pair that the view gave twice would show up twice and fail
// the comparison.
QString distinctRows(const DistinctFullBookDbProvider& view)
{
    QStringList rows;
    for (const auto& peer : view.select()) {
        rows << peer->getPeer() + QLatin1Char('|') + peer->getDisplayName();
    }
    rows.sort();
    return rows.join(QLatin1Char('\n'));
}

// Reads the text SQLite keeps of the statement that made the view. A failed query and an unknown
// view both give a null string, so callers check the text itself before they compare it.
QString viewSql(const QSqlDatabase& db, const QString& name)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'view' AND name = ?"));
    query.addBindValue(name);
    return query.exec() && query.next() ? query.value(0).toString() : QString();
}

} // namespace

// Each test opens its own database through the shared m_fresh and builds its Books as a local on
// that connection. Test functions with a _data partner run once per data row, each time with a
// newly opened database.
class TestFullBookViews : public QObject
{
    Q_OBJECT

private:
    FreshDatabase m_fresh;

private Q_SLOTS:
    // Qt Test calls this after each test function and after each data row, also when a failed
    // check has returned early. The local Books of the test is destroyed by then, so no provider
    // outlives the connection it uses.
    void cleanup() { m_fresh.close(); }

    void everyBookRowIsOneFullBookRow();
    void distinctPairsIncludeFurtherEmailAddresses();
    void lookUpsByAddressAndKind();
    void displayNamesOfAListAndOfEachAddressAgree();
    void displayNamesTakeTheFirstReadableRow_data();
    void displayNamesTakeTheFirstReadableRow();
    void intersectionWithAnAddressList();
    void viewsAreKeptAndMayPrecedeTheirTables();
    void pagesAndSearchesReadTheBooksAsTheViewsList_data();
    void pagesAndSearchesReadTheBooksAsTheViewsList();
    void pagesStartAfterARowAlreadyRead();
    void theSearchTableFindsWhatTestingEveryRowFinds_data();
    void theSearchTableFindsWhatTestingEveryRowFinds();
};

// One row goes into each of the five books, and Ann into two of them, so five rows are expected in
// the full view but only four address and name pairs in the distinct one.
void TestFullBookViews::everyBookRowIsOneFullBookRow()
{
    Books books(m_fresh.open());
    QVERIFY(books.prepare());
    QVERIFY(books.address.insert(card(QStringLiteral("ann@example.test"), QStringLiteral("Ann"))));
    // "Friends" is not expected as the folder of this row: for roster entries the view gives
    // "Roster" in that place, as the last line of the expected text shows.
    auto member = QSharedPointer<RosterPeer>::create(
        QStringLiteral("ann@example.test"), QStringLiteral("Ann"), QStringLiteral("Friends"));
    QVERIFY(books.roster.insert(member));
    auto entry = QSharedPointer<DomainPeer>::create(QStringLiteral("bo@example.test"), QStringLiteral("Bo"));
    entry->setFolderName(QStringLiteral("example.test"));
    QVERIFY(books.domain.insert(entry));
    auto group = QSharedPointer<AddressGroupPeer>::create(QStringLiteral("g-1"), QStringLiteral("Team"));
    group->setFolderName(QStringLiteral("Contacts"));
    QVERIFY(books.groups.insert(group));
    auto record = QSharedPointer<DirectoryPeer>::create(
        QStringLiteral("rec"), QStringLiteral("cy@example.test"), QStringLiteral("Cy"));
    record->setFolderName(QStringLiteral("Sales"));
    QVERIFY(books.directory.insert(record));

    QCOMPARE(fullRows(books.full),
        QStringLiteral("AddressBookGroup|g-1|Team|Contacts\n"
                       "AddressBook|ann@example.test|Ann|Contacts\n"
                       "Directory|cy@example.test|Cy|Sales\n"
                       "Domain|bo@example.test|Bo|example.test\n"
                       "Roster|ann@example.test|Ann|Roster"));

    // Groups and directory records carry no e-mail list.
    QSqlQuery query(m_fresh.db);
    QVERIFY(query.exec(QStringLiteral("SELECT Type, Email FROM v_FullBook WHERE Type IN (3, 4)")));
    while (query.next()) {
        // A NULL column reads as a null string, and QCOMPARE takes null and empty strings as
        // equal, so either of them counts as "no list".
        QCOMPARE(query.value(1).toString(), QString());
    }

    // The same address with the same name in two books is one distinct pair; with another
    // name it is two.
    QCOMPARE(distinctRows(books.distinct),
        QStringLiteral("ann@example.test|Ann\nbo@example.test|Bo\ncy@example.test|Cy\ng-1|Team"));
    // Only the roster's row changes. "Ann" stays because the address book still has it, and
    // "Annie" joins it, which takes the pairs from four to five.
    member->setDisplayName(QStringLiteral("Annie"));
    QVERIFY(books.roster.update(member));
    QCOMPARE(distinctRows(books.distinct),
        QStringLiteral(
            "ann@example.test|Ann\nann@example.test|Annie\nbo@example.test|Bo\ncy@example.test|Cy\ng-1|Team"));
}

void TestFullBookViews::distinctPairsIncludeFurtherEmailAddresses()
{
    Books books(m_fresh.open());
    QVERIFY(books.prepare());
    // The main address is repeated in the e-mail list. It must still give one pair, so this card
    // yields two lines and not three.
    QVERIFY(books.address.insert(card(QStringLiteral("ann@example.test"), QStringLiteral("Ann"),
        { QStringLiteral("ann@example.test"), QStringLiteral("ann@home.test") })));
    // A card without further addresses has to keep its one pair; a view that listed only the
    // entries of the e-mail list would lose Bo.
    QVERIFY(books.address.insert(card(QStringLiteral("bo@example.test"), QStringLiteral("Bo"))));
    QSqlQuery query(m_fresh.db);
    // Plain SQL puts a real NULL into the Email column. Reading the addresses out of a NULL list
    // must not drop the row, so Cy is expected with his main address.
    QVERIFY(query.exec(QStringLiteral("INSERT INTO AddressBook (Peer, DisplayName, Folder, Email) VALUES "
                                      "('cy@example.test', 'Cy', 'Contacts', NULL)")));

    QCOMPARE(distinctRows(books.distinct),
        QStringLiteral("ann@example.test|Ann\nann@home.test|Ann\nbo@example.test|Bo\ncy@example.test|Cy"));
    // The count is of pairs and not of book rows: three cards give four, as Ann has two addresses.
    QCOMPARE(books.distinct.selectCount(), qint64(4));
}

// Four rows share one address. The two stored first have no readable name, one repeating the
// address and one saying "none", so a look-up that just took the first row would give neither "Ann
// Lee" nor "Annie".
void TestFullBookViews::lookUpsByAddressAndKind()
{
    Books books(m_fresh.open());
    QVERIFY(books.prepare());
    QVERIFY(books.address.insert(card(QStringLiteral("ann@example.test"), QStringLiteral("ann@example.test"))));
    QVERIFY(books.address.insert(card(QStringLiteral("ann@example.test"), QStringLiteral("none"))));
    auto member = QSharedPointer<RosterPeer>::create(QStringLiteral("ann@example.test"), QStringLiteral("Ann Lee"));
    QVERIFY(books.roster.insert(member));
    QVERIFY(books.address.insert(card(QStringLiteral("ann@example.test"), QStringLiteral("Annie"))));

    // At this point the address has three cards besides its roster entry. Comparing the IID with
    // that of the inserted object shows that the very row was found, and not just one with the
    // same address.
    const auto roster = books.full.selectPeer(QStringLiteral("ann@example.test"), ContactPeerItem::Roster);
    QVERIFY(roster);
    QCOMPARE(roster->iid(), member->iid());
    QCOMPARE(roster->folderName(), QStringLiteral("Roster"));
    // The address is in two books but not in this one: the kind is part of the condition, and no
    // match gives a null pointer.
    QVERIFY(!books.full.selectPeer(QStringLiteral("ann@example.test"), ContactPeerItem::Domain));

    const auto named = books.full.selectPeerWithDisplayName(QStringLiteral("ann@example.test"));
    QVERIFY(named);
    // Either readable name is accepted here. Which one it was is carried over into the expected
    // value for the list look-up below, so the two ways of asking have to agree with each other.
    QVERIFY(named->displayName() == QLatin1String("Ann Lee") || named->displayName() == QLatin1String("Annie"));
    QVERIFY(!books.full.selectPeerWithDisplayName(QStringLiteral("nobody@example.test")));
    // Many addresses at once give what each lookup gives; "none" and the address itself are no names.
    QVERIFY(books.address.insert(card(QStringLiteral("bo@example.test"), QStringLiteral("none"))));
    QVERIFY(books.address.insert(card(QStringLiteral("cy@example.test"), QStringLiteral("cy@example.test"))));
    // Addresses without a readable name are left out of the hash and not entered with an empty
    // text, so four addresses asked give one entry.
    const QHash<QString, QString> expected { { QStringLiteral("ann@example.test"), named->displayName() } };
    QCOMPARE(books.full.selectDisplayNames({ QStringLiteral("ann@example.test"), QStringLiteral("bo@example.test"),
                 QStringLiteral("cy@example.test"), QStringLiteral("nobody@example.test") }),
        expected);

    // A lookup by address reads each book by its address index: a dialog list of thousands of
    // chats asks once per chat, and a scan of every book each time made that quadratic.
    for (const QString& suffix : { QStringLiteral(" WHERE Peer == ? AND Peer <> DisplayName AND DisplayName <> ?"),
             QStringLiteral(" WHERE Peer = ? AND Type = ?") }) {
        QSqlQuery plan(m_fresh.db);
        // EXPLAIN QUERY PLAN makes SQLite describe how it would run the statement, without reading
        // the books. The suffix is joined to the provider's own select, so the plan is that of the
        // view as the provider reads it.
        QVERIFY(plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + books.full.composer().selectAllQuery(suffix)));
        plan.addBindValue(QStringLiteral("ann@example.test"));
        // Both suffixes have two placeholders and get the same two values. In the second one
        // "none" stands where a kind is compared; that does no harm, since only the plan is looked
        // at and no matching rows are expected.
        plan.addBindValue(QStringLiteral("none"));
        QVERIFY2(plan.exec(), qPrintable(plan.lastError().text()));
        int searched = 0;
        while (plan.next()) {
            // Column 3 of a plan row is its readable text, which begins with "SEARCH" where an
            // index or key narrows the rows and with "SCAN" where they are walked through.
            const QString step = plan.value(3).toString();
            // The outer step walks the view's few rows; no step scans a book.
            QVERIFY2(!step.startsWith(QStringLiteral("SCAN")) || step == QStringLiteral("SCAN v_FullBook"),
                qPrintable(step));
            searched += step.startsWith(QStringLiteral("SEARCH")) ? 1 : 0;
        }
        // One search for each of the five books. Checking for the absence of scans alone would not
        // show that every book was reached.
        QCOMPARE(searched, 5);
    }
}

// A long list is named in one pass over the books, a short one by looking its addresses up:
// both give each address the name of its first named row (book order, then IID).
void TestFullBookViews::displayNamesOfAListAndOfEachAddressAgree()
{
    Books books(m_fresh.open());
    QVERIFY(books.prepare());
    // The names are built so that the number decides who names an address. For 1 it is the roster
    // ("Roster 1"), for 6 the address book ("Card 6") because the roster says "none", and for 3
    // nobody, because an odd number has no card.
    QStringList asked;
    QHash<QString, QString> expected;
    for (int i = 0; i < 30; ++i) {
        const QString address = QStringLiteral("p%1@example.test").arg(i);
        asked << address;
        // Every third roster entry has no name of its own: the address book's then names it.
        const QString rosterName = i % 3 == 0 ? QStringLiteral("none") : QStringLiteral("Roster %1").arg(i);
        QVERIFY(books.roster.insert(QSharedPointer<RosterPeer>::create(address, rosterName)));
        if (i % 2 == 0) {
            QVERIFY(books.address.insert(card(address, QStringLiteral("Card %1").arg(i))));
            // A second card for the same address, stored later. Its name is never expected, so
            // taking the last row or any row of the address book would fail.
            QVERIFY(books.address.insert(card(address, QStringLiteral("Later card %1").arg(i))));
        }
        // An address that gets into neither branch, such as p3 or p9, stays out of the expected
        // hash. Of the thirty addresses, twenty are named by the roster, five by a card and five
        // not at all.
        if (i % 3 != 0) {
            expected.insert(address, rosterName);
        } else if (i % 2 == 0) {
            expected.insert(address, QStringLiteral("Card %1").arg(i));
        }
    }
    // A directory record for an address the roster already names: "Directory 1" must lose to
    // "Roster 1", as the directory comes later in the book order.
    auto record = QSharedPointer<DirectoryPeer>::create(
        QStringLiteral("rec"), QStringLiteral("p1@example.test"), QStringLiteral("Directory 1"));
    record->setFolderName(QStringLiteral("Sales"));
    QVERIFY(books.directory.insert(record));
    // One address in no book and one asked twice; neither may add an entry to the hash. The list
    // now has 32 addresses against 61 book rows, while each single address below is asked against
    // the same 61.
    asked << QStringLiteral("nobody@example.test") << QStringLiteral("p1@example.test");

    QCOMPARE(books.full.selectDisplayNames(asked), expected);
    QVERIFY(!books.full.isError());
    QHash<QString, QString> oneByOne;
    for (const QString& address : qAsConst(asked)) {
        // Each call gives a hash with at most one entry, and inserting a hash merges it into the
        // collected one. The repeated p1 just overwrites its entry with the same name.
        oneByOne.insert(books.full.selectDisplayNames({ address }));
    }
    QCOMPARE(oneByOne, expected);
    // A few addresses of a big book are looked up, not read in a pass.
    QCOMPARE(books.full.selectDisplayNames({ QStringLiteral("p3@example.test"), QStringLiteral("p4@example.test") }),
        (QHash<QString, QString> { { QStringLiteral("p4@example.test"), QStringLiteral("Roster 4") } }));
}

// Which row names an address, for each way of reading: the list read in one pass over the
// books, the list looked up by address (a book far bigger than the list), one address alone.
// Rows are "book|address|name" in the order they are stored; a null expected name is none.
void TestFullBookViews::displayNamesTakeTheFirstReadableRow_data()
{
    // "asked" and "expected" run in step: the name at a position belongs to the address at that
    // position, with a null string where there is none.
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QStringList>("expected");
    const QString ann = QStringLiteral("ann@example.test");
    // The directory record is stored first and the roster entry third, so the order of storing
    // cannot explain the result; the order of the books does.
    QTest::newRow("in several books: the roster's") << QStringList { "directory|ann@example.test|A. Lee",
        "address|ann@example.test|Annie", "roster|ann@example.test|Ann Lee", "domain|ann@example.test|Ann (domain)" }
                                                    << QStringList { ann } << QStringList { "Ann Lee" };
    // The roster says "none" and the domain book repeats the address. Both are passed over, and
    // the search goes on to the address book.
    QTest::newRow("no readable name in the roster: the next book's") << QStringList { "roster|ann@example.test|none",
        "domain|ann@example.test|ann@example.test", "address|ann@example.test|Annie" }
                                                                     << QStringList { ann } << QStringList { "Annie" };
    // Bo has nothing but an empty name, and is expected as null and not as an empty text. The test
    // checks that difference on its own.
    QTest::newRow("an empty name is no name")
        << QStringList { "roster|ann@example.test|", "address|ann@example.test|Annie", "roster|bo@example.test|" }
        << QStringList { ann, "bo@example.test" } << QStringList { "Annie", QString() };
    QTest::newRow("two cards of one book: the first stored") << QStringList { "address|ann@example.test|Annie",
        "address|ann@example.test|Ann Later", "group|ann@example.test|Team" }
                                                             << QStringList { ann } << QStringList { "Annie" };
    QTest::newRow("in no book") << QStringList { "roster|bo@example.test|Bo" } << QStringList { ann, "bo@example.test" }
                                << QStringList { QString(), "Bo" };
    // Asked in both directions: a capital that the stored address lacks, and a capital that only
    // the stored address has. Only the two exact spellings are named.
    QTest::newRow("the address's case is its own")
        << QStringList { "roster|ann@example.test|Ann", "roster|Cy@Example.test|Cy" }
        << QStringList { "Ann@example.test", ann, "cy@example.test", "Cy@Example.test" }
        << QStringList { QString(), "Ann", QString(), "Cy" };
    QTest::newRow("asked twice: named twice")
        << QStringList { "roster|ann@example.test|Ann" } << QStringList { ann, "bo@example.test", ann }
        << QStringList { "Ann", QString(), "Ann" };
    // The third spelling, "jurgen", is stored nowhere and must stay unnamed, so the letter ü is
    // neither folded to u nor mixed up with the "ue" of the other entry.
    QTest::newRow("non-ASCII address and name")
        << QStringList { "roster|jürgen@example.test|Jürgen Müller", "roster|juergen@example.test|Juergen" }
        << QStringList { "jürgen@example.test", "jurgen@example.test" } << QStringList { "Jürgen Müller", QString() };
    // One address has single quotes and one has double quotes. Put into the SQL as text they could
    // turn into a condition that holds for Ann's row; as bound values they match no address.
    QTest::newRow("a quote in an address is bound")
        << QStringList { "roster|ann@example.test|Ann" } << QStringList { "x' OR '1'='1", "x\") OR (\"1\"=\"1" }
        << QStringList { QString(), QString() };
}

void TestFullBookViews::displayNamesTakeTheFirstReadableRow()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, asked);
    QFETCH(QStringList, expected);
    // Turns the short book names of the data rows into the names of the SQL tables.
    const QHash<QString, QString> tables { { "roster", "RosterBook" }, { "domain", "DomainBook" },
        { "address", "AddressBook" }, { "group", "AddressBookGroup" }, { "directory", "DirectoryBook" } };
    // Ten more addresses in no book keep the books within four times the list: one pass.
    for (int i = 0; i < 10; ++i) {
        // The smallest list grows from one address to eleven, and four times eleven is 44, well
        // above the four rows that the largest data row stores.
        asked << QStringLiteral("absent%1@example.test").arg(i);
        expected << QString();
    }
    // The same rows and questions go through both ways of reading. The database is closed at the
    // end of each round and opened again, so the first round cannot affect the second.
    for (const bool bigBooks : { false, true }) {
        Books books(m_fresh.open());
        QVERIFY(books.prepare());
        for (const QString& row : qAsConst(rows)) {
            const QStringList fields = row.split(QLatin1Char('|'));
            QSqlQuery insert(m_fresh.db);
            // The roster has no folders; a directory record has its record name as well.
            const bool roster = fields.at(0) == QLatin1String("roster");
            const bool directory = fields.at(0) == QLatin1String("directory");
            // The column list and the placeholders must grow together. For the roster this gives
            // "(Peer, DisplayName) VALUES (?, ?)", for the directory "(Peer, DisplayName, Folder,
            // RecName) VALUES (?, ?, ?, ?)". Plain SQL stores the name just as the data row has
            // it, without a record class in between.
            QVERIFY(insert.prepare(QStringLiteral("INSERT INTO %1 (Peer, DisplayName%2) VALUES (?, ?%3)")
                                       .arg(tables.value(fields.at(0)),
                                           roster          ? QString()
                                               : directory ? ", Folder, RecName"
                                                           : ", Folder",
                                           roster          ? QString()
                                               : directory ? ", ?, ?"
                                                           : ", ?")));
            insert.addBindValue(fields.at(1));
            insert.addBindValue(fields.at(2));
            // Values are bound by position, so the folder has to come before the record name, as
            // in the column list above.
            if (!roster) {
                insert.addBindValue(QStringLiteral("Contacts"));
            }
            if (directory) {
                insert.addBindValue(QStringLiteral("rec"));
            }
            QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        }
        if (bigBooks) {
            // Far more rows than addresses asked: each address is looked up by its index.
            QVERIFY(m_fresh.db.transaction());
            // 200 rows are far more than four times the longest list, which has 14 addresses.
            // Their addresses are asked for nowhere, so the expected names stay the same. One
            // transaction around them spares SQLite a commit per row.
            for (int i = 0; i < 200; ++i) {
                QVERIFY(books.roster.insert(QSharedPointer<RosterPeer>::create(
                    QStringLiteral("other%1@example.test").arg(i), QStringLiteral("Other %1").arg(i))));
            }
            QVERIFY(m_fresh.db.commit());
        }
        const QString way = bigBooks ? QStringLiteral("looked up") : QStringLiteral("one pass");
        // The result has one entry per address asked, in the same order, repeated addresses
        // included; the checks by index below rely on that.
        const QStringList inOrder = books.full.selectDisplayNamesInOrder(asked);
        QVERIFY2(!books.full.isError(), qPrintable(way));
        QCOMPARE(inOrder, expected);
        QHash<QString, QString> byAddress;
        for (int i = 0; i < asked.size(); ++i) {
            // QCOMPARE above takes a null and an empty string as equal, so it could not tell "no
            // name" from an empty name. This check does.
            QVERIFY2(inOrder.at(i).isNull() == expected.at(i).isNull(), qPrintable(way + ": " + asked.at(i)));
            // The hash has one entry per named address: "Ann" asked for twice is there once, and
            // addresses without a name are missing.
            if (!expected.at(i).isNull()) {
                byAddress.insert(asked.at(i), expected.at(i));
            }
            // The third way of reading, one address by itself. A null pointer is turned into a
            // null string to fit the expected list.
            const auto alone = books.full.selectPeerWithDisplayName(asked.at(i));
            QCOMPARE(alone ? alone->displayName() : QString(), expected.at(i));
        }
        QCOMPARE(books.full.selectDisplayNames(asked), byAddress);
        // Closed here and not only in cleanup(), because the next round of the loop opens the
        // database again.
        m_fresh.close();
    }
}

void TestFullBookViews::intersectionWithAnAddressList()
{
    Books books(m_fresh.open());
    QVERIFY(books.prepare());
    QVERIFY(books.address.insert(card(QStringLiteral("ann@example.test"), QStringLiteral("Ann"))));
    QVERIFY(books.address.insert(card(QStringLiteral("bo@example.test"), QStringLiteral("Bo"))));
    // Bo is in two books, and here without a name. The intersection goes by address, so this row
    // counts like the others.
    QVERIFY(books.roster.insert(QSharedPointer<RosterPeer>::create(QStringLiteral("bo@example.test"), QString())));

    // An empty address list gives no rows; it does not mean "no limit", even with an empty
    // condition.
    QCOMPARE(books.full.selectIntersectPeers(QString(), {}, {}).size(), 0);
    // Two addresses, three rows: Ann's card, Bo's card and Bo's roster entry. Each book row
    // counts, not each address.
    QCOMPARE(books.full.selectIntersectPeers(QString(), {}, { "ann@example.test", "bo@example.test" }).size(), 3);
    // The condition brings its own placeholder and value, which must not get mixed up with those
    // bound for the addresses. Bo's card meets the address list but not the kind, so one row is
    // left.
    const auto roster = books.full.selectIntersectPeers(QStringLiteral("Type = ?"),
        { int(ContactPeerItem::PeerType::Roster) }, { "ann@example.test", "bo@example.test" });
    QCOMPARE(roster.size(), 1);
    QCOMPARE(roster.first()->peerName(), QStringLiteral("bo@example.test"));
    // Addresses are bound: a quote in one is only a character of the address.
    QCOMPARE(books.full.selectIntersectPeers(QString(), {}, { "x') OR ('1'='1" }).size(), 0);
    // An empty result could also come from a statement that failed; this shows that the last query
    // ran and simply matched nothing.
    QVERIFY(!books.full.isError());
}

void TestFullBookViews::viewsAreKeptAndMayPrecedeTheirTables()
{
    QSqlDatabase& db = m_fresh.open();
    FullBookDbProvider full(db);
    DistinctFullBookDbProvider distinct(db);
    // Given a new database in which the views come first,
    QVERIFY(full.prepare());
    // SQLite does not look up the tables named in a view when the view is created, only when it is
    // read, so both calls succeed while no book exists.
    QVERIFY(distinct.prepare());
    // Kept for the comparison after the second prepare(): the same stored text then shows that the
    // view was left as it was.
    const QString fullSql = viewSql(db, QStringLiteral("v_FullBook"));
    QVERIFY(fullSql.startsWith(QStringLiteral("CREATE VIEW \"v_FullBook\"")));
    // reading them fails until the book tables exist,
    {
        LogCapture log;
        QVERIFY(full.select().isEmpty());
        // The empty list alone would look like empty books. The error flag is what tells a failed
        // read from one without rows.
        QVERIFY(full.isError());
    }
    // and preparing them again keeps them as they are.
    QVERIFY(full.prepare());
    QVERIFY(distinct.prepare());
    QCOMPARE(viewSql(db, QStringLiteral("v_FullBook")), fullSql);

    Books books(db);
    QVERIFY(books.prepare());
    QVERIFY(books.address.insert(card(QStringLiteral("ann@example.test"), QStringLiteral("Ann"))));
    // These are the providers made before the tables existed. They read the books now without
    // being prepared again, so the earlier failure leaves nothing behind.
    QCOMPARE(full.select().size(), 1);
    QCOMPARE(distinct.select().size(), 1);
}

// A page after a row already read, as the list reads the page near a loaded row: the rows the
// same page of the whole order holds, whatever the rows skipped.
void TestFullBookViews::pagesStartAfterARowAlreadyRead()
{
    Books books(m_fresh.open());
    QVERIFY(books.prepare());
    // Equal names in several books and in one book: the order goes on by IID, then by book.
    const QStringList names { "Bo", "Al", "Bo", "Cy", "Al", "Bo", "Di", "Al", "Eve", "Bo", "Cy", "Fay" };
    // The rows are dealt out in turn to the address book, the domain book and the roster. "Al"
    // falls three times into the domain book, while the four "Bo" are split between address book
    // and roster, so equal names occur both within one book and across books.
    for (int i = 0; i < names.size(); ++i) {
        const QString address = QStringLiteral("p%1@example.test").arg(i);
        if (i % 3 == 0) {
            QVERIFY(books.address.insert(card(address, names.at(i))));
        } else if (i % 3 == 1) {
            auto entry = QSharedPointer<DomainPeer>::create(address, names.at(i));
            entry->setFolderName(QStringLiteral("example.test"));
            QVERIFY(books.domain.insert(entry));
        } else {
            QVERIFY(books.roster.insert(QSharedPointer<RosterPeer>::create(address, names.at(i), QString())));
        }
    }
    // Name, IID and kind together identify a row, as IIDs belong to a single book. The comparison
    // below splits at the slash, so the names used here must not contain one.
    const auto keys = [](const FullBookDbProvider::Vector& rows) {
        QStringList list;
        for (const auto& row : rows)
            list << QStringLiteral("%1/%2/%3").arg(row->displayName()).arg(row->iid()).arg(int(row->type()));
        return list;
    };
    // pageByNameQuery() returns the statement and gives the values for its placeholders through
    // this list. The same list is passed again for each page, so it must hold only the values of
    // the latest call when the query runs.
    QList<QVariant> bound;
    // The limit of 100 is well above the twelve rows, so this is the whole order, which the pages
    // below are cut from.
    const auto all = books.full.execMultiSelect(FullBookDbProvider::pageByNameQuery({}, {}, 100, 0, bound), bound);
    QCOMPARE(all.size(), names.size());
    QStringList sorted = keys(all);
    QStringList byName = sorted;
    // The IID is compared as a number, since as text "10" would come before "2". The kind is
    // compared as text, which gives the right order as long as it has one digit.
    std::stable_sort(byName.begin(), byName.end(), [](const QString& a, const QString& b) {
        const QStringList x = a.split('/'), y = b.split('/');
        return x[0] != y[0] ? x[0] < y[0] : x[1].toInt() != y[1].toInt() ? x[1].toInt() < y[1].toInt() : x[2] < y[2];
    });
    QCOMPARE(sorted, byName);
    // -1 stands for "after no row": the key stays as constructed and the page starts at the top of
    // the list.
    for (int above = -1; above < all.size(); ++above) {
        // The condition lets the start reach the end of the list but not pass it. With the last
        // row above (11) and nothing skipped, 12 <= 12 holds, and an empty page is expected.
        for (int skip = 0; above + 1 + skip <= all.size(); skip += 2) {
            FullBookDbProvider::RowKey after;
            if (above >= 0)
                after = { all.at(above)->displayName(), all.at(above)->iid(), int(all.at(above)->type()) };
            const QString page = FullBookDbProvider::pageByNameQuery({}, {}, 3, skip, bound, after);
            // The page starts at above + 1 + skip: after row 2 with 2 skipped, it has the rows 5,
            // 6 and 7. Near the end mid() gives fewer than three, and the page has to do so too.
            QCOMPARE(keys(books.full.execMultiSelect(page, bound)), sorted.mid(above + 1 + skip, 3));
        }
    }
    // With a condition: the rows after the row among those that meet it.
    const QString condition = QStringLiteral("\"Folder\" = ?");
    const QList<QVariant> values { QStringLiteral("example.test") };
    const auto inFolder
        = books.full.execMultiSelect(FullBookDbProvider::pageByNameQuery(condition, values, 100, 0, bound), bound);
    // Only the domain entries are in this folder: the rows 1, 4, 7 and 10, named Al, Al, Al and
    // Cy. The key of the first is therefore one of three equal names, and the IID has to decide
    // where to go on.
    QCOMPARE(inFolder.size(), 4);
    const FullBookDbProvider::RowKey first { inFolder.first()->displayName(), inFolder.first()->iid(), 1 };
    // After the first row, one more is skipped and two are read, which are the rows at 2 and 3 of
    // the four that meet the condition.
    QCOMPARE(keys(books.full.execMultiSelect(
                 FullBookDbProvider::pageByNameQuery(condition, values, 2, 1, bound, first), bound)),
        keys(inFolder).mid(2, 2));
}

void TestFullBookViews::theSearchTableFindsWhatTestingEveryRowFinds_data()
{
    // What matters in each row is that both ways of searching agree; some texts are chosen to find
    // nothing. Texts that must find something are listed again at the end of the test.
    QTest::addColumn<QString>("text");
    QTest::newRow("a name") << QStringLiteral("ann");
    QTest::newRow("in capitals") << QStringLiteral("ANN");
    QTest::newRow("a name changed away") << QStringLiteral("smith");
    QTest::newRow("the new name") << QStringLiteral("jones");
    QTest::newRow("letters beyond ASCII") << QStringLiteral("ürg");
    // SQLite's own LIKE ignores case for ASCII letters only, so "ÜRG" does not match "Jürgen". The
    // search table must not find more than that.
    QTest::newRow("those in capitals (LIKE keeps their case)") << QStringLiteral("ÜRG");
    QTest::newRow("a further address beyond ASCII") << QStringLiteral("bücher");
    QTest::newRow("a quote in an address") << QStringLiteral("o\"q");
    QTest::newRow("quotes in a name") << QStringLiteral("\"Bob\"");
    // The percent sign and the underscore are wildcards of LIKE. They are meant as plain
    // characters here, so the pattern has to escape them.
    QTest::newRow("percent") << QStringLiteral("50%");
    QTest::newRow("underscore") << QStringLiteral("a_b");
    // Too short for the search table: with fewer than three characters the rows are tested one by
    // one, and the result must not change for it.
    QTest::newRow("two characters") << QStringLiteral("an");
    // The text spans the end of an address and the start of a name. No address or name contains
    // it, so a search over the joined columns would give a false match.
    QTest::newRow("across address and name") << QStringLiteral("test\nAnn");
    QTest::newRow("a removed row") << QStringLiteral("dee@");
    QTest::newRow("a group") << QStringLiteral("crew_");
    QTest::newRow("a directory record") << QStringLiteral("ed@ex");
    QTest::newRow("a list's member name") << QStringLiteral("type");
    QTest::newRow("everywhere") << QStringLiteral("e.t");
    QTest::newRow("an address taken out of a list") << QStringLiteral("gus@old");
    QTest::newRow("the address put in its place") << QStringLiteral("gus@new");
}

// Completion and the list's search read only what the search table finds for a text; they
// give what testing every row gives, for rows stored before the table was made and rows
// written, changed and removed since.
void TestFullBookViews::theSearchTableFindsWhatTestingEveryRowFinds()
{
    QFETCH(QString, text);
    // The connect option makes Qt register a REGEXP function for the connection, which SQLite does
    // not bring along by itself.
    QSqlDatabase& db = m_fresh.open(QStringLiteral("main"), QStringLiteral("QSQLITE_ENABLE_REGEXP"));
    Books books(db);
    QVERIFY(books.prepare());
    auto ann = card(QStringLiteral("ann@example.test"), QStringLiteral("Ann Smith"),
        { QStringLiteral("ann@example.test"), QStringLiteral("ann.smith@home.test") });
    QVERIFY(books.address.insert(ann));
    QVERIFY(books.address.insert(card(QStringLiteral("juergen@example.test"), QStringLiteral("Jürgen Groß"),
        { QStringLiteral("jürgen@bücher.test") })));
    QVERIFY(books.roster.insert(
        QSharedPointer<RosterPeer>::create(QStringLiteral("cy@example.test"), QStringLiteral("Cy Young"), QString())));
    // The three contacts above exist before the search table and have to be taken over by this
    // call. What follows is written afterwards and must get into the table by the writes alone.
    QVERIFY(ContactSearchTable::prepare(db));
    QVERIFY(books.address.insert(card(
        QStringLiteral("bo@example.test"), QStringLiteral("Bo \"Bob\" Lee"), { QStringLiteral("bo\"q@corp.test") })));
    QVERIFY(books.address.insert(card(QStringLiteral("deals@shop.test"), QStringLiteral("50% Off"))));
    QVERIFY(books.address.insert(card(QStringLiteral("under@example.test"), QStringLiteral("a_b Team"))));
    auto dee = QSharedPointer<DomainPeer>::create(QStringLiteral("dee@example.test"), QStringLiteral("Dee Dee"));
    dee->setFolderName(QStringLiteral("example.test"));
    QVERIFY(books.domain.insert(dee));
    auto group = QSharedPointer<AddressGroupPeer>::create(QStringLiteral("g_1"), QStringLiteral("Crew_A"));
    group->setFolderName(QStringLiteral("Contacts"));
    QVERIFY(books.groups.insert(group));
    auto record = QSharedPointer<DirectoryPeer>::create(
        QStringLiteral("rec-1"), QStringLiteral("ed@example.test"), QStringLiteral("Ed"));
    record->setFolderName(QStringLiteral("Sales"));
    QVERIFY(books.directory.insert(record));
    // Changes a row that was there before the search table was made: the old name must no longer
    // be found for it, and the new one must.
    ann->setDisplayName(QStringLiteral("Ann Jones"));
    QVERIFY(books.address.update(ann));
    auto gus = card(QStringLiteral("gus@example.test"), QStringLiteral("Gus"), { QStringLiteral("gus@old.test") });
    QVERIFY(books.address.insert(gus));
    auto moved = card(QStringLiteral("gus@example.test"), QStringLiteral("Gus"), { QStringLiteral("gus@new.test") });
    moved->setIID(gus->iid());
    QVERIFY(books.address.update(moved));
    // A write to the rows of a whole folder at once, unlike the single-record updates above. Names
    // and addresses must be found as before.
    QVERIFY(books.address.updateObjectState(QStringLiteral("Contacts"), Kestrune::Environment::osNeedSyncServer));
    // The entry was added and is removed with the search table in place, so "dee@" must find
    // nothing in either way of searching.
    QVERIFY(books.domain.remove(qMakePair(QStringLiteral("IID"), QVariant(dee->iid()))));

    // Completion.
    const QString pattern = ContactSearchTable::containsPattern(text);
    const auto pairs = [](const QVector<QSharedPointer<Peer>>& rows) {
        QStringList list;
        for (const auto& row : rows)
            list << row->getPeer() + QLatin1Char('|') + row->getDisplayName();
        // Sorted because both queries order by display name only, which leaves open the order of
        // the addresses that share a name.
        list.sort();
        return list;
    };
    QList<QVariant> bound;
    const bool narrowed = ContactSearchTable::narrows(text);
    // Only texts of three or more characters are narrowed by the search table. "ürg" counts as
    // three, since the size is in characters and not in UTF-8 bytes.
    QCOMPARE(narrowed, text.size() >= 3);
    const QString search = DistinctFullBookDbProvider::searchQuery(pattern, 100, bound, narrowed);
    const QStringList found = pairs(books.distinct.execMultiSelect(search, bound));
    QVERIFY(!books.distinct.isError());
    // The reference result: the same pattern tested on every row of the view. The values are the
    // pattern for both LIKE conditions, then the limit and the offset.
    QCOMPARE(found,
        pairs(books.distinct.execMultiSelect(
            books.distinct.composer().selectLimitQuery(
                QStringLiteral("(\"PeerEmail\" LIKE ? ESCAPE '/' OR \"DisplayName\" LIKE ? ESCAPE '/')"),
                QStringLiteral("\"DisplayName\"")),
            { pattern, pattern, 100, 0 })));

    // The list: its count and its rows, with the list's own condition.
    ContactsPeerModel list(nullptr, db);
    list.setFindString(text, false);
    QString indexed;
    QList<QVariant> indexedValues;
    // The same filter is asked for twice: here in its default form, which may use the search
    // table, and below with false, which tests the rows themselves.
    list.createFilterStringWithValues(indexed, indexedValues);
    QString plain;
    QList<QVariant> plainValues;
    list.createFilterStringWithValues(plain, plainValues, false);
    // The two conditions may differ only if the text is long enough to narrow; for "an" they must
    // be the same text.
    QCOMPARE(indexed != plain, narrowed);
    // Unlike the completion's pairs, these lines are not sorted, so the order of the rows is
    // compared as well. The nine contacts left have different names, so ordering by name leaves no
    // ties.
    const auto rows = [](const FullBookDbProvider::Vector& items) {
        QStringList list;
        for (const auto& item : items)
            list << item->peerName() + QLatin1Char('|') + item->displayName();
        return list;
    };
    const QStringList listed = rows(
        books.full.execMultiSelect(FullBookDbProvider::pageByNameQuery(indexed, indexedValues, 100, 0, bound), bound));
    QVERIFY(!books.full.isError());
    // Limit and offset go behind the values of the filter, as their placeholders come last in the
    // statement.
    plainValues << 100 << 0;
    QCOMPARE(listed,
        rows(books.full.execMultiSelect(
            books.full.composer().selectLimitQuery(plain, QStringLiteral("\"DisplayName\"")), plainValues)));
    // The count has no limit, but with nine contacts the limit of 100 cuts nothing off, so both
    // numbers have to match.
    QCOMPARE(books.full.selectCount(indexed, indexedValues), qint64(listed.size()));
    // The rows looked for are there (a quote in an address is kept as "\\\"" in the e-mail list's
    // JSON, which the list's tests read: only the completion finds it).
    const QStringList present { "jones", "ürg", "o\"q", "crew_", "ed@ex", "e.t", "gus@new" };
    // Two empty results would be equal as well. For these texts a match is known to exist, so the
    // comparisons above cannot pass on nothing.
    if (present.contains(text)) {
        QVERIFY(!found.isEmpty());
        QVERIFY(!listed.isEmpty() || text == QLatin1String("o\"q"));
    }
}

// Runs the class under a QCoreApplication, without a GUI. The .moc has to be included because the
// Q_OBJECT class is in a .cpp. The test functions defined below it run like the others, since they
// are declared as slots in the class.
QTEST_GUILESS_MAIN(TestFullBookViews)
#include "tst_fullbookviews.moc"

void TestFullBookViews::pagesAndSearchesReadTheBooksAsTheViewsList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folder");
    QTest::newRow("every row") << QString() << QString();
    QTest::newRow("one folder") << QString() << QStringLiteral("Contacts");
    QTest::newRow("a name") << QStringLiteral("an") << QString();
    // Found only in the e-mail lists. The list's condition tests the main address and the name, so
    // its pages are empty, while the completion finds the four cards with a further address.
    QTest::newRow("a further address") << QStringLiteral("home.test") << QString();
    // Both conditions at once: of the four domain entries, Bo, Olga and Zoe have an "o" in their
    // name or address, and Eve has none.
    QTest::newRow("a name in a folder") << QStringLiteral("o") << QStringLiteral("example.test");
    // The slash is the escape character, so this looks for a real underscore, which only the group
    // has ("g_1", "Crew_A"). Taken as a wildcard it would match every row.
    QTest::newRow("an escaped wildcard") << QStringLiteral("/_") << QString();
}

// The contact list's pages and the completion's search read the books directly, along their
// name indexes; they give what the views give, page for page.
void TestFullBookViews::pagesAndSearchesReadTheBooksAsTheViewsList()
{
    QFETCH(QString, text);
    QFETCH(QString, folder);
    Books books(m_fresh.open());
    QVERIFY(books.prepare());
    // Eleven different names, so together with the group no two rows share one. Ordering by name
    // is then settled, and the pages can be compared row by row.
    const QStringList names { "Hanna", "Bo", "Annika", "Dan", "Olga", "Ivo", "Yan", "Eve", "Tom", "Lana", "Zoe" };
    for (int i = 0; i < names.size(); ++i) {
        const QString address = names.at(i).toLower() + QStringLiteral("@example.test");
        if (i % 3 == 0) {
            QVERIFY(
                books.address.insert(card(address, names.at(i), { address, names.at(i).toLower() + "@home.test" })));
        } else if (i % 3 == 1) {
            auto entry = QSharedPointer<DomainPeer>::create(address, names.at(i));
            entry->setFolderName(QStringLiteral("example.test"));
            QVERIFY(books.domain.insert(entry));
        } else {
            QVERIFY(books.roster.insert(QSharedPointer<RosterPeer>::create(address, names.at(i), QString())));
        }
    }
    auto group = QSharedPointer<AddressGroupPeer>::create(QStringLiteral("g_1"), QStringLiteral("Crew_A"));
    group->setFolderName(QStringLiteral("Contacts"));
    QVERIFY(books.groups.insert(group));

    QString condition;
    QList<QVariant> values;
    // The text goes in as it is: a data row that wants a wildcard taken literally brings its own
    // escape.
    const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
    if (!text.isEmpty()) {
        condition = QStringLiteral("(\"Peer\" LIKE ? ESCAPE '/' OR \"DisplayName\" LIKE ? ESCAPE '/')");
        values << pattern << pattern;
    }
    if (!folder.isEmpty()) {
        // The values are added in the order of the placeholders: twice the pattern, then the
        // folder. The brackets around the OR above keep the folder condition valid for both of its
        // sides.
        condition += (condition.isEmpty() ? QString() : QStringLiteral(" AND ")) + QStringLiteral("\"Folder\" = ?");
        values << folder;
    }
    const auto names_ = [](const FullBookDbProvider::Vector& rows) {
        QStringList list;
        for (const auto& row : rows)
            list << row->displayName() + QLatin1Char('/') + row->folderName();
        return list;
    };
    // Twelve rows in pages of four: the offsets 0, 4 and 8 give full pages when nothing is
    // filtered out, and 12 gives an empty one behind the last row.
    for (int offset = 0; offset < 14; offset += 4) {
        QList<QVariant> bound;
        const QString page = FullBookDbProvider::pageByNameQuery(condition, values, 4, offset, bound);
        QList<QVariant> viewValues = values;
        viewValues << 4 << offset;
        QCOMPARE(names_(books.full.execMultiSelect(page, bound)),
            names_(books.full.execMultiSelect(
                books.full.composer().selectLimitQuery(condition, QStringLiteral("\"DisplayName\"")), viewValues)));
        // Read along the books' name indexes, never sorted whole.
        QSqlQuery plan(m_fresh.db);
        QVERIFY(plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + page));
        for (const QVariant& value : bound)
            plan.addBindValue(value);
        QVERIFY(plan.exec());
        // SQLite reports "USE TEMP B-TREE" when it has to collect and sort rows before giving the
        // first. A page read along the indexes can stop after its last row.
        while (plan.next())
            QVERIFY2(!plan.value(3).toString().contains(QStringLiteral("TEMP B-TREE")),
                qPrintable(plan.value(3).toString()));
    }

    // The completion takes a text and has no folder condition, so only the data rows with a text
    // alone go on from here.
    if (text.isEmpty() || !folder.isEmpty())
        return;
    QList<QVariant> bound;
    const QString search = DistinctFullBookDbProvider::searchQuery(pattern, 100, bound);
    // Not sorted, so the order counts too, also among equal names: "Hanna" comes up with two
    // addresses, and both queries must give them in the same order.
    const auto pairs = [](const QVector<QSharedPointer<Peer>>& rows) {
        QStringList list;
        for (const auto& row : rows)
            list << row->getPeer() + QLatin1Char('|') + row->getDisplayName();
        return list;
    };
    const QStringList found = pairs(books.distinct.execMultiSelect(search, bound));
    QCOMPARE(found,
        pairs(books.distinct.execMultiSelect(
            books.distinct.composer().selectLimitQuery(
                QStringLiteral("(\"PeerEmail\" LIKE ? ESCAPE '/' OR \"DisplayName\" LIKE ? ESCAPE '/')"),
                QStringLiteral("\"DisplayName\"")),
            { pattern, pattern, 100, 0 })));
    // Without this, two empty results would pass as equal; each text that gets here has at least
    // one match.
    QVERIFY(!found.isEmpty());
}
