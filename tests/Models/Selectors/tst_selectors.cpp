#include "../../Management/Database/DatabaseTestSupport.h"

#include "Models/CountSelector.h"
#include "Models/FetchMoreSelector.h"
#include "Models/SelectorCancellation.h"
#include "Models/SelectorConnection.h"

#include <QMutex>
#include <QSemaphore>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QtTest>

#include <atomic>
#include <functional>
#include <memory>

using namespace DatabaseTest;

Q_DECLARE_METATYPE(QSharedPointer<DatabaseTest::Note>)

namespace {

/// What the test selectors report about their table objects.
struct Probe
{
    QMutex mutex;
    QStringList cloneNames;
    std::atomic<bool> providerCreated { false };
    bool giveNoProvider = false;
    /// Runs while the table object is being made (on the pool thread).
    std::function<void()> whileCreating;

    DbProvider<Note>* create(const QSqlDatabase& clone)
    {
        {
            QMutexLocker lock(&mutex);
            cloneNames << clone.connectionName();
        }
        if (whileCreating) {
            whileCreating();
        }
        providerCreated = true;
        return giveNoProvider ? nullptr : new NoteDbProvider(clone);
    }
};

class NoteCountSelector : public CountSelector<Note>
{
public:
    NoteCountSelector(Probe& probe, const QSqlDatabase& db, const QString& filter, const QList<QVariant>& values)
        : CountSelector<Note>(db, filter, values)
        , m_probe(probe)
    {
    }

protected:
    DbProvider<Note>* createDbProvider(const QSqlDatabase& clone) override { return m_probe.create(clone); }

private:
    Probe& m_probe;
};

class NoteFetchMoreSelector : public FetchMoreSelector<Note>
{
public:
    NoteFetchMoreSelector(Probe& probe, const QSqlDatabase& db, const QString& filter, const QString& ordering,
        const QList<QVariant>& values, int offset, int limit)
        : FetchMoreSelector<Note>(db, filter, ordering, values, offset, limit)
        , m_probe(probe)
    {
    }

protected:
    DbProvider<Note>* createDbProvider(const QSqlDatabase& clone) override { return m_probe.create(clone); }

private:
    Probe& m_probe;
};

/// A filter whose count never ends unless interrupted.
const QString EndlessFilter
    = QStringLiteral("(WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c) > 0");

} // namespace

class SelectorsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
    QThreadPool m_pool;

    using Range = QPair<int, int>;

    /// Collects what a selector reports, on this (the owner's) thread.
    struct Results
    {
        QList<int> counts;
        QList<QVector<QVariant>> pages;
        QList<Range> ranges;
        int finished = 0;
    };

    void watch(CountSelectorBase* selector, Results& results)
    {
        connect(selector, &CountSelectorBase::result, this, [&results](int value) { results.counts << value; });
    }

    void watch(FetchMoreSelectorBase* selector, Results& results)
    {
        selector->deliverTo(this, [&results](int offset, int limit, const QVector<QVariant>& rows) {
            results.ranges << qMakePair(offset, limit);
            results.pages << rows;
        });
        connect(selector, &FetchMoreSelectorBase::finished, this, [&results] { ++results.finished; });
    }

    QStringList subjects(const QVector<QVariant>& rows)
    {
        QStringList list;
        for (const QVariant& row : rows) {
            list << row.value<QSharedPointer<Note>>()->subject();
        }
        return list;
    }

    void runAndSettle(QRunnable* selector)
    {
        m_pool.start(selector);
        QVERIFY(m_pool.waitForDone(10000));
        QCoreApplication::processEvents(); // deliver the queued signals and hand-overs
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_pool.setMaxThreadCount(2);
        m_db = openDatabase(m_dir.filePath("list.db"), "owner");
        NoteDbProvider notes(m_db);
        QVERIFY(notes.prepare());
        NoteDbProvider::Vector rows;
        for (int i = 0; i < 250; ++i) {
            auto note = makeNote(QString::number(i), QStringLiteral("note %1").arg(i, 3, 10, QLatin1Char('0')));
            note->setSize(i);
            rows << note;
        }
        QVERIFY(notes.insert(rows));
    }

    void countsInTheBackground()
    {
        Probe probe;
        Results all;
        Results some;
        auto* everything = new NoteCountSelector(probe, m_db, QString(), {});
        auto* filtered = new NoteCountSelector(probe, m_db, "\"Size\" >= ?", { 200 });
        watch(everything, all);
        watch(filtered, some);
        m_pool.start(everything);
        m_pool.start(filtered);
        QVERIFY(m_pool.waitForDone(10000));
        QTRY_COMPARE(all.counts, QList<int>({ 250 }));
        QTRY_COMPARE(some.counts, QList<int>({ 50 }));
        // Each run had a clone of its own, and none is left once the selectors are gone.
        QCOMPARE(probe.cloneNames.size(), 2);
        QVERIFY(probe.cloneNames[0] != probe.cloneNames[1]);
        QVERIFY(probe.cloneNames[0].startsWith("owner-"));
        QCOMPARE(QSqlDatabase::connectionNames(), QStringList({ "owner" }));
    }

    void pagesInTheBackground()
    {
        Probe probe;
        Results first;
        Results last;
        Results beyond;
        auto* page1 = new NoteFetchMoreSelector(probe, m_db, "\"Size\" >= ?", "\"Size\" DESC", { 10 }, 0, 100);
        auto* page3 = new NoteFetchMoreSelector(probe, m_db, "\"Size\" >= ?", "\"Size\" DESC", { 10 }, 200, 100);
        auto* page9 = new NoteFetchMoreSelector(probe, m_db, QString(), QString(), {}, 900, 100);
        watch(page1, first);
        watch(page3, last);
        watch(page9, beyond);
        for (QRunnable* selector :
            { static_cast<QRunnable*>(page1), static_cast<QRunnable*>(page3), static_cast<QRunnable*>(page9) }) {
            runAndSettle(selector);
        }
        QTRY_COMPARE(first.finished, 1);
        QCOMPARE(first.ranges, QList<Range>({ Range(0, 100) }));
        QCOMPARE(first.pages[0].size(), 100);
        QCOMPARE(subjects(first.pages[0]).first(), QStringLiteral("note 249"));
        QCOMPARE(subjects(first.pages[0]).last(), QStringLiteral("note 150"));
        // 240 rows pass the filter: the third page is short.
        QCOMPARE(last.pages[0].size(), 40);
        QCOMPARE(subjects(last.pages[0]).last(), QStringLiteral("note 010"));
        QCOMPARE(beyond.ranges, QList<Range>({ Range(900, 100) }));
        QVERIFY(beyond.pages[0].isEmpty());
        QCOMPARE(beyond.finished, 1);
        QCOMPARE(QSqlDatabase::connectionNames(), QStringList({ "owner" }));
    }

    void cancelledBeforeTheRun()
    {
        Probe probe;
        Results count;
        Results page;
        auto* counter = new NoteCountSelector(probe, m_db, QString(), {});
        auto* loader = new NoteFetchMoreSelector(probe, m_db, QString(), QString(), {}, 0, 10);
        watch(counter, count);
        watch(loader, page);
        counter->cancel();
        loader->cancel();
        runAndSettle(counter);
        runAndSettle(loader);
        QTRY_COMPARE(page.finished, 1);
        QVERIFY(count.counts.isEmpty());
        QVERIFY(page.pages.isEmpty());
        QVERIFY(probe.cloneNames.isEmpty()); // no clone was opened

        // A selector taken back before it ran removes no connection of its owner.
        auto* unused = new NoteCountSelector(probe, m_db, QString(), {});
        delete unused;
        QCOMPARE(QSqlDatabase::connectionNames(), QStringList({ "owner" }));
    }

    void rowsReachTheReceiverOnItsThreadUnlessCancelledOnTheWay()
    {
        // Given a page read to its end on the pool, its rows waiting for the owner's loop,
        Probe probe;
        Results taken;
        Results withdrawn;
        QList<QThread*> threads;
        auto* kept = new NoteFetchMoreSelector(probe, m_db, QString(), "\"Size\"", {}, 0, 3);
        auto* dropped = new NoteFetchMoreSelector(probe, m_db, QString(), "\"Size\"", {}, 3, 3);
        kept->deliverTo(this, [&taken, &threads](int offset, int limit, const QVector<QVariant>& rows) {
            threads << QThread::currentThread();
            taken.ranges << qMakePair(offset, limit);
            taken.pages << rows;
        });
        watch(dropped, withdrawn);
        const QSharedPointer<SelectorCancellation> stop = dropped->cancellation();
        m_pool.start(kept);
        m_pool.start(dropped);
        QVERIFY(m_pool.waitForDone(10000));
        // when the owner withdraws one of them before its loop runs,
        stop->cancel();
        // then only the other one's rows arrive, on the owner's thread.
        QTRY_COMPARE(taken.ranges, QList<Range>({ Range(0, 3) }));
        QCOMPARE(subjects(taken.pages[0]), QStringList({ "note 000", "note 001", "note 002" }));
        QCOMPARE(threads, QList<QThread*>({ QThread::currentThread() }));
        QTRY_COMPARE(withdrawn.finished, 1);
        QVERIFY(withdrawn.pages.isEmpty());
    }

    void cancelInterruptsARunningQueryAndOutlivesTheSelector()
    {
        Probe probe;
        Results count;
        Results page;
        auto* counter = new NoteCountSelector(probe, m_db, EndlessFilter, {});
        auto* loader = new NoteFetchMoreSelector(probe, m_db, EndlessFilter, QString(), {}, 0, 10);
        const QSharedPointer<SelectorCancellation> stopCount = counter->cancellation();
        const QSharedPointer<SelectorCancellation> stopPage = loader->cancellation();
        watch(counter, count);
        watch(loader, page);
        m_pool.start(counter);
        m_pool.start(loader);
        QTRY_VERIFY_WITH_TIMEOUT(probe.cloneNames.size() == 2, 5000);
        // The pool deletes each selector when its run ends; the owner holds only the
        // cancellation, so calling it again and again never touches a deleted selector.
        QTRY_VERIFY_WITH_TIMEOUT((stopCount->cancel(), stopPage->cancel(), m_pool.activeThreadCount() == 0), 10000);
        QVERIFY(m_pool.waitForDone(5000));
        stopCount->cancel();
        QTRY_COMPARE(page.finished, 1);
        QVERIFY(count.counts.isEmpty());
        QVERIFY(page.pages.isEmpty());
        QCOMPARE(QSqlDatabase::connectionNames(), QStringList({ "owner" }));
    }

    void cancelBeforeTheQueryStartsIsNotLost()
    {
        // The owner cancels while the table object is made, when there is no statement
        // to interrupt yet: the endless query must not start at all.
        Probe probe;
        Results count;
        auto* counter = new NoteCountSelector(probe, m_db, EndlessFilter, {});
        const QSharedPointer<SelectorCancellation> stop = counter->cancellation();
        probe.whileCreating = [stop] { stop->cancel(); };
        watch(counter, count);
        m_pool.start(counter);
        const bool stopped = m_pool.waitForDone(5000);
        if (!stopped) {
            stop->cancel(); // the query ran after all: interrupt it to end the test
            m_pool.waitForDone();
        }
        QVERIFY(stopped);
        QCoreApplication::processEvents();
        QVERIFY(count.counts.isEmpty());
        QCOMPARE(QSqlDatabase::connectionNames(), QStringList({ "owner" }));
    }

    void failuresReportNothingButFinish()
    {
        Probe probe;
        Results count;
        Results page;
        auto* counter = new NoteCountSelector(probe, m_db, "NoSuchColumn = 1", {});
        auto* loader = new NoteFetchMoreSelector(probe, m_db, "NoSuchColumn = 1", QString(), {}, 0, 10);
        watch(counter, count);
        watch(loader, page);
        QTest::ignoreMessage(QtCriticalMsg,
            QRegularExpression("\"Error type: 'QSqlError::StatementError'; "
                               "Database text: 'no such column: NoSuchColumn'.*"));
        runAndSettle(counter);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("no such column: NoSuchColumn"));
        runAndSettle(loader);
        QTRY_COMPARE(page.finished, 1);
        QVERIFY(count.counts.isEmpty());
        QVERIFY(page.pages.isEmpty());

        Probe empty;
        empty.giveNoProvider = true;
        Results none;
        auto* noCounter = new NoteCountSelector(empty, m_db, QString(), {});
        auto* noLoader = new NoteFetchMoreSelector(empty, m_db, QString(), QString(), {}, 0, 10);
        watch(noCounter, none);
        watch(noLoader, none);
        runAndSettle(noCounter);
        runAndSettle(noLoader);
        QTRY_COMPARE(none.finished, 1);
        QVERIFY(none.counts.isEmpty());
        QCOMPARE(QSqlDatabase::connectionNames(), QStringList({ "owner" }));
    }

    void cloneThatCannotOpenIsRemovedToo()
    {
        QSqlDatabase missing = QSqlDatabase::cloneDatabase(m_db, "missing");
        missing.setDatabaseName(m_dir.filePath("no/such/folder/list.db"));
        Probe probe;
        Results count;
        Results page;
        auto* counter = new NoteCountSelector(probe, missing, QString(), {});
        watch(counter, count);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Failed to open QSqlDatabase with name 'missing-.*'!"));
        runAndSettle(counter);
        QVERIFY(count.counts.isEmpty());
        QVERIFY(probe.cloneNames.isEmpty());

        // The page loader does not stop at the clone: its table object is made on the
        // failed clone, its query fails, and it finishes without a page.
        auto* loader = new NoteFetchMoreSelector(probe, missing, QString(), QString(), {}, 0, 10);
        watch(loader, page);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Failed to open QSqlDatabase with name 'missing-.*'!"));
        QTest::ignoreMessage(QtWarningMsg, "QSqlQuery::prepare: database not open");
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Database text: 'Driver not loaded'"));
        runAndSettle(loader);
        QCOMPARE(page.finished, 1);
        QVERIFY(page.pages.isEmpty());
        QCOMPARE(probe.cloneNames.size(), 1);

        missing = QSqlDatabase();
        QSqlDatabase::removeDatabase("missing");
        QCOMPARE(QSqlDatabase::connectionNames(), QStringList({ "owner" }));
    }

    // Removing a connection still in use deletes its driver; a cancel that comes after
    // (a search's owner going after the account's databases were removed) must not call
    // into it.
    void aCancelAfterTheConnectionWasRemovedInterruptsNothing()
    {
        SelectorCancellation cancellation;
        {
            QSqlDatabase clone = QSqlDatabase::cloneDatabase(m_db, "owner-removed");
            QVERIFY(clone.open());
            cancellation.attach(clone.driver());
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("connection 'owner-removed' is still in use"));
            QSqlDatabase::removeDatabase("owner-removed");
            QVERIFY(!clone.isValid());
        }
        cancellation.cancel();
        QVERIFY(cancellation.isCancelled());
        cancellation.detach();
    }

    // An account's databases removed while a worker's clone of them runs its query (the
    // completer searching as the account goes): the worker's connection is left to it, its
    // query goes on, and it removes the connection itself when its run ends.
    void removingAnAccountsConnectionsLeavesAWorkersCloneToIt()
    {
        QSqlDatabase base = QSqlDatabase::cloneDatabase(m_db, "base");
        QVERIFY(base.open());
        QSemaphore opened;
        QSemaphore removed;
        std::atomic<bool> queried { false };
        std::unique_ptr<QThread> worker(QThread::create([&]() {
            {
                QSqlDatabase clone = QSqlDatabase::cloneDatabase(base, "base-worker");
                clone.open();
                opened.release();
                removed.acquire();
                QSqlQuery query(clone);
                queried = query.exec("SELECT count(*) FROM sqlite_master") && query.next();
            }
            AppUtils::Database::removeDbConnections(QStringLiteral("base-worker"));
        }));
        worker->start();
        opened.acquire();
        QTest::ignoreMessage(
            QtWarningMsg, "QSqlDatabasePrivate::database: requested database does not belong to the calling thread.");
        base = QSqlDatabase();
        AppUtils::Database::removeDbConnections(QStringLiteral("base"));
        QVERIFY(!QSqlDatabase::contains("base"));
        QVERIFY(QSqlDatabase::contains("base-worker"));
        removed.release();
        QVERIFY(worker->wait(10000));
        QVERIFY(queried);
        QVERIFY(!QSqlDatabase::contains("base-worker"));
    }

    void aRunsCloneIsClosedWithTheScopeAndRemovedWithTheConnection_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<bool>("sourceMissing");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("ready");

        QTest::newRow("cancelled before the run") << true << false << false << false;
        QTest::newRow("opens") << false << false << true << true;
        QTest::newRow("cannot open") << false << true << true << false;
    }

    void aRunsCloneIsClosedWithTheScopeAndRemovedWithTheConnection()
    {
        QFETCH(bool, cancelled);
        QFETCH(bool, sourceMissing);
        QFETCH(bool, opened);
        QFETCH(bool, ready);

        QSqlDatabase source = m_db;
        if (sourceMissing) {
            source = QSqlDatabase::cloneDatabase(m_db, "missing");
            source.setDatabaseName(m_dir.filePath("no/such/folder/list.db"));
            QTest::ignoreMessage(
                QtCriticalMsg, QRegularExpression("Failed to open QSqlDatabase with name 'missing-.*'!"));
        }
        const QStringList before = QSqlDatabase::connectionNames();
        SelectorCancellation cancellation;
        if (cancelled) {
            cancellation.cancel();
        }
        {
            auto connection = std::make_unique<SelectorConnection>();
            QSqlDatabase kept;
            {
                const SelectorConnection::Clone clone(*connection, source, cancellation);
                QCOMPARE(clone.opened(), opened);
                QCOMPARE(clone.ready(), ready);
                QCOMPARE(clone.database().isOpen(), ready);
                QCOMPARE(connection->name().isEmpty(), !opened);
                if (ready) {
                    QVERIFY(connection->name().startsWith("owner-"));
                    QCOMPARE(clone.database().connectionName(), connection->name());
                    QVERIFY(clone.database().connectOptions().contains("QSQLITE_OPEN_READONLY"));
                }
                kept = clone.database(); // as a table object made on it keeps it
            }
            // Closed when the run ends, yet registered until the selector goes.
            QVERIFY(!kept.isOpen());
            if (opened) {
                QVERIFY(QSqlDatabase::connectionNames().contains(connection->name()));
            }
            kept = QSqlDatabase();
            connection.reset();
        }
        QCOMPARE(QSqlDatabase::connectionNames(), before);
        if (sourceMissing) {
            source = QSqlDatabase();
            QSqlDatabase::removeDatabase("missing");
        }
    }
};

QTEST_GUILESS_MAIN(SelectorsTest)
#include "tst_selectors.moc"
