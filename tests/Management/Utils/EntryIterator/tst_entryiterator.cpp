/*
 * Builds one small tree of files, links and folders in a temporary folder and walks it with
 * FileIterator and DirIterator; SimpleFileIterator walks a resource tree instead. The tree is made
 * once, before the tests, and the tests only read it. Each test makes its own iterator, so the
 * state they share is the list of seen paths, which init() clears. Entries reach that list through
 * the handle from recorder() and are compared in sorted order. An expected log message must be
 * announced before the call that logs it, and an announced message that never comes fails the
 * test.
 */
#include "Utils/DirIterator.h"
#include "Utils/FileIterator.h"
#include "Utils/SimpleFileIterator.h"

#include <QFile>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <memory>

namespace {

// The text is escaped so that its dots and other special characters match literally, and the
// anchors reject a message with extra text around it.
QRegularExpression exactly(const QString& text)
{
    return QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(text) + QLatin1Char('$'));
}

// Any kind other than "files" gives a DirIterator, so the "folders" rows rely on the fall-through.
std::unique_ptr<EntryIterator> makeIterator(const QString& kind)
{
    if (kind == QLatin1String("files")) {
        return std::make_unique<FileIterator>();
    }
    return std::make_unique<DirIterator>();
}

} // namespace

class EntryIteratorTest : public QObject
{
    Q_OBJECT

private:
    // root/a.txt, root/.b.txt, root/c/d.txt, root/e.txt -> a.txt, root/f -> c
    QTemporaryDir m_root;
    // Filled by the handle from recorder(). QtTest calls init() before each test function and each
    // data row, so no row sees the entries of another.
    QStringList m_seen;

    QString root() const { return m_root.path(); }

    // A handle that records entries relative to the root.
    IEntryIterator::Handle recorder()
    {
        // Relative paths keep the expected lists free of the random folder name: root/c/d.txt is
        // recorded as "c/d.txt". The handle captures this and must not outlive the test object.
        return [this](const QFileInfo& info) { m_seen.append(QDir(root()).relativeFilePath(info.filePath())); };
    }

    QStringList sortedSeen() const
    {
        // A directory walk promises no order, so a sorted copy is compared.
        QStringList seen = m_seen;
        seen.sort();
        return seen;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        const QDir dir(root());
        for (const char* name : { "a.txt", ".b.txt" }) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(dir.mkdir(QStringLiteral("c")));
        QFile nested(dir.filePath(QStringLiteral("c/d.txt")));
        QVERIFY(nested.open(QIODevice::WriteOnly));
        // Both links have existing targets, so a walk that followed them would find something to
        // report: e.txt as a file, or f as a folder.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("a.txt")), dir.filePath(QStringLiteral("e.txt"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("c")), dir.filePath(QStringLiteral("f"))));
    }

    void init() { m_seen.clear(); }

    void walkAcceptsVisibleEntriesOfItsKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("expected");
        // The hidden .b.txt and the link e.txt are left out, and so is anything reached through
        // the link f.
        QTest::newRow("files") << "files" << QStringList { "a.txt", "c/d.txt" };
        QTest::newRow("folders") << "folders" << QStringList { "c" };
    }

    void walkAcceptsVisibleEntriesOfItsKind()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, expected);
        auto iterator = makeIterator(kind);
        iterator->setRootPath(root());
        iterator->setHandle(recorder());
        iterator->start();
        QCOMPARE(sortedSeen(), expected);
    }

    void withoutSubdirectoriesOnlyTheRootIsWalked()
    {
        FileIterator iterator;
        iterator.setRootPath(root());
        iterator.setHandle(recorder());
        // Clears the flag for going into subfolders, so c/d.txt, which the walk finds by default,
        // must drop out.
        iterator.setIteratorFlags(QDirIterator::NoIteratorFlags);
        QCOMPARE(iterator.iteratorFlags(), QDirIterator::IteratorFlags(QDirIterator::NoIteratorFlags));
        iterator.start();
        QCOMPARE(sortedSeen(), QStringList { "a.txt" });
    }

    void resourceTreeIsWalked()
    {
        // The list is captured by reference and read right after exec(), which therefore has to
        // finish the walk before it returns.
        QStringList seen;
        SimpleFileIterator walker(
            QStringLiteral(":/data/walk"), [&seen](const QFileInfo& info) { seen.append(info.filePath()); });
        walker.exec();
        seen.sort();
        QCOMPARE(seen, (QStringList { ":/data/walk/one.txt", ":/data/walk/sub/two.txt" }));
    }

    void entryValidHandleReplacesTheDefaultTest()
    {
        FileIterator iterator;
        iterator.setRootPath(root());
        iterator.setHandle(recorder());
        // Hidden lets .b.txt reach the handle set below. The other two flags are the defaults of a
        // FileIterator, and setFilters() refuses a set without them.
        iterator.setFilters(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
        iterator.setEntryValidHandle(
            [](const QFileInfo& info) { return info.fileName().startsWith(QLatin1Char('.')); });
        iterator.start();
        // The missing a.txt shows that the new test takes the place of the default one and is not
        // merely added to it.
        QCOMPARE(sortedSeen(), QStringList { ".b.txt" });
    }

    void startNeedsRootAndHandle_data()
    {
        QTest::addColumn<bool>("withRoot");
        QTest::addColumn<bool>("withHandle");
        QTest::addColumn<QString>("warning");
        QTest::newRow("no root") << false << true << "Root path is not set!";
        QTest::newRow("no handle") << true << false << "Handle is not set!";
        // With both missing the message about the root is expected, so the root is checked before
        // the handle.
        QTest::newRow("neither") << false << false << "Root path is not set!";
    }

    void startNeedsRootAndHandle()
    {
        QFETCH(bool, withRoot);
        QFETCH(bool, withHandle);
        QFETCH(QString, warning);
        FileIterator iterator;
        if (withRoot) {
            iterator.setRootPath(root());
        }
        if (withHandle) {
            iterator.setHandle(recorder());
        }
        QTest::ignoreMessage(QtWarningMsg, exactly(warning));
        iterator.start();
        QVERIFY(m_seen.isEmpty());
    }

    void stopInsideTheHandleEndsTheWalkAfterThatEntry()
    {
        FileIterator iterator;
        int calls = 0;
        iterator.setRootPath(root());
        // stop() runs here on the same thread that is inside start(). The tree offers two files,
        // so a count of 1 shows that the second was skipped.
        iterator.setHandle([&](const QFileInfo&) {
            ++calls;
            iterator.stop();
        });
        QTest::ignoreMessage(QtInfoMsg, exactly(QStringLiteral("Stop signal accepted!")));
        iterator.start();
        QCOMPARE(calls, 1);
        // The stop mark outlives the walk it ended; the next start() clears it, as checked below.
        QVERIFY(iterator.isStop());

        // A new walk starts from the beginning.
        iterator.setHandle(recorder());
        iterator.start();
        QVERIFY(!iterator.isStop());
        QCOMPARE(sortedSeen(), (QStringList { "a.txt", "c/d.txt" }));
    }

    void stopFromAnotherThreadDoesNotWaitForTheWalk()
    {
        // The walk holds the iterator's mutex; stop() must get through anyway.
        constexpr int waitMs = 10000;
        FileIterator iterator;
        QSemaphore entered;
        QSemaphore stopped;
        int calls = 0;
        iterator.setRootPath(root());
        iterator.setHandle([&](const QFileInfo&) {
            ++calls;
            // Tells the other thread that the walk is inside the handle, then holds it there until
            // stop() has returned. If stop() waited for the walk, tryAcquire() would give up after
            // 10 seconds, the second file would be visited and calls would be 2, so the test fails
            // and does not hang.
            entered.release();
            stopped.tryAcquire(1, waitMs);
        });
        std::unique_ptr<QThread> stopper(QThread::create([&] {
            if (entered.tryAcquire(1, waitMs)) {
                iterator.stop();
                stopped.release();
            }
        }));
        stopper->start();
        QTest::ignoreMessage(QtInfoMsg, exactly(QStringLiteral("Stop signal accepted!")));
        iterator.start();
        // The thread uses the iterator and both semaphores by reference, so it has to end before
        // they go out of scope.
        QVERIFY(stopper->wait(waitMs));
        QCOMPARE(calls, 1);
        QVERIFY(iterator.isStop());
    }

    void rootPathGuards_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("warning");
        QTest::newRow("empty") << ""
                               << "Input argument ' path ' is empty!";
        QTest::newRow("a file") << "a.txt"
                                << "Input argument ' path ' is not dir!";
        QTest::newRow("missing") << "missing"
                                 << "Input argument ' path ' is not dir!";
    }

    void rootPathGuards()
    {
        QFETCH(QString, path);
        QFETCH(QString, warning);
        DirIterator iterator;
        // A good root is set first, so the last check can show that a refused path leaves the
        // earlier one in place.
        iterator.setRootPath(root());
        QTest::ignoreMessage(QtWarningMsg, exactly(warning));
        // The empty path is passed as it is, because joined to the root it would name a folder
        // that exists.
        iterator.setRootPath(path.isEmpty() ? path : QDir(root()).filePath(path));
        QCOMPARE(iterator.rootPath(), root());
    }

    void emptyHandlesAreRefused()
    {
        FileIterator iterator;
        iterator.setRootPath(root());
        iterator.setHandle(recorder());
        QTest::ignoreMessage(QtWarningMsg, exactly(QStringLiteral("Input argument ' handle ' equal nullptr!")));
        iterator.setHandle(IEntryIterator::Handle());
        // One announcement covers one message, so the same text is announced again for the second
        // call.
        QTest::ignoreMessage(QtWarningMsg, exactly(QStringLiteral("Input argument ' handle ' equal nullptr!")));
        iterator.setEntryValidHandle(IEntryIterator::EntryValidHandle());
        iterator.start(); // the earlier handle and the default test are still in place
        QCOMPARE(sortedSeen(), (QStringList { "a.txt", "c/d.txt" }));
    }

    void filtersMustKeepTheDefaults_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("filters");
        QTest::addColumn<bool>("accepted");
        const int files = QDir::Files | QDir::NoDotAndDotDot;
        const int dirs = QDir::Dirs | QDir::NoDotAndDotDot;
        QTest::newRow("files: defaults") << "files" << files << true;
        QTest::newRow("files: defaults and hidden") << "files" << (files | QDir::Hidden) << true;
        QTest::newRow("files: folders instead") << "files" << dirs << false;
        // The cast matches the type of the int column; a bare QDir::Files would be streamed as an
        // enum value.
        QTest::newRow("files: dots allowed") << "files" << int(QDir::Files) << false;
        QTest::newRow("folders: defaults and system") << "folders" << (dirs | QDir::System) << true;
        QTest::newRow("folders: files instead") << "folders" << files << false;
    }

    void filtersMustKeepTheDefaults()
    {
        QFETCH(QString, kind);
        QFETCH(int, filters);
        QFETCH(bool, accepted);
        auto iterator = makeIterator(kind);
        const QDir::Filters before = iterator->filters();
        if (!accepted) {
            // The last quoted part is matched loosely, since the same pattern serves both kinds of
            // iterator.
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression(QStringLiteral("^Input argument ' filters ' do not contain '.*'!$")));
        }
        iterator->setFilters(QDir::Filters(filters));
        QCOMPARE(iterator->filters(), accepted ? QDir::Filters(filters) : before);
    }
};

QTEST_GUILESS_MAIN(EntryIteratorTest)
#include "tst_entryiterator.moc"
