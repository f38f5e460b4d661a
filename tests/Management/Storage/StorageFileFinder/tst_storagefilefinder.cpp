// The search of the storage tree by name: what matches, the order and depth of the
// searches on the pool and on the caller's thread, refusals, and the views' front that
// replaces a running search by a new one.

#include "Storage/StorageFileFinder.h"

#include <QSignalSpy>
#include <QThreadPool>
#include <QtTest>

using Kestrune::Storage::StorageBase;
using Kestrune::Storage::StorageFile;
using Kestrune::Storage::StorageFileDir;

namespace {

// Links both ways: the new folder gets its parent, and the parent gets it as a child. A null
// parent makes a root, whose full name is then just the name passed in.
QSharedPointer<StorageFileDir> folder(const QSharedPointer<StorageFileDir>& parent, const QString& name)
{
    auto dir = QSharedPointer<StorageFileDir>::create(parent ? parent->fullName() : QString(), name, parent);
    if (parent) {
        parent->addChild(dir);
    }
    return dir;
}

// The parent must not be null here, because its full name becomes the file's directory.
void file(const QSharedPointer<StorageFileDir>& parent, const QString& name)
{
    parent->addChild(QSharedPointer<StorageFile>::create(parent->fullName(), name, parent, 1));
}

QStringList names(const QList<QSharedPointer<StorageBase>>& entries)
{
    QStringList found;
    for (const auto& entry : entries) {
        found << entry->fullName();
    }
    return found;
}

/// Root: Docs/ (notes.txt, Old/ (old-doc.txt)), docs.txt, my.DOCX, undocumented, a*.txt.
QSharedPointer<StorageFileDir> tree()
{
    // The root's name is empty, so the paths of its children start with their own names. The order
    // of the calls below is the child order that the expected lists and the index used in a later
    // test rely on.
    auto root = folder({}, QString());
    auto docs = folder(root, QStringLiteral("Docs"));
    file(docs, QStringLiteral("notes.txt"));
    auto old = folder(docs, QStringLiteral("Old"));
    file(old, QStringLiteral("old-doc.txt"));
    file(root, QStringLiteral("docs.txt"));
    file(root, QStringLiteral("my.DOCX"));
    file(root, QStringLiteral("undocumented"));
    file(root, QStringLiteral("a*.txt"));
    return root;
}

} // namespace

// Each test builds its own small tree in memory, so no server or session is needed. Searches run
// through a future from start(), through the blocking functions on the caller's thread, or through
// the front with its signals.
class TestStorageFileFinder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void searches_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QStringList>("blocking");
        // The pool's search lists the matching direct children first and then goes into the
        // folders, so old-doc.txt comes last.
        QTest::newRow("any case, any depth")
            << "doc" << int(StorageFindMode::Recursive)
            << QStringList { "Docs", "docs.txt", "my.DOCX", "undocumented", "Docs/Old/old-doc.txt" }
            << QStringList { "docs.txt", "my.DOCX", "undocumented", "Docs/Old/old-doc.txt" };
        QTest::newRow("direct children only") << "doc" << int(StorageFindMode::NotRecursive)
                                              << QStringList { "Docs", "docs.txt", "my.DOCX", "undocumented" }
                                              << QStringList { "Docs", "docs.txt", "my.DOCX", "undocumented" };
        // The pattern is plain text looked for anywhere in the name. The star stands for itself,
        // so a*.txt matches and docs.txt does not.
        QTest::newRow("no wildcards") << "*.txt" << int(StorageFindMode::Recursive) << QStringList { "a*.txt" }
                                      << QStringList { "a*.txt" };
        // One level further down, the blocking search does list a matching folder, here Docs/Old.
        QTest::newRow("deeper folders are found")
            << "old" << int(StorageFindMode::Recursive) << QStringList { "Docs/Old", "Docs/Old/old-doc.txt" }
            << QStringList { "Docs/Old", "Docs/Old/old-doc.txt" };
    }
    void searches()
    {
        QFETCH(QString, pattern);
        QFETCH(int, mode);
        QFETCH(QStringList, found);
        QFETCH(QStringList, blocking);
        const auto root = tree();
        StorageFileFinder finder(root, pattern, StorageFindMode(mode));
        QFuture<QSharedPointer<StorageBase>> future = finder.start();
        future.waitForFinished();
        QCOMPARE(names(future.results()), found);
        QCOMPARE(names(StorageFileFinder::findBlocking(root, pattern, StorageFindMode(mode))), blocking);
        // With no mode the blocking search returns an empty list, where a run through start()
        // reports an exception.
        QVERIFY(StorageFileFinder::findBlocking(root, pattern, StorageFindMode::None).isEmpty());
    }

    void aRootWithoutChildrenIsTestedItself()
    {
        // A root with no children is matched by its own name, and Reports contains port. In the
        // trees above, the root has children and is not itself among the results.
        auto lone = folder({}, QStringLiteral("Reports"));
        StorageFileFinder finder(lone, QStringLiteral("port"), StorageFindMode::Recursive);
        QFuture<QSharedPointer<StorageBase>> future = finder.start();
        future.waitForFinished();
        QCOMPARE(names(future.results()), QStringList { "Reports" });
        QCOMPARE(names(StorageFileFinder::findNotRecursivelyBlocking(lone, QStringLiteral("port"))),
            QStringList { "Reports" });
    }

    void runsThatCannotStartReportWhy_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("withRoot");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("message");
        // A cancelled future keeps no exception: the search just ends, with nothing found.
        QTest::newRow("cancelled before it ran") << true << true << "doc" << 1 << QString();
        // The remaining rows each spoil one argument and keep the others valid, so the message can
        // come from that check only.
        QTest::newRow("no root") << false << false << "doc" << 1 << "Root element is null!";
        QTest::newRow("no pattern") << false << true << QString() << 1 << "Pattern is empty!";
        QTest::newRow("no mode") << false << true << "doc" << 0 << "Current find flag is not valid!";
    }
    void runsThatCannotStartReportWhy()
    {
        QFETCH(bool, cancel);
        QFETCH(bool, withRoot);
        QFETCH(QString, pattern);
        QFETCH(int, mode);
        QFETCH(QString, message);
        StorageFileFinder finder(withRoot ? tree() : QSharedPointer<StorageFileDir>(), pattern, StorageFindMode(mode));
        // A pool of its own lets waitForDone() wait for this run and nothing else.
        QThreadPool pool;
        pool.setMaxThreadCount(1);
        // The cancel comes before start(), so the search is already cancelled when the pool gets
        // to it.
        if (cancel) {
            finder.cancel();
        }
        QFuture<QSharedPointer<StorageBase>> future = finder.start(&pool);
        pool.waitForDone();
        // Even a run that was refused or cancelled has to finish its future, or whoever waits on
        // it would hang.
        QVERIFY(future.isFinished());
        if (message.isEmpty()) {
            QVERIFY(future.isCanceled());
            QCOMPARE(future.resultCount(), 0);
            return;
        }
        try {
            // Waiting on the future rethrows the exception stored by the pool's thread; the
            // failure line is reached only if neither call throws.
            future.waitForFinished();
            future.results();
            QFAIL("no exception reported");
        } catch (const StorageFileFinderException& failure) {
            QCOMPARE(QString::fromUtf8(failure.error().what()), message);
        }
    }

    void theFrontReplacesARunningSearchAndRefusesAFileAsRoot()
    {
        const auto root = tree();
        SimpleStorageFileFinder front;
        // A front that never started a search counts as finished.
        QVERIFY(front.isFinished());
        QSignalSpy results(&front, &SimpleStorageFileFinder::nextResult);
        QSignalSpy finished(&front, &SimpleStorageFileFinder::findFinished);
        front.start(root, QStringLiteral("doc"), StorageFindMode::Recursive);
        // The second start comes before the event loop runs again. One finish and one result must
        // arrive for the two starts, and the result belongs to the second pattern, so nothing of
        // the replaced search gets through.
        front.start(root, QStringLiteral("notes"), StorageFindMode::Recursive);
        QTRY_VERIFY(front.isFinished());
        // The state can turn to finished before the signal is delivered, so the signal is waited
        // for separately.
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(results.count(), 1);
        QCOMPARE(
            results.first().first().value<QSharedPointer<StorageBase>>()->fullName(), QStringLiteral("Docs/notes.txt"));

        // A file as root is refused; the search before it stays.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("root.*is not folder or directory")));
        // Child 1 is docs.txt, added to the root after the folder Docs.
        front.start(root->getChildren().at(1), QStringLiteral("doc"), StorageFindMode::Recursive);
        QVERIFY(front.isFinished());
        QCOMPARE(results.count(), 1);
    }

    // The search reads the names on a thread of the pool while the storage manager renames
    // entries on its own: each name is read whole, old or new, never while it is replaced.
    void aSearchReadsNamesWhileTheyAreRenamed()
    {
        auto root = folder({}, QString());
        QVector<QSharedPointer<StorageBase>> entries;
        // The starting names and both later forms contain the word quarter, so each entry matches
        // whichever name the search happens to read.
        for (int i = 0; i < 500; ++i) {
            file(root, QStringLiteral("report-%1-of-the-quarter.txt").arg(i));
        }
        entries = root->getChildren();
        const QString before = QStringLiteral("report-of-the-first-quarter-%1.txt");
        const QString after = QStringLiteral("summary-of-the-second-quarter-%1.txt");
        for (int round = 0; round < 40; ++round) {
            StorageFileFinder finder(root, QStringLiteral("quarter"), StorageFindMode::NotRecursive);
            finder.setAutoDelete(false);
            QFuture<QSharedPointer<StorageBase>> found = finder.start();
            int renamed = 0;
            // Renaming goes on for as long as the search runs, so the two overlap; how many names
            // are changed differs from round to round.
            while (!found.isFinished()) {
                for (const auto& entry : qAsConst(entries)) {
                    // Even counts give the summary form and odd ones the report form, with the
                    // count in the name. Entry 0 becomes number 0 in the first pass and number 500
                    // in the second, so its name changes each time.
                    entry->setName((renamed % 2 ? before : after).arg(renamed));
                    ++renamed;
                }
            }
            found.waitForFinished();
            // All 500 entries must be found in each round; a name read half replaced could lose
            // its match and lower the count.
            QCOMPARE(found.resultCount(), entries.size());
        }
        root->clearChildren(); // the files hold their folder
    }
};

QTEST_MAIN(TestStorageFileFinder)
#include "tst_storagefilefinder.moc"
