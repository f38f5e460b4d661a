// A calendar file read on a pool thread: its events, the progress told on the way, a cancel,
// and the files it refuses.

#include "IcsFileReader.h"

#include "Calendar/CalendarEvent.h"

#include <QFutureWatcher>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Writes generated calendars into a temporary directory and reads them back through the QFuture
// that IcsFileReader::read() returns. A QFutureWatcher turns the work on the pool thread into
// signals on the test's thread, and these arrive while QSignalSpy::wait() runs the event loop.
// Connections and spies are therefore made before setFuture(), or early signals could be missed.
// Failures come back as text in the result's error, with no events.
QByteArray vevent(int i)
{
    return "BEGIN:VEVENT\r\nUID:e" + QByteArray::number(i)
        + "@example.test\r\nDTSTAMP:20240301T080000Z\r\nSUMMARY:Event " + QByteArray::number(i)
        + "\r\nDTSTART:20240601T080000Z\r\nEND:VEVENT\r\n";
}

QByteArray calendarOf(int count)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n";
    // Only a hint against repeated reallocation: an event with a five-digit number takes 124
    // bytes, and the array still grows when needed.
    text.reserve(count * 120 + 100);
    for (int i = 0; i < count; ++i) {
        text += vevent(i);
    }
    return text + "END:VCALENDAR\r\n";
}

} // namespace

class tst_IcsFileReader : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Gives the full path, or an empty string if the file cannot be opened or is written short.
    // The QFile closes on return, so the bytes are flushed before a reader opens the path.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            return {};
        }
        return path;
    }

private Q_SLOTS:
    void sixtyThousandEventsAreReadOffTheCallersThreadWithProgress()
    {
        const QString path = write(QStringLiteral("big.ics"), calendarOf(60000));
        QVERIFY(!path.isEmpty());
        QFutureWatcher<IcsFileReader::Result> watcher;
        QVector<int> values;
        int maximum = -1;
        connect(&watcher, &QFutureWatcherBase::progressRangeChanged, this, [&maximum](int, int max) { maximum = max; });
        connect(&watcher, &QFutureWatcherBase::progressValueChanged, this, [&values](int value) { values << value; });
        QSignalSpy finished(&watcher, &QFutureWatcherBase::finished);
        // The call comes back at once: the file is read on a pool thread, told by signals.
        watcher.setFuture(IcsFileReader::read(path));
        QVERIFY(finished.wait(120000));
        QCOMPARE(maximum, 60000);
        QVERIFY(!values.isEmpty());
        // QFuture limits how often progress is sent, so steps may be missing between; only the
        // final value is certain to be the total.
        QCOMPARE(values.last(), 60000);
        const IcsFileReader::Result result = watcher.result();
        QVERIFY(result.error.isEmpty());
        QCOMPARE(result.events.size(), 60000);
        // Events are numbered from 0, so the last of 60000 is 59999, which also shows that the
        // file's order is kept.
        QCOMPARE(result.events.last()->summary(), QStringLiteral("Event 59999"));
    }

    void aCancelledReadHasNoResult()
    {
        const QString path = write(QStringLiteral("cancelled.ics"), calendarOf(20000));
        QFutureWatcher<IcsFileReader::Result> watcher;
        QSignalSpy finished(&watcher, &QFutureWatcherBase::finished);
        watcher.setFuture(IcsFileReader::read(path));
        watcher.cancel();
        // wait() notices only a new emission, so a signal that has already come is looked for
        // first.
        QVERIFY(finished.count() > 0 || finished.wait(120000));
        QVERIFY(watcher.isCanceled());
        // The count is asked for because result() needs a result to exist, and a cancelled read
        // leaves none.
        QCOMPARE(watcher.future().resultCount(), 0);
    }

    void filesThatCannotBeReadSayWhy_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::newRow("no calendar") << QByteArray("hello\n") << "The file holds no calendar.";
        // Empty bytes stand for a file that is never written, see the choice of path in the test.
        QTest::newRow("missing") << QByteArray() << "The file cannot be opened";
    }
    void filesThatCannotBeReadSayWhy()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const QString path = bytes.isEmpty() ? m_dir.filePath(QStringLiteral("missing.ics"))
                                             : write(QStringLiteral("plain.ics"), bytes);
        QFutureWatcher<IcsFileReader::Result> watcher;
        QSignalSpy finished(&watcher, &QFutureWatcherBase::finished);
        watcher.setFuture(IcsFileReader::read(path));
        QVERIFY(finished.wait(30000));
        // Only the beginning is compared, so the message may go on with details such as the
        // system's reason.
        QVERIFY2(watcher.result().error.startsWith(error), qPrintable(watcher.result().error));
        QVERIFY(watcher.result().events.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_IcsFileReader)
#include "tst_icsfilereader.moc"
