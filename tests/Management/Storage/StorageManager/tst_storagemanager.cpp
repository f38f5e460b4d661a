/*
 * Drives StorageManager through real agents against a test server in the same process and checks
 * what comes out on four sides: the two entry trees, the SQLite rows, the emitted signals and the
 * requests the server received. The tests share one session that is reset before each of them, so
 * a test first shapes the server's files or the tables, then makes an agent and acts on its
 * manager. Signals and answers arrive through the event loop, so spies are set before the action
 * and results that come later are awaited. The last tests check the quota arithmetic of
 * StorageInfo, mostly without any agent.
 */
#include "../Support/StorageLogCapture.h"
#include "../Support/StorageTestSupport.h"

#include "Utils/DateUtils.h"

#include "Storage/StorageFileDbProvider.h"
#include "Types/Storage/StorageInfo.h"

#include <XimssTestServer/FileTree.h>
#include <XimssTestServer/ScriptedReply.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <QtTest>
#include <limits>

using namespace StorageTest;
using Kestrune::Environment::ObjectState;
using Kestrune::Storage::StorageBase;
using Kestrune::Storage::StorageFile;
using Kestrune::Storage::StorageFileDir;

namespace {

// The fixture's visible entries as "full name:state", each folder directly followed by what it
// holds. State 5 is what an entry has after a listing; a pending osChanged shows as 3 and an entry
// that was just created as 0.
const QStringList ListedTree = { "docs:5", "docs/a.txt:5", "docs/sub:5", "docs/sub/b.txt:5", "private:5", "top.txt:5" };

/// The rows of both tables, directories first, as "full name|name|state" (files with their size).
QStringList tableRows(const QString& path)
{
    // The connection name is fixed, so each call has to remove it again before the next call can
    // add it.
    const QString name = QStringLiteral("storage-check");
    // Stays empty when the database cannot be opened, which makes the comparison with the expected
    // rows fail in the calling test.
    QStringList result;
    {
        // The handle lives only in this inner block: QSqlDatabase::removeDatabase must run after
        // the last handle of the connection is gone, or Qt warns that the connection is still in
        // use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            // The file rows are appended to the directory rows, each part sorted by itself. So
            // "top.txt|top.txt|5|3" reads as full name, name, state 5 and 3 bytes, and it comes
            // after "private|private|5".
            result
                = rows(db, QStringLiteral("SELECT FullName, Name, ObjectState FROM StorageFileDirs ORDER BY FullName"))
                + rows(
                    db, QStringLiteral("SELECT FullName, Name, ObjectState, Size FROM StorageFiles ORDER BY FullName"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

} // namespace

// Qt Test runs the private slots in their order of declaration. The session outlives the single
// tests, while agents are local to a test and end with it, so nothing but the session's server and
// databases passes from one agent to the next.
class TestStorageManager : public QObject
{
    Q_OBJECT

    std::unique_ptr<StorageSession> m_session;

    /// Signs a new agent in and waits until its first listing of the storage ended.
    std::unique_ptr<XIMSSAgent> listedAgent()
    {
        // Works only on tables without entries: with filled tables a sign-in starts no listing,
        // finishedRefresh never comes and the result is null after the wait. Callers therefore
        // check the pointer before using it.
        auto agent = m_session->makeAgent();
        StorageManager* storage = StorageSession::manager(*agent);
        if (!storage) {
            return nullptr;
        }
        // Set before the plugins and the sign-in, since a refresh that ended during signIn would
        // otherwise go unseen.
        QSignalSpy finished(storage, &StorageManager::finishedRefresh);
        agent->initializeAllPlugins();
        // The count is looked at first because wait() reacts only to a further emission; a signal
        // that came during signIn would let it run into its 10 seconds.
        if (!StorageSession::signIn(*agent) || !(finished.count() > 0 || finished.wait(10000))) {
            return nullptr;
        }
        return agent;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Registered once for the whole run, before a test makes its first agent.
        StorageManager::registerPlugin();
        // The capture's hub goes into the network logger's sinks before any agent logs to it:
        // a logger's sinks are read without a lock by every thread that logs.
        {
            // The capture ends with this block. The name is the one
            // aRefreshAfterTheLastAnswerCameGoesAhead captures again later, while an agent's
            // threads may already be logging.
            LogCapture network({ QStringLiteral("network-alice@example.test") });
        }
        m_session = std::make_unique<StorageSession>();
        // When this fails, Qt Test runs none of the test functions, so they may use m_session
        // without checking it.
        QVERIFY(m_session->start());
    }

    // Each test starts with the fixture's files on the server and no storage database.
    void init() { m_session->reset(); }

    // The dot matters: this empties the pointer and destroys the session, while the arrow in
    // init() calls the session's own reset and keeps it alive.
    void cleanupTestCase() { m_session.reset(); }

    void theFirstConnectionListsTheWholeStorage()
    {
        auto agent = m_session->makeAgent();
        StorageManager* storage = StorageSession::manager(*agent);
        QVERIFY(storage);
        // The spies have to exist before initializeAllPlugins(), which already emits storageAdded
        // for the root while it loads the tables.
        QSignalSpy added(storage, &StorageManager::storageAdded);
        QSignalSpy started(storage, &StorageManager::startedRefresh);
        QSignalSpy finished(storage, &StorageManager::finishedRefresh);
        QSignalSpy quota(storage, &StorageManager::quotaUpdated);
        QSignalSpy errors(storage, &StorageManager::error);
        agent->initializeAllPlugins();
        QCOMPARE(added.count(), 1); // the root, from the empty tables
        // Until the server's answer is in, the quota is null, which is a different state from a
        // quota with zeros.
        QVERIFY(storage->info().isNull());

        QVERIFY(StorageSession::signIn(*agent));
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(started.count(), 1);
        // The empty path stands for the whole storage, here as well as in refreshStorageFileDir().
        QCOMPARE(started.first().first().toString(), QString());
        QVERIFY(!storage->isWorkingRefresh());

        // The server's own folders and "$" entries never enter the trees.
        QCOMPARE(treeOf(storage->getRootDir()), ListedTree);
        QCOMPARE(treeOf(storage->serverRootDir()), ListedTree);
        // Directories come first, then files with their size as a fourth column: a.txt has 5
        // bytes, b.txt 6 and top.txt 3.
        QCOMPARE(tableRows(m_session->databasePath()),
            (QStringList { "docs|docs|5", "docs/sub|sub|5", "private|private|5", "docs/a.txt|a.txt|5|5",
                "docs/sub/b.txt|b.txt|5|6", "top.txt|top.txt|5|3" }));
        // One signal for the root and one for each of the 6 listed entries, 7 in all. A second
        // announcement of an entry would show here.
        QCOMPARE(added.count(), 1 + ListedTree.size());
        // The cast gives null for a directory, so the check below also proves that the entry was
        // made as a file.
        const auto file = storage->findStorageFromRoot(QStringLiteral("docs/a.txt")).dynamicCast<StorageFile>();
        QVERIFY(file);
        QCOMPARE(file->timeModified().toUTC(), QDateTime(QDate(2026, 1, 5), QTime(10, 0), Qt::UTC));
        // In the application's zone, as every time the client reads from the server.
        QCOMPARE(file->timeModified(), AppUtils::Date::ConvertFromXIMSSDate(QStringLiteral("20260105T100000Z")));
        QCOMPARE(file->timeModified().timeZone(),
            AppUtils::Date::ConvertFromXIMSSDate(QStringLiteral("20260105T100000Z")).timeZone());

        // The whole storage is listed from an empty "directory"; the quota comes with it.
        const auto lists = m_session->requests(QStringLiteral("fileList"));
        QVERIFY(!lists.isEmpty());
        QVERIFY(lists.first().hasAttribute(QStringLiteral("directory")));
        QCOMPARE(lists.first().attribute(QStringLiteral("directory")), QString());
        // The quota has a request of its own, so its answer may come after the refresh has ended
        // and has to be awaited.
        QTRY_COMPARE(quota.count(), 1);
        // Count, count limit, size, size limit. These are the server's figures and not a sum over
        // the tree, whose three files hold only 5 + 6 + 3 = 14 bytes.
        QCOMPARE(storage->info(), StorageInfo(6, 10, 17, 5000));
        // True means that the size does not fit: 5000 - 17 leaves 4983 bytes, so 4984 is the first
        // size over the limit.
        QVERIFY(storage->info().checkFileSizeLimit(4984));
        QVERIFY(!m_session->requests(QStringLiteral("fileDirInfo")).first().hasAttribute(QStringLiteral("directory")));
        QCOMPARE(errors.count(), 0);

        // Every entry's attributes are read, after the last listing of the refresh (read on
        // the way, they would hold the listings of the folders below back).
        QTRY_COMPARE(m_session->requests(QStringLiteral("fileAttrRead")).size(), ListedTree.size());
        QStringList order;
        QStringList read;
        // One request may carry several elements, so the order is taken over the elements of all
        // requests and not over the requests.
        for (const auto& request : m_session->server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == QLatin1String("fileList") || element.name() == QLatin1String("fileAttrRead")) {
                    order << element.name();
                }
                if (element.name() == QLatin1String("fileAttrRead")) {
                    read << element.attribute(QStringLiteral("fileName"));
                }
            }
        }
        // The last listing must stand before the first attribute read. Had no attribute been read,
        // indexOf would give -1 and the check would fail as well.
        QVERIFY2(order.lastIndexOf(QStringLiteral("fileList")) < order.indexOf(QStringLiteral("fileAttrRead")),
            qPrintable(order.join(',')));
        // Sorted, since the order among the attribute reads is no part of the rule.
        read.sort();
        QCOMPARE(read, (QStringList { "docs", "docs/a.txt", "docs/sub", "docs/sub/b.txt", "private", "top.txt" }));
    }

    void aRefreshMergesAddedChangedAndRemovedEntries()
    {
        auto agent = listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);

        // Given a file with a change of its own still pending, and changes on the server.
        const auto pending = storage->findStorageFromRoot(QStringLiteral("top.txt"));
        // This is the tree's own object, so the new state is in the tree at once; updateStorage()
        // then brings it into the row.
        pending->setObjectState(ObjectState::osChanged);
        QVERIFY(storage->updateStorage(pending));
        // Empty content takes a file off the server, as the removal of b.txt below shows. For
        // top.txt the pending change has to win over that.
        m_session->setServerFile(QStringLiteral("top.txt"), QByteArray());
        m_session->setServerFile(QStringLiteral("docs/sub/b.txt"), QByteArray());
        m_session->setServerFile(QStringLiteral("docs/sub/c.txt"), QByteArray("c"));
        m_session->setServerFile(QStringLiteral("docs/a.txt"), QByteArray("alpha, longer"),
            QDateTime(QDate(2026, 2, 1), QTime(8, 0), Qt::UTC));
        m_session->setServerFile(QStringLiteral("docs/new.txt"), QByteArray("new"));
        // Brings a new folder along with its file, so the merge has to add "fresh" before it can
        // attach "fresh/c.txt".
        m_session->setServerFile(QStringLiteral("fresh/c.txt"), QByteArray("c"));
        // Made after updateStorage(), so that these spies count only what the refresh itself
        // emits.
        QSignalSpy removed(storage, &StorageManager::storageRemoves);
        QSignalSpy added(storage, &StorageManager::storageAdded);
        QSignalSpy updated(storage, &StorageManager::storageUpdated);
        QSignalSpy finished(storage, &StorageManager::finishedRefresh);

        // When the whole storage is read again.
        storage->refreshStorageFileDir(QString());
        // Read before the event loop gets a turn, while the refresh is still running. The empty
        // path is shown under this name.
        QCOMPARE(storage->getRefreshingPath(), QStringLiteral("My files"));
        QTRY_COMPARE(finished.count(), 1);

        // Then the tree, the rows and the signals follow the server, and the pending file stays.
        QCOMPARE(treeOf(storage->getRootDir()),
            (QStringList { "docs:5", "docs/a.txt:5", "docs/sub:5", "docs/sub/c.txt:5", "docs/new.txt:5", "private:5",
                "top.txt:3", "fresh:5", "fresh/c.txt:5" }));
        // "alpha, longer" has 13 bytes, so the size of a.txt went from 5 to 13. The row of top.txt
        // keeps state 3 and its old size of 3.
        QCOMPARE(tableRows(m_session->databasePath()),
            (QStringList { "docs|docs|5", "docs/sub|sub|5", "fresh|fresh|5", "private|private|5",
                "docs/a.txt|a.txt|5|13", "docs/new.txt|new.txt|5|3", "docs/sub/c.txt|c.txt|5|1",
                "fresh/c.txt|c.txt|5|1", "top.txt|top.txt|3|3" }));
        // top.txt is gone from the server too, but its pending state 3 keeps it from being removed
        // and announced.
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.first().first().toString(), QStringLiteral("docs/sub/b.txt"));
        QStringList addedNames;
        // qAsConst keeps the loop from detaching, and so copying, the spy's list.
        for (const auto& arguments : qAsConst(added)) {
            addedNames << arguments.first().value<QSharedPointer<StorageBase>>()->fullName();
        }
        addedNames.sort();
        QCOMPARE(addedNames, (QStringList { "docs/new.txt", "docs/sub/c.txt", "fresh", "fresh/c.txt" }));
        // docs/a.txt changed its size and time without a storageUpdated, so a listener cannot rely
        // on that signal to learn what a refresh changed.
        QCOMPARE(updated.count(), 0);
    }

    // The rows a listing writes hold the texts that Qt's own binding of each entry writes: the
    // modification time in its ISO form with the zone's offset, and empty texts for what a
    // listed entry lacks.
    void listedRowsHoldTheTextsOfTheirEntries()
    {
        auto agent = listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        // One time lies in summer and the other in winter, so in a zone with daylight saving the
        // two stored texts carry different offsets.
        m_session->setServerFile(QStringLiteral("docs/a.txt"), QByteArray("alpha, longer"),
            QDateTime(QDate(2026, 7, 1), QTime(8, 0, 5), Qt::UTC));
        m_session->setServerFile(QStringLiteral("docs/new.txt"), QByteArray("new"),
            QDateTime(QDate(2026, 2, 1), QTime(23, 59, 59), Qt::UTC));
        QSignalSpy finished(storage, &StorageManager::finishedRefresh);
        storage->refreshStorageFileDir(QString());
        QTRY_COMPARE(finished.count(), 1);

        QStringList expected;
        // Listed in the order of their full names, because the rows are read with ORDER BY
        // FullName and compared as a list.
        for (const QString& name : QStringList { "docs/a.txt", "docs/new.txt", "docs/sub/b.txt", "top.txt" }) {
            const auto file = storage->findStorageFromRoot(name).dynamicCast<StorageFile>();
            QVERIFY2(file, qPrintable(name));
            // quote() puts texts in single quotes and turns a null into the bare word NULL, so ''
            // proves an empty text and not a null. typeof() likewise tells a time stored as text
            // from one stored as a number.
            expected
                << QStringLiteral("%1|'%2'|text|''|''|''").arg(name, file->timeModified().toString(Qt::ISODateWithMs));
        }
        const auto changed = storage->findStorageFromRoot(QStringLiteral("docs/a.txt")).dynamicCast<StorageFile>();
        // Makes sure that the refresh took the new time over; otherwise the texts could agree on
        // the old one.
        QCOMPARE(changed->timeModified().toUTC(), QDateTime(QDate(2026, 7, 1), QTime(8, 0, 5), Qt::UTC));
        const QString name = QStringLiteral("storage-texts");
        QStringList stored;
        {
            // The block ends the handle before removeDatabase(), as in tableRows().
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_session->databasePath());
            QVERIFY(db.open());
            stored = rows(db,
                QStringLiteral("SELECT FullName, quote(TimeModified), typeof(TimeModified), quote(LocalTimeModified), "
                               "quote(AccessPwd), quote(ACL) FROM StorageFiles ORDER BY FullName"));
            stored += rows(db,
                QStringLiteral("SELECT FullName, quote(AccessPwd), quote(ACL) FROM StorageFileDirs ORDER BY FullName"));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        // The folders follow the files here because their rows are appended to stored in a second
        // step.
        expected << "docs|''|''"
                 << "docs/sub|''|''"
                 << "private|''|''";
        QCOMPARE(stored, expected);
    }

    void aRestartLoadsTheTablesAndListsNothing()
    {
        {
            // The first agent fills the tables and is destroyed at the end of this block, so the
            // second one finds them as after a restart.
            auto first = listedAgent();
            QVERIFY(first);
        }
        // Drops the listings of the first agent, so that the check at the end sees only what the
        // second one asks for.
        m_session->server.clearRequests();

        // Not made with listedAgent(), which would wait for a finishedRefresh that does not come
        // here.
        auto agent = m_session->makeAgent();
        StorageManager* storage = StorageSession::manager(*agent);
        QSignalSpy added(storage, &StorageManager::storageAdded);
        QSignalSpy quota(storage, &StorageManager::quotaUpdated);
        agent->initializeAllPlugins();
        // All 7 signals, the root's and 6 entries', come from the tables alone, before any
        // sign-in.
        QCOMPARE(added.count(), 1 + ListedTree.size());
        // Directories are attached before files.
        QCOMPARE(treeOf(storage->getRootDir()),
            (QStringList { "docs:5", "docs/sub:5", "docs/sub/b.txt:5", "docs/a.txt:5", "private:5", "top.txt:5" }));
        // The server tree starts with the shape only: listings make its entries current.
        QCOMPARE(treeOf(storage->serverRootDir()),
            (QStringList { "docs:0", "docs/sub:0", "docs/sub/b.txt:0", "docs/a.txt:0", "private:0", "top.txt:0" }));
        QCOMPARE(storage->findStorageFromRoot(QStringLiteral("docs/sub/b.txt"))->parent()->fullName(),
            QStringLiteral("docs/sub"));

        QVERIFY(StorageSession::signIn(*agent));
        // The quota is asked for even when nothing is listed. Waiting for it gives the manager
        // time to act on the sign-in; without that the next check would pass merely because
        // nothing had happened yet.
        QTRY_COMPARE(quota.count(), 1);
        QVERIFY(m_session->requests(QStringLiteral("fileList")).isEmpty());
    }

    void rowsWhoseParentIsMissingOrAFileAreHandled()
    {
        {
            // This agent never signs in. It is there so that the tables exist, still without
            // entries, when the rows are inserted below.
            auto agent = m_session->makeAgent();
            agent->initializeAllPlugins();
        }
        {
            // Rows written behind the manager's back: an orphan and a child of a file.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("orphans"));
            db.setDatabaseName(m_session->databasePath());
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("INSERT INTO StorageFileDirs (FullName, Name, AccessPwd, ACL, "
                                              "ObjectState) VALUES ('a/b/c', 'c', '', '', 5)")));
            QVERIFY(query.exec(QStringLiteral("INSERT INTO StorageFiles (FullName, Name, Size, TimeModified, "
                                              "LocalTimeModified, AccessPwd, ACL, ObjectState) VALUES ('f.txt', "
                                              "'f.txt', 1, '', '', '', '', 5), ('f.txt/g.txt', 'g.txt', 1, '', '', "
                                              "'', '', 5)")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("orphans"));
        auto agent = m_session->makeAgent();
        StorageManager* storage = StorageSession::manager(*agent);
        QSignalSpy added(storage, &StorageManager::storageAdded);
        agent->initializeAllPlugins();
        // The orphan sits at the top with its full name; the child of a file is not shown.
        const QStringList tree = treeOf(storage->getRootDir());
        // "a/b/c" has no row for "a/b", and "f.txt/g.txt" has a file as its parent. The message
        // prints the tree that was found.
        QVERIFY2(tree == (QStringList { "a/b/c:5", "f.txt:5" }), qPrintable(tree.join(QLatin1Char(' '))));
        // The root, the orphan and f.txt. The child of the file is left out of the signals as it
        // is left out of the tree.
        QCOMPARE(added.count(), 3);
    }

    void failedListingsEndTheRefresh_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("errors");
        QTest::newRow("server error is reported") << 500 << 1;
        QTest::newRow("599 ends silently") << 599 << 0;
    }
    void failedListingsEndTheRefresh()
    {
        QFETCH(int, code);
        auto agent = listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        // Scripted only now, after listedAgent(), so that the error meets the refresh below and
        // not the first listing.
        m_session->server.scriptReply(
            QStringLiteral("fileList"), XimssTest::ScriptedReply::error(code, QStringLiteral("cannot list")));
        QSignalSpy errors(storage, &StorageManager::error);
        QSignalSpy finished(storage, &StorageManager::finishedRefresh);
        storage->refreshStorageFileDir(QString());
        // A failed listing has to end the refresh like a good one; otherwise isWorkingRefresh()
        // would stay true.
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(!storage->isWorkingRefresh());
        // QTEST compares with the column of the current row and needs the same type as that
        // column, hence the int.
        QTEST(int(errors.count()), "errors");
        // For 599 the spy is empty, and first() must not be called on an empty list.
        if (errors.count() > 0) {
            QCOMPARE(errors.first().first().value<NotificationError>().header(),
                QStringLiteral("Failed to read storage items"));
        }
    }

    // A listing that names an entry twice (a folder read again after a change is listed into
    // what the tree holds) keeps one entry of that name, with what the later line says.
    void anEntryListedTwiceIsKeptOnce()
    {
        auto agent = listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        // An empty size marks an entry without size and time, which is how the folders are built
        // here.
        const auto entry = [](const QString& name, const QString& type, const QString& size, const QString& time) {
            XimssTest::XmlElement info(QStringLiteral("fileInfo"));
            info.setAttribute(QStringLiteral("fileName"), name);
            info.setAttribute(QStringLiteral("type"), type);
            if (!size.isEmpty()) {
                info.setAttribute(QStringLiteral("size"), size);
                info.setAttribute(QStringLiteral("timeModified"), time);
            }
            return info;
        };
        // The script answers the listing of the root only. The listing of docs that follows gets
        // the server's real files, which is why a.txt and sub still appear below.
        m_session->server.scriptReply(QStringLiteral("fileList"),
            XimssTest::ScriptedReply::success()
                .withData(entry("top.txt", "file", "3", "20260105T100000Z"))
                .withData(entry("docs", "directory", {}, {}))
                .withData(entry("top.txt", "file", "9", "20300101T000000Z"))
                .withData(entry("docs", "directory", {}, {})));
        QSignalSpy finished(storage, &StorageManager::finishedRefresh);
        storage->refreshStorageFileDir(QString());
        QTRY_COMPARE(finished.count(), 1);

        // The server tree follows the order of the new listing, top.txt before docs, while the
        // other tree keeps its earlier order. "private" is not in the scripted answer and is gone
        // from both.
        QCOMPARE(treeOf(storage->serverRootDir()),
            (QStringList { "top.txt:5", "docs:5", "docs/a.txt:5", "docs/sub:5", "docs/sub/b.txt:5" }));
        QCOMPARE(treeOf(storage->getRootDir()),
            (QStringList { "docs:5", "docs/a.txt:5", "docs/sub:5", "docs/sub/b.txt:5", "top.txt:5" }));
        // top.txt has the 9 bytes of its second line and not the 3 of its first.
        QCOMPARE(tableRows(m_session->databasePath()),
            (QStringList { "docs|docs|5", "docs/sub|sub|5", "docs/a.txt|a.txt|5|5", "docs/sub/b.txt|b.txt|5|6",
                "top.txt|top.txt|5|9" }));
        // One listing of the folder named twice.
        int docsListings = 0;
        for (const auto& request : m_session->requests(QStringLiteral("fileList"))) {
            docsListings += request.attribute(QStringLiteral("directory")) == QLatin1String("docs") ? 1 : 0;
        }
        // The requests were not cleared, so listedAgent()'s listing of docs counts as well.
        // Listing the folder once for each of its two lines would give 3.
        QCOMPARE(docsListings, 2); // the first refresh's and this one's
    }

    // An entry of a listing whose name holds "/" below the listed folder is no plain name: it is
    // left out, and makes no folder that the server never listed, in the trees or the tables.
    void namesWithASlashMakeNoFolders()
    {
        auto agent = listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        const auto entry = [](const QString& name, const QString& type) {
            XimssTest::XmlElement info(QStringLiteral("fileInfo"));
            info.setAttribute(QStringLiteral("fileName"), name);
            info.setAttribute(QStringLiteral("type"), type);
            if (type == QLatin1String("file")) {
                info.setAttribute(QStringLiteral("size"), QStringLiteral("3"));
                info.setAttribute(QStringLiteral("timeModified"), QStringLiteral("20260105T100000Z"));
            }
            return info;
        };
        // Two plain names and two with a slash, one of these a file and one a folder, since a
        // folder could also set off a listing of its own.
        m_session->server.scriptReply(QStringLiteral("fileList"),
            XimssTest::ScriptedReply::success()
                .withData(entry("top.txt", "file"))
                .withData(entry("docs", "directory"))
                .withData(entry("phantom/inner.txt", "file"))
                .withData(entry("ghost/hall", "directory")));
        QSignalSpy finished(storage, &StorageManager::finishedRefresh);
        storage->refreshStorageFileDir(QString());
        QTRY_COMPARE(finished.count(), 1);

        // "private" is missing because the scripted answer does not name it, not because of the
        // slash rule.
        const QStringList tree { "docs:5", "docs/a.txt:5", "docs/sub:5", "docs/sub/b.txt:5", "top.txt:5" };
        QCOMPARE(treeOf(storage->getRootDir()), tree);
        QVERIFY(!storage->findStorageFromRoot(QStringLiteral("phantom")));
        QVERIFY(!storage->findStorageFromRoot(QStringLiteral("ghost/hall")));
        QCOMPARE(tableRows(m_session->databasePath()),
            (QStringList { "docs|docs|5", "docs/sub|sub|5", "docs/a.txt|a.txt|5|5", "docs/sub/b.txt|b.txt|5|6",
                "top.txt|top.txt|5|3" }));
        // Looks at every listing since the test began: a folder that was left out must not be
        // asked for either.
        for (const auto& request : m_session->requests(QStringLiteral("fileList"))) {
            QVERIFY(!request.attribute(QStringLiteral("directory")).startsWith(QLatin1String("ghost")));
        }
    }

    void aLargeTreeIsListedIntoTheTables()
    {
        // The files are generated before the first sign-in, so the first listing has to bring in
        // the whole tree.
        m_session->server.withState([](XimssTest::ServerState& state) {
            XimssTest::generateFileTree(*state.findAccount(QStringLiteral("alice")), 3000);
        });
        auto agent = listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        // 20 folders with 10 sub-folders each, besides the fixture's own entries.
        const QString path = m_session->databasePath();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("large"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        // The 3000 generated files and the fixture's 3.
        QCOMPARE(rows(db, QStringLiteral("SELECT COUNT(*) FROM StorageFiles WHERE ObjectState = 5")),
            QStringList { "3003" });
        // 20 folders, 20 * 10 = 200 sub-folders, and the fixture's docs, docs/sub and private:
        // 223.
        QCOMPARE(rows(db, QStringLiteral("SELECT COUNT(*) FROM StorageFileDirs WHERE ObjectState = 5")),
            QStringList { "223" });
        db.close();
        // There is no inner block here, so the handle is replaced by an empty one to let go of the
        // connection before it is removed.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("large"));
        QVERIFY(storage->findStorageFromRoot(QStringLiteral("dir7/sub3/file2067.dat")));
        // The same numbers as in the tables, 3226 together; the root itself is not among its
        // children.
        QCOMPARE(StorageFileDir::allChildrenOf(storage->getRootDir()).size(), 3003 + 223);
    }

    void aRefreshWaitsForListingsInFlight()
    {
        auto agent = listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        m_session->server.clearRequests();
        QSignalSpy started(storage, &StorageManager::startedRefresh);
        QSignalSpy finished(storage, &StorageManager::finishedRefresh);
        // The listing's answer is held, so that it is still to come when the refresh is asked
        // for (on a busy machine it could otherwise be in before this thread's next line).
        m_session->server.injectFault(XimssTest::Fault::hold().forTag(QStringLiteral("fileList")));
        // Starts a listing of one folder, outside of any refresh.
        storage->readFileInfo(QStringLiteral("docs"), true);
        // Once the reply is held, the request has reached the server and the listing is surely
        // under way.
        QTRY_COMPARE(m_session->server.heldReplies(), 1);
        storage->refreshStorageFileDir(QString());
        QCOMPARE(started.count(), 0);
        m_session->server.releaseHeldReplies();
        // The end of the held listing brings the finishedRefresh. By then the listing of docs is
        // the only one that was sent; the refresh asked for in between has sent none.
        QTRY_COMPARE(finished.count(), 1);
        const auto lists = m_session->requests(QStringLiteral("fileList"));
        QCOMPARE(lists.size(), 1);
        QCOMPARE(lists.first().attribute(QStringLiteral("directory")), QStringLiteral("docs"));
    }

    // The last listing's answer is in (its end waits for the manager's thread): a refresh
    // asked for then goes ahead, as once nothing is under way on the wire.
    void aRefreshAfterTheLastAnswerCameGoesAhead()
    {
        auto agent = listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        // The log is the one sign of the answer that can be watched without running this thread's
        // event loop.
        LogCapture network({ QStringLiteral("network-alice@example.test") });
        QSignalSpy started(storage, &StorageManager::startedRefresh);
        storage->readFileInfo(QStringLiteral("docs"), true);
        // Waits for the engine's line on its own threads, without a turn of this thread.
        QDeadlineTimer deadline(MaerluneTest::scaledTimeout(10000));
        // QTRY_VERIFY or wait() must not be used here: they process events, which would let the
        // manager handle the end of the listing and so lose the very moment this test is about.
        while (!network.text().contains(QStringLiteral("Completed: fileList")) && !deadline.hasExpired()) {
            QThread::yieldCurrentThread();
        }
        // The loop also ends when the deadline runs out, so the line is checked once more.
        QVERIFY(network.text().contains(QStringLiteral("Completed: fileList")));
        storage->refreshStorageFileDir(QString());
        // Compared without waiting: startedRefresh has to be emitted within the call itself.
        QCOMPARE(started.count(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!storage->isWorkingRefresh(), 10000);
        QCOMPARE(treeOf(storage->getRootDir()), ListedTree);
    }

    void treeOperationsKeepBothTreesAndTheRowsInStep()
    {
        auto agent = listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        QSignalSpy renamed(storage, &StorageManager::storageRenamed);
        QSignalSpy removed(storage, &StorageManager::storageRemoves);

        // Renaming a folder rewrites the full names below it, in both trees and the rows.
        const auto docs = storage->findStorageFromRoot(QStringLiteral("docs"));
        // The second argument is the new full name. For an entry at the top it equals the plain
        // name; the move further down passes a whole path.
        storage->localRenameStorage(docs, QStringLiteral("papers"));
        QCOMPARE(renamed.count(), 1);
        // The second argument of the signal is the old full name, which a listener needs to find
        // what it stored under it.
        QCOMPARE(renamed.first().at(1).toString(), QStringLiteral("docs"));
        const QStringList renamedTree
            = { "papers:5", "papers/a.txt:5", "papers/sub:5", "papers/sub/b.txt:5", "private:5", "top.txt:5" };
        QCOMPARE(treeOf(storage->getRootDir()), renamedTree);
        QCOMPARE(treeOf(storage->serverRootDir()), renamedTree);
        // Only the full name changes for entries below a renamed folder; their own names stay.
        QCOMPARE(storage->findStorageFromRoot(QStringLiteral("papers/sub"))->name(), QStringLiteral("sub"));
        QCOMPARE(tableRows(m_session->databasePath()),
            (QStringList { "papers|papers|5", "papers/sub|sub|5", "private|private|5", "papers/a.txt|a.txt|5|5",
                "papers/sub/b.txt|b.txt|5|6", "top.txt|top.txt|5|3" }));

        // Moving onto an entry of the same name replaces it.
        const auto aFile = storage->findStorageFromRoot(QStringLiteral("papers/a.txt"));
        // Created from the folder's path and the plain name, which gives the full name
        // "papers/sub/a.txt", the target of the move below.
        auto clash = QSharedPointer<StorageFile>::create(QStringLiteral("papers/sub"), QStringLiteral("a.txt"));
        clash->setObjectState(ObjectState::osSynced);
        QVERIFY(storage->insertNewStorageBase(storage->findStorageFromRoot(QStringLiteral("papers/sub")), clash));
        // The second step makes the entry known to the server tree. local.txt further down goes
        // without it and therefore counts as unknown there.
        storage->localAddStorage(clash);
        storage->localRenameStorage(aFile, QStringLiteral("papers/sub/a.txt"));
        // The one removal is that of the replaced entry. The moved one is announced by
        // storageRenamed, which is why that signal has come twice by the check further down.
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.first().first().toString(), QStringLiteral("papers/sub/a.txt"));
        QCOMPARE(treeOf(storage->findStorageFromRoot(QStringLiteral("papers"))),
            (QStringList { "papers/sub:5", "papers/sub/b.txt:5", "papers/sub/a.txt:5" }));
        // The moved entry is still the same object, so pointers held to it stay good after a move.
        QCOMPARE(storage->findStorageFromRoot(QStringLiteral("papers/sub/a.txt")), aFile);

        // An entry the server tree does not know is left alone.
        auto local = QSharedPointer<StorageFile>::create(QString(), QStringLiteral("local.txt"));
        QVERIFY(storage->insertNewStorageBase(storage->getRootDir(), local));
        storage->localRenameStorage(local, QStringLiteral("other.txt"));
        QCOMPARE(local->fullName(), QStringLiteral("local.txt"));
        QCOMPARE(renamed.count(), 2);

        // Removing a folder deletes the deepest rows first and announces each entry.
        removed.clear();
        storage->localRemoveStorage(storage->findStorageFromRoot(QStringLiteral("papers")));
        QStringList removedNames;
        for (const auto& arguments : qAsConst(removed)) {
            removedNames << arguments.first().toString();
        }
        // What a folder holds comes before the folder itself: both files, then papers/sub, then
        // papers. A listener therefore never sees an entry whose folder was already removed.
        QCOMPARE(removedNames, (QStringList { "papers/sub/b.txt", "papers/sub/a.txt", "papers/sub", "papers" }));
        // local.txt keeps its row with state 0 and size 0, as it was inserted but never listed.
        QCOMPARE(tableRows(m_session->databasePath()),
            (QStringList { "private|private|5", "local.txt|local.txt|0|0", "top.txt|top.txt|5|3" }));
    }

    void aSecondRowOfAFullNameIsReportedAndNotAnnounced()
    {
        auto agent = listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        QSignalSpy added(storage, &StorageManager::storageAdded);
        QSignalSpy errors(storage, &StorageManager::error);
        QSignalSpy agentErrors(agent.get(), &XIMSSAgent::error);
        auto twin = QSharedPointer<StorageFile>::create(QString(), QStringLiteral("top.txt"));
        // The listed top.txt already has a row under this full name, so writing the second one
        // fails and the call returns false.
        QVERIFY(!storage->insertNewStorageBase(storage->getRootDir(), twin));
        QCOMPARE(added.count(), 0);
        QCOMPARE(errors.count(), 1);
        // The same failure is reported twice, by the manager and by its agent, so a listener on
        // both hears it two times.
        QCOMPARE(agentErrors.count(), 1);
        QCOMPARE(errors.first().first().value<NotificationError>().header(),
            QStringLiteral("Failed db operation in file storage"));
        // The failed write does not take back the parent: the twin points to the root although it
        // has no row and was not announced. Code that gets false must not take the entry for
        // untouched.
        QCOMPARE(twin->parent(), storage->getRootDir().staticCast<StorageBase>());
    }

    void findStorageComparesWholeFullNames()
    {
        auto agent = m_session->makeAgent();
        StorageManager* storage = StorageSession::manager(*agent);
        agent->initializeAllPlugins();
        const auto root = storage->getRootDir();
        auto a = QSharedPointer<StorageFileDir>::create(QString(), QStringLiteral("a"));
        auto ab = QSharedPointer<StorageFileDir>::create(QString(), QStringLiteral("ab"));
        // The slash is part of this entry's own name. It sits directly below the root, with no
        // "~owner" folder in between.
        auto shared = QSharedPointer<StorageFileDir>::create(QString(), QStringLiteral("~owner/x"));
        QVERIFY(storage->insertNewStorageBase(root, a));
        QVERIFY(storage->insertNewStorageBase(root, ab));
        QVERIFY(storage->insertNewStorageBase(root, shared));
        // The search includes the entry it starts from. The root's full name is empty, so an empty
        // name finds the root, but finds nothing when the search starts at "a".
        QCOMPARE(storage->findStorage(root, QString()), root.staticCast<StorageBase>());
        QVERIFY(!storage->findStorage(a, QString()));
        QCOMPARE(storage->findStorageFromRoot(QStringLiteral("a")), a.staticCast<StorageBase>());
        // One leading slash is ignored for a plain name, but not in front of a "~" name, as the
        // check further down shows.
        QCOMPARE(storage->findStorageFromRoot(QStringLiteral("/a")), a.staticCast<StorageBase>());
        // "a" is the beginning of "ab" but not its folder, so comparing beginnings without the
        // slash would lead into the wrong entry.
        QCOMPARE(storage->findStorageFromRoot(QStringLiteral("ab")), ab.staticCast<StorageBase>());
        QCOMPARE(storage->findStorageFromRoot(QStringLiteral("~owner/x")), shared.staticCast<StorageBase>());
        QVERIFY(!storage->findStorageFromRoot(QStringLiteral("/~owner/x")));
        // A path that ends nowhere gives null and not the nearest folder above it.
        QVERIFY(!storage->findStorageFromRoot(QStringLiteral("a/missing")));
    }

    void aFailedTablePreparationDisablesTheStorageOnly()
    {
        {
            // A database whose directory table is a view: its index cannot be made.
            QDir().mkpath(QFileInfo(m_session->databasePath()).path());
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("broken"));
            db.setDatabaseName(m_session->databasePath());
            QVERIFY(db.open());
            QSqlQuery query(db);
            // The view takes the name the table needs, and SQLite allows no index on a view.
            QVERIFY(query.exec(QStringLiteral("CREATE VIEW StorageFileDirs AS SELECT 1 AS IID, '' AS FullName")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("broken"));

        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(QStringLiteral("127.0.0.1"), QStringLiteral("alice"), QStringLiteral("alice-password"),
            m_session->server.port());
        info->setSSL(false);
        info->setUserName(QStringLiteral("alice@example.test"));
        // Built by hand instead of with makeAgent(), so that the spy can be connected before
        // initializeAccountData() reports the error.
        XIMSSAgent agent(m_session->accounts->db, info);
        QSignalSpy agentErrors(&agent, &XIMSSAgent::error);
        agent.initializeAccountData(info);
        StorageManager* storage = StorageSession::manager(agent);
        // The manager still exists after the failure; it is only marked as disabled, so callers
        // have to ask isDisabled() and not test for null.
        QVERIFY(storage);
        QVERIFY(storage->isDisabled());
        // The number of errors is left open; only the last one has to be the storage's.
        QVERIFY(agentErrors.count() >= 1);
        QCOMPARE(agentErrors.last().first().value<NotificationError>().header(),
            QStringLiteral("Failed db operation in file storage"));

        // The account goes on; its storage lists nothing.
        agent.initializeAllPlugins();
        // Connected before prepareState(), as the signal could otherwise come before anyone
        // listens.
        QSignalSpy authorized(&agent, &XIMSSAgent::authorized);
        agent.prepareState();
        QVERIFY(authorized.count() > 0 || authorized.wait(10000));
        QVERIFY(m_session->requests(QStringLiteral("fileList")).isEmpty());
    }

    void quotaChecks_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QList<qint64>>("values"); // count, count limit, size, size limit
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QList<qint64>>("fitting"); // largest size and count that fit; -1 for no limit
        // Fitting is the limit minus what is used: 5000 - 1000 = 4000 bytes and 10 - 3 = 7 files.
        QTest::newRow("limits set") << "<fileDirInfo size=\"1000\" files=\"3\" sizeLimit=\"5000\" filesLimit=\"10\"/>"
                                    << QList<qint64> { 3, 10, 1000, 5000 } << true << QList<qint64> { 4000, 7 };
        QTest::newRow("no limits") << "<fileDirInfo size=\"1000\" files=\"3\"/>" << QList<qint64> { 3, -1, 1000, -1 }
                                   << true << QList<qint64> { -1, -1 };
        // An unreadable used value counts as 0 and the quota stays valid, so bad figures do not
        // block the storage.
        QTest::newRow("used values not numbers") << "<fileDirInfo size=\"abc\" files=\"x\"/>"
                                                 << QList<qint64> { 0, -1, 0, -1 } << true << QList<qint64> { -1, -1 };
        // Without the element all four values stay at -2, which sets "never read" apart from -1
        // for no limit. The fitting column is not used for this row, as the quota is invalid.
        QTest::newRow("no element") << "<other/>" << QList<qint64> { -2, -2, -2, -2 } << false
                                    << QList<qint64> { 0, 0 };
    }
    void quotaChecks()
    {
        QFETCH(QString, xml);
        QFETCH(QList<qint64>, fitting);
        StorageInfo info;
        info.fromXml(xml);
        QTEST((QList<qint64> { info.fileCount(), info.fileCountLimit(), info.fileSize(), info.fileSizeLimit() }),
            "values");
        QTEST(info.isValid(), "valid");
        // Three cases: limits are tested at their edge, unlimited quotas with the largest number,
        // and an invalid quota gets no limit checks.
        if (fitting.at(0) >= 0 && info.isValid()) {
            // Filling the quota exactly is allowed: 1000 + 4000 = 5000 fits and 4001 more bytes do
            // not. In the same way 7 more files fit and 8 do not.
            QVERIFY(!info.checkFileSizeLimit(fitting.at(0)));
            QVERIFY(info.checkFileSizeLimit(fitting.at(0) + 1));
            QVERIFY(!info.checkFileCountLimit(fitting.at(1)));
            QVERIFY(info.checkFileCountLimit(fitting.at(1) + 1));
        } else if (info.isValid()) {
            QVERIFY(!info.hasFileSizeLimit() && !info.hasFileCountLimit());
            // Adding the used 1000 bytes to this value would overflow, so the case without a limit
            // has to be answered before any sum is made.
            QVERIFY(!info.checkFileSizeLimit(std::numeric_limits<qint64>::max()));
            QVERIFY(!info.checkFileCountLimit(std::numeric_limits<qint64>::max()));
        }
    }

    void aBadLimitIsLoggedAndUnlimited()
    {
        // Has to stand before fromXml(), which logs the message. The test also fails if the
        // message never comes, so the logging itself is checked here.
        QTest::ignoreMessage(
            QtCriticalMsg, "Convert attribute 'sizeLimit' to long long failed! Invalid data from server!");
        StorageInfo info;
        info.fromXml(QStringLiteral("<fileDirInfo size=\"1\" files=\"1\" sizeLimit=\"abc\"/>"));
        QCOMPARE(info.fileSizeLimit(), StorageInfo::Unlimited);
        // A negative count makes the quota invalid, yet not null: null is kept for a quota that
        // was never set, so the two checks cannot stand in for each other.
        QVERIFY(!StorageInfo(-5, 1, 1, 1).isValid());
        QVERIFY(!StorageInfo(-5, 1, 1, 1).isNull());
    }

    void noQuotaIsAskedForWhileDisconnected()
    {
        auto agent = m_session->makeAgent();
        StorageManager* storage = StorageSession::manager(*agent);
        agent->initializeAllPlugins();
        QSignalSpy quota(storage, &StorageManager::quotaUpdated);
        // The agent has its plugins but never signed in, so the call has to return without sending
        // a request or emitting a signal.
        storage->freeSpaceRequest();
        QCOMPARE(quota.count(), 0);
        QVERIFY(m_session->requests(QStringLiteral("fileDirInfo")).isEmpty());
        // An empty message is not taken as one for the storage.
        QVERIFY(storage->processInMessage({}) == false);
    }
};

// Runs the tests with a QCoreApplication, which gives the event loop they need without a display.
// The moc file is included below because the Q_OBJECT class is defined in a source file and not in
// a header.
QTEST_GUILESS_MAIN(TestStorageManager)
#include "tst_storagemanager.moc"
