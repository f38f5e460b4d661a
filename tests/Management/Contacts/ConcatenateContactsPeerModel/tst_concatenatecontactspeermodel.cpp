// The combined contact list and its proxy on two real SQLite files: the account's contacts
// first, then a second list standing for the server results (or the local address book),
// with child rows whose parent is exactly their own contact, and server rows hidden only
// when the account's current list holds their address.

#include "../../Database/DatabaseTestSupport.h"
#include "../Support/LocalBookTestSupport.h"

#include "Contacts/ContactsDatabase.h"
#include "Contacts/Models/ConcatenateContactsPeerModel.h"
#include "Contacts/Tables/AddressPeerDbProvider.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using namespace DatabaseTest;

namespace {

// The address serves both as the peer string and as the first Home e-mail, so a fresh card already
// has one child entry. Bo, who gets a Work address on top, ends up with two child rows.
QSharedPointer<AddressPeer> card(const QString& address, const QString& name, const QString& folder)
{
    auto peer = QSharedPointer<AddressPeer>::create(address, name);
    peer->setFolderName(folder);
    peer->addEmail(ExtendedEMail(ExtendedEMail::Home, address));
    return peer;
}

// Checks the top-level rows one after another and waits up to five seconds for each that is still
// a placeholder. The limit is per row, not for the whole list, and an empty model counts as loaded
// at once.
bool waitLoaded(const QAbstractItemModel& model)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        if (!index.data(BaseContactsPeerModel::isLoadedData).toBool()) {
            // The value is thrown away on purpose: asking a placeholder for display data is what
            // makes the model fetch its page. Without this read the wait below could run into its
            // limit.
            index.data(BaseContactsPeerModel::DisplayName);
            // The index is built anew on each poll instead of reusing the one above, because a
            // plain QModelIndex must not be relied on once the event loop has let the model
            // change.
            if (!MaerluneTest::waitFor(
                    [&] { return model.index(row, 0).data(BaseContactsPeerModel::isLoadedData).toBool(); }, 5000)) {
                return false;
            }
        }
    }
    return true;
}

// Takes column 0 of the top-level rows in the model's own order and keeps duplicates, so comparing
// the result checks order and repetition as well as content.
QStringList addresses(const QAbstractItemModel& model)
{
    QStringList list;
    for (int row = 0; row < model.rowCount(); ++row) {
        list << model.index(row, 0).data(BaseContactsPeerModel::PeerString).toString();
    }
    return list;
}

} // namespace

class TestConcatenateContactsPeerModel : public QObject
{
    Q_OBJECT

private:
    // The account's model is joined to the combined list at once, while the other one joins only
    // when a test hands it over as server or local source. A test that leaves it out sees the
    // account's contacts alone. Being nested, the struct may read the private connections of the
    // test object.
    struct Lists
    {
        explicit Lists(TestConcatenateContactsPeerModel& test)
            : account(new ContactsPeerModel(nullptr, test.m_account))
            , other(new ContactsPeerModel(nullptr, test.m_other))
        {
            combined.setContactsModel(account);
        }
        // Runs one whole select and returns true only when it has ended and every row has its
        // data. A timeout in either stage gives false, so callers wrap it in QVERIFY.
        bool select()
        {
            // The spy has to exist before select() is called, or a signal sent during that call
            // would be missed.
            QSignalSpy finished(&combined, &ConcatenateContactsPeerModel::selectFinished);
            combined.select();
            // Both conditions are needed: the signal shows that a run has ended, and isSelected()
            // being false shows that none is still going on in the combined list.
            return MaerluneTest::waitFor([&] { return !combined.isSelected() && !finished.isEmpty(); }, 5000)
                && waitLoaded(combined);
        }
        ConcatenateContactsPeerModel combined;
        QPointer<ContactsPeerModel> account;
        QPointer<ContactsPeerModel> other;
    };

    FreshDatabase m_accountFiles;
    FreshDatabase m_otherFiles;
    // These are handles that share the connection opened in initTestCase. The tests built on Lists
    // use them with models of their own, so a search text or folder set in one test does not reach
    // the next.
    QSqlDatabase m_account;
    QSqlDatabase m_other;

private Q_SLOTS:
    void initTestCase()
    {
        // SQLite has no REGEXP function of its own. This connect option makes Qt's driver register
        // one, so that statements with REGEXP can run on the connection.
        m_account = openDatabase(m_accountFiles.filePath(QStringLiteral("contacts.db")), QStringLiteral("account"),
            QStringLiteral("QSQLITE_ENABLE_REGEXP"));
        m_other = openDatabase(m_otherFiles.filePath(QStringLiteral("contacts.db")), QStringLiteral("other"),
            QStringLiteral("QSQLITE_ENABLE_REGEXP"));
        QVERIFY(ContactsDatabase::prepareAccountDatabase(m_account));
        QVERIFY(ContactsDatabase::prepareAccountDatabase(m_other));

        AddressPeerDbProvider account(m_account);
        auto bo = card(QStringLiteral("bo@home.test"), QStringLiteral("Bo Berg"), QStringLiteral("Contacts"));
        bo->addEmail(ExtendedEMail(ExtendedEMail::Work, QStringLiteral("bo@work.test")));
        QVERIFY(account.insert(bo));
        QVERIFY(account.insert(
            card(QStringLiteral("ann@example.test"), QStringLiteral("Ann Lee"), QStringLiteral("Contacts"))));
        // Cy is in "Friends" here but in "Contacts" in the other list. That difference is what the
        // folder case of the proxy test works with.
        QVERIFY(
            account.insert(card(QStringLiteral("cy@example.test"), QStringLiteral("Cy"), QStringLiteral("Friends"))));

        // The other list holds Bo too (the same IID and kind as in the account's list), an
        // address that only differs from Ann's by its end, Cy, and a stranger.
        AddressPeerDbProvider other(m_other);
        // Bo goes in first here as well, which gives him the same IID in both files. A child row
        // that looked for its parent by IID and kind alone could then end up under the wrong Bo.
        auto otherBo = card(QStringLiteral("bo@home.test"), QStringLiteral("Bo Berg"), QStringLiteral("Contacts"));
        otherBo->addEmail(ExtendedEMail(ExtendedEMail::Work, QStringLiteral("bo@work.test")));
        QVERIFY(other.insert(otherBo));
        QVERIFY(other.insert(
            card(QStringLiteral("ann@example.test.org"), QStringLiteral("Ann Other"), QStringLiteral("Contacts"))));
        QVERIFY(
            other.insert(card(QStringLiteral("cy@example.test"), QStringLiteral("Cy"), QStringLiteral("Contacts"))));
        QVERIFY(
            other.insert(card(QStringLiteral("dee@example.test"), QStringLiteral("Dee"), QStringLiteral("Contacts"))));
    }

    void cleanupTestCase()
    {
        // The handles are emptied before the files are closed, so that this object no longer holds
        // on to either connection at that point.
        m_account = QSqlDatabase();
        m_other = QSqlDatabase();
        m_accountFiles.close();
        m_otherFiles.close();
    }

    // The combined list of a view ends with the local address book once its database is
    // open, and takes a new local source when a new copy of it arrives.
    void localAddressBookIsTheLastSourceAndIsReloaded()
    {
        // The book must be open before the combined list is made, because the test expects a local
        // source right after creation, without a turn of the event loop.
        QVERIFY(LocalBookTest::openWithEntry(QStringLiteral("zed@local.test"), QStringLiteral("Zed Local")));

        std::unique_ptr<ConcatenateContactsPeerModel> combined(
            ConcatenateContactsPeerModel::createContactsPeerModel(nullptr, nullptr));
        QAbstractItemModelTester tester(combined.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // A QPointer turns null when its object is deleted, which lets the test see below that the
        // old source is really gone.
        QPointer<ContactsPeerModel> first = combined->localContactsModel();
        QVERIFY(first);
        QCOMPARE(combined->sourceModels().constLast(), first.data());
        const auto selectAll = [&combined]() {
            QSignalSpy finished(combined.get(), &ConcatenateContactsPeerModel::selectFinished);
            combined->select();
            return MaerluneTest::waitFor([&] { return !combined->isSelected() && !finished.isEmpty(); }, 5000)
                && waitLoaded(*combined);
        };
        QVERIFY(selectAll());
        QCOMPARE(addresses(*combined), QStringList { "zed@local.test" });

        // The signal is sent by hand to stand for a new copy of the book. The checks follow
        // directly, so the old model must be deleted and the new one in place, at the end of the
        // list, before the emit returns.
        Q_EMIT LocalAddressBook::instance()->localDbIsReady();
        QVERIFY(!first);
        QVERIFY(combined->localContactsModel());
        QCOMPARE(combined->sourceModels().constLast(), combined->localContactsModel());
        // The replacement has its own rows to fetch, so the list is selected again before its
        // content is compared.
        QVERIFY(selectAll());
        QCOMPARE(addresses(*combined), QStringList { "zed@local.test" });
    }

    void sourcesFollowEachOtherWithTheirChildRows()
    {
        Lists lists(*this);
        lists.combined.setServerContactsModel(lists.other);
        QAbstractItemModelTester tester(&lists.combined, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy started(&lists.combined, &ConcatenateContactsPeerModel::selectStarted);
        // Every test address contains "@", so this search keeps all rows and still shows that the
        // text is passed on to both sources.
        lists.combined.setFindString(QStringLiteral("@"), false);
        QCOMPARE(lists.account->findString(), QStringLiteral("@"));
        QCOMPARE(lists.other->findString(), QStringLiteral("@"));
        QVERIFY(lists.select());
        // One call of select() counts as one run, however many sources take part, while
        // selectStarted comes at least twice.
        QCOMPARE(lists.combined.selectCount(), 1);
        QVERIFY(started.count() >= 2); // both sources counted
        // Three account contacts and four from the other list. Bo and Cy appear twice, since the
        // combined list does not merge anything; hiding is left to the proxy.
        QCOMPARE(lists.combined.rowCount(), 7);
        QCOMPARE(lists.combined.columnCount(), 4);

        // Bo is in both lists: each row's children name that row as their parent.
        QList<int> boRows;
        for (int row = 0; row < lists.combined.rowCount(); ++row) {
            if (lists.combined.index(row, 0).data(BaseContactsPeerModel::PeerString)
                == QStringLiteral("bo@home.test")) {
                boRows << row;
            }
        }
        QCOMPARE(boRows.size(), 2);
        for (int row : qAsConst(boRows)) {
            const QModelIndex bo = lists.combined.index(row, 0);
            QCOMPARE(lists.combined.rowCount(bo), 2);
            // Child row 0 is the Home address and row 1 the Work address, with the text in column
            // 1. Comparing the parent with bo includes the row number, so a parent that is the
            // other Bo fails.
            const QModelIndex work = lists.combined.index(1, 1, bo);
            QCOMPARE(work.parent(), bo);
            QCOMPARE(work.data().toString(), QStringLiteral("bo@work.test"));
            QCOMPARE(lists.combined.index(1, 0, bo).data(BaseContactsPeerModel::rIsChildEntry).toBool(), true);
            QCOMPARE(lists.combined.rowCount(work), 0);
        }
        // With three account rows, one Bo must be in rows 0 to 2 and the other in rows 3 to 6,
        // which proves the order of the sources.
        QVERIFY(boRows.first() < lists.account->rowCount());
        QVERIFY(boRows.last() >= lists.account->rowCount());

        // A newer search reaches every source.
        lists.combined.setFindString(QStringLiteral("Dee"), false);
        // Dee is only in the other list, so the account's part becomes empty and her row moves up
        // to row 0.
        QVERIFY(lists.select());
        QCOMPARE(addresses(lists.combined), QStringList { QStringLiteral("dee@example.test") });
    }

    void aChangedContactReplacesItsChildRows()
    {
        Lists lists(*this);
        QAbstractItemModelTester tester(&lists.combined, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester sourceTester(lists.account, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // This search leaves a single contact, so row 0 is certain to be Bo.
        lists.combined.setFindString(QStringLiteral("Bo Berg"), false);
        QVERIFY(lists.select());
        const QModelIndex bo = lists.combined.index(0, 0);
        QCOMPARE(lists.combined.rowCount(bo), 2);
        const auto item = bo.data(BaseContactsPeerModel::PeerItem).value<QSharedPointer<ContactPeerItem>>();
        QVERIFY(item);

        auto changed = card(QStringLiteral("bo@home.test"), QStringLiteral("Bo Berg"), QStringLiteral("Contacts"));
        // The card is a new object. Taking over the IID of the shown item makes it stand for the
        // contact already in the list.
        changed->setIID(item->iid());
        changed->addEmail(ExtendedEMail(ExtendedEMail::Work, QStringLiteral("bo@work.test")));
        changed->addEmail(ExtendedEMail(ExtendedEMail::Home, QStringLiteral("bo@third.test")));
        QSignalSpy removed(&lists.combined, &QAbstractItemModel::rowsRemoved);
        lists.account->updatePeer(changed);
        QCOMPARE(removed.count(), 1);
        // The first argument of rowsRemoved is the parent. It must be Bo's index in the combined
        // list, not the one in the source model, and it shows that child rows were removed and not
        // the contact itself.
        QCOMPARE(removed.first().at(0).toModelIndex(), bo);
        QCOMPARE(lists.combined.rowCount(bo), 3);
        QCOMPARE(lists.combined.index(2, 1, bo).data().toString(), QStringLiteral("bo@third.test"));
        QCOMPARE(lists.combined.index(2, 0, bo).parent(), bo);
    }

    void placeholdersHaveNoChildRows()
    {
        Lists lists(*this);
        QAbstractItemModelTester tester(&lists.combined, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Looked at as the rows come, before their pages can have loaded: a page that a view
        // asked for may arrive before the whole select has finished.
        int placeholders = 0;
        QStringList withChildren;
        const auto look = [&](const QModelIndex& parent, int first, int last) {
            // Rows inserted under a contact are child rows; only top-level rows can be the
            // placeholders looked for here.
            if (parent.isValid())
                return;
            for (int row = first; row <= last; ++row) {
                const QModelIndex index = lists.combined.index(row, 0);
                if (index.data(BaseContactsPeerModel::isLoadedData).toBool())
                    continue;
                ++placeholders;
                // Both ways to a child are tried, as a view may ask for the count or directly for
                // an index. Failing rows are collected and compared at the end, because the lambda
                // runs inside a signal.
                if (lists.combined.rowCount(index) != 0 || lists.combined.index(0, 0, index).isValid())
                    withChildren << QString::number(row);
            }
        };
        // With a direct connection the lambda runs while the signal is being sent. A queued one
        // would look later, when the pages might already be loaded.
        connect(&lists.combined, &QAbstractItemModel::rowsInserted, this, look, Qt::DirectConnection);
        // Rows may also arrive through a reset, which names no range, so all rows are looked at.
        // For an empty list the last row is -1 and the loop does nothing.
        connect(
            &lists.combined, &QAbstractItemModel::modelReset, this,
            [&]() { look(QModelIndex(), 0, lists.combined.rowCount() - 1); }, Qt::DirectConnection);
        QSignalSpy finished(&lists.combined, &ConcatenateContactsPeerModel::selectFinished);
        lists.combined.select();
        // Lists::select() is not used because it would also load the rows. wait() needs a signal
        // that comes after it starts, so the select has to finish from the event loop.
        QVERIFY(finished.wait(5000));
        QVERIFY(lists.combined.rowCount() > 0);
        // Without this check the test would also pass when no placeholder was ever seen.
        QVERIFY(placeholders > 0);
        QCOMPARE(withChildren, QStringList());
    }

    // In the first case Bo and Cy of the server are hidden, leaving 3 + 2 rows. In the second the
    // account shows only Ann and Bo, so just the server's Bo is hidden: 2 + 3 rows, and the Cy
    // shown is now the server's.
    void proxyHidesServerRowsTheAccountListHolds_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("asServer");
        QTest::addColumn<QStringList>("shown");

        // Bo and Cy are in the account's book; "ann@example.test.org" only starts like Ann.
        QTest::newRow("server rows of addresses in the account's list are hidden")
            << QString() << true
            << QStringList { "ann@example.test", "ann@example.test.org", "bo@home.test", "cy@example.test",
                   "dee@example.test" };
        // With the list on "Contacts", Cy (in "Friends") is not in the account's list.
        QTest::newRow("only the account's current list counts")
            << "Contacts" << true
            << QStringList { "ann@example.test", "ann@example.test.org", "bo@home.test", "cy@example.test",
                   "dee@example.test" };
        // All 3 + 4 rows stay. Sorting puts the two rows of Bo, and those of Cy, next to each
        // other.
        QTest::newRow("rows of the local book are never hidden")
            << QString() << false
            << QStringList { "ann@example.test", "ann@example.test.org", "bo@home.test", "bo@home.test",
                   "cy@example.test", "cy@example.test", "dee@example.test" };
    }

    void proxyHidesServerRowsTheAccountListHolds()
    {
        QFETCH(QString, folder);
        QFETCH(bool, asServer);
        QFETCH(QStringList, shown);

        Lists lists(*this);
        if (asServer) {
            lists.combined.setServerContactsModel(lists.other);
        } else {
            lists.combined.setLocalContactsModel(lists.other);
        }
        if (!folder.isEmpty()) {
            // The folder is set before the select, so that the account's list is already limited
            // to it when the proxy compares addresses.
            lists.combined.setFilterFolder(QSharedPointer<Kestrune::Mail::Mailbox>::create(folder));
            QCOMPARE(lists.combined.filterFolderName(), folder);
        }
        ContactsPeerProxyModel proxy;
        proxy.setSourceModel(&lists.combined);
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(lists.select());
        // Rows can enter the proxy as placeholders, before their address is known. Now that all
        // are loaded, the filter and the order are worked out again from the real data.
        proxy.invalidate();
        proxy.sort(0);
        QCOMPARE(addresses(proxy), shown);
        // Child rows stay under their contact.
        const QModelIndexList bo = proxy.match(
            proxy.index(0, 0), BaseContactsPeerModel::PeerString, QStringLiteral("bo@home.test"), 1, Qt::MatchExactly);
        // The search stops at the first hit, so one result is expected even in the local case,
        // where Bo is shown twice.
        QCOMPARE(bo.size(), 1);
        QCOMPARE(proxy.rowCount(bo.first()), 2);
    }

    void proxyKeepsPlaceholdersAndRowsOfAnEmptyAccountList()
    {
        Lists lists(*this);
        lists.combined.setServerContactsModel(lists.other);
        lists.combined.setFindString(QStringLiteral("nobody in the account"), false);
        // The order matters: the combined list passes its text to every source, so the other list
        // is cleared afterwards. The account then finds nobody while the other list keeps its four
        // contacts.
        lists.other->setFindString(QString(), false);
        ContactsPeerProxyModel proxy;
        proxy.setSourceModel(&lists.combined);
        QSignalSpy finished(&lists.combined, &ConcatenateContactsPeerModel::selectFinished);
        lists.combined.select();
        QTRY_COMPARE(proxy.rowCount(), 4);
        QVERIFY(!proxy.index(0, 0).data(BaseContactsPeerModel::isLoadedData).toBool());
        QVERIFY(waitLoaded(lists.combined));
        // Once the addresses are known the filter runs again. Bo and Cy are still in the account's
        // database, but its current list is empty, so their server rows stay.
        proxy.invalidate();
        QCOMPARE(proxy.rowCount(), 4);
    }

    void proxyReportsAnotherSourceModel()
    {
        ContactsPeerModel plain(nullptr, m_account);
        QSignalSpy finished(&plain, &ContactsPeerModel::selectFinished);
        plain.select();
        QVERIFY(finished.wait(5000));
        QVERIFY(waitLoaded(plain));
        ContactsPeerProxyModel proxy;
        // The message has to be announced before the call that causes it. QtTest also fails the
        // test if it does not come, so this line checks that the wrong kind of source is reported.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("contactSourceModel")));
        proxy.setSourceModel(&plain);
        // The proxy still passes on the three account contacts of a source it has reported.
        QCOMPARE(proxy.rowCount(), 3);
    }
};

QTEST_MAIN(TestConcatenateContactsPeerModel)
#include "tst_concatenatecontactspeermodel.moc"
