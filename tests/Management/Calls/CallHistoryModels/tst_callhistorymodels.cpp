// The call history models over records in memory: columns and roles, the missed-call count
// and its seen marking (only for rows the view shows, never by reading or sorting), the
// filters by kind and search text, and the sorting by the visible columns.

#include "Calls/CallHistoryModel.h"
#include "Calls/CallHistoryProxyModel.h"
#include "Utils/Gui/AvatarGeneration.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QPixmap>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Builds call records in memory and checks what CallHistoryModel and CallHistoryProxyModel make of
// them, with no account or database. Records come from call(), which dates them back from this
// fixed UTC noon, so no expected value depends on the clock or the time zone. Most tests take a
// fresh Fixture holding the five calls of history(), with the proxy on top of the model, and
// compare column 0 through names(). The marking of missed calls runs on a delay, so those tests
// report rows with rowsShown() and then let the event loop run before they check.
const QDateTime Noon(QDate(2024, 1, 31), QTime(12, 0, 0), Qt::UTC);

QSharedPointer<CallHistoryEntry> call(const QString& to, const QString& name, CallHistoryEntry::CallType type,
    int minutesAgo, int seconds = 30, const QString& error = QString())
{
    auto entry = QSharedPointer<CallHistoryEntry>::create();
    entry->setCallId(to + QString::number(minutesAgo));
    entry->setTo(to);
    entry->setRealname(name);
    entry->setCallType(type);
    entry->setStarted(Noon.addSecs(-60 * minutesAgo));
    // The call connects 5 seconds after it starts, and seconds counts from there. Dave's 45 second
    // call starts at 11:30:00, connects at 11:30:05 and ends at 11:30:50, so a duration taken from
    // the start would read 50 and fail.
    entry->setConnected(Noon.addSecs(-60 * minutesAgo + 5));
    entry->setDisconnected(Noon.addSecs(-60 * minutesAgo + 5 + seconds));
    entry->setDialogError(error);
    // A missed call counts as unseen only if it also carries an error text, so a test that needs
    // an unseen call must pass one.
    entry->setUnseen(type == CallHistoryEntry::Missed && !error.isEmpty());
    return entry;
}

/// Two missed unseen calls among five.
QList<QSharedPointer<CallHistoryEntry>> history()
{
    // The calls run from oldest to newest, and the tests address them by position: row 1 is CAROL,
    // row 2 Dave, row 3 Zoe. CAROL has no name, so her address is shown, and Zoe's address begins
    // with "alice", which tells sorting by name from sorting by address.
    return { call("bob@example.test", "Bob", CallHistoryEntry::Outgoing, 50, 125),
        call("CAROL@example.test", "", CallHistoryEntry::Missed, 40, 0, "487 Request Terminated"),
        call("dave@example.test", "Dave Smith", CallHistoryEntry::Incoming, 30, 45),
        call("alice@example.test", "Zoe", CallHistoryEntry::Missed, 20, 0, "408 Request Timeout"),
        call("erin@example.test", "Erin", CallHistoryEntry::Outgoing, 10, 60) };
}

/// Column 0 of every row of @p model, joined.
QString names(const QAbstractItemModel& model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        rows.append(model.index(row, 0).data().toString());
    }
    return rows.join(QLatin1Char(','));
}

/// Reads every role of every cell, as views, sorting and measuring do.
void readEverything(const QAbstractItemModel& model)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            // Counting from 0 takes in Qt's own roles, such as display and decoration, as well as
            // the model's. A role numbered above StartedRole would not be read, so the bound has
            // to follow the highest role.
            for (int role = 0; role <= CallHistoryModel::StartedRole; ++role) {
                model.index(row, column).data(role);
            }
        }
    }
}

// The member order matters: each tester is attached before the constructor body runs, so it
// watches the first insertion and the setting of the source model too. Destruction goes in
// reverse, so each tester goes before its model and the proxy before its source.
struct Fixture
{
    Fixture()
    {
        model.addCallHistoryEntry(history());
        proxy.setSourceModel(&model);
        // A short delay keeps the tests quick, and it must stay well below the 200 ms that the
        // reading test waits for a marking that should not come.
        model.setSeenDelay(20);
    }
    CallHistoryModel model;
    QAbstractItemModelTester modelTester { &model, QAbstractItemModelTester::FailureReportingMode::QtTest };
    CallHistoryProxyModel proxy;
    QAbstractItemModelTester proxyTester { &proxy, QAbstractItemModelTester::FailureReportingMode::QtTest };
};

} // namespace

// Qt Test runs the private slots in the order declared and pairs each _data slot with its test by
// name. Every test builds its own models, so none relies on what an earlier one left.
class tst_CallHistoryModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsShowTheCallsColumns();
    void durationTexts_data();
    void durationTexts();
    void readingAndSortingNeverMarkACallSeen();
    void shownMissedCallsAreMarkedSeenOnce();
    void missedCallKeepsItsColourButLosesItsDot();
    void filtersByKindAndSearchText_data();
    void filtersByKindAndSearchText();
    void sortsByTheVisibleColumns_data();
    void sortsByTheVisibleColumns();
    void aCallersNameReadsInItsStoredOrder();
    void emptyListInsertsNothing();
    void noAccountNoModel();
};

void tst_CallHistoryModels::rowsShowTheCallsColumns()
{
    Fixture f;
    QCOMPARE(f.model.columnCount(), 4);
    QCOMPARE(f.model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Time"));
    QCOMPARE(names(f.model), QStringLiteral("Bob,CAROL@example.test,Dave Smith,Zoe,Erin"));
    // The index is in column 1, yet the address and duration roles below answer through it: they
    // belong to the row, not to one column.
    const QModelIndex dave = f.model.index(2, 1);
    QCOMPARE(dave.data().toString(), QStringLiteral("Incoming"));
    QCOMPARE(dave.data(CallHistoryModel::ToRole).toString(), QStringLiteral("dave@example.test"));
    QCOMPARE(dave.data(CallHistoryModel::DurationRole).toLongLong(), 45);
    QCOMPARE(f.model.index(2, 3).data().toDateTime(), Noon.addSecs(-1800));
    // Compares shared pointers, so the lookup has to return the very record in the list, not an
    // equal copy.
    QCOMPARE(f.model.getCallHistoryItem(QStringLiteral("dave@example.test30")), f.model.callHistoryList().at(2));
    QVERIFY(f.model.getCallHistoryItem(QStringLiteral("nobody")).isNull());
    QCOMPARE(f.model.missedCalls(), 2);

    // The picture beside the name shows the name's initials ("DS"), not the address's letter.
    const QPixmap picture = f.model.index(2, 0).data(Qt::DecorationRole).value<QPixmap>();
    QCOMPARE(picture.toImage(),
        AvatarGeneration::GenerateAvatar(
            QStringLiteral("dave@example.test"), QStringLiteral("Dave Smith"), true, QSize(32, 32))
            .toImage());
}

// A name from outside: "Carol" U+202E "fdp.exe" U+202C read "Carol exe.pdf" in the list; the
// name itself (searched, dialled) stays as it came.
void tst_CallHistoryModels::aCallersNameReadsInItsStoredOrder()
{
    CallHistoryModel model;
    const QString hostile = QStringLiteral("Carol \u202Efdp.exe\u202C");
    model.addCallHistoryEntry(
        { call(QStringLiteral("carol@example.test"), hostile, CallHistoryEntry::Incoming, 5, 30) });
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Carol fdp.exe"));
    QCOMPARE(model.index(0, 0).data(CallHistoryModel::RealNameRole).toString(), hostile);
}

void tst_CallHistoryModels::durationTexts_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << 0 << ""
                             << "";
    QTest::newRow("seconds") << 45 << ""
                             << "45 sec";
    QTest::newRow("a minute") << 60 << ""
                              << "1 min";
    QTest::newRow("minutes and seconds") << 125 << ""
                                         << "2 min 5 sec";
    // The same 125 seconds as the row before, so only the error text can be what empties the
    // duration.
    QTest::newRow("ended with an error") << 125 << "486 Busy Here"
                                         << "";
}

void tst_CallHistoryModels::durationTexts()
{
    QFETCH(int, seconds);
    QFETCH(QString, error);
    QFETCH(QString, text);
    CallHistoryModel model;
    model.addCallHistoryEntry(call("bob@example.test", "Bob", CallHistoryEntry::Outgoing, 1, seconds, error));
    QCOMPARE(model.index(0, 2).data().toString(), text);
}

void tst_CallHistoryModels::readingAndSortingNeverMarkACallSeen()
{
    Fixture f;
    QSignalSpy changed(&f.model, &CallHistoryModel::changeUnseenStatus);
    QSignalSpy missed(&f.model, &CallHistoryModel::missedCallsChanged);
    readEverything(f.model);
    for (int column = 0; column < 4; ++column) {
        // Sorting makes the proxy compare the records, and the full read after it goes through the
        // proxy's mapping; neither may count as showing a row.
        f.proxy.sort(column, Qt::DescendingOrder);
        readEverything(f.proxy);
    }
    // Nothing is waiting: a marking scheduled by a read would have fired within the delay.
    QVERIFY(!changed.wait(200));
    QCOMPARE(missed.count(), 0);
    QCOMPARE(f.model.missedCalls(), 2);
    QVERIFY(f.model.callHistoryList().at(1)->unseen());
}

void tst_CallHistoryModels::shownMissedCallsAreMarkedSeenOnce()
{
    Fixture f;
    QSignalSpy changed(&f.model, &CallHistoryModel::changeUnseenStatus);
    QSignalSpy missed(&f.model, &CallHistoryModel::missedCallsChanged);
    QSignalSpy repainted(&f.model, &QAbstractItemModel::dataChanged);
    // Both ends live in one thread, so this slot runs directly during the emission. When wait()
    // returns below, the update is already done and the checks need no further wait.
    connect(&f.model, &CallHistoryModel::changeUnseenStatus, &f.model, &CallHistoryModel::updateCallHistoryEntry);

    // The view shows the first two rows, twice: one marking, for CAROL's missed call.
    f.model.rowsShown(0, 1);
    // The second report comes before the event loop has run, so it falls within the delay of the
    // first and must not add a second marking. Row 0 is an outgoing call and has nothing to mark.
    f.model.rowsShown(0, 1);
    QVERIFY(changed.wait(5000));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().value<QSharedPointer<CallHistoryEntry>>(), f.model.callHistoryList().at(1));
    // The signal carries the new count: two unseen calls less CAROL's leaves 1.
    QCOMPARE(missed.first().first().toInt(), 1);
    QCOMPARE(f.model.missedCalls(), 1);
    QVERIFY(!f.model.callHistoryList().at(1)->unseen());
    QCOMPARE(repainted.count(), 1);
    // The change covers columns 0 to 3, the whole row, so a view repaints every cell of the call.
    QCOMPARE(repainted.first().at(0).toModelIndex(), f.model.index(1, 0));
    QCOMPARE(repainted.first().at(1).toModelIndex(), f.model.index(1, 3));

    // Rows out of range and seen calls are ignored; the last missed call goes too.
    f.model.rowsShown(-5, 99);
    QTRY_COMPARE_WITH_TIMEOUT(f.model.missedCalls(), 0, 5000);
    // Two in total, one for CAROL and one for Zoe: CAROL's row lies in the reported range again
    // but is not announced again.
    QCOMPARE(changed.count(), 2);
}

void tst_CallHistoryModels::missedCallKeepsItsColourButLosesItsDot()
{
    Fixture f;
    // This plain index may be kept across the marking because marking changes data only; no row is
    // inserted, removed or moved meanwhile.
    const QModelIndex carol = f.model.index(1, 1);
    QCOMPARE(carol.data(Qt::ForegroundRole).value<QColor>(), QColor(QStringLiteral("#ED2630")));
    QVERIFY(!carol.data(Qt::DecorationRole).isNull());
    QSignalSpy changed(&f.model, &CallHistoryModel::changeUnseenStatus);
    f.model.rowsShown(1, 1);
    QVERIFY(changed.wait(5000));
    QCOMPARE(carol.data(Qt::ForegroundRole).value<QColor>(), QColor(QStringLiteral("#ED2630")));
    QVERIFY(carol.data(Qt::DecorationRole).isNull());
}

void tst_CallHistoryModels::filtersByKindAndSearchText_data()
{
    // The mode travels as an int and is cast back to FilterMode in the test, so the enum needs no
    // registration as a meta type.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("shown");
    QTest::newRow("all") << int(CallHistoryProxyModel::AllCalls) << ""
                         << "Bob,CAROL@example.test,Dave Smith,Zoe,Erin";
    QTest::newRow("missed") << int(CallHistoryProxyModel::MissedCalls) << ""
                            << "CAROL@example.test,Zoe";
    QTest::newRow("outgoing") << int(CallHistoryProxyModel::OutgoingCalls) << ""
                              << "Bob,Erin";
    QTest::newRow("incoming") << int(CallHistoryProxyModel::IncomingCalls) << ""
                              << "Dave Smith";
    QTest::newRow("address in other case") << int(CallHistoryProxyModel::AllCalls) << "carol"
                                           << "CAROL@example.test";
    QTest::newRow("name in mixed case") << int(CallHistoryProxyModel::AllCalls) << "SMI"
                                        << "Dave Smith";
    QTest::newRow("missed by name") << int(CallHistoryProxyModel::MissedCalls) << "zoe"
                                    << "Zoe";
}

void tst_CallHistoryModels::filtersByKindAndSearchText()
{
    QFETCH(int, mode);
    QFETCH(QString, search);
    QFETCH(QString, shown);
    Fixture f;
    f.proxy.setFilter(CallHistoryProxyModel::FilterMode(mode));
    f.proxy.setFilterValue(search);
    // Read with no event loop in between, so both setters must refilter at once. Unsorted, the
    // rows left keep the model's order.
    QCOMPARE(names(f.proxy), shown);
}

void tst_CallHistoryModels::sortsByTheVisibleColumns_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("order");
    // By address, not by the name shown: alice (Zoe) first, upper-case CAROL before lower case.
    QTest::newRow("name by address") << 0 << "CAROL@example.test,Zoe,Bob,Dave Smith,Erin";
    // The order is incoming, outgoing, missed, which is not alphabetical, so the column does not
    // sort by its text. Calls of one type keep the model's order.
    QTest::newRow("call type") << 1 << "Dave Smith,Bob,Erin,CAROL@example.test,Zoe";
    // Sorted by the seconds 0, 0, 45, 60, 125. Sorted as text, "1 min" and "2 min 5 sec" would
    // come before "45 sec".
    QTest::newRow("duration") << 2 << "CAROL@example.test,Zoe,Dave Smith,Erin,Bob";
    QTest::newRow("time") << 3 << "Bob,CAROL@example.test,Dave Smith,Zoe,Erin";
}

void tst_CallHistoryModels::sortsByTheVisibleColumns()
{
    QFETCH(int, column);
    QFETCH(QString, order);
    Fixture f;
    f.proxy.sort(column, Qt::AscendingOrder);
    QCOMPARE(names(f.proxy), order);
}

void tst_CallHistoryModels::emptyListInsertsNothing()
{
    Fixture f;
    QSignalSpy inserted(&f.model, &QAbstractItemModel::rowsInserted);
    QSignalSpy missed(&f.model, &CallHistoryModel::missedCallsChanged);
    // The list type is spelled out because addCallHistoryEntry also takes a single record.
    // Announcing an insertion of no rows would put the last row before the first, which Qt's item
    // models do not allow.
    f.model.addCallHistoryEntry(QList<QSharedPointer<CallHistoryEntry>>());
    QCOMPARE(inserted.count(), 0);
    f.model.addCallHistoryEntry(
        call("frank@example.test", "", CallHistoryEntry::Missed, 5, 0, "487 Request Terminated"));
    QCOMPARE(inserted.count(), 1);
    // Counts both additions, so the empty list must not have reported a change of the missed count
    // either.
    QCOMPARE(missed.count(), 1);
    QCOMPARE(f.model.missedCalls(), 3);
}

void tst_CallHistoryModels::noAccountNoModel()
{
    QVERIFY(!CallHistoryModel::createCallHistoryModel(nullptr, this));
}

// The avatar pictures are QPixmaps, which need a GUI application object, so the guiless main would
// not do here.
QTEST_MAIN(tst_CallHistoryModels)
#include "tst_callhistorymodels.moc"
