// The views over all the books on a real SQLite file: one row per book row in "v_FullBook",
// distinct address and name pairs (further e-mail addresses included) in
// "v_DistinctFullBook", and the look-ups of the full-book provider.

#include "../../Database/DatabaseTestSupport.h"

#include "Contacts/Tables/AddressGroupPeerDbProvider.h"
#include "Contacts/Tables/AddressPeerDbProvider.h"
#include "Contacts/Tables/DirectoryPeerDbProvider.h"
#include "Contacts/Tables/DistinctFullBookDbProvider.h"
#include "Contacts/Tables/DomainPeerDbProvider.h"
#include "Contacts/Tables/FullBookDbProvider.h"
#include "Contacts/Tables/RosterPeerDbProvider.h"

#include <QMetaEnum>
#include <QtTest>

using namespace DatabaseTest;

namespace {

// The five book tables and both views on one connection.
struct Books
{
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
        return roster.prepare() && domain.prepare() && address.prepare() && groups.prepare() && directory.prepare()
            && full.prepare() && distinct.prepare();
    }

    RosterPeerDbProvider roster;
    DomainPeerDbProvider domain;
    AddressPeerDbProvider address;
    AddressGroupPeerDbProvider groups;
    DirectoryPeerDbProvider directory;
    FullBookDbProvider full;
    DistinctFullBookDbProvider distinct;
};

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
        rows << QStringLiteral("%1|%2|%3|%4")
                    .arg(QString::fromLatin1(
                        QMetaEnum::fromType<ContactPeerItem::PeerType>().valueToKey(int(item->type()))))
                    .arg(item->peerName(), item->displayName(), item->folderName());
    }
    rows.sort();
    return rows.join(QLatin1Char('\n'));
}

QString distinctRows(const DistinctFullBookDbProvider& view)
{
    QStringList rows;
    for (const auto& peer : view.select()) {
        rows << peer->getPeer() + QLatin1Char('|') + peer->getDisplayName();
    }
    rows.sort();
    return rows.join(QLatin1Char('\n'));
}

QString viewSql(const QSqlDatabase& db, const QString& name)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'view' AND name = ?"));
    query.addBindValue(name);
    return query.exec() && query.next() ? query.value(0).toString() : QString();
}

} // namespace

class TestFullBookViews : public QObject
{
    Q_OBJECT

private:
    FreshDatabase m_fresh;

private Q_SLOTS:
    void cleanup() { m_fresh.close(); }

    void everyBookRowIsOneFullBookRow();
    void distinctPairsIncludeFurtherEmailAddresses();
    void lookUpsByAddressAndKind();
    void intersectionWithAnAddressList();
    void viewsAreKeptAndMayPrecedeTheirTables();
    void pagesAndSearchesReadTheBooksAsTheViewsList_data();
    void pagesAndSearchesReadTheBooksAsTheViewsList();
};

void TestFullBookViews::everyBookRowIsOneFullBookRow()
{
    Books books(m_fresh.open());
    QVERIFY(books.prepare());
    QVERIFY(books.address.insert(card(QStringLiteral("ann@example.test"), QStringLiteral("Ann"))));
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
        QCOMPARE(query.value(1).toString(), QString());
    }

    // The same address with the same name in two books is one distinct pair; with another
    // name it is two.
    QCOMPARE(distinctRows(books.distinct),
        QStringLiteral("ann@example.test|Ann\nbo@example.test|Bo\ncy@example.test|Cy\ng-1|Team"));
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
    QVERIFY(books.address.insert(card(QStringLiteral("ann@example.test"), QStringLiteral("Ann"),
        { QStringLiteral("ann@example.test"), QStringLiteral("ann@home.test") })));
    QVERIFY(books.address.insert(card(QStringLiteral("bo@example.test"), QStringLiteral("Bo"))));
    QSqlQuery query(m_fresh.db);
    QVERIFY(query.exec(QStringLiteral("INSERT INTO AddressBook (Peer, DisplayName, Folder, Email) VALUES "
                                      "('cy@example.test', 'Cy', 'Contacts', NULL)")));

    QCOMPARE(distinctRows(books.distinct),
        QStringLiteral("ann@example.test|Ann\nann@home.test|Ann\nbo@example.test|Bo\ncy@example.test|Cy"));
    QCOMPARE(books.distinct.selectCount(), qint64(4));
}

void TestFullBookViews::lookUpsByAddressAndKind()
{
    Books books(m_fresh.open());
    QVERIFY(books.prepare());
    QVERIFY(books.address.insert(card(QStringLiteral("ann@example.test"), QStringLiteral("ann@example.test"))));
    QVERIFY(books.address.insert(card(QStringLiteral("ann@example.test"), QStringLiteral("none"))));
    auto member = QSharedPointer<RosterPeer>::create(QStringLiteral("ann@example.test"), QStringLiteral("Ann Lee"));
    QVERIFY(books.roster.insert(member));
    QVERIFY(books.address.insert(card(QStringLiteral("ann@example.test"), QStringLiteral("Annie"))));

    const auto roster = books.full.selectPeer(QStringLiteral("ann@example.test"), ContactPeerItem::Roster);
    QVERIFY(roster);
    QCOMPARE(roster->iid(), member->iid());
    QCOMPARE(roster->folderName(), QStringLiteral("Roster"));
    QVERIFY(!books.full.selectPeer(QStringLiteral("ann@example.test"), ContactPeerItem::Domain));

    const auto named = books.full.selectPeerWithDisplayName(QStringLiteral("ann@example.test"));
    QVERIFY(named);
    QVERIFY(named->displayName() == QLatin1String("Ann Lee") || named->displayName() == QLatin1String("Annie"));
    QVERIFY(!books.full.selectPeerWithDisplayName(QStringLiteral("nobody@example.test")));
}

void TestFullBookViews::intersectionWithAnAddressList()
{
    Books books(m_fresh.open());
    QVERIFY(books.prepare());
    QVERIFY(books.address.insert(card(QStringLiteral("ann@example.test"), QStringLiteral("Ann"))));
    QVERIFY(books.address.insert(card(QStringLiteral("bo@example.test"), QStringLiteral("Bo"))));
    QVERIFY(books.roster.insert(QSharedPointer<RosterPeer>::create(QStringLiteral("bo@example.test"), QString())));

    QCOMPARE(books.full.selectIntersectPeers(QString(), {}, {}).size(), 0);
    QCOMPARE(books.full.selectIntersectPeers(QString(), {}, { "ann@example.test", "bo@example.test" }).size(), 3);
    const auto roster = books.full.selectIntersectPeers(QStringLiteral("Type = ?"),
        { int(ContactPeerItem::PeerType::Roster) }, { "ann@example.test", "bo@example.test" });
    QCOMPARE(roster.size(), 1);
    QCOMPARE(roster.first()->peerName(), QStringLiteral("bo@example.test"));
    // Addresses are bound: a quote in one is only a character of the address.
    QCOMPARE(books.full.selectIntersectPeers(QString(), {}, { "x') OR ('1'='1" }).size(), 0);
    QVERIFY(!books.full.isError());
}

void TestFullBookViews::viewsAreKeptAndMayPrecedeTheirTables()
{
    QSqlDatabase& db = m_fresh.open();
    FullBookDbProvider full(db);
    DistinctFullBookDbProvider distinct(db);
    // Given a new database in which the views come first,
    QVERIFY(full.prepare());
    QVERIFY(distinct.prepare());
    const QString fullSql = viewSql(db, QStringLiteral("v_FullBook"));
    QVERIFY(fullSql.startsWith(QStringLiteral("CREATE VIEW \"v_FullBook\"")));
    // reading them fails until the book tables exist,
    {
        LogCapture log;
        QVERIFY(full.select().isEmpty());
        QVERIFY(full.isError());
    }
    // and preparing them again keeps them as they are.
    QVERIFY(full.prepare());
    QVERIFY(distinct.prepare());
    QCOMPARE(viewSql(db, QStringLiteral("v_FullBook")), fullSql);

    Books books(db);
    QVERIFY(books.prepare());
    QVERIFY(books.address.insert(card(QStringLiteral("ann@example.test"), QStringLiteral("Ann"))));
    QCOMPARE(full.select().size(), 1);
    QCOMPARE(distinct.select().size(), 1);
}

QTEST_GUILESS_MAIN(TestFullBookViews)
#include "tst_fullbookviews.moc"

void TestFullBookViews::pagesAndSearchesReadTheBooksAsTheViewsList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folder");
    QTest::newRow("every row") << QString() << QString();
    QTest::newRow("one folder") << QString() << QStringLiteral("Contacts");
    QTest::newRow("a name") << QStringLiteral("an") << QString();
    QTest::newRow("a further address") << QStringLiteral("home.test") << QString();
    QTest::newRow("a name in a folder") << QStringLiteral("o") << QStringLiteral("example.test");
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
    const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
    if (!text.isEmpty()) {
        condition = QStringLiteral("(\"Peer\" LIKE ? ESCAPE '/' OR \"DisplayName\" LIKE ? ESCAPE '/')");
        values << pattern << pattern;
    }
    if (!folder.isEmpty()) {
        condition += (condition.isEmpty() ? QString() : QStringLiteral(" AND ")) + QStringLiteral("\"Folder\" = ?");
        values << folder;
    }
    const auto names_ = [](const FullBookDbProvider::Vector& rows) {
        QStringList list;
        for (const auto& row : rows)
            list << row->displayName() + QLatin1Char('/') + row->folderName();
        return list;
    };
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
        while (plan.next())
            QVERIFY2(!plan.value(3).toString().contains(QStringLiteral("TEMP B-TREE")),
                qPrintable(plan.value(3).toString()));
    }

    if (text.isEmpty() || !folder.isEmpty())
        return;
    QList<QVariant> bound;
    const QString search = DistinctFullBookDbProvider::searchQuery(pattern, 100, bound);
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
    QVERIFY(!found.isEmpty());
}
