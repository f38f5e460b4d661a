// The paged contact list on a real SQLite file: counting and pages loaded on demand, the
// search and folder conditions, the rows' roles and child rows, and the changes the books
// announce applied to the rows held, with and without a search text.

#include "../../Database/DatabaseTestSupport.h"

#include "Contacts/ContactsDatabase.h"
#include "Contacts/Models/ContactsPeerModel.h"
#include "Contacts/Tables/AddressPeerDbProvider.h"
#include "Contacts/Tables/ContactSearchTable.h"
#include "Contacts/Tables/DomainPeerDbProvider.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace DatabaseTest;

namespace {

// Cards sort before colleagues by name ("Card" < "Colleague"), so in the unfiltered list the cards
// hold rows 0 to 44 and the colleagues rows 45 to 49. Many tests use these row numbers as
// literals; a change of either constant means going through them.
constexpr int Cards = 45;
constexpr int Colleagues = 5;

// The two-digit, zero-padded number makes the text order equal the numeric order, so cardName(i)
// is what row i shows: 7 gives "Card 07". Unpadded, "Card 10" would sort before "Card 2" and the
// row checks would no longer hold.
QString cardName(int i)
{
    return QStringLiteral("Card %1").arg(i, 2, 10, QLatin1Char('0'));
}

// Waits for the count of the current condition.
bool selectAndWait(ContactsPeerModel& model)
{
    // The spy has to exist before select() is called, or an early signal would be missed.
    QSignalSpy finished(&model, &ContactsPeerModel::selectFinished);
    model.select();
    // wait() counts signals that arrive while it runs the event loop. The helper therefore relies
    // on select() returning before the count is finished, and gives false after five seconds
    // without a result.
    return finished.wait(5000);
}

// Asks for every row and waits until each is loaded.
bool loadAll(ContactsPeerModel& model)
{
    // A page brings many rows at once, so for most rows the check below finds the data already
    // there and the loop moves on. True means that each row was loaded when its turn came. With a
    // small loaded rows limit, the first rows can be empty again by the time the loop ends.
    for (int row = 0; row < model.rowCount(); ++row) {
        if (!model.index(row, 0).data(BaseContactsPeerModel::isLoadedData).toBool()) {
            // The returned value is dropped on purpose: asking for the name is what starts the
            // page, while the role tested above starts nothing.
            model.index(row, 0).data(BaseContactsPeerModel::DisplayName);
            if (!MaerluneTest::waitFor(
                    [&] { return model.index(row, 0).data(BaseContactsPeerModel::isLoadedData).toBool(); }, 5000)) {
                return false;
            }
        }
    }
    return true;
}

// A row that is not loaded adds an empty string here and also starts a page, so callers run
// loadAll() first.
QStringList names(ContactsPeerModel& model)
{
    QStringList list;
    for (int row = 0; row < model.rowCount(); ++row) {
        list << model.index(row, 0).data(BaseContactsPeerModel::DisplayName).toString();
    }
    return list;
}

} // namespace

// The tests share one database filled once in initTestCase(), and each makes its own model on it.
// Later tests count on all 50 stored rows with their first names, so a test may change the rows a
// model holds but must not write to the books.
class TestContactsPeerModel : public QObject
{
    Q_OBJECT

private:
    FreshDatabase m_files;
    QSqlDatabase m_db;
    QSharedPointer<AddressPeer> m_twoAddresses;

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase()
    {
        // A QSqlDatabase is a handle that shares its connection, and Qt warns that a connection is
        // still in use if it is removed while such a handle exists. The member is therefore
        // emptied before the files are closed.
        m_db = QSqlDatabase();
        m_files.close();
    }

    void countsThenLoadsPagesOnDemand();
    void passesTheModelTester();
    void conditions_data();
    void conditions();
    void conditionTextAndValues();
    void rowsAnswerRolesAndChildRows();
    void selectDropsAPageOfTheEarlierCondition();
    void overlappingSelectsStartAndFinishOnce();
    void changesApplyToTheRowsHeld();
    void aPageIsReadOnFromTheLoadedRowAboveIt();
    void changesWithASearchTextFollowTheMatches();
    void domainEntriesFollowTheLastIid();
    void loadedRowsStayBoundedAcrossAScroll();
    void aCardRemovedFromAnEmptiedRowKeepsTheShownRows();
};

void TestContactsPeerModel::initTestCase()
{
    // The option turns on the REGEXP operator in Qt's SQLite driver; SQLite has the syntax but no
    // function behind it by default. The e-mail part of the search condition needs it.
    m_db = openDatabase(m_files.filePath(QStringLiteral("contacts.db")), QStringLiteral("contacts"),
        QStringLiteral("QSQLITE_ENABLE_REGEXP"));
    QVERIFY(ContactsDatabase::prepareAccountDatabase(m_db));
    AddressPeerDbProvider cards(m_db);
    // The cards go into an empty table in order, so card i gets IID i + 1. Tests that build a peer
    // by hand rely on this, such as IID 41 for card 40.
    for (int i = 0; i < Cards; ++i) {
        auto card = QSharedPointer<AddressPeer>::create(QStringLiteral("card%1@home.test").arg(i), cardName(i));
        card->setFolderName(QStringLiteral("Contacts"));
        card->addEmail(ExtendedEMail(ExtendedEMail::Home, QStringLiteral("card%1@home.test").arg(i)));
        // Card 07 is the one with two addresses, which gives it two child rows, and with an
        // organization. The brackets in its second address also serve the test that search text is
        // not read as a pattern.
        if (i == 7) {
            card->addEmail(ExtendedEMail(ExtendedEMail::Work, QStringLiteral("seven(work)@corp.test")));
            card->setOrganization(QStringLiteral("Corp"));
            m_twoAddresses = card;
        }
        QVERIFY(cards.insert(card));
    }
    DomainPeerDbProvider domain(m_db);
    // These entries get the IIDs 1 to 5 in their own table, so the highest one equals Colleagues.
    // domainEntriesFollowTheLastIid() builds on that.
    for (int i = 0; i < Colleagues; ++i) {
        auto entry = QSharedPointer<DomainPeer>::create(
            QStringLiteral("colleague%1@example.test").arg(i), QStringLiteral("Colleague %1").arg(i));
        entry->setFolderName(QStringLiteral("example.test"));
        QVERIFY(domain.insert(entry));
    }
}

void TestContactsPeerModel::countsThenLoadsPagesOnDemand()
{
    ContactsPeerModel model(nullptr, m_db);
    // Constructing the model counts nothing; the list stays empty until the first select() has
    // finished.
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(selectAndWait(model));
    QCOMPARE(model.rowCount(), Cards + Colleagues);
    QCOMPARE(model.columnCount(), 4);

    // Asking whether a row is loaded loads nothing; asking for its name loads its page.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QCOMPARE(model.index(45, 0).data(BaseContactsPeerModel::isLoadedData).toBool(), false);
    // The first request answers at once with an invalid value and the page arrives later, so a
    // view must wait for dataChanged to get the name.
    QVERIFY(!model.index(45, 0).data(BaseContactsPeerModel::DisplayName).isValid());
    model.index(46, 0).data(BaseContactsPeerModel::DisplayName); // covered by the running page
    QVERIFY(changed.wait(5000));
    // Two rows were asked for, but one signal came: the request for row 46 did not start a page of
    // its own.
    QCOMPARE(changed.count(), 1);
    // The signal spans the page from the row asked for to the end of the list, rows 45 to 49, and
    // reaches the last of the four columns, number 3.
    QCOMPARE(changed.first().at(0).toModelIndex().row(), 45);
    QCOMPARE(changed.first().at(1).toModelIndex().row(), 49);
    QCOMPARE(changed.first().at(1).toModelIndex().column(), 3);
    for (int row = 45; row < 50; ++row) {
        QVERIFY(model.index(row, 0).data(BaseContactsPeerModel::isLoadedData).toBool());
    }
    // A page begins at the row asked for and does not reach upwards, so the row just above is
    // still empty.
    QVERIFY(!model.index(44, 0).data(BaseContactsPeerModel::isLoadedData).toBool());

    QVERIFY(loadAll(model));
    const QStringList all = names(model);
    QCOMPARE(all.first(), QStringLiteral("Card 00"));
    QCOMPARE(all.last(), QStringLiteral("Colleague 4"));
    // Comparing with a sorted copy shows that the pages join in name order, with no row misplaced
    // where one page meets the next.
    QStringList sorted = all;
    sorted.sort();
    QCOMPARE(all, sorted);
}

// A list scrolled end to end keeps a bounded number of rows with their contact: the rows far
// from the page read last are emptied (a contact's child rows go first) and read again, in the
// stored order and with their child rows, when a view comes back to them.
void TestContactsPeerModel::loadedRowsStayBoundedAcrossAScroll()
{
    ContactsPeerModel model(nullptr, m_db);
    // The tester is attached before the first select(), so it checks the signals for the count,
    // for the loaded pages and for the emptied rows with their child rows.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setLoadedRowsLimit(30);
    QVERIFY(selectAndWait(model));
    QStringList scrolled;
    // The highest number of loaded rows seen after any step. The limit has to hold all the way
    // down the list, not just at its end.
    int most = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        model.index(row, 0).data(BaseContactsPeerModel::DisplayName);
        QVERIFY(MaerluneTest::waitFor(
            [&] { return model.index(row, 0).data(BaseContactsPeerModel::isLoadedData).toBool(); }, 5000));
        scrolled << model.index(row, 0).data(BaseContactsPeerModel::DisplayName).toString();
        // Reading PeerObject attaches the record and with it the child rows, so it comes before
        // the count. This gives the later emptying a row with children to deal with.
        if (row == 7) {
            QVERIFY(model.index(row, 0).data(BaseContactsPeerModel::PeerObject).isValid());
            QCOMPARE(model.rowCount(model.index(row, 0)), 2);
        }
        most = std::max(most, model.loadedRowCount());
    }
    QCOMPARE(scrolled.size(), Cards + Colleagues);
    QCOMPARE(scrolled.first(), cardName(0));
    QCOMPARE(scrolled.last(), QStringLiteral("Colleague 4"));
    QStringList sorted = scrolled;
    sorted.sort();
    QCOMPARE(scrolled, sorted);
    QVERIFY2(most <= 30, qPrintable(QString::number(most)));
    // Card 07, shown with its two child rows on the way down, was emptied with them and reads
    // again whole.
    const QModelIndex seven = model.index(7, 0);
    // All 50 rows were read and at most 30 may stay loaded, so at least 20 are empty by now. Row 7
    // is among those farthest from the last page.
    QVERIFY(!seven.data(BaseContactsPeerModel::isLoadedData).toBool());
    QCOMPARE(model.rowCount(seven), 0);
    // The index taken above can still be used: emptying takes a row's contact and child rows but
    // leaves the row itself in place. Asking for the name starts its page again.
    seven.data(BaseContactsPeerModel::DisplayName);
    QVERIFY(MaerluneTest::waitFor([&] { return seven.data(BaseContactsPeerModel::isLoadedData).toBool(); }, 5000));
    QCOMPARE(seven.data(BaseContactsPeerModel::DisplayName).toString(), cardName(7));
    QVERIFY(seven.data(BaseContactsPeerModel::PeerObject).isValid());
    QCOMPARE(model.rowCount(seven), 2);
}

// A card removed from an emptied row takes one of the empty rows where its name puts it (not
// the last row, which a view shows): the rows shown keep their contacts, those below it one row
// up, as the stored list without it has them.
void TestContactsPeerModel::aCardRemovedFromAnEmptiedRowKeepsTheShownRows()
{
    ContactsPeerModel model(nullptr, m_db);
    model.setLoadedRowsLimit(30);
    QVERIFY(selectAndWait(model));
    QVERIFY(loadAll(model));
    QMap<int, QString> shown;
    // The first emptied row that belongs to a card, or -1 if there is none. It must be below Cards
    // because the IID is worked out from the row number further down.
    int gap = -1;
    for (int row = 0; row < model.rowCount(); ++row) {
        // The loaded state is tested before the name is read. Reading the name of an emptied row
        // would start a page and change which rows are held while they are being recorded.
        if (model.index(row, 0).data(BaseContactsPeerModel::isLoadedData).toBool()) {
            shown.insert(row, model.index(row, 0).data(BaseContactsPeerModel::DisplayName).toString());
        } else if (gap < 0 && row < Cards) {
            gap = row;
        }
    }
    // Given the rows at the end shown and the first rows emptied.
    QVERIFY(gap >= 0 && !shown.isEmpty() && shown.firstKey() > gap && shown.lastKey() == model.rowCount() - 1);
    auto gone = QSharedPointer<AddressPeer>::create(QStringLiteral("card%1@home.test").arg(gap), cardName(gap));
    gone->setIID(gap + 1);
    gone->setFolderName(QStringLiteral("Contacts"));
    model.deletePeer(gone);
    QCOMPARE(model.rowCount(), Cards + Colleagues - 1);
    for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
        // Every recorded row lies below the gap, as checked above, so each moves up by exactly
        // one: a card shown at row 30 is expected at row 29.
        const QModelIndex now = model.index(it.key() - 1, 0);
        // This comes before the name is read, so that a row emptied by the removal fails here
        // instead of starting a new page.
        QVERIFY2(now.data(BaseContactsPeerModel::isLoadedData).toBool(), qPrintable(it.value()));
        QCOMPARE(now.data(BaseContactsPeerModel::DisplayName).toString(), it.value());
    }
}

void TestContactsPeerModel::passesTheModelTester()
{
    ContactsPeerModel model(nullptr, m_db);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(selectAndWait(model));
    QVERIFY(loadAll(model));
    // Child rows appear once a row's record is attached.
    const QModelIndex seven = model.match(model.index(0, 0), BaseContactsPeerModel::DisplayName, cardName(7)).value(0);
    // match() gives an empty list when nothing fits, and value(0) then gives an invalid index,
    // which this line catches. The match compares names, which is why all rows were loaded first.
    QVERIFY(seven.isValid());
    QVERIFY(seven.data(BaseContactsPeerModel::PeerObject).isValid());
    QCOMPARE(model.rowCount(seven), 2);
    // A second condition on the same model lets the tester watch a filled list, child rows
    // included, being replaced by another one.
    model.setFindString(QStringLiteral("Card 1"), false);
    QVERIFY(selectAndWait(model));
    QVERIFY(loadAll(model));
    QCOMPARE(model.rowCount(), 10);
}

void TestContactsPeerModel::conditions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("everywhere");
    QTest::addColumn<int>("rows");
    QTest::newRow("everything") << ""
                                << "" << false << Cards + Colleagues;
    QTest::newRow("name, any case") << "colleague"
                                    << "" << false << Colleagues;
    // Six addresses contain the text: card4 and card40 to card44. The names do not, because of the
    // blank in "Card 04".
    QTest::newRow("address") << "card4"
                             << "" << false << 6;
    QTest::newRow("further e-mail address") << "corp.test"
                                            << "" << false << 1;
    // Read as a regular expression, the brackets would form a group and the text would look for
    // "sevenwork", which no address contains.
    QTest::newRow("pattern characters are plain text") << "seven(work)"
                                                       << "" << false << 1;
    // Unescaped in a LIKE pattern, the sign would match all 50 rows instead of none.
    QTest::newRow("percent is plain text") << "%"
                                           << "" << false << 0;
    QTest::newRow("folder") << ""
                            << "example.test" << false << Colleagues;
    // The text alone fits 45 rows and the folder alone 5, but no row meets both.
    QTest::newRow("folder and text") << "card"
                                     << "example.test" << false << 0;
    QTest::newRow("everywhere ignores the folder") << "card"
                                                   << "example.test" << true << Cards;
    // No roster contact was stored, so the count is 0. That this folder name is translated to
    // another one is checked in conditionTextAndValues().
    QTest::newRow("the roster's folder") << ""
                                         << "Buddies" << false << 0;
}

void TestContactsPeerModel::conditions()
{
    QFETCH(QString, text);
    QFETCH(QString, folder);
    QFETCH(bool, everywhere);
    QFETCH(int, rows);
    ContactsPeerModel model(nullptr, m_db);
    model.setFindString(text, everywhere);
    // A null folder stands for no folder condition at all, which is not the same as a mailbox with
    // an empty name.
    model.setFilterFolder(folder.isEmpty() ? nullptr : QSharedPointer<Kestrune::Mail::Mailbox>::create(folder));
    QVERIFY(selectAndWait(model));
    QCOMPARE(model.rowCount(), rows);
    // The book is read directly and without a condition, so a small row count above comes from the
    // filter and not from missing cards.
    QCOMPARE(AddressPeerDbProvider(m_db).select().size(), Cards);
}

void TestContactsPeerModel::conditionTextAndValues()
{
    ContactsPeerModel model(nullptr, m_db);
    model.setFindString(QString(), true);
    // Searching everywhere has no effect without a text: the flag is dropped, so the folder set
    // next still limits the list.
    QVERIFY(!model.flagFindEverywhere());
    model.setFilterFolder(QSharedPointer<Kestrune::Mail::Mailbox>::create(QStringLiteral("Buddies")));
    QString condition;
    QList<QVariant> values;
    model.createFilterStringWithValues(condition, values);
    QCOMPARE(condition, QStringLiteral("\"Folder\" = ?"));
    // The folder is set as "Buddies" but looked up as "Roster", the name the roster's rows carry
    // in the database.
    QCOMPARE(values, QList<QVariant> { QStringLiteral("Roster") });

    // An underscore matches any one character in LIKE, so it must be escaped: "a_b" becomes
    // "%a/_b%", with the slash as the escape character.
    model.setFindString(QStringLiteral("a_b"), false);
    // The same two variables are passed again still filled. The exact count of values below shows
    // that they are replaced and not added to.
    model.createFilterStringWithValues(condition, values);
    QVERIFY(condition.endsWith(QStringLiteral(" AND \"Folder\" = ?")));
    // The search table's pattern, then address, name, the e-mail list's text test before its
    // expression, the expression, the folder.
    QVERIFY(condition.startsWith(ContactSearchTable::viewCondition() + QStringLiteral(" AND ")));
    // The values must stand in the order of the placeholders in the condition: with the folder
    // last, any extra or missing value would shift it onto the wrong test.
    QCOMPARE(values.size(), 6);
    QCOMPARE(values.at(0).toString(), QStringLiteral("%a/_b%"));
    QCOMPARE(values.at(1).toString(), QStringLiteral("%a/_b%"));
    QCOMPARE(values.at(3).toString(), QStringLiteral("%a/_b%"));
    QCOMPARE(values.last().toString(), QStringLiteral("Roster"));
    // The search text must reach the database as a bound value and never as part of the SQL.
    QVERIFY(!condition.contains(QStringLiteral("a_b")));
}

void TestContactsPeerModel::rowsAnswerRolesAndChildRows()
{
    ContactsPeerModel model(nullptr, m_db);
    // The full name leaves a single row, so the card with two addresses is at row 0.
    model.setFindString(QStringLiteral("Card 07"), false);
    QVERIFY(selectAndWait(model));
    QCOMPARE(model.rowCount(), 1);
    QVERIFY(loadAll(model));
    const QModelIndex row = model.index(0, 0);
    QCOMPARE(row.data().toString(), QStringLiteral("Card 07"));
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("card7@home.test"));
    QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("Corp"));
    QCOMPARE(row.data(BaseContactsPeerModel::PeerString).toString(), QStringLiteral("card7@home.test"));
    QCOMPARE(row.data(BaseContactsPeerModel::FolderName).toString(), QStringLiteral("Contacts"));
    QCOMPARE(row.data(BaseContactsPeerModel::PeerObjectPeerType).value<ContactPeerItem::PeerType>(),
        ContactPeerItem::AddressBook);
    // The pixmap and the font are the values a view draws with, so a change of their sizes changes
    // how the rows look.
    QCOMPARE(row.data(Qt::DecorationRole).value<QPixmap>().size(), QSize(24, 24));
    QCOMPARE(row.data(Qt::FontRole).value<QFont>().pixelSize(), 12);
    QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Phone"));
    QCOMPARE(model.roleNames().value(BaseContactsPeerModel::PeerItem), QByteArray("peerItem"));

    QCOMPARE(model.rowCount(row), 2);
    // The child rows follow the order in which the addresses were added: home at 0, work at 1.
    const QModelIndex work = model.index(1, 0, row);
    QCOMPARE(work.parent(), row);
    QCOMPARE(model.index(1, 1, row).data().toString(), QStringLiteral("seven(work)@corp.test"));
    QCOMPARE(work.data(BaseContactsPeerModel::rIsChildEntry).toBool(), true);
    QCOMPARE(work.data(BaseContactsPeerModel::rIsEmailEntry).toBool(), true);
    QCOMPARE(row.data(BaseContactsPeerModel::rHasChildEntries).toBool(), true);
}

void TestContactsPeerModel::selectDropsAPageOfTheEarlierCondition()
{
    ContactsPeerModel model(nullptr, m_db);
    QVERIFY(selectAndWait(model));
    // Whether the old page ends before or after the new count depends on timing, so the sequence
    // is repeated to give a late page many chances to do harm.
    for (int round = 0; round < 20; ++round) {
        // The text is cleared so that each round starts from the full list, where row 0 is a card
        // and not a colleague.
        model.setFindString(QString(), false);
        QVERIFY(selectAndWait(model));
        model.index(0, 0).data(BaseContactsPeerModel::DisplayName); // a page of every contact starts
        model.setFindString(QStringLiteral("Colleague"), false);
        QVERIFY(selectAndWait(model));
        QCOMPARE(model.rowCount(), Colleagues);
        QVERIFY(loadAll(model));
        for (const QString& name : names(model)) {
            // A late page put into the new list would show here as "Card 00" and the names after
            // it, although the row count would still be right.
            QVERIFY2(name.startsWith(QStringLiteral("Colleague")), qPrintable(name));
        }
    }
}

void TestContactsPeerModel::overlappingSelectsStartAndFinishOnce()
{
    ContactsPeerModel model(nullptr, m_db);
    for (int round = 0; round < 20; ++round) {
        // The spies are made anew in each round, so their counts start at zero.
        QSignalSpy started(&model, &ContactsPeerModel::selectStarted);
        QSignalSpy finished(&model, &ContactsPeerModel::selectFinished);
        model.setFindString(QStringLiteral("Card"), false);
        model.select();
        model.select();
        // The condition changes while a count for "Card" may be running. The result has to be that
        // of the last condition, 5 rows and not 45.
        model.setFindString(QStringLiteral("Colleague"), false);
        model.select();
        QVERIFY(finished.wait(5000));
        // No count is left that could finish again.
        QVERIFY(!model.isSelected());
        // Three calls of select() are reported as one start and one finish, so a view that shows a
        // busy state on these signals does not get stuck or flicker.
        QCOMPARE(started.count(), 1);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(model.rowCount(), Colleagues);
    }
}

// A page is read on from the nearest loaded row above it (the rows between are passed over),
// but not from a row whose name changed since its page: that row is no longer where the order
// puts it.
void TestContactsPeerModel::aPageIsReadOnFromTheLoadedRowAboveIt()
{
    ContactsPeerModel model(nullptr, m_db);
    QVERIFY(selectAndWait(model));
    model.index(0, 0).data(BaseContactsPeerModel::DisplayName);
    QTRY_VERIFY(model.index(19, 0).data(BaseContactsPeerModel::isLoadedData).toBool());
    // Rows 20 to 29 stay empty between the two pages. The page has to pass over these ten rows:
    // read straight on after row 19, it would put "Card 20" into row 30.
    model.index(30, 0).data(BaseContactsPeerModel::DisplayName);
    QTRY_VERIFY(model.index(49, 0).data(BaseContactsPeerModel::isLoadedData).toBool());
    QCOMPARE(model.index(30, 0).data(BaseContactsPeerModel::DisplayName).toString(), cardName(30));
    QCOMPARE(model.index(44, 0).data(BaseContactsPeerModel::DisplayName).toString(), cardName(44));
    QCOMPARE(model.index(45, 0).data(BaseContactsPeerModel::DisplayName).toString(), QStringLiteral("Colleague 0"));

    const auto loaded = model.index(19, 0).data(BaseContactsPeerModel::PeerObject).value<QSharedPointer<Peer>>();
    // A new object with the same address and IID but another name stands for the change a book
    // announces.
    auto renamed = QSharedPointer<AddressPeer>::create(loaded->getPeer(), QStringLiteral("Zz renamed"));
    renamed->setIID(loaded.dynamicCast<UniquePeer>()->iid());
    renamed->setFolderName(QStringLiteral("Contacts"));
    model.updatePeer(renamed);
    // The row is changed in place, although the new name would sort behind all the others.
    QCOMPARE(model.index(19, 0).data().toString(), QStringLiteral("Zz renamed"));
    // Row 19 is the nearest loaded row above but is now called "Zz renamed", and nothing in the
    // stored order follows that name. Reading on from it would leave rows 25 to 29 without their
    // cards.
    model.index(25, 0).data(BaseContactsPeerModel::DisplayName);
    QTRY_VERIFY(model.index(29, 0).data(BaseContactsPeerModel::isLoadedData).toBool());
    QCOMPARE(model.index(25, 0).data(BaseContactsPeerModel::DisplayName).toString(), cardName(25));
    QCOMPARE(model.index(29, 0).data(BaseContactsPeerModel::DisplayName).toString(), cardName(29));
}

void TestContactsPeerModel::changesApplyToTheRowsHeld()
{
    ContactsPeerModel model(nullptr, m_db);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setFilterFolder(QSharedPointer<Kestrune::Mail::Mailbox>::create(QStringLiteral("Contacts")));
    QVERIFY(selectAndWait(model));
    QCOMPARE(model.rowCount(), Cards);
    // Only the first page is loaded.
    model.index(0, 0).data(BaseContactsPeerModel::DisplayName);
    // Row 19 is the last row of the first page, so once it is loaded the rows above it are too.
    QTRY_VERIFY(model.index(19, 0).data(BaseContactsPeerModel::isLoadedData).toBool());

    // A new card goes before the first loaded row with a greater name, as an empty row.
    auto added = QSharedPointer<AddressPeer>::create(QStringLiteral("new@home.test"), QStringLiteral("Card 05a"));
    added->setFolderName(QStringLiteral("Contacts"));
    model.insertPeer(added);
    QCOMPARE(model.rowCount(), Cards + 1);
    // "Card 05a" falls between "Card 05" and "Card 06", so it takes row 6 and "Card 06" moves to
    // row 7.
    QCOMPARE(model.index(6, 0).data(BaseContactsPeerModel::isLoadedData).toBool(), false);
    QCOMPARE(model.index(7, 0).data(BaseContactsPeerModel::DisplayName).toString(), cardName(6));

    // A loaded card is replaced; one that is not loaded is left alone.
    const auto loaded = model.index(2, 0).data(BaseContactsPeerModel::PeerObject).value<QSharedPointer<Peer>>();
    auto renamed = QSharedPointer<AddressPeer>::create(loaded->getPeer(), QStringLiteral("Card 02 renamed"));
    // The IID is what ties the new object to the loaded row, since its name differs.
    renamed->setIID(loaded.dynamicCast<UniquePeer>()->iid());
    renamed->setFolderName(QStringLiteral("Contacts"));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.updatePeer(renamed);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model.index(2, 0).data().toString(), QStringLiteral("Card 02 renamed"));
    auto far = QSharedPointer<AddressPeer>::create(QStringLiteral("card40@home.test"), QStringLiteral("x"));
    // Card 40 lies far beyond the first page, so the model holds no contact that its IID could be
    // matched with.
    far->setIID(41);
    far->setFolderName(QStringLiteral("Contacts"));
    model.updatePeer(far);
    QCOMPARE(changed.count(), 1);

    // Removing a loaded card removes its row; a matching card not loaded takes the last row;
    // one of another folder changes nothing.
    model.deletePeer(renamed);
    QCOMPARE(model.rowCount(), Cards);
    // The row that went is the renamed one itself, as "Card 03" has moved up into its place.
    QCOMPARE(model.index(2, 0).data().toString(), cardName(3));
    model.deletePeer(far);
    // The card meets the folder condition, so it was part of the count although its row was never
    // loaded; the count has to shrink from 45 to 44.
    QCOMPARE(model.rowCount(), Cards - 1);
    auto elsewhere = QSharedPointer<DomainPeer>::create(QStringLiteral("x@example.test"), QStringLiteral("X"));
    elsewhere->setFolderName(QStringLiteral("example.test"));
    elsewhere->setIID(999);
    model.deletePeer(elsewhere);
    QCOMPARE(model.rowCount(), Cards - 1);
}

void TestContactsPeerModel::changesWithASearchTextFollowTheMatches()
{
    ContactsPeerModel model(nullptr, m_db);
    model.setFindString(QStringLiteral("partner"), false);
    QVERIFY(selectAndWait(model));
    // No stored contact fits the text, so the rows counted below come from the announced changes
    // alone.
    QCOMPARE(model.rowCount(), 0);
    auto byName = QSharedPointer<AddressPeer>::create(QStringLiteral("p1@home.test"), QStringLiteral("Partner One"));
    byName->setFolderName(QStringLiteral("Contacts"));
    auto byAddress = QSharedPointer<AddressPeer>::create(QStringLiteral("p2@home.test"), QStringLiteral("Two"));
    byAddress->setFolderName(QStringLiteral("Contacts"));
    // The name "Two" and the first address do not fit; the further address at partner.test does.
    // The model must test the same fields in memory as the database condition does.
    byAddress->addEmail(ExtendedEMail(ExtendedEMail::Work, QStringLiteral("two@partner.test")));
    auto other = QSharedPointer<AddressPeer>::create(QStringLiteral("p3@home.test"), QStringLiteral("Three"));
    other->setFolderName(QStringLiteral("Contacts"));
    model.insertPeer(byName);
    model.insertPeer(byAddress);
    model.insertPeer(other);
    // Two of the three fit: one by its name regardless of case, one by its further address. The
    // third is left out.
    QCOMPARE(model.rowCount(), 2);
    // Removing a contact that does not fit must not take a row, or the count would drift from what
    // a new select() finds.
    model.deletePeer(other);
    QCOMPARE(model.rowCount(), 2);
    model.deletePeer(byAddress);
    QCOMPARE(model.rowCount(), 1);
}

void TestContactsPeerModel::domainEntriesFollowTheLastIid()
{
    ContactsPeerModel model(nullptr, m_db);
    model.setFilterFolder(QSharedPointer<Kestrune::Mail::Mailbox>::create(QStringLiteral("example.test")));
    QVERIFY(selectAndWait(model));
    QCOMPARE(model.rowCount(), Colleagues);
    auto known = QSharedPointer<DomainPeer>::create(QStringLiteral("c@example.test"), QStringLiteral("C"));
    known->setFolderName(QStringLiteral("example.test"));
    known->setIID(Colleagues); // not above the last IID: counted already
    model.insertOrUpdatePeer(known);
    QCOMPARE(model.rowCount(), Colleagues);
    auto fresh = QSharedPointer<DomainPeer>::create(QStringLiteral("d@example.test"), QStringLiteral("D"));
    fresh->setFolderName(QStringLiteral("example.test"));
    // An IID above the highest one known marks an entry as new, here 6 against 5. This is how the
    // model tells an insert from an update when the call may mean either.
    fresh->setIID(Colleagues + 1);
    model.insertOrUpdatePeer(fresh);
    QCOMPARE(model.rowCount(), Colleagues + 1);
    model.insertOrUpdatePeer(fresh); // the same IID again: nothing more
    QCOMPARE(model.rowCount(), Colleagues + 1);
}

// The rows give out pixmaps and fonts, which need a GUI application object, so the main function
// without one would not do here.
QTEST_MAIN(TestContactsPeerModel)
#include "tst_contactspeermodel.moc"
