// Address completion on real SQLite files: the distinct-contacts search of one database (its
// filter, limit and the order in which answers replace each other) and the completion list
// that joins the account's and a second book with its status line, through the sorting and
// de-duplicating proxy.

#include "../../Database/DatabaseTestSupport.h"
#include "../Support/LocalBookTestSupport.h"

#include "Contacts/ContactsDatabase.h"
#include "Contacts/Models/ContactsPeerModelCompleter.h"
#include "Contacts/Tables/AddressPeerDbProvider.h"
#include "Contacts/Tables/DomainPeerDbProvider.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using namespace DatabaseTest;

namespace {

// The name serves as the file's base name and is also passed to openDatabase, so each book needs a
// name of its own. When the preparation fails, the function just warns and still returns the
// handle; the failure then surfaces in the callers' checked inserts.
QSqlDatabase openBook(FreshDatabase& files, const QString& name)
{
    QSqlDatabase db = openDatabase(files.filePath(name + QStringLiteral(".db")), name, QString());
    if (!ContactsDatabase::prepareAccountDatabase(db)) {
        qWarning() << "could not prepare" << name;
    }
    return db;
}

// Stores one address book card in the folder Contacts. The addresses in more become further
// e-mails of the same card, which the search lists as rows of their own. Returns whether the
// insert succeeded, so callers wrap it in QVERIFY.
bool addCard(const QSqlDatabase& db, const QString& address, const QString& name, const QStringList& more = {})
{
    auto card = QSharedPointer<AddressPeer>::create(address, name);
    card->setFolderName(QStringLiteral("Contacts"));
    for (const QString& email : more) {
        card->addEmail(ExtendedEMail(ExtendedEMail::Work, email));
    }
    return AddressPeerDbProvider(db).insert(card);
}

// Counterpart of addCard for the domain book: the entry goes through another provider, so it does
// not count in what AddressPeerDbProvider selects.
bool addColleague(const QSqlDatabase& db, const QString& address, const QString& name)
{
    auto entry = QSharedPointer<DomainPeer>::create(address, name);
    entry->setFolderName(QStringLiteral("example.test"));
    return DomainPeerDbProvider(db).insert(entry);
}

// Keeps the model's row order. Tests that care just about which rows were found sort the result
// before comparing it.
QStringList addresses(const QAbstractItemModel& model)
{
    QStringList list;
    for (int row = 0; row < model.rowCount(); ++row) {
        list << model.index(row, 0).data(DistinctContactsPeerModel::PeerStringRole).toString();
    }
    return list;
}

// Reads the display text, which for a completer with a state model includes the status line as one
// more entry.
QStringList texts(const QAbstractItemModel& model)
{
    QStringList list;
    for (int row = 0; row < model.rowCount(); ++row) {
        list << model.index(row, 0).data().toString();
    }
    return list;
}

// Runs one search and waits until the model has no search left.
void search(DistinctContactsPeerModel& model, const QString& text)
{
    // The spy must exist before select() is called, or an early signal would be missed. wait()
    // counts just the signals that arrive while it runs, so the helper relies on the answer coming
    // through the event loop.
    QSignalSpy finished(&model, &DistinctContactsPeerModel::selectFinished);
    model.select(text);
    // A failed QVERIFY leaves this helper, not the calling test: the test is marked as failed but
    // goes on with whatever rows the model holds.
    QVERIFY(finished.wait(5000));
}

} // namespace

// The two books are filled once in initTestCase and then just read, so the row counts in the tests
// depend on exactly that data. A test that has to change stored records opens its own book. Each
// test builds fresh models over the shared connections and drives them through the event loop.
class TestContactsCompletion : public QObject
{
    Q_OBJECT

private:
    // Declared before the two handles, so it is destroyed after them.
    FreshDatabase m_files;
    // Holds 27 entries: 6 cards, 1 colleague and 20 team members. Ann's further e-mail makes that
    // 28 rows for an unlimited search.
    QSqlDatabase m_account;
    // The second book. Its three cards overlap with the account's on purpose, for the
    // de-duplication test.
    QSqlDatabase m_local;

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void searchMatchesAddressesNamesAndFurtherEmails_data();
    void searchMatchesAddressesNamesAndFurtherEmails();
    void rowsAnswerTheirRoles();
    void limitGivesTheFirstRowsByName();
    void emptyTextClearsWithoutQuerying();
    void aNewerSearchIsNeverOverwrittenByAnOlderOne();
    void threeCharacterSearchKeepsRunningUntilALongerAnswers();
    void missingDatabaseFindsNothing();

    void statusLineFollowsTheLimitRule_data();
    void statusLineFollowsTheLimitRule();
    void statusLineIsLastAndCannotBeSelected();
    void theSameContactInTwoBooksIsListedOnce();
    void aCardWhoseEmailListIsNoJsonLeavesTheOthersFound_data();
    void aCardWhoseEmailListIsNoJsonLeavesTheOthersFound();
    void emptyTextLeavesRowsAndText();
    void localAddressBookJoinsAndIsReloaded();
};

void TestContactsCompletion::initTestCase()
{
    m_account = openBook(m_files, QStringLiteral("account"));
    m_local = openBook(m_files, QStringLiteral("local"));
    QVERIFY(addCard(m_account, QStringLiteral("ann@example.test"), QStringLiteral("Ann Lee"),
        { QStringLiteral("ann.lee@work.test") }));
    QVERIFY(addCard(m_account, QStringLiteral("bo@home.test"), QStringLiteral("Bo Berg")));
    QVERIFY(addCard(m_account, QStringLiteral("percent@home.test"), QStringLiteral("100% Sure")));
    QVERIFY(addCard(m_account, QStringLiteral("under_score@home.test"), QStringLiteral("Under Score")));
    QVERIFY(addCard(m_account, QStringLiteral("comma@home.test"), QStringLiteral("Berg, Carl")));
    QVERIFY(addCard(m_account, QStringLiteral("zoe@home.test"), QStringLiteral("zoe")));
    QVERIFY(addColleague(m_account, QStringLiteral("dee@example.test"), QStringLiteral("Dee Park")));
    // Twenty members of one team, named so that their order by name differs from insertion.
    for (int i = 0; i < 20; ++i) {
        // The letters run backwards: i = 0 gives team0 the name "Team t", i = 19 gives team19 the
        // name "Team a". A limited search that took rows in insertion order would therefore return
        // the wrong end of the alphabet.
        QVERIFY(addColleague(m_account, QStringLiteral("team%1@example.test").arg(i),
            QStringLiteral("Team %1").arg(QChar(QLatin1Char('t' - i)))));
    }
    QVERIFY(addCard(m_local, QStringLiteral("ann@example.test"), QStringLiteral("Ann Lee")));
    // Differs from the card before it in case alone. The database keeps both as separate rows, and
    // folding them together is left to the proxy.
    QVERIFY(addCard(m_local, QStringLiteral("ANN@EXAMPLE.TEST"), QStringLiteral("ANN LEE")));
    QVERIFY(addCard(m_local, QStringLiteral("eve@local.test"), QStringLiteral("Eve Local")));
}

// The handles are reset first, so that this object holds no copy of a connection when the files
// are closed.
void TestContactsCompletion::cleanupTestCase()
{
    m_account = QSqlDatabase();
    m_local = QSqlDatabase();
    m_files.close();
}

// The expected addresses are written in sorted order, because the test sorts what it finds before
// comparing.
void TestContactsCompletion::searchMatchesAddressesNamesAndFurtherEmails_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("name, any case") << "bERG" << QStringList { "bo@home.test", "comma@home.test" };
    QTest::newRow("address") << "home.test"
                             << QStringList { "bo@home.test", "comma@home.test", "percent@home.test",
                                    "under_score@home.test", "zoe@home.test" };
    QTest::newRow("further e-mail of a card") << "work.test" << QStringList { "ann.lee@work.test" };
    // Taken as a wildcard, the percent sign would reduce the search to "contains 0" and also find
    // team0 and team10. As plain text it fits the name "100% Sure" alone.
    QTest::newRow("percent is literal") << "0%" << QStringList { "percent@home.test" };
    QTest::newRow("underscore is literal") << "r_s" << QStringList { "under_score@home.test" };
    // No address or name in the book contains a slash, so any row here would mean that the slash
    // was not searched for as text.
    QTest::newRow("slash is literal") << "/" << QStringList {};
    QTest::newRow("quote stays a value") << "'; DROP TABLE AddressBook; --" << QStringList {};
    QTest::newRow("nothing") << "zzz" << QStringList {};
}

void TestContactsCompletion::searchMatchesAddressesNamesAndFurtherEmails()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    DistinctContactsPeerModel model(m_account);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    search(model, text);
    QStringList found = addresses(model);
    // Row order is not the subject here; limitGivesTheFirstRowsByName checks it.
    found.sort();
    QCOMPARE(found, expected);
    // isSelected() is false again once the search has ended. theSameContactInTwoBooksIsListedOnce
    // uses the same flag to wait for both of its sources.
    QVERIFY(!model.isSelected());
    // The six cards from initTestCase must still be there after each search text, including the
    // one that contains a DROP TABLE statement. Colleagues are stored elsewhere and do not count.
    QCOMPARE(AddressPeerDbProvider(m_account).select().size(), 6);
}

void TestContactsCompletion::rowsAnswerTheirRoles()
{
    DistinctContactsPeerModel model(m_account);
    // The text occurs in one address and in no name, which gives the single row that the role
    // checks need.
    search(model, QStringLiteral("comma"));
    QCOMPARE(model.rowCount(), 1);
    const QModelIndex row = model.index(0, 0);
    // A name with a comma is quoted, so that the text reads as one address.
    QCOMPARE(row.data().toString(), QStringLiteral("\"Berg, Carl <comma@home.test>\""));
    QCOMPARE(row.data(DistinctContactsPeerModel::DisplayNameRole).toString(), QStringLiteral("Berg, Carl"));
    QCOMPARE(row.data(DistinctContactsPeerModel::PeerStringRole).toString(), QStringLiteral("comma@home.test"));
    const auto peer = row.data(DistinctContactsPeerModel::PeerRole).value<QSharedPointer<Peer>>();
    QVERIFY(peer);
    // Compares the pointers, so the role and fetchPeer must hand out the same object and not two
    // equal copies.
    QCOMPARE(peer, model.fetchPeer(row));
    QVERIFY(!row.data(Qt::DecorationRole).isValid());
    // The expected message has to be registered before the call that logs it, and the test fails
    // if it does not arrive. Row 5 does not exist in a model of one row, so fetchPeer must report
    // it and return a null pointer.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("out of range 1$")));
    QVERIFY(!model.fetchPeer(model.index(0, 0).sibling(5, 0)));
}

// Twenty entries match "team" and the limit is 11, so the names must run from "Team a" to "Team
// k", that is from team19 down to team9. The names are compared in model order without sorting,
// which also proves that the rows are ordered before they are cut.
void TestContactsCompletion::limitGivesTheFirstRowsByName()
{
    DistinctContactsPeerModel model(m_account);
    model.setLimit(11);
    search(model, QStringLiteral("team"));
    QStringList expected;
    for (char c = 'a'; c <= 'k'; ++c) {
        expected << QStringLiteral("Team %1").arg(QLatin1Char(c));
    }
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row) {
        names << model.index(row, 0).data(DistinctContactsPeerModel::DisplayNameRole).toString();
    }
    QCOMPARE(names, expected);

    // A limit of -1 lifts the restriction: the next search returns far more than 11 rows. select()
    // with an empty text matches everything, whereas selectFindString() with an empty text clears
    // the model.
    model.setLimit(-1);
    search(model, QString());
    QCOMPARE(model.rowCount(), 28); // every distinct pair, the further e-mail included
}

void TestContactsCompletion::emptyTextClearsWithoutQuerying()
{
    DistinctContactsPeerModel model(m_account);
    search(model, QStringLiteral("bo"));
    QCOMPARE(model.rowCount(), 1);
    // Created after the first search, so it counts just what the call with the empty text starts.
    QSignalSpy started(&model, &DistinctContactsPeerModel::selectStarted);
    model.selectFindString(QString());
    // Checked without waiting: the rows must be gone when selectFindString returns, not after a
    // later answer.
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(started.count(), 0);
}

// Four searches are issued with no event loop in between, so they overlap. Together they must
// announce one start and one end, and the rows must belong to the last text. The rounds repeat
// this because the order in which overlapping answers arrive may differ from run to run.
void TestContactsCompletion::aNewerSearchIsNeverOverwrittenByAnOlderOne()
{
    DistinctContactsPeerModel model(m_account);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (int round = 0; round < 20; ++round) {
        // New spies in each round, so the counts below start from zero while the model still holds
        // the rows of the round before.
        QSignalSpy finished(&model, &DistinctContactsPeerModel::selectFinished);
        QSignalSpy started(&model, &DistinctContactsPeerModel::selectStarted);
        model.select(QStringLiteral("example"));
        model.select(QStringLiteral("te"));
        model.select(QStringLiteral("bo@"));
        model.select(QStringLiteral("percent"));
        // wait() sees just new signals. The second condition covers a search that had already
        // finished before the wait began.
        QVERIFY(finished.wait(5000) || finished.count() > 0);
        QCOMPARE(started.count(), 1);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(addresses(model), QStringList { "percent@home.test" });
    }
}

// Both outcomes are allowed while the searches overlap: the rows for "tea" may appear first and be
// replaced, which makes two insertions, or just the rows for "team1" are inserted, which makes
// one. The final rows must be the same either way.
void TestContactsCompletion::threeCharacterSearchKeepsRunningUntilALongerAnswers()
{
    DistinctContactsPeerModel model(m_account);
    QSignalSpy finished(&model, &DistinctContactsPeerModel::selectFinished);
    int answers = 0;
    connect(&model, &QAbstractItemModel::rowsInserted, this, [&answers] { ++answers; });
    model.select(QStringLiteral("tea"));
    model.select(QStringLiteral("team1"));
    QVERIFY(finished.wait(5000));
    // Whichever answered first, the longer text's rows are the ones that stay.
    QVERIFY(answers == 1 || answers == 2);
    // "team1" matches team1 and team10 to team19, so eleven addresses are expected.
    QStringList expected { "team1@example.test" };
    for (int i = 10; i < 20; ++i) {
        expected << QStringLiteral("team%1@example.test").arg(i);
    }
    QStringList found = addresses(model);
    found.sort();
    // The expected list needs sorting too: by character code "team10@" comes before "team1@",
    // because '0' is lower than '@'.
    expected.sort();
    QCOMPARE(found, expected);
}

// A search on an invalid connection must still end with selectFinished, or whoever waits for the
// signal would hang. It logs a warning and leaves the model empty.
void TestContactsCompletion::missingDatabaseFindsNothing()
{
    DistinctContactsPeerModel model { QSqlDatabase() };
    QSignalSpy finished(&model, &DistinctContactsPeerModel::selectFinished);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("copy db connection")));
    model.select(QStringLiteral("ann"));
    QVERIFY(finished.wait(5000));
    QCOMPARE(model.rowCount(), 0);
}

void TestContactsCompletion::statusLineFollowsTheLimitRule_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("accountRows");
    QTest::addColumn<QString>("status");
    // The sources read one row beyond the limit, so that the line can tell there are more.
    QTest::newRow("more than the limit") << 10 << "team" << 11 << "more...";
    // Two rows because Ann's card counts once for each of her addresses.
    QTest::newRow("within the limit") << 10 << "ann" << 2 << "";
    // The source may read 3 rows but finds 2, so nothing lies beyond the limit and the line stays
    // empty. This is the boundary case next to "more than the limit".
    QTest::newRow("exactly the limit") << 2 << "ann" << 2 << "";
    QTest::newRow("nothing anywhere") << 10 << "nobody" << 0 << "empty";
    // With a limit of -1 the source is set to 0, which evidently does not cut its rows, since one
    // is still found. One row is more than -1, so the line reads "more...".
    QTest::newRow("no limit: any row is more") << -1 << "bo@" << 1 << "more...";
}

void TestContactsCompletion::statusLineFollowsTheLimitRule()
{
    QFETCH(int, limit);
    QFETCH(QString, text);
    QFETCH(int, accountRows);
    QFETCH(QString, status);
    ContactsPeerModelCompleter completer;
    completer.setContactsModel(new DistinctContactsPeerModel(m_account, &completer));
    completer.setStateModel(new StateStringModel(&completer));
    QAbstractItemModelTester tester(&completer, QAbstractItemModelTester::FailureReportingMode::QtTest);
    completer.setLimit(limit);
    // The extra row is what tells "exactly the limit" from "more": with a limit of 10 the source
    // may return 11 rows.
    QCOMPARE(completer.contactsModel()->limit(), limit + 1);
    QCOMPARE(completer.stateModel()->state(), StateStringModel::EmptyResult);

    QSignalSpy finished(&completer, &ContactsPeerModelCompleter::selectFinished);
    QSignalSpy states(completer.stateModel(), &QAbstractItemModel::dataChanged);
    completer.selectFindString(text);
    // Read directly after the call, before the event loop runs: the line must switch to loading at
    // once and not when the first answer arrives.
    QCOMPARE(completer.stateModel()->state(), StateStringModel::Loading);
    QCOMPARE(completer.stateModel()->index(0).data().toString(), QStringLiteral("loading..."));
    QVERIFY(finished.wait(5000));
    QCOMPARE(completer.contactsModel()->rowCount(), accountRows);
    // The status line takes up a row even when its text is empty, hence the extra one. No local
    // source is set here, so the other rows all come from the account.
    QCOMPARE(completer.rowCount(), accountRows + 1);
    QCOMPARE(completer.index(accountRows, 0).data().toString(), status);
    QVERIFY(states.count() >= 1);
}

void TestContactsCompletion::statusLineIsLastAndCannotBeSelected()
{
    ContactsPeerModelCompleter completer;
    completer.setContactsModel(new DistinctContactsPeerModel(m_account, &completer));
    completer.setStateModel(new StateStringModel(&completer));
    // Five addresses match "home.test", one more than the limit, which yields "more...". The proxy
    // shows all five; the extra row is not cut off.
    completer.setLimit(4);
    DistinctContactsPeerProxyModel proxy;
    proxy.setSourceModel(&completer);
    proxy.sort(0, Qt::AscendingOrder);
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy finished(&completer, &ContactsPeerModelCompleter::selectFinished);
    completer.selectFindString(QStringLiteral("home.test"));
    QVERIFY(finished.wait(5000));
    // "zoe" sorts after "more..." by text; the status line still comes last.
    QCOMPARE(texts(proxy),
        (QStringList { "\"Berg, Carl <comma@home.test>\"", "100% Sure <percent@home.test>", "Bo Berg <bo@home.test>",
            "Under Score <under_score@home.test>", "zoe <zoe@home.test>", "more..." }));
    const QModelIndex status = proxy.index(proxy.rowCount() - 1, 0);
    // Without any flags the row can be neither selected nor activated, so a view cannot offer it
    // as an address.
    QCOMPARE(status.flags(), Qt::NoItemFlags);
}

// The completer joins the rows of both books unfiltered; the proxy on top drops the repeats. No
// state model is set, so the list holds contacts alone.
void TestContactsCompletion::theSameContactInTwoBooksIsListedOnce()
{
    ContactsPeerModelCompleter completer;
    completer.setContactsModel(new DistinctContactsPeerModel(m_account, &completer));
    completer.setLocalContactsModel(new DistinctContactsPeerModel(m_local, &completer));
    DistinctContactsPeerProxyModel proxy;
    proxy.setSourceModel(&completer);
    proxy.sort(0, Qt::AscendingOrder);
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy finished(&completer, &ContactsPeerModelCompleter::selectFinished);
    completer.selectFindString(QStringLiteral("a"));
    // Waits for both sources to be idle, not just for a signal, because the checks below need the
    // rows of both books.
    QTRY_VERIFY(!completer.contactsModel()->isSelected() && !completer.localContactsModel()->isSelected()
        && finished.count() > 0);
    // Both spellings of Ann and also Eve, whose address has an "a" in "local". The source itself
    // thus does not merge entries that differ in case.
    QCOMPARE(completer.localContactsModel()->rowCount(), 3);
    const QStringList shown = texts(proxy);
    // Ann is in both books, once more in capitals: one row, the account's.
    QCOMPARE(shown.filter(QStringLiteral("ann@"), Qt::CaseInsensitive), QStringList { "Ann Lee <ann@example.test>" });
    const QModelIndexList ann = proxy.match(proxy.index(0, 0), Qt::DisplayRole, QStringLiteral("Ann Lee <ann@"), 1);
    QCOMPARE(ann.size(), 1);
    // Two steps back: the proxy's index leads to the completer's, and that one to the source
    // model. The surviving row must come from the account, not from the local book.
    QCOMPARE(completer.mapToSource(proxy.mapToSource(ann.first())).model(), completer.contactsModel());
    QVERIFY(shown.contains(QStringLiteral("Eve Local <eve@local.test>")));
}

// Each row names the table to damage, the record in it and the text to store as its e-mail list.
// Both tables are covered because one search reads cards and colleagues together.
void TestContactsCompletion::aCardWhoseEmailListIsNoJsonLeavesTheOthersFound_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("peer");
    QTest::addColumn<QString>("stored");
    QTest::newRow("address book, empty text") << "AddressBook"
                                              << "bo@home.test"
                                              << "";
    QTest::newRow("address book, not JSON") << "AddressBook"
                                            << "bo@home.test"
                                            << "none";
    QTest::newRow("domain book, empty text") << "DomainBook"
                                             << "boris@example.test"
                                             << "";
}

// A record whose e-mail list is no JSON (an empty text) has no further e-mails; the search
// still finds everyone, that record by its own address.
void TestContactsCompletion::aCardWhoseEmailListIsNoJsonLeavesTheOthersFound()
{
    QFETCH(QString, book);
    QFETCH(QString, peer);
    QFETCH(QString, stored);
    static int round = 0;
    // The function runs once for each data row. The static counter gives every run its own
    // database (nojson1, nojson2, nojson3), so the damage of one case cannot reach the next or the
    // shared books.
    QSqlDatabase db = openBook(m_files, QStringLiteral("nojson%1").arg(++round));
    // Bob keeps a valid list with a further address, so the test also shows that reading the other
    // lists still works beside the damaged one.
    QVERIFY(addCard(db, QStringLiteral("bob@example.test"), QStringLiteral("Bob Stone"),
        { QStringLiteral("bob.stone@work.test") }));
    QVERIFY(addCard(db, QStringLiteral("bo@home.test"), QStringLiteral("Bo Berg")));
    QVERIFY(addColleague(db, QStringLiteral("boris@example.test"), QStringLiteral("Boris Park")));
    QSqlQuery blank(db);
    // A table name cannot be a bound value in SQL, so it is put into the text; it comes from the
    // fixed data rows above. The other two values are bound.
    QVERIFY(blank.prepare(QStringLiteral("UPDATE %1 SET Email = ? WHERE Peer = ?").arg(book)));
    blank.addBindValue(stored);
    blank.addBindValue(peer);
    QVERIFY2(blank.exec(), qPrintable(blank.lastError().text()));
    // Makes sure that the update hit its record. With a mistyped address nothing would be damaged
    // and the search would pass without testing anything.
    QCOMPARE(blank.numRowsAffected(), 1);
    DistinctContactsPeerModel model(db);
    search(model, QStringLiteral("bo"));
    QStringList found = addresses(model);
    found.sort();
    QCOMPARE(found, (QStringList { "bo@home.test", "bob.stone@work.test", "bob@example.test", "boris@example.test" }));
}

// The completer treats an empty text differently from its source model: selectFindString() ignores
// it and keeps both rows and text, while the model's function of the same name clears the rows.
// Reading everything takes an explicit select().
void TestContactsCompletion::emptyTextLeavesRowsAndText()
{
    ContactsPeerModelCompleter completer;
    completer.setContactsModel(new DistinctContactsPeerModel(m_account, &completer));
    QSignalSpy finished(&completer, &ContactsPeerModelCompleter::selectFinished);
    completer.selectFindString(QStringLiteral("bo@"));
    QVERIFY(finished.wait(5000));
    QSignalSpy started(&completer, &ContactsPeerModelCompleter::selectStarted);
    completer.selectFindString(QString());
    QCOMPARE(completer.findString(), QStringLiteral("bo@"));
    QCOMPARE(completer.rowCount(), 1);
    QCOMPARE(started.count(), 0);

    // select() without a text also resets the stored find string. The 28 rows are the whole
    // account book, with no status line because no state model is set.
    completer.select();
    QVERIFY(finished.wait(5000));
    QVERIFY(completer.findString().isEmpty());
    QCOMPARE(completer.rowCount(), 28);
}

QTEST_MAIN(TestContactsCompletion)
#include "tst_contactscompletion.moc"

// The completer of the recipient fields searches the local address book too, once its
// database is open, and takes a new source when a new copy of it arrives.
void TestContactsCompletion::localAddressBookJoinsAndIsReloaded()
{
    QVERIFY(LocalBookTest::openWithEntry(QStringLiteral("zed@local.test"), QStringLiteral("Zed Local")));

    std::unique_ptr<ContactsPeerModelCompleter> completer(
        ContactsPeerModelCompleter::createContactsPeerModelComleter(nullptr, true, nullptr));
    QAbstractItemModelTester tester(completer.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A QPointer turns null when its object is deleted, which lets the test observe the end of the
    // replaced source without touching a dangling pointer.
    QPointer<DistinctContactsPeerModel> first = completer->localContactsModel();
    QVERIFY(first);
    // Listens to the local source itself, so that an answer from the account's source cannot end
    // the wait early.
    QSignalSpy finished(first.data(), &DistinctContactsPeerModel::selectFinished);
    completer->selectFindString(QStringLiteral("zed"));
    QVERIFY(finished.wait(5000));
    QCOMPARE(first->rowCount(), 1);
    QCOMPARE(first->index(0, 0).data().toString(), QStringLiteral("Zed Local <zed@local.test>"));

    // Emitted by hand to stand for the arrival of a new copy. The replacement must be in place
    // when the signal returns, since the next checks do not wait.
    Q_EMIT LocalAddressBook::instance()->localDbIsReady();
    QVERIFY(completer->localContactsModel());
    QVERIFY(completer->localContactsModel() != first.data());
    // The new source starts empty although "zed" was searched before; at this point none of the
    // old rows have been carried over.
    QCOMPARE(completer->localContactsModel()->rowCount(), 0);
    // The old source may be deleted later from the event loop, so this check retries.
    QTRY_VERIFY(!first);
    // The account's source, the status line and one local source.
    QCOMPARE(completer->sourceModels().size(), 3);
}
