// A media fetch against a loopback HTTP server that answers every request with one canned
// response: bodies in memory and in a private file, the size bound (declared and received),
// HTTP errors, and what is left behind.

#include "Utils/MediaFetch.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

/// Answers each request with @p response and closes the connection; a null response answers
/// nothing.
class CannedServer : public QTcpServer
{
public:
    // The server starts listening inside the constructor, so url() has a real port as soon as the
    // object exists.
    explicit CannedServer(const QByteArray& response)
    {
        // The response is captured by value because these lambdas run later from the event loop,
        // after the constructor's argument may be gone.
        connect(this, &QTcpServer::newConnection, this, [this, response] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                // The socket is also the context object, so this connection ends with the socket
                // and the lambda can't run on a deleted one.
                connect(socket, &QTcpSocket::readyRead, socket, [socket, response] {
                    // The blank line "\r\n\r\n" ends the request headers; the reply waits for it.
                    if (!response.isNull() && socket->readAll().contains("\r\n\r\n")) {
                        socket->write(response);
                        // disconnectFromHost() lets pending writes go out before it closes. That
                        // close is also what ends a body sent without Content-Length.
                        socket->disconnectFromHost();
                    }
                });
            }
        });
        // Port 0 lets the system choose a free port, which keeps parallel test runs apart. A
        // failed listen shows up in the isListening() check of the test.
        listen(QHostAddress::LocalHost, 0);
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/voice.wav").arg(serverPort())); }
};

// Builds a raw HTTP/1.1 reply. For example, response(404, "gone") starts with "HTTP/1.1 404 Error"
// and declares a length of 4. With declareLength false the client learns the size only by
// receiving the body up to the close.
QByteArray response(int status, const QByteArray& body, bool declareLength = true)
{
    QByteArray text = "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Error") + "\r\n";
    if (declareLength) {
        text += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    }
    return text + "Connection: close\r\n\r\n" + body;
}

// 65536 bytes. The rows below use bodies of 40000, exactly 65536 and 65537 bytes, so both sides of
// the limit are covered.
constexpr qint64 Bound = 64 * 1024;

} // namespace

// Needed for Outcome to be a test data column and to be read back by QFETCH; it has to stand
// outside any namespace and before the first use.
Q_DECLARE_METATYPE(MediaFetch::Outcome)

class MediaFetchTest : public QObject
{
    Q_OBJECT

    QNetworkAccessManager m_network;
    // Shared by all tests of the class, so a file left by one row would be seen by the next.
    // init() runs before every row and checks for that.
    QTemporaryDir m_dir;

    // QTemporaryFile replaces the run of X's with a unique part.
    QString fileTemplate() const { return m_dir.filePath(QStringLiteral("media-XXXXXX")); }
    QStringList filesLeft() const { return QDir(m_dir.path()).entryList(QDir::Files); }

private Q_SLOTS:
    void init() { QVERIFY(filesLeft().isEmpty()); }

    void aFetchEndsByItsAnswer_data()
    {
        QTest::addColumn<QByteArray>("answer");
        // Into travels as an int, since only Outcome is declared as a metatype here; the test
        // casts it back.
        QTest::addColumn<int>("into");
        QTest::addColumn<MediaFetch::Outcome>("outcome");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QByteArray>("body");
        const QByteArray sound(40000, 's');
        const QByteArray bound(int(Bound), 'b');
        const QByteArray over(int(Bound) + 1, 'o');
        const auto memory = int(MediaFetch::Into::Memory);
        const auto file = int(MediaFetch::Into::TemporaryFile);
        QTest::newRow("a body in memory")
            << response(200, sound) << memory << MediaFetch::Outcome::Done << 200 << sound;
        QTest::newRow("a body in a file") << response(200, sound) << file << MediaFetch::Outcome::Done << 200 << sound;
        QTest::newRow("an empty body") << response(200, {}) << memory << MediaFetch::Outcome::Done << 200
                                       << QByteArray();
        // The bound itself is still allowed, and with no declared length only the count of
        // received bytes can decide.
        QTest::newRow("exactly the bound, undeclared")
            << response(200, bound, false) << file << MediaFetch::Outcome::Done << 200 << bound;
        // The HTTP status stays 200 although the outcome is TooLarge: the two are reported
        // independently.
        QTest::newRow("a declared length over the bound")
            << response(200, over) << memory << MediaFetch::Outcome::TooLarge << 200 << QByteArray();
        QTest::newRow("an undeclared body over the bound, in memory")
            << response(200, over, false) << memory << MediaFetch::Outcome::TooLarge << 200 << QByteArray();
        QTest::newRow("an undeclared body over the bound, in a file")
            << response(200, over, false) << file << MediaFetch::Outcome::TooLarge << 200 << QByteArray();
        // The four bytes of the error page must not end up in a file, although the fetch was asked
        // for one.
        QTest::newRow("not found") << response(404, "gone") << file << MediaFetch::Outcome::Failed << 404
                                   << QByteArray();
        // 206 stands for a partial body, so it counts as a failure even though it is a 2xx status.
        QTest::newRow("another success than 200")
            << response(206, sound) << memory << MediaFetch::Outcome::Failed << 206 << QByteArray();
    }
    // Done only for HTTP 200 and a body within the bound, which is then in memory or in the
    // file the caller takes; every other end leaves no file. The fetch deletes itself after.
    void aFetchEndsByItsAnswer()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, into);
        QFETCH(MediaFetch::Outcome, outcome);
        QFETCH(int, httpStatus);
        QFETCH(QByteArray, body);
        CannedServer server(answer);
        QVERIFY(server.isListening());
        // A QPointer turns null when the fetch is destroyed, which is how the self-deletion is
        // observed below. A raw pointer would dangle.
        QPointer<MediaFetch> fetch
            = new MediaFetch(&m_network, server.url(), Bound, MediaFetch::Into(into), fileTemplate());
        std::optional<MediaFetch::Result> result;
        QByteArray received;
        std::unique_ptr<QTemporaryFile> file;
        // Body and file are collected inside the handler because the fetch deletes itself after
        // finishing, and nothing could be asked of it later.
        connect(fetch, &MediaFetch::finished, this, [&](const MediaFetch::Result& r) {
            result = r;
            received = fetch->data();
            file = fetch->takeFile();
        });
        QVERIFY(fetch->start());
        // The server lives in this same thread, so the wait has to run the event loop for the
        // answer to be sent at all.
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 10000);
        QCOMPARE(result->outcome, outcome);
        QCOMPARE(result->httpStatus, httpStatus);
        QTRY_VERIFY(!fetch); // deleted itself
        if (outcome != MediaFetch::Outcome::Done) {
            QVERIFY(!file);
            QVERIFY2(filesLeft().isEmpty(), qPrintable(filesLeft().join(QLatin1Char(' '))));
            return;
        }
        if (MediaFetch::Into(into) == MediaFetch::Into::Memory) {
            QCOMPARE(received, body);
            QVERIFY(!file);
            return;
        }
        // A body written to a file is not also held in memory.
        QVERIFY(received.isEmpty());
        QVERIFY(file);
        // Reading through a second handle shows that the data has reached the file under its name
        // and isn't still waiting in the writer's buffer.
        QFile written(file->fileName());
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), body);
        file.reset();
        QVERIFY(filesLeft().isEmpty()); // the taken file goes with its owner
    }

    // A fetch deleted while it runs says nothing more and leaves no file; a file that cannot
    // be made refuses the start.
    void aFetchDeletedWhileRunningLeavesNothing()
    {
        // A null array, unlike an empty one, makes the server accept the connection and stay
        // quiet, so the fetch can't finish by itself.
        CannedServer silent { QByteArray() };
        auto* fetch = new MediaFetch(&m_network, silent.url(), Bound, MediaFetch::Into::TemporaryFile, fileTemplate());
        QSignalSpy finished(fetch, &MediaFetch::finished);
        QVERIFY(fetch->start());
        QVERIFY(fetch->isRunning());
        // Pending sockets are children of the server, so one child means the connection is open.
        // The delete then hits a request that is truly under way.
        QTRY_VERIFY(silent.findChildren<QTcpSocket*>().size() == 1);
        delete fetch;
        QVERIFY(filesLeft().isEmpty());
        // Gives events still queued a chance to run before the signals are counted.
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 0);

        // The folder "missing" doesn't exist, so no temporary file can be created there.
        MediaFetch nowhere(&m_network, silent.url(), Bound, MediaFetch::Into::TemporaryFile,
            m_dir.filePath(QStringLiteral("missing/media-XXXXXX")));
        QSignalSpy refused(&nowhere, &MediaFetch::finished);
        // A refused start is told by the return value alone, with no finished signal; a caller
        // that waits for the signal would wait forever.
        QVERIFY(!nowhere.start());
        QVERIFY(!nowhere.isRunning());
        QCoreApplication::processEvents();
        QCOMPARE(refused.count(), 0);
    }
};

QTEST_MAIN(MediaFetchTest)
#include "tst_mediafetch.moc"
