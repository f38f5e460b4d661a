// The chat helper page's downloads against the loopback server: whole or in pieces, the
// service's and HTTP's errors, the first error kept, a piece without bytes, files written
// whole or not at all, stop(), and a TLS server trusted the way the demo trusts its own.

#include "Agent/Connection/IHttpApi.h"
#include "Agent/Connection/LoopbackTrust.h"
#include "Agent/MessengerInfo.h"
#include "ChatV2/Downloads/ChatPhotoDownloader.h"
#include "ChatV2/Downloads/MessageAttachmentDownloader.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <XimssTestServer/Endpoint.h>
#include <XimssTestServer/Fault.h>
#include <XimssTestServer/TestCertificates.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// One byte past 1 MiB, so that the file needs more than one piece:
// aPieceWithoutBytesEndsTheDownload sees two pieces bring these 1048577 bytes before the empty
// third.
constexpr int Size = 1048576 + 1;

// The text is built once, on the first call, and the reference stays valid for the whole run; the
// shared server and the TLS servers load the same fixture.
const QByteArray& fixture()
{
    // The filler letter needs no escaping inside a JSON string, so the file's length on the server
    // is exactly Size.
    static const QByteArray json = R"({
        "server": { "domain": "example.test", "messengerTaskName": "messenger" },
        "accounts": [ { "login": "alice", "password": "alice-password" }, { "login": "bob", "password": "bob-password" } ],
        "chats": [ { "users": [ "alice", "bob" ], "messages": [ { "from": "bob", "body": "File", "files": [
            { "name": "big.bin", "type": "application/octet-stream", "text": ")"
        + QByteArray(Size, 'z') + R"(" } ] } ] } ]
    })";
    return json;
}

/// How one download ended: "success" or "fail <code> <text>", and how often finished() came.
struct Ending
{
    // Stays empty if finished() comes without success() or fail(), which no expected outcome in
    // these tests matches.
    QString outcome;
    int finished = 0;
};

// Starts the download, calls whileRunning once start() has returned, then waits for the first
// finished(). Tests compare the returned text, so one string covers the signal, the code and the
// error text.
Ending run(IHttpApi& download, const std::function<void()>& whileRunning = {})
{
    Ending ending;
    // The signals are connected before start(), so an end reported from inside start() is recorded
    // too.
    QObject::connect(&download, &IHttpApi::success, [&ending]() { ending.outcome = QStringLiteral("success"); });
    QObject::connect(&download, &IHttpApi::fail, [&ending](int code, const QString& text) {
        // Code 503 with the text "Busy" gives "fail 503 Busy". An empty text leaves the blank
        // after the code, as in "fail 0 ", and aRefusedConnectionFailsWithoutCodeOrText compares
        // with that blank.
        ending.outcome = QStringLiteral("fail %1 %2").arg(code).arg(text);
    });
    QObject::connect(&download, &IHttpApi::finished, [&ending]() { ++ending.finished; });
    download.start();
    if (whileRunning) {
        whileRunning();
    }
    // The wait is for finished(), not for success() or fail(), so one condition serves both ways
    // of ending.
    if (!MaerluneTest::waitFor([&ending]() { return ending.finished > 0; }, 15000)) {
        // Replaces whatever was recorded: a download that reported success but never finished
        // still fails its test.
        ending.outcome = QStringLiteral("no end within 15 s");
    }
    return ending;
}

} // namespace

// The tests share one plain server, with its session and file record set up once in
// initTestCase(). A test that needs another port, size or id changes its own copy, because later
// tests read the same members.
class TestChatDownloads : public QObject
{
    Q_OBJECT

private:
    XimssTest::XimssTestServer m_server;
    XIMSSConnectionInfo m_info;
    ChatV2::ChatInfo m_chat;
    // Describes the fixture's file with its true size and id; tests that need a wrong record copy
    // it first.
    ChatV2::Attachment m_file;
    // The one authority the TLS test trusts. It stays the same for both of that test's servers,
    // which is what makes the second one a stranger.
    QSslCertificate m_trusted;

    // Counts the requests for pieces, told apart by the "offset" among their parameters; a request
    // for a whole file or a probe is not counted. init() empties the server's list, so the number
    // belongs to the current test or data row.
    int pieceRequests() const
    {
        int count = 0;
        for (const auto& request : m_server.requests(XimssTest::Endpoint::ChatHelper)) {
            const QJsonObject params
                = QJsonDocument::fromJson(request.request.body).object().value("params").toObject();
            count += params.contains(QStringLiteral("offset")) ? 1 : 0;
        }
        return count;
    }

private Q_SLOTS:
    // The order matters: the server must have its fixture before a session for alice can be
    // opened, and it must listen before its port goes into the connection data.
    void initTestCase()
    {
        QVERIFY(m_server.loadFixtureJson(fixture()));
        QVERIFY(m_server.listen());
        m_info.setAuthData(
            QStringLiteral("127.0.0.1"), QStringLiteral("alice"), QStringLiteral("alice-password"), m_server.port());
        m_info.setSSL(false);
        // The session is opened on the server object directly, so no test has to sign in over the
        // network first.
        m_info.setSessionId(m_server.openSession(QStringLiteral("alice")));
        m_chat.setChatName(QStringLiteral("bob@example.test"));
        m_file.name = QStringLiteral("big.bin");
        m_file.type = QStringLiteral("application/octet-stream");
        m_file.size = Size;
        const auto chat = m_server.chat(QStringLiteral("alice"), QStringLiteral("bob@example.test"));
        // The chat is optional; this check ends the set-up before the lines below read through an
        // empty value.
        QVERIFY(chat.has_value());
        // The fixture gives the file no id, so the id is read back from the server's own record of
        // the message.
        m_file.fileId = chat->messages.first().files.first().toObject().value(QStringLiteral("fileID")).toString();
        QVERIFY(!m_file.fileId.isEmpty());
    }
    // Qt Test runs this before each test function and each data row. A fault left from one test
    // would otherwise hit the next one, and the request counts would add up.
    void init()
    {
        m_server.clearScriptsAndFaults();
        m_server.clearRequests();
    }

    // The demo's server has a throwaway authority that the client trusts for that loopback
    // port only (as every other request of the account does); a server whose certificate no
    // trusted authority signed is never read from.
    void aLoopbackServerIsReachedOverTlsOnlyWithItsTrustedAuthority()
    {
        QString error;
        // Two separate sets of certificates: the client is told of the first one's authority only,
        // so the second server differs from the first in nothing but who signed it.
        XimssTest::TestCertificates trustedCertificates;
        XimssTest::TestCertificates otherCertificates;
        QVERIFY2(trustedCertificates.generate(&error), qPrintable(error));
        QVERIFY2(otherCertificates.generate(&error), qPrintable(error));
        // Returns two outcomes, the file's and the probe's. A failure in the set-up returns a
        // single entry instead, so it cannot pass for a refused connection: the caller checks that
        // there are two.
        const auto downloadFrom
            = [this](const XimssTest::TestCertificates& certificates, const QString& path) -> QStringList {
            XimssTest::XimssTestServer server;
            if (!server.loadFixtureJson(fixture())
                || !server.listenTls(certificates.serverCertificate(), certificates.serverKey())) {
                return { QStringLiteral("no server") };
            }
            XIMSSConnectionInfo info;
            info.setAuthData(
                QStringLiteral("127.0.0.1"), QStringLiteral("alice"), QStringLiteral("alice-password"), server.port());
            info.setSSL(true);
            info.setSessionId(server.openSession(QStringLiteral("alice")));
            ChatV2::Attachment file = m_file;
            // The id must come from the server being asked, since this server was just created
            // with its own copy of the chat.
            file.fileId = server.chat(QStringLiteral("alice"), QStringLiteral("bob@example.test"))
                              ->messages.first()
                              .files.first()
                              .toObject()
                              .value(QStringLiteral("fileID"))
                              .toString();
            // Only the one authority, for the port of whichever server is asked.
            if (!XIMSS::LoopbackTrust::trust(server.port(), { m_trusted })) {
                return { QStringLiteral("not trusted") };
            }
            ChatV2::MessageAttachmentDownloader download(info, m_chat, file, path);
            const QString outcome = run(download).outcome;
            // A download of unknown size goes over the client's own connections: the same rule.
            ChatV2::MessengerInfo probe(info);
            const QString probed = run(probe).outcome;
            // Withdraws the trust before the next server starts, so that neither the second call
            // nor a later test inherits it.
            XIMSS::LoopbackTrust::clear();
            return QStringList { outcome, probed };
        };
        // Must be set before the first call, because the lambda reads the member when it runs.
        m_trusted = trustedCertificates.caCertificate();
        QTemporaryDir dir;
        QCOMPARE(downloadFrom(trustedCertificates, dir.filePath(QStringLiteral("a.bin"))),
            QStringList({ QStringLiteral("success"), QStringLiteral("success") }));
        QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("a.bin"))).size(), qint64(Size));
        // The same steps against the other certificates while m_trusted still holds the first
        // authority.
        const QStringList refused = downloadFrom(otherCertificates, dir.filePath(QStringLiteral("b.bin")));
        QCOMPARE(refused.size(), 2);
        // Only the start is compared: the test leaves the code and text of a TLS failure open.
        QVERIFY2(refused.at(0).startsWith(QStringLiteral("fail")), qPrintable(refused.at(0)));
        QVERIFY2(refused.at(1).startsWith(QStringLiteral("fail")), qPrintable(refused.at(1)));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("b.bin"))));
    }

    // The account's chat probe runs at every sign-in, and a group's photo whenever a list shows
    // it: each request leaves whole, in one write, so that an ordinary server (which delays its
    // acknowledgements) answers at once instead of waiting some 40 ms for the body.
    void aDownloadOfUnknownSizeReachesTheServerInOneRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("chat probe") << QStringLiteral("probe");
        QTest::newRow("group photo") << QStringLiteral("photo");
    }
    void aDownloadOfUnknownSizeReachesTheServerInOneRead()
    {
        QFETCH(QString, kind);
        // Held through the common base so that both kinds go through run(); the casts below are
        // reached only when kind chose MessengerInfo.
        std::unique_ptr<IHttpApi> download;
        if (kind == QLatin1String("probe")) {
            download = std::make_unique<ChatV2::MessengerInfo>(m_info);
        } else {
            download = std::make_unique<ChatV2::ChatPhotoDownloader>(m_info, QStringLiteral("bob@example.test"));
        }
        run(*download);
        if (kind == QLatin1String("probe")) {
            QVERIFY(static_cast<ChatV2::MessengerInfo&>(*download).chatsAvailable());
            QCOMPARE(static_cast<ChatV2::MessengerInfo&>(*download).taskName(), QStringLiteral("messenger"));
        }
        const auto requests = m_server.requests(XimssTest::Endpoint::ChatHelper);
        // The count is checked first because first() needs a list that is not empty.
        QCOMPARE(requests.size(), 1);
        // Header and body came in together; a body that arrived after its header would need a
        // second read.
        QCOMPARE(requests.first().request.reads, 1);
        QCOMPARE(requests.first().request.header("Content-Type"), QByteArray("application/json"));
        QVERIFY(requests.first().request.header("User-Agent").startsWith("MaerluneDesktop/"));
    }

    void aFileIsWrittenWholeUnderItsNameOnlyWhenComplete()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.bin"));
        ChatV2::MessageAttachmentDownloader download(m_info, m_chat, m_file, path);
        QCOMPARE(run(download).outcome, QStringLiteral("success"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray(Size, 'z'));
        // Nothing else may remain in the directory, so a temporary file left beside the finished
        // one would fail here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("big.bin") });
    }

    void aFileThatCannotBeWrittenFailsTheDownload()
    {
        QTemporaryDir dir;
        // The directory "missing" is never created, so no file can be opened at this path.
        const QString path = dir.filePath(QStringLiteral("missing/big.bin"));
        ChatV2::MessageAttachmentDownloader download(m_info, m_chat, m_file, path);
        const Ending ending = run(download);
        // The blank after the 0 pins the code to exactly 0, while the text after it is left open.
        QVERIFY2(ending.outcome.startsWith(QStringLiteral("fail 0 ")), qPrintable(ending.outcome));
        QCOMPARE(ending.finished, 1);
        QVERIFY(!QFile::exists(path));
    }

    void aPieceWithoutBytesEndsTheDownload()
    {
        // The record promises more than the server holds: the piece after the last byte is empty.
        ChatV2::Attachment longer = m_file;
        // Promises 1048587 bytes where the server holds 1048577, so the client still expects 10
        // more after the last real byte.
        longer.size = Size + 10;
        // Without a path the bytes are kept in the object, where data() returns them.
        ChatV2::MessageAttachmentDownloader download(m_info, m_chat, longer);
        const Ending ending = run(download);
        QCOMPARE(ending.outcome, QStringLiteral("fail 0 No data received"));
        QCOMPARE(ending.finished, 1);
        // Two pieces bring the 1048577 bytes, the third brings none and no fourth is asked for.
        QCOMPARE(pieceRequests(), 3);
        // What had arrived before the failure is still there.
        QCOMPARE(download.data().size(), Size);
    }

    void errorsEndTheDownloadWithTheirCodeAndText_data()
    {
        QTest::addColumn<QString>("fileId");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unknown file") << QStringLiteral("nosuchfile") << QStringLiteral("fail 404 Not Found");
        QTest::newRow("service error in the body")
            << QString() << QStringLiteral("fail %1 chatName and fileID are required");
    }
    void errorsEndTheDownloadWithTheirCodeAndText()
    {
        QFETCH(QString, fileId);
        QFETCH(QString, expected);
        ChatV2::Attachment file = m_file;
        file.fileId = fileId;
        file.size = 0;
        ChatV2::MessageAttachmentDownloader download(m_info, m_chat, file);
        const Ending ending = run(download);
        if (expected.contains(QLatin1String("%1"))) {
            // The type tells an error that the service put in the reply's body from one of HTTP,
            // such as the 404 of the other row.
            QCOMPARE(download.error().type, IHttpApi::ErrorType::Messenger);
            // Ties the two reports together: the code sent with fail() must equal the one error()
            // returns afterwards.
            expected = expected.arg(download.error().code);
        }
        QCOMPARE(ending.outcome, expected);
        QCOMPARE(ending.finished, 1);
    }

    void theFirstErrorStays()
    {
        // The first piece fails at HTTP; nothing later replaces that error.
        m_server.injectFault(XimssTest::Fault::status(503, "Busy").on(XimssTest::Endpoint::ChatHelper));
        ChatV2::MessageAttachmentDownloader download(m_info, m_chat, m_file);
        QCOMPARE(run(download).outcome, QStringLiteral("fail 503 Busy"));
        QCOMPARE(download.error().code, 503);
        // The file would take two pieces; after the failed first one the second is not requested.
        QCOMPARE(pieceRequests(), 1);
    }

    void aRefusedConnectionFailsWithoutCodeOrText()
    {
        // Listening and closing again yields a port that was free a moment ago, so connecting to
        // it is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        // Read before close(), since a server that no longer listens reports port 0.
        const quint16 port = closed.serverPort();
        closed.close();
        XIMSSConnectionInfo nowhere = m_info;
        nowhere.setAuthData(
            QStringLiteral("127.0.0.1"), QStringLiteral("alice"), QStringLiteral("alice-password"), port);
        ChatV2::ChatPhotoDownloader download(nowhere, QStringLiteral("bob@example.test"));
        QCOMPARE(run(download).outcome, QStringLiteral("fail 0 "));
    }

    // A group photo far larger than any list or viewer shows is decoded at the bound, keeping
    // its shape; one within it at its own size; one announcing more than 64 megapixels not at all.
    void aLargeGroupPhotoIsDecodedAtTheBound_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("decoded");
        // The expected sizes are derived from the class's own bound, so changing the bound does
        // not break the rows for shapes beyond it.
        const int side = ChatV2::ChatPhotoDownloader::MaxDecodedSide;
        // Exactly 64,000,000 pixels, which is not more than 64 megapixels, so this one is still
        // decoded.
        QTest::newRow("8000 x 8000") << QSize(8000, 8000) << QSize(side, side);
        QTest::newRow("wide") << QSize(4000, 1000) << QSize(side, side / 4);
        // The height is the longer side here: 300 x 3000 is one to ten, so the width becomes a
        // tenth of the bound.
        QTest::newRow("tall") << QSize(300, 3000) << QSize(side / 10, side);
        QTest::newRow("within the bound") << QSize(640, 480) << QSize(640, 480);
    }
    void aLargeGroupPhotoIsDecodedAtTheBound()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, decoded);
        // Grey: one byte a pixel while the fixture is made.
        QImage photo(size, QImage::Format_Grayscale8);
        photo.fill(Qt::darkGray);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        // Writing JPEG depends on Qt's image plugin; if that is absent the test stops here rather
        // than at decode().
        QVERIFY(photo.save(&buffer, "JPEG", 50));
        // Releases the source pixels, 64 million bytes for the largest row, before decoding
        // allocates its own.
        photo = QImage();
        const QPixmap pixmap = ChatV2::ChatPhotoDownloader::decode(jpeg, 1.0, false);
        QCOMPARE(pixmap.size(), decoded);
        // Scaled for a display of ratio 2 after the bound.
        QCOMPARE(ChatV2::ChatPhotoDownloader::decode(jpeg, 2.0, true).size(), decoded * 2);
    }

    void stopEndsAChunkedDownloadAsStopped()
    {
        // The answer is held back for 2 s, so the stop after 100 ms arrives while the first piece
        // is still awaited.
        m_server.injectFault(XimssTest::Fault::delay(2000).on(XimssTest::Endpoint::ChatHelper));
        ChatV2::MessageAttachmentDownloader download(m_info, m_chat, m_file);
        // The timer is tied to the download, so it would not fire on one already destroyed.
        const Ending ending = run(download, [&download]() { QTimer::singleShot(100, &download, &IHttpApi::stop); });
        QCOMPARE(ending.outcome, QStringLiteral("fail 0 Stopped by the client"));
        QCOMPARE(ending.finished, 1);
        // Stopping during the first piece means the second is never asked for.
        QCOMPARE(pieceRequests(), 1);
        download.stop(); // after the end: nothing
        QCoreApplication::processEvents();
        QCOMPARE(ending.finished, 1);
    }

    void aGroupAttachmentNamesItsChatType()
    {
        ChatV2::ChatInfo group;
        group.setChatName(QStringLiteral("g@example.test"));
        group.setChatType(ChatV2::ChatType::Group);
        ChatV2::Attachment file = m_file;
        file.size = 10;
        // Only the payload is built; the download is not started, so nothing reaches the server.
        const QByteArray dialog = ChatV2::MessageAttachmentDownloader(m_info, m_chat, file).payload();
        const QByteArray grouped = ChatV2::MessageAttachmentDownloader(m_info, group, file).payload();
        // m_chat was never given a type, and for such a chat the key is left out instead of being
        // sent with a value.
        QVERIFY(!dialog.contains("chatType"));
        QVERIFY(grouped.contains(R"("chatType":"group")"));
        QVERIFY(dialog.contains(R"("op":"getMsgAttachment")"));
    }
};

// QPixmap in the photo test needs a GUI application, so the variant without one would not do here.
QTEST_MAIN(TestChatDownloads)
#include "tst_chatdownloads.moc"
