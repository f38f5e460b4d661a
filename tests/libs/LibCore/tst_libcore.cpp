/*
 * Tests LibCore's helpers against real Qt objects: a transaction guard on a SQLite file, event
 * filters, a proxy model driven by callbacks, pixmap sizes, an owning pointer and a reader of
 * os-release files. The transaction tests share one connection, opened once in initTestCase(), and
 * init() empties its table T before each test, so a transaction left open would disturb the tests
 * that follow. Expected warnings are announced with QTest::ignoreMessage before the call that
 * emits them, and an announced warning that does not come fails the test.
 */
#include "../../Support/WindowWaits.h"
#include "LibCore/DatabaseTransaction.h"
#include "LibCore/DeviceIndependentSize.h"
#include "LibCore/EventFilter.h"
#include "LibCore/FunctionalSortFilterProxyModel.h"
#include "LibCore/NonnullOwnPtr.h"
#include "LibCore/OSRelease.h"

#include <QAbstractItemModelTester>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <stdexcept>

namespace {

QString dataFile(const char* name)
{
    return QStringLiteral(MAERLUNE_TEST_DATA_DIR "/") + QLatin1String(name);
}

// Lists column 0 of the top-level rows in the model's order, so a single comparison checks both
// filtering and sorting.
QStringList rowsOf(const QAbstractItemModel& model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        rows << model.index(row, 0).data().toString();
    }
    return rows;
}

// Returns -1 when the query fails, so that an error cannot pass for an empty table. It reads
// through the same connection and would also see uncommitted rows, hence the callers count only
// after the transaction has ended.
int countRows(const QSqlDatabase& db)
{
    QSqlQuery query(db);
    query.exec("SELECT count() FROM T");
    return query.next() ? query.value(0).toInt() : -1;
}

struct Base
{
    // Needed because an owner typed on Base deletes a Derived through a Base pointer; without a
    // virtual destructor the deletion count would mean nothing.
    virtual ~Base() = default;
    virtual int value() const { return 1; }
};

struct Derived : Base
{
    explicit Derived(int* deletions)
        : m_deletions(deletions)
    {
    }
    ~Derived() override { ++*m_deletions; }
    int value() const override { return 2; }
    // Points to the test's counter, which must outlive the object because the destructor writes to
    // it.
    int* m_deletions;
};

} // namespace

class LibCoreTest : public QObject
{
    Q_OBJECT

private:
    // Holds guard.db, and its path also serves osReleaseDefaults() as something that exists but
    // does not open as a file.
    QTemporaryDir m_dir;
    QSqlDatabase m_db;

private Q_SLOTS:
    void initTestCase()
    {
        // The connection has a name of its own, so a second one can be added beside it in
        // transactionOnAClosedOrBusyDatabase().
        m_db = QSqlDatabase::addDatabase("QSQLITE", "guard");
        m_db.setDatabaseName(m_dir.filePath("guard.db"));
        QVERIFY(m_db.open());
        QVERIFY(QSqlQuery(m_db).exec("CREATE TABLE T (A INTEGER)"));
    }

    void init() { QSqlQuery(m_db).exec("DELETE FROM T"); }

    void transactionCommitsByDefaultAndRollsBackOnRequest()
    {
        {
            // The inner block matters: the guard ends the transaction in its destructor, so the
            // count must come after the closing brace.
            LibCore::DatabaseTransaction scope(m_db);
            QVERIFY(scope.transactionStarted());
            QSqlQuery(m_db).exec("INSERT INTO T VALUES (1)");
        }
        QCOMPARE(countRows(m_db), 1);
        {
            LibCore::DatabaseTransaction scope(m_db);
            QSqlQuery(m_db).exec("INSERT INTO T VALUES (2)");
            scope.setShouldCommit(false);
        }
        // The insert of 2 was rolled back, so only row 1 is left; the third block commits one more
        // and gives 2.
        QCOMPARE(countRows(m_db), 1);
        {
            LibCore::DatabaseTransaction scope(m_db);
            QSqlQuery(m_db).exec("INSERT INTO T VALUES (3)");
            QVERIFY(scope.end());
            QVERIFY(!scope.end()); // already ended: the scope's end does nothing more
        }
        QCOMPARE(countRows(m_db), 2);
    }

    void transactionLeftByAnExceptionRollsBack()
    {
        QTest::ignoreMessage(QtWarningMsg, "Transaction scope left by an exception; rolling back.");
        try {
            // Declared inside the try block, so the guard is destroyed while the exception is
            // still unwinding the stack, before the handler runs.
            LibCore::DatabaseTransaction scope(m_db);
            QSqlQuery(m_db).exec("INSERT INTO T VALUES (1)");
            throw std::runtime_error("half done");
        } catch (const std::runtime_error&) {
        }
        QCOMPARE(countRows(m_db), 0);
        // SQLite refuses to begin a transaction inside another, so a successful begin proves that
        // the guard closed its own.
        QVERIFY(m_db.transaction()); // nothing was left open
        QVERIFY(m_db.rollback());
    }

    void transactionOnAClosedOrBusyDatabase()
    {
        // Registered but not opened, which leads to the first warning.
        QSqlDatabase closed = QSqlDatabase::addDatabase("QSQLITE", "closed");
        QTest::ignoreMessage(QtWarningMsg, "Database is not open!");
        {
            LibCore::DatabaseTransaction scope(closed);
            QVERIFY(!scope.transactionStarted());
        }
        // removeDatabase() warns when a handle still refers to the connection, so the local one is
        // emptied first.
        closed = QSqlDatabase();
        QSqlDatabase::removeDatabase("closed");

        // This outer transaction keeps the connection busy, so the guard's own begin fails.
        QVERIFY(m_db.transaction());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to start transaction!.*"));
        {
            LibCore::DatabaseTransaction nested(m_db);
            QVERIFY(!nested.transactionStarted());
        }
        // Succeeds only if the guard left alone the transaction it had not started; ending it
        // there would leave nothing to roll back.
        QVERIFY(m_db.rollback());
    }

    void failedCommitIsReportedAndRolledBack()
    {
        // SQLite ignores this setting inside a transaction, so it has to come before the guard is
        // constructed.
        QVERIFY(QSqlQuery(m_db).exec("PRAGMA foreign_keys = ON"));
        QVERIFY(QSqlQuery(m_db).exec("CREATE TABLE P (Id INTEGER PRIMARY KEY)"));
        // A deferred constraint is checked at commit, not at insert. That is how the insert of 99,
        // which has no parent row, succeeds while the commit fails.
        QVERIFY(QSqlQuery(m_db).exec("CREATE TABLE C (P INTEGER REFERENCES P(Id) DEFERRABLE INITIALLY DEFERRED)"));
        LibCore::DatabaseTransaction scope(m_db);
        QVERIFY(QSqlQuery(m_db).exec("INSERT INTO C VALUES (99)"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to commit transaction!.*FOREIGN KEY.*"));
        QVERIFY(!scope.end());
        // SQLite keeps the transaction open after such a failed commit, so the row disappears only
        // if end() also rolls back.
        QSqlQuery count(m_db);
        QVERIFY(count.exec("SELECT count() FROM C") && count.next());
        QCOMPARE(count.value(0).toInt(), 0);
    }

    void eventObserverSeesEventsWithoutConsumingThem()
    {
        QWidget widget;
        int resizes = 0;
        QSize seen;
        LibCore::EventFilter::ConstructObserver(widget, QEvent::Resize, [&](const QEvent& event) {
            ++resizes;
            // The cast holds because the observer was registered for QEvent::Resize alone.
            seen = static_cast<const QResizeEvent&>(event).size();
        });
        widget.resize(120, 80);
        widget.show();
        // A hidden widget receives its resize event only once it is shown, so the second resize
        // waits until the window is exposed.
        QVERIFY(MaerluneTest::waitForWindowExposed(&widget));
        widget.resize(200, 100);
        QTRY_COMPARE(seen, QSize(200, 100));
        // At least one event for 120x80 and one for 200x100; a lower bound, as the window system
        // may cause more.
        QVERIFY(resizes >= 2);
        QCOMPARE(widget.size(), QSize(200, 100)); // the widget handled the event itself
    }

    void eventFilterConsumesWhenTheCallbackSaysSo()
    {
        QLineEdit edit;
        bool swallow = true;
        // Captures swallow by reference, so changing the variable later switches the behaviour
        // without installing another filter.
        LibCore::EventFilter::ConstructFilter(edit, QEvent::KeyPress, [&](QEvent&) { return swallow; });
        QTest::keyClicks(&edit, "abc");
        QCOMPARE(edit.text(), QString());
        swallow = false;
        QTest::keyClicks(&edit, "xy");
        QCOMPARE(edit.text(), QStringLiteral("xy"));
    }

    void filterDiesWithTheWatchedObject()
    {
        auto* watched = new QObject;
        LibCore::EventFilter::ConstructFilter(*watched, QEvent::User, [](QEvent&) { return true; });
        // The filter can be found this way because it is a child of the watched object, which is
        // also what deletes it.
        auto* filter = watched->findChild<QObject*>();
        QVERIFY(filter);
        QPointer<QObject> guard(filter);
        delete watched;
        QVERIFY(guard.isNull());

        // Deleting the filter first uninstalls it.
        QObject other;
        int calls = 0;
        auto* own = new LibCore::EventFilter(other, QEvent::User, [&](QEvent&) {
            ++calls;
            return false;
        });
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&other, &event);
        // The event sent afterwards must not reach the callback, so calls stays at 1.
        delete own;
        QCoreApplication::sendEvent(&other, &event);
        QCOMPARE(calls, 1);
    }

    void proxyCombinesCallbacksWithItsOwnFilter()
    {
        QStandardItemModel source;
        for (const char* text : { "apple", "avocado", "banana", "apricot", "cherry", "almond" }) {
            source.appendRow(new QStandardItem(QString::fromLatin1(text)));
        }
        LibCore::FunctionalSortFilterProxyModel proxy;
        proxy.setSourceModel(&source);
        // Checks the proxy's model contract after every change below; a breach fails the test.
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The row passed in is the source row: 0, 2 and 4 are apple, banana and cherry.
        proxy.setFilterAcceptsRowCallback(
            [](const QAbstractItemModel*, int row, const QModelIndex&) { return row % 2 == 0; });
        QCOMPARE(rowsOf(proxy), QStringList({ "apple", "banana", "cherry" }));

        // Both conditions must now accept a row; banana and cherry pass the callback but fail the
        // expression.
        proxy.setFilterRegularExpression(QRegularExpression("^a"));
        QCOMPARE(rowsOf(proxy), QStringList({ "apple" })); // even and matching

        proxy.clearFilterAcceptsRowCallback();
        QCOMPARE(rowsOf(proxy), QStringList({ "apple", "avocado", "apricot", "almond" }));

        proxy.setLessThanCallback([](const QModelIndex& l, const QModelIndex& r) {
            return l.data().toString().size() < r.data().toString().size();
        });
        proxy.sort(0);
        // The lengths are 5, 6, 7 and 7; avocado and apricot tie and keep their source order.
        QCOMPARE(rowsOf(proxy), QStringList({ "apple", "almond", "avocado", "apricot" })); // by length, stable
        // Clearing the callback sorts again by text at once, without another call of sort().
        proxy.clearLessThanCallback();
        QCOMPARE(rowsOf(proxy), QStringList({ "almond", "apple", "apricot", "avocado" }));

        bool secondColumnShown = true;
        proxy.setFilterAcceptsColumnCallback([&](const QAbstractItemModel*, int column, const QModelIndex&) {
            return column == 0 || secondColumnShown;
        });
        source.setColumnCount(2);
        QCOMPARE(proxy.columnCount(), 2);
        // The proxy cannot notice a change in a captured variable, so the filter has to be
        // invalidated by hand.
        secondColumnShown = false;
        proxy.invalidateFilter();
        QCOMPARE(proxy.columnCount(), 1);
    }

    void deviceIndependentSizes()
    {
        QPixmap pixmap(3, 5);
        pixmap.setDevicePixelRatio(2.0);
        QCOMPARE(LibCore::DeviceIndependentSizeF(pixmap), QSizeF(1.5, 2.5));
        QCOMPARE(LibCore::DeviceIndependentRectF(pixmap), QRectF(0, 0, 1.5, 2.5));
        // 1.5 and 2.5 round up to 2 and 3, while the single-value functions below cut them to 1
        // and 2. The two forms are therefore not interchangeable.
        QCOMPARE(LibCore::DeviceIndependentSize(pixmap), QSize(2, 3)); // rounded
        QCOMPARE(LibCore::DeviceIndependentRect(pixmap), QRect(0, 0, 2, 3));
        QCOMPARE(LibCore::DeviceIndependentWidth(pixmap), 1); // truncated
        QCOMPARE(LibCore::DeviceIndependentHeight(pixmap), 2);
        QCOMPARE(LibCore::DeviceIndependentWidthF(pixmap), 1.5);
    }

    void nonnullOwnPointer()
    {
        int deletions = 0;
        {
            // Converts an owner of Derived into an owner of Base, passing on the object without
            // deleting it; value() still answers 2 through the virtual call.
            LibCore::NonnullOwnPtr<Base> holder(LibCore::MakeNonnullOwn<Derived>(&deletions));
            QCOMPARE(holder->value(), 2);
            LibCore::NonnullOwnPtr<Base> moved(std::move(holder));
            QCOMPARE((*moved).value(), 2);
            // The report spans several lines, so the dot has to match line breaks for the pattern
            // to reach the condition.
            QTest::ignoreMessage(QtCriticalMsg,
                QRegularExpression(
                    "Assertion Failed!.*Condition: _pointer.*", QRegularExpression::DotMatchesEverythingOption));
            // Reading a moved-from owner reports the assertion but still returns, giving a null
            // pointer.
            QVERIFY(holder.get() == nullptr);
            // Deletes the object at once; the count stays at 1 after the block, so the destructor
            // does not delete it again.
            moved.clear();
            QCOMPARE(deletions, 1);
        }
        QCOMPARE(deletions, 1);
        {
            LibCore::NonnullOwnPtr<Derived> owner(new Derived(&deletions));
        }
        QCOMPARE(deletions, 2);
    }

    void osReleaseFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("prettyName");
        QTest::addColumn<bool>("astra");
        // Quotes in a value are kept, as the pretty name shows. That is why the next row, whose id
        // is "astra" with its quotes, does not count as Astra.
        QTest::newRow("astra") << dataFile("os-release-astra") << "Astra Linux"
                               << "astra"
                               << "\"Astra Linux 1.7\"" << true;
        QTest::newRow("quoted id") << dataFile("os-release-quoted") << "Quoted"
                                   << "\"astra\""
                                   << "Linux" << false;
        QTest::newRow("later line wins") << dataFile("os-release-debian") << "Second"
                                         << "debian"
                                         << "Debian GNU/Linux 12 (bookworm)" << false;
    }

    void osReleaseFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, name);
        QFETCH(QString, id);
        QFETCH(QString, prettyName);
        QFETCH(bool, astra);
        // Only the Astra sample has lines with two equals signs or none; announcing the warnings
        // for the other files would fail their rows.
        if (file.endsWith("astra")) {
            QTest::ignoreMessage(QtWarningMsg, "Unexpected/invalid os-release line: \"VARIANT=a=b\"");
            QTest::ignoreMessage(QtWarningMsg, "Unexpected/invalid os-release line: \"VERSION_ID\"");
        }
        const LibCore::OSRelease release(file);
        QCOMPARE(release.name(), name);
        QCOMPARE(release.id(), id);
        QCOMPARE(release.prettyName(), prettyName);
        QCOMPARE(release.isAstra(), astra);
        // Asked again to show that the answer does not change on a second call.
        QCOMPARE(release.isAstra(), astra);
    }

    void osReleaseDefaults()
    {
        QTest::ignoreMessage(QtWarningMsg, "Failed to find 'os-release' file");
        const LibCore::OSRelease none { QString() };
        QCOMPARE(none.name(), QStringLiteral("Linux"));
        QCOMPARE(none.id(), QStringLiteral("linux"));
        QCOMPARE(none.prettyName(), QStringLiteral("Linux"));
        QVERIFY(!none.isAstra());

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to open 'os-release' file. Error: .*"));
        // A directory exists but cannot be opened as a file, so this takes the failed-open path
        // regardless of the user's permissions.
        const LibCore::OSRelease unreadable(m_dir.path());
        QCOMPARE(unreadable.name(), QStringLiteral("Linux"));

        // Both calls must give the same object. Its contents depend on the machine running the
        // test, so the id is only required not to be empty.
        QVERIFY(LibCore::OSRelease::Instance() == LibCore::OSRelease::Instance());
        QVERIFY(!LibCore::OSRelease::Instance()->id().isEmpty());
    }
};

// Widgets and pixmaps need a full application object, which this macro creates.
QTEST_MAIN(LibCoreTest)
#include "tst_libcore.moc"
