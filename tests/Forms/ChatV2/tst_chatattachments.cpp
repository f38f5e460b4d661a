// Attachments: uploads and downloads through the loopback server with their states, progress
// and errors, the address a file is fetched from, the media filters with the 10 MiB limit,
// the private download folder with names from others made safe, and bounded pictures.

#include "ChatModelsTestSupport.h"

#include "../../Support/ChatClientRun.h"

#include "Agent/Modules/Storage/UploadManager.h"
#include "Forms/ChatV2/DataClasses/File/AttachmentProxyModels.h"
#include "Forms/ChatV2/DataClasses/File/BoundedPicture.h"
#include "Forms/ChatV2/DataClasses/File/ChatAttachmentItemModel.h"
#include "Forms/ChatV2/DataClasses/File/DownloadTarget.h"
#include "Forms/ChatV2/DataClasses/File/LocalAttachment.h"
#include "Forms/ChatV2/DataClasses/File/RemoteAttachment.h"
#include "Forms/ChatV2/DataClasses/File/VoiceDuration.h"
#include "Forms/ChatV2/MessageItemModel.h"

#include <XimssTestServer/Endpoint.h>
#include <XimssTestServer/Fault.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtEndian>
#include <QtTest>

#include <sys/stat.h>

using namespace ChatModelsTest;

namespace {

// The fixture file's size and the byte counts and contents checked after a download all use this
// constant, so it can change in one place.
constexpr int FileSize = 300000;

// The JSON is put together once from two raw strings around a generated run of 'q' bytes, which
// need no escaping there, and later calls return the same object. The file name in it climbs out
// of its folder on purpose: the download test expects it flattened to a single name.
const QByteArray& fixture()
{
    static const QByteArray json = R"({
        "server": { "domain": "example.test", "messengerTaskName": "messenger" },
        "accounts": [ { "login": "alice", "password": "alice-password", "realName": "Alice Example" },
                      { "login": "bob", "password": "bob-password", "realName": "Bob Example" } ],
        "chats": [ { "users": [ "alice", "bob" ], "messages": [ { "from": "bob", "body": "Files", "files": [
            { "name": "../../evil/name.bin", "type": "application/octet-stream", "text": ")"
        + QByteArray(FileSize, 'q') + R"(" } ] } ] } ]
    })";
    return json;
}

// The static counter gives every attachment a name and id of its own, also across tests, so two
// rows built here are never confused by their id.
ChatV2::Attachment attachment(const QString& type, qint64 size, QSize resolution = QSize(), bool voice = false)
{
    static int next = 0;
    ChatV2::Attachment a;
    a.name = QStringLiteral("file%1").arg(++next);
    a.fileId = QStringLiteral("id-%1").arg(next);
    a.type = type;
    a.size = size;
    // QSize() is invalid and leaves the dimensions unset, while QSize(0, 3) counts as valid in Qt
    // and is stored. The media filter test needs that second case: a picture that has dimensions
    // but no area.
    if (resolution.isValid()) {
        a.dimensions = resolution;
    }
    if (voice) {
        a.audioMessage = true;
    }
    return a;
}

// A missing proxy model gives the text "null", so a comparison fails with a readable message and
// no null pointer is followed.
QString sources(QAbstractItemModel* model)
{
    return model ? column(*model, ChatAttachmentItemModel::MimeTypeRole) : QStringLiteral("null");
}

// The file is closed when the function returns, so its bytes are on disk before the caller uses
// the path. The path comes back even if the file could not be opened.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
    return path;
}

QString pngOf(const QString& path, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    image.save(path, "PNG");
    return path;
}

/// One signed-in account with its bridge on the loopback server.
struct ServerAccount
{
    // The temporary folder is declared first and so exists by the time the agent manager is
    // initialised with it. The bridge comes last because it takes the manager that the run owns.
    explicit ServerAccount(XimssTest::XimssTestServer& server)
        : accounts(QStringLiteral("attachments-accounts"))
    {
        ChatV2::ChatManager::registerPlugin();
        AgentManager::instance()->init(dir.path(), false);
        run = std::make_unique<ChatManagerTest::ChatClientRun>(server, accounts);
        bridge = std::make_unique<ChatManagerBridge>(run->manager, QSqlDatabase(), nullptr);
    }
    // Signs in, hands the session to the bridge, then fills the chat model from the server's chat
    // list. False means that a step failed or that the model does not hold exactly one chat, which
    // is what the fixture describes for this account.
    bool signIn()
    {
        if (!run->signInToChat()) {
            return false;
        }
        // The bridge does not get the session from the manager here by itself. The download test
        // later reads the session id back from this same context to search the log for it.
        bridge->context().setSession(run->manager->session());
        const QFuture<QList<ChatV2::ChatListEvent::Data>> list = run->manager->listChats();
        if (!ChatManagerTest::waitFor(list)) {
            return false;
        }
        for (const ChatV2::ChatListEvent::Data& data : list.result()) {
            // The chat's row has to be created first, since the message goes into the message
            // model of that row. The last message is the one carrying the fixture's file, and
            // bob().lastMessage() relies on it.
            bridge->chatModel()->createItem(data.chat)->messageModel()->createItem(data.lastMessage);
        }
        return bridge->chatModel()->rowCount() == 1;
    }
    // The key is the full address, the fixture's login joined to its domain, not the bare login.
    ChatItem& bob() { return bridge->chatModel()->chatItem(QStringLiteral("bob@example.test")); }

    // Members are destroyed in reverse order: the bridge goes before the run whose manager it
    // points to, and the folder goes last. Keep this order when adding members.
    QTemporaryDir dir;
    AgentTest::AccountsDb accounts;
    std::unique_ptr<ChatManagerTest::ChatClientRun> run;
    std::unique_ptr<ChatManagerBridge> bridge;
};

} // namespace

// The server and the signed-in account are shared by the tests that transfer files, so a test must
// leave the fixture message as it found it. Tests that need just models build an Account of their
// own and never touch the server.
class TestChatAttachments : public QObject
{
    Q_OBJECT

private:
    // Declared before the account, so the server outlives it on destruction as well.
    XimssTest::XimssTestServer m_server;
    std::unique_ptr<ServerAccount> m_account;

private Q_SLOTS:
    // The order matters: the fixture is loaded before the server listens, and the account connects
    // to a server that is already listening. If a check fails here, Qt Test does not run the test
    // functions.
    void initTestCase()
    {
        ChatViewModels::registerMetaTypes();
        QVERIFY(m_server.loadFixtureJson(fixture()));
        QVERIFY(m_server.listen());
        m_account = std::make_unique<ServerAccount>(m_server);
        QVERIFY(m_account->signIn());
    }
    // The chat rows are removed while the bridge and the manager behind it still exist, and then
    // the account goes while the server is still up.
    void cleanupTestCase()
    {
        m_account->bridge->chatModel()->removeAll();
        m_account.reset();
    }
    // Qt Test calls this before each test function and before each data row, so a fault or an
    // upload limit set by uploadErrorsBecomeFileErrors cannot reach the next one.
    void init()
    {
        m_server.clearScriptsAndFaults();
        m_server.setLargestUpload(-1);
    }

    // Follows one file from the model row to the disk: its states, the row changes, the log, the
    // final path, the content and the folder's permissions.
    void aReceivedFileDownloadsIntoItsOwnSafePlace()
    {
        MessageItem item = m_account->bob().lastMessage();
        QVERIFY(item.hasFiles());
        AttachmentItem file = item.files().first();
        QVERIFY(file.isRemote());
        QCOMPARE(file.state(), FileState::Value::Normal);
        QSignalSpy states(file.object(), &IAttachment::stateChanged);
        QSignalSpy rows(item.fileModel(), &QAbstractItemModel::dataChanged);
        QAbstractItemModelTester tester(item.fileModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Nothing logged while the file comes names the session.
        static QStringList logged;
        // The list is static because a message handler is a plain function pointer: the lambda may
        // capture nothing, yet it has to reach the list.
        logged.clear();
        const QtMessageHandler previous
            = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { logged << text; });
        // An empty path leaves the choice of place to the attachment. The checks below expect it
        // under DownloadTarget::baseFolder().
        file.start(QString());
        QCOMPARE(file.state(), FileState::Value::Download);
        QTRY_COMPARE_WITH_TIMEOUT(file.state(), FileState::Value::Success, 15000);
        // The address is read while the handler is still installed, so anything logged while
        // building it is checked too.
        const QString url = item.fileModel()->index(0).data(ChatAttachmentItemModel::UrlRole).toString();
        qInstallMessageHandler(previous);
        const QString sessionId = m_account->bridge->context().session().sessionId();
        QVERIFY(!sessionId.isEmpty());
        // Without at least one logged line the loop below would pass without checking anything.
        QVERIFY(!logged.isEmpty());
        for (const QString& line : qAsConst(logged)) {
            // The plain id is not enough to look for: the address carries it inside the Base64 of
            // its "request" item, where a search for the id finds nothing. Hence the second
            // search, for the item's name.
            QVERIFY2(!line.contains(sessionId) && !line.contains(QLatin1String("request=")), qPrintable(line));
        }
        QVERIFY(!url.isEmpty());
        // Progress counts bytes, not percent, so a finished download stands at 300000.
        QCOMPARE(file.progress(), FileSize);
        QVERIFY(rows.count() >= 2);
        const QString path = file.path();
        QVERIFY2(path.startsWith(DownloadTarget::baseFolder() + QLatin1Char('/')), qPrintable(path));
        // Each slash becomes an underscore and the dots stay: "../../evil/name.bin" turns into
        // ".._.._evil_name.bin", one name with no folder part.
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral(".._.._evil_name.bin"));
        QFile downloaded(path);
        QVERIFY(downloaded.open(QIODevice::ReadOnly));
        QCOMPARE(downloaded.readAll(), QByteArray(FileSize, 'q'));
        // The mask keeps just the read bits of group and others, and both must be off. The owner's
        // bits are not compared.
        QCOMPARE(QFile::permissions(DownloadTarget::baseFolder()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
            QFileDevice::Permissions());
    }

    // Takes the real attachment and changes its file id alone, so the request differs from a
    // working one in nothing but the missing file. The item is built directly on the chat, without
    // a model row.
    void aMissingFileIsRemoteFileDoesNotExist()
    {
        ChatItem& bob = m_account->bob();
        ChatV2::Attachment missing = bob.lastMessage().files().first().toAttachment();
        missing.fileId = QStringLiteral("no-such-file");
        AttachmentItem file(&bob, missing);
        QTemporaryDir dir;
        file.start(dir.filePath(QStringLiteral("x")));
        QTRY_COMPARE_WITH_TIMEOUT(file.state(), FileState::Value::Fail, 15000);
        QCOMPARE(file.error(), FileError::Value::RemoteFileDoesNotExist);
    }

    void aStoppedDownloadIsNormalAndRetriesIntoTheSamePath()
    {
        AttachmentItem file(&m_account->bob(), m_account->bob().lastMessage().files().first().toAttachment());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("copy.bin"));
        file.start(path);
        // Stopped before the event loop runs again, so the download is given up right at its
        // start. The outcome is Normal without an error, not Fail.
        file.stop();
        QTRY_COMPARE_WITH_TIMEOUT(file.state(), FileState::Value::Normal, 15000);
        QCOMPARE(file.error(), FileError::Value::NoError);
        // retry() takes no path: the item has to remember the one given to start(), which the
        // checks below confirm.
        file.retry();
        QTRY_COMPARE_WITH_TIMEOUT(file.state(), FileState::Value::Success, 15000);
        QCOMPARE(file.path(), path);
        QCOMPARE(QFileInfo(path).size(), FileSize);
    }

    // The upload id has two meanings in turn. Before the upload it holds the local path, and
    // afterwards the id under which the file was stored, which path() and toAttachmentOut() then
    // both return.
    void aLocalFileUploadsAndCarriesItsUploadId()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("send.txt"), QByteArray(5000, 'u'));
        const QString thumbnail = pngOf(dir.filePath(QStringLiteral("thumb.png")), QSize(4, 4));
        ChatV2::AttachmentOut out;
        out.name = QStringLiteral("send.txt");
        out.uploadId = path;
        out.mimeType = QStringLiteral("text/plain");
        // The thumbnail is a local file as well and is uploaded with the attachment, so its first
        // part must also have changed from a path to an id by the time success is signalled.
        out.thumbnail = ChatV2::Thumbnail(thumbnail, QStringLiteral("image/png"));
        AttachmentItem item(&m_account->bob(), out);
        QVERIFY(item.isLocal());
        QCOMPARE(item.state(), FileState::Value::Upload);
        // The description names no byte count, so the 5000 comes from the file on disk. The state
        // is already Upload before start() is called.
        QCOMPARE(item.size(), 5000);
        QSignalSpy success(item.object(), &IAttachment::success);
        QSignalSpy progress(item.object(), &IAttachment::progressChanged);
        item.start(QString());
        QVERIFY(success.wait(15000));
        QCOMPARE(item.state(), FileState::Value::Success);
        QVERIFY(item.path() != path && !item.path().isEmpty());
        QCOMPARE(item.toAttachmentOut().uploadId, item.path());
        QVERIFY(item.thumbnail()->first != thumbnail && !item.thumbnail()->first.isEmpty());
        QVERIFY(progress.count() >= 1);
    }

    // The expected error travels through the table as an int, so the enum needs no metatype for a
    // data column.
    void uploadErrorsBecomeFileErrors_data()
    {
        QTest::addColumn<bool>("tooLarge");
        QTest::addColumn<int>("error");
        QTest::newRow("too large for the server") << true << int(FileError::Value::FileIsTooBig);
        QTest::newRow("a broken connection") << false << int(FileError::Value::UnknownError);
    }
    void uploadErrorsBecomeFileErrors()
    {
        QFETCH(bool, tooLarge);
        QFETCH(int, error);
        if (tooLarge) {
            // The limit of 100 bytes is far below the 200000 bytes sent below, so the server
            // refuses the file for its size.
            m_server.setLargestUpload(100);
        } else {
            // A 503 from the session resource has no file error of its own and arrives as
            // UnknownError.
            m_server.injectFault(XimssTest::Fault::status(503).on(XimssTest::Endpoint::SessionResource));
        }
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("big.bin"), QByteArray(200000, 'b'));
        ChatV2::AttachmentOut out;
        out.name = QStringLiteral("big.bin");
        out.uploadId = path;
        AttachmentItem item(&m_account->bob(), out);
        QSignalSpy failed(item.object(), &IAttachment::fail);
        item.start(QString());
        QVERIFY(failed.wait(15000));
        QCOMPARE(item.state(), FileState::Value::Fail);
        QCOMPARE(int(item.error()), error);
    }

    void aLocalFileGoneBeforeTheStartFailsAtOnce()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("gone.txt"), "x");
        ChatV2::AttachmentOut out;
        out.uploadId = path;
        AttachmentItem item(&m_account->bob(), out);
        // The file is removed after the item was built, so the item was created in good order and
        // start() itself has to notice the loss.
        QVERIFY(QFile::remove(path));
        QSignalSpy failed(item.object(), &IAttachment::fail);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("doesn't exist!")));
        item.start(QString());
        // No event loop runs between start() and this check, so fail must be emitted inside
        // start(). A caller has to connect to the signal before starting.
        QCOMPARE(failed.count(), 1);
        QCOMPARE(item.error(), FileError::Value::LocalFileDoesNotExist);
        // No upload manager was created under the item, so nothing was sent for a file that is
        // gone.
        QVERIFY(!item.object()->findChild<UploadManager*>());
        // A description with a source is a file-storage item, found or not.
        ChatV2::AttachmentOut stored;
        stored.source = QStringLiteral("~/nowhere/file.txt");
        AttachmentItem storage(&m_account->bob(), stored);
        // The source decides the kind of item, and the failed lookup shows as soon as the item is
        // built, before any start().
        QVERIFY(storage.isStorage());
        QCOMPARE(storage.state(), FileState::Value::Fail);
        QCOMPARE(storage.error(), FileError::Value::StorageFileDoesNotExist);
        QSignalSpy done(storage.object(), &IAttachment::success);
        storage.start(QString());
        // For a storage item there is no transfer to wait for: success is emitted within start()
        // itself.
        QCOMPARE(done.count(), 1);
    }

    void theDownloadAddressSurvivesAFormReadOfItsQuery()
    {
        // The page reads its query as a form reads it ('+' is a blank): the Base64 must be
        // percent-encoded. The MIME type is chosen so that the Base64 holds a '+'.
        ChatItem& bob = m_account->bob();
        const ChatV2::Attachment real = bob.lastMessage().files().first().toAttachment();
        ChatAttachmentItemModel model(bob);
        QString url;
        // Each added 'a' moves the text after it by one byte. Base64 packs bytes in threes, so the
        // characters after the run meet all three alignments within a few tries, and the loop
        // stops at the first address whose Base64 holds a '+'.
        for (int variant = 0; variant < 12 && url.isEmpty(); ++variant) {
            ChatV2::Attachment candidate = real;
            candidate.type = QStringLiteral("application/x-%1~>?").arg(QString(variant, QLatin1Char('a')));
            model.addItem(candidate);
            const QString address = model.index(model.rowCount() - 1).data(ChatAttachmentItemModel::UrlRole).toString();
            // QUrlQuery leaves a '+' as it is and does not read it as a blank, so one found after
            // decoding really belongs to the Base64.
            const QString base64
                = QUrlQuery(QUrl(address)).queryItemValue(QStringLiteral("request"), QUrl::FullyDecoded);
            if (base64.contains(QLatin1Char('+'))) {
                url = address;
            }
        }
        QVERIFY(!url.isEmpty());
        // In the fully encoded query the sign must appear as %2B. A bare '+' would reach a form
        // reader as a blank and spoil the Base64.
        QVERIFY(!QUrl(url).query(QUrl::FullyEncoded).contains(QLatin1Char('+')));
        QNetworkAccessManager network;
        // A plain network manager that knows nothing of the session fetches the file, so the
        // address alone must be enough for the server.
        QNetworkReply* reply = network.get(QNetworkRequest(QUrl(url)));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(15000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QCOMPARE(reply->readAll(), QByteArray(FileSize, 'q'));
        reply->deleteLater();
    }

    void theAddressNamesTheGroupAndTheThumbnail()
    {
        Account account;
        ChatItem& group = account.add(chat(QStringLiteral("g"), ChatV2::ChatType::Group));
        ChatItem& dialog = account.add(chat(QStringLiteral("bob@x")));
        // Takes the address apart the way a server would: the "request" item, then Base64, then
        // JSON. The model is new on each call, so row 0 is the attachment just added.
        auto request = [](ChatItem& chatItem, const ChatV2::Attachment& a) {
            ChatAttachmentItemModel model(chatItem);
            model.addItem(a);
            const QString url = model.index(0).data(ChatAttachmentItemModel::UrlRole).toString();
            const QByteArray base64
                = QUrlQuery(QUrl(url)).queryItemValue(QStringLiteral("request"), QUrl::FullyDecoded).toLatin1();
            return QJsonDocument::fromJson(QByteArray::fromBase64(base64)).object();
        };
        ChatV2::Attachment a = attachment(QStringLiteral("image/png"), 10);
        const QJsonObject plain = request(dialog, a);
        QCOMPARE(plain.value(QStringLiteral("op")).toString(), QStringLiteral("getMsgAttachment"));
        QCOMPARE(plain.value(QStringLiteral("sessionId")).toString(), QStringLiteral("session-1"));
        // A dialog leaves the chat type out and a group names it, as the second request below
        // shows.
        QVERIFY(!plain.value(QStringLiteral("params")).toObject().contains(QStringLiteral("chatType")));
        QCOMPARE(plain.value(QStringLiteral("params")).toObject().value(QStringLiteral("fileID")).toString(), a.fileId);
        // Once there is a thumbnail, the address asks for the thumbnail's id and type in place of
        // the attachment's own.
        a.thumbnail = ChatV2::Thumbnail(QStringLiteral("thumb-id"), QStringLiteral("image/jpeg"));
        const QJsonObject params = request(group, a).value(QStringLiteral("params")).toObject();
        QCOMPARE(params.value(QStringLiteral("chatType")).toString(), QStringLiteral("group"));
        QCOMPARE(params.value(QStringLiteral("fileID")).toString(), QStringLiteral("thumb-id"));
        QCOMPARE(params.value(QStringLiteral("type")).toString(), QStringLiteral("image/jpeg"));
    }

    void mediaFiltersKeepTheTenMebibyteLimit()
    {
        Account account;
        ChatItem& bob = account.add(chat(QStringLiteral("bob@x")));
        ChatAttachmentItemModel model(bob);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // 10 x 1024 x 1024 bytes, and the limit itself is already too large: the video of 10485759
        // bytes is a media row, the one of 10485760 bytes a file row.
        const qint64 limit = 10485760;
        // The MIME types all differ, so in the lists below a type names its row. The near misses
        // go to the files: a picture without area, an unknown picture type, a capital "Audio",
        // since the match heeds case, and a voice message at the limit.
        model.addItems(ChatV2::Attachments { attachment(QStringLiteral("video/mp4"), limit - 1),
            attachment(QStringLiteral("video/webm"), limit), attachment(QStringLiteral("image/png"), 100, QSize(4, 3)),
            attachment(QStringLiteral("image/jpeg"), 100, QSize(0, 3)),
            attachment(QStringLiteral("image/x-unknown"), 100, QSize(4, 3)),
            attachment(QStringLiteral("audio/ogg"), 100), attachment(QStringLiteral("Audio/ogg"), 100),
            attachment(QStringLiteral("audio/wav"), 100, QSize(), true),
            attachment(QStringLiteral("audio/x-voice-big"), limit, QSize(), true) });
        QAbstractItemModelTester files(model.fileModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester images(model.imageModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(sources(model.videoMessageModel()), QStringLiteral("video/mp4"));
        QCOMPARE(sources(model.imageModel()), QStringLiteral("image/png"));
        QCOMPARE(sources(model.audioModel()), QStringLiteral("audio/ogg"));
        QCOMPARE(sources(model.voiceMessageModel()), QStringLiteral("audio/wav"));
        // Four rows went to the media lists and the other five must be here, in their original
        // order, so none of the nine is lost or shown twice.
        QCOMPARE(sources(model.fileModel()),
            QStringLiteral("video/webm,image/jpeg,image/x-unknown,Audio/ogg,audio/x-voice-big"));
        QCOMPARE(qobject_cast<ImageProxyModel*>(model.imageModel())->imageSizes(), QVariantList { QSize(4, 3) });
        // The proxy offers the same roles as its source, so a view can use either model with the
        // same role names.
        QCOMPARE(model.imageModel()->roleNames(), model.roleNames());
        // Three more rows after nine announce rows 9 to 11.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        model.addItems(ChatV2::Attachments { attachment(QStringLiteral("a/b"), 1), attachment(QStringLiteral("a/b"), 1),
            attachment(QStringLiteral("a/b"), 1) });
        // The signal's arguments are parent, first and last. Three rows added together must give
        // one range from 9 to 11, since the first signal alone is read here.
        QCOMPARE(inserted.first().at(1).toInt(), 9);
        QCOMPARE(inserted.first().at(2).toInt(), 11);
        // An unknown id is no failure for the caller: removal warns and lookup gives a null item
        // with a critical message. ignoreMessage() has to come before the call, and the test fails
        // if the message never appears.
        QTest::ignoreMessage(QtWarningMsg, "No file with id \"nope\"");
        model.removeItem(QStringLiteral("nope"));
        QTest::ignoreMessage(
            QtCriticalMsg, QRegularExpression(QStringLiteral("Attachment with this source doesn't exists!")));
        QVERIFY(model.item(QStringLiteral("nope")).isNull());
    }

    // The picture has a type and dimensions, so it would pass the image filter if it were
    // received. As part of an outgoing message its four media models are null pointers, which
    // callers must check for, and it appears as a plain row of the file model.
    void anOutgoingMessageHasNoMediaListsUntilSent()
    {
        Account account;
        ChatItem& bob = account.add(chat(QStringLiteral("bob@x")));
        QTemporaryDir dir;
        ChatV2::MessageOut out;
        out.chatName = bob.chatName();
        ChatV2::AttachmentOut one;
        one.uploadId = pngOf(dir.filePath(QStringLiteral("a.png")), QSize(2, 2));
        one.mimeType = QStringLiteral("image/png");
        one.size = QSize(2, 2);
        out.files << one;
        bob.messageModel()->createItem(out);
        ChatAttachmentItemModel* files = bob.messageModel()->lastMessageItem().fileModel();
        QVERIFY(files);
        QVERIFY(
            !files->imageModel() && !files->audioModel() && !files->voiceMessageModel() && !files->videoMessageModel());
        QCOMPARE(files->fileModel()->rowCount(), 1);
        QVERIFY(bob.messageModel()->index(0).data(MessageItemModel::IsAbortableRole).toBool());
    }

    void namesFromOthersAreMadeSafe_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::newRow("plain") << QStringLiteral("report.pdf") << QStringLiteral("report.pdf");
        QTest::newRow("empty") << QString() << QStringLiteral("attachment");
        QTest::newRow("dot") << QStringLiteral(".") << QStringLiteral("attachment");
        QTest::newRow("dot dot") << QStringLiteral("..") << QStringLiteral("attachment");
        // Both kinds of slash are replaced, and dots inside a longer name stay. A name that is
        // nothing but "." or ".." falls back to "attachment", as the empty one does.
        QTest::newRow("slashes") << QStringLiteral("../a/b\\c") << QStringLiteral(".._a_b_c");
        // The length is given because the text would otherwise end at its NUL, and the row would
        // test just "a".
        QTest::newRow("NUL") << QString::fromUtf8("a\0b", 3) << QStringLiteral("a_b");
    }
    void namesFromOthersAreMadeSafe()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(DownloadTarget::safeFileName(name), safe);
    }

    // A name whose right-to-left override makes "Rechnung" U+202E "fdp.sh" read "Rechnunghs.pdf":
    // the feed shows it in its stored order, the attachment keeps it as sent.
    void bidiControlsOfANameFromOthersAreNotShown()
    {
        Account account;
        ChatItem& bob = account.add(chat(QStringLiteral("bob@x")));
        ChatV2::Message m = message(QStringLiteral("bob@x"), 3, QStringLiteral("bob@x"), QStringLiteral("see"));
        ChatV2::Attachment file = attachment(QStringLiteral("application/x-sh"), 10);
        file.name = QStringLiteral("Rechnung\u202Efdp.sh");
        ChatV2::Attachment isolated = attachment(QStringLiteral("application/pdf"), 10);
        // Covers other controls than the override above: an isolate, its closing mark and a
        // direction mark, the last one directly before the extension.
        isolated.name = QStringLiteral("\u2067report\u2069\u200F.pdf");
        m.files = { file, isolated };
        bob.messageModel()->createItem(m);
        const MessageItem item = bob.messageModel()->lastMessageItem();
        ChatAttachmentItemModel* files = item.fileModel();
        QVERIFY(files);
        const QString shown[] = {
            files->index(0).data(ChatAttachmentItemModel::NameRole).toString(),
            files->index(1).data(ChatAttachmentItemModel::NameRole).toString(),
        };
        QCOMPARE(shown[0], QStringLiteral("Rechnungfdp.sh"));
        QCOMPARE(shown[1], QStringLiteral("report.pdf"));
        // Removing the controls is a matter of display in NameRole. The attachment's own name must
        // stay unchanged.
        QCOMPARE(item.files().first().name(), file.name);
    }

    void longNamesAreCutTo255BytesKeepingTheExtension()
    {
        // 200 letters of 2 bytes and ".pdf" make 404 bytes. The extension takes 4 of the 255,
        // which leaves 251: room for 125 whole letters, with the odd byte unused so that no letter
        // is split.
        const QString name = QString(200, QChar(0x0436)) + QStringLiteral(".pdf");
        const QString safe = DownloadTarget::safeFileName(name);
        QVERIFY(safe.toUtf8().size() <= 255);
        QVERIFY(safe.endsWith(QStringLiteral(".pdf")));
        QVERIFY(safe.startsWith(QChar(0x0436)));
        QCOMPARE(safe.toUtf8().size(), 254); // 125 letters of 2 bytes and ".pdf"
        // Two attachments of one name go to two places.
        ChatV2::Attachment a = attachment(QStringLiteral("a/b"), 1);
        ChatV2::Attachment b = a;
        // The chat and the name stay equal and the file id alone differs, so the id must be part
        // of the path. Otherwise the second download would land on the first.
        b.fileId += QStringLiteral("-other");
        QVERIFY(DownloadTarget::pathFor(QStringLiteral("c"), a) != DownloadTarget::pathFor(QStringLiteral("c"), b));
    }

    // The length of a voice message's file from its WAV header: chunks before the data are
    // skipped, a recording cut short counts what the file holds, anything else tells nothing.
    void aWaveFileTellsItsLength_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("length");
        const auto le32 = [](quint32 value) {
            QByteArray bytes(4, '\0');
            qToLittleEndian(value, reinterpret_cast<uchar*>(bytes.data()));
            return bytes;
        };
        const auto join = [](std::initializer_list<QByteArray> parts) {
            QByteArray bytes;
            for (const QByteArray& part : parts) {
                bytes.append(part);
            }
            return bytes;
        };
        // "named" is the size the data chunk claims and "held" the number of bytes really written,
        // so a recording cut short can be built. The format gives 16000 bytes per second: 24000
        // bytes last 1500 ms.
        const auto wave = [&](const QByteArray& chunksBeforeData, quint32 named, int held) {
            const QByteArray fmt = join({ "fmt ", le32(16), QByteArray::fromHex("01000100401f0000"), le32(16000),
                QByteArray::fromHex("02001000") });
            // The outer size leaves out the chunks before the data and wraps round to 35 when
            // named is 0xFFFFFFFF. The lengths expected below hold all the same, so the reader
            // must not depend on it.
            return join({ "RIFF", le32(36 + named), "WAVE", fmt, chunksBeforeData, "data", le32(named),
                QByteArray(held, '\0') });
        };
        QTest::newRow("1.5 s") << wave(QByteArray(), 24000, 24000) << qint64(1500);
        // Chunks in such a file start at even offsets: the chunk names 3 bytes and a fourth pads
        // it. A reader skipping just 3 would miss the start of "data".
        QTest::newRow("a chunk of odd size before the data")
            << wave(join({ "LIST", le32(3), "abc", QByteArray(1, '\0') }), 16000, 16000) << qint64(1000);
        QTest::newRow("cut short: the file holds less than named")
            << wave(QByteArray(), 0xFFFFFFFF, 8000) << qint64(500);
        // An empty data chunk counts as no answer, not as a length of 0 ms.
        QTest::newRow("no data") << wave(QByteArray(), 0, 0) << qint64(-1);
        QTest::newRow("no WAV file") << QByteArray("ID3 not a wave at all") << qint64(-1);
        QTest::newRow("data before any format")
            << join({ "RIFF", le32(12), "WAVEdata", le32(4), "abcd" }) << qint64(-1);
    }
    void aWaveFileTellsItsLength()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, length);
        QTemporaryDir dir;
        const std::optional<qint64> told = VoiceDuration::ofFile(writeFile(dir, QStringLiteral("v.wav"), bytes));
        // The tables write -1 for an empty optional, which is also the answer for a file that does
        // not exist.
        QCOMPARE(told.value_or(-1), length);
        QVERIFY(!VoiceDuration::ofFile(dir.filePath(QStringLiteral("missing.wav"))));
    }

    // The length of a voice message in Ogg, as other clients send them: real files of both
    // codecs (2.5 s of Opus from ffmpeg, 3.2 s of Vorbis from sox), then damaged ones.
    void anOggFileTellsItsLength_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("length");
        const auto read = [](const QString& name) {
            QFile file(QStringLiteral(MAERLUNE_TEST_DATA_DIR "/") + name);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray opus = read(QStringLiteral("voice-opus.oga"));
        const QByteArray vorbis = read(QStringLiteral("voice-vorbis.ogg"));
        QTest::newRow("Opus, 2.5 s") << opus << qint64(2500);
        QTest::newRow("Vorbis, 3.2 s") << vorbis << qint64(3200);
        // The identification header alone: no page after it tells a length.
        QTest::newRow("Opus cut after its first page") << opus.left(opus.indexOf("OggS", 4)) << qint64(-1);
        QTest::newRow("no Ogg page") << QByteArray("OggS") << qint64(-1);
        QByteArray other = opus;
        // The codec's name follows the first page's header and is replaced by one of the same
        // length, so nothing behind it moves.
        other.replace(28, 8, "NotOpus!");
        QTest::newRow("an Ogg stream of another codec") << other << qint64(-1);
        // The last page claims more than a day of sound.
        QByteArray forged = opus;
        // The granule position is 8 little-endian bytes, 6 bytes into a page, and the last page's
        // one gives the stream's length. At the 48000 samples per second that Opus counts in, this
        // value would mean about 5.9 billion seconds.
        forged.replace(forged.lastIndexOf("OggS") + 6, 8, QByteArray::fromHex("00000000ffff0000"));
        QTest::newRow("a forged granule position") << forged << qint64(-1);
    }
    void anOggFileTellsItsLength()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, length);
        // The reader in the data function returns no bytes if a test file cannot be opened. This
        // check reports that directly instead of as a wrong length.
        QVERIFY(!bytes.isEmpty());
        QTemporaryDir dir;
        const std::optional<qint64> told = VoiceDuration::ofFile(writeFile(dir, QStringLiteral("v.oga"), bytes));
        // Opus pads its last frame: within one frame of 20 ms.
        QVERIFY2(
            qAbs(told.value_or(-1) - length) <= (length < 0 ? 0 : 20), qPrintable(QString::number(told.value_or(-1))));
    }

    // The length of a voice message's own file is read on a worker: a file slow to give its
    // bytes (here a pipe that nobody writes yet) holds up no row, and the rows tell the length
    // of the file once it is read.
    void aVoiceMessagesLengthIsReadWithoutHoldingUpTheRows()
    {
        Account account;
        ChatItem& bob = account.add(chat(QStringLiteral("bob@x")));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("voice-message-slow.wav"));
        // Opening a pipe for reading blocks until a writer opens it. If the row read the file
        // itself, the first request for the duration below would hang the test.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        ChatAttachmentItemModel model(bob);
        ChatV2::AttachmentOut voice;
        voice.name = QFileInfo(path).fileName();
        voice.uploadId = path;
        voice.mimeType = QStringLiteral("audio/x-wav");
        voice.voiceMessage = true;
        model.addItems(ChatV2::AttachmentsOut { voice });

        // Asked while nothing can be read yet, the row answers at once
        QCOMPARE(model.index(0, 0).data(ChatAttachmentItemModel::DurationRole).toLongLong(), qint64(0));

        // 0.75 s of 8 kHz mono 16-bit sound, once the pipe has let its reader go and a file
        // stands in its place
        QByteArray wave;
        {
            // Little-endian has to be set because QDataStream writes big-endian by default.
            // writeRawData() adds no length before the bytes, as streaming a QByteArray would.
            // 12000 bytes at 16000 per second give the 750 ms expected below.
            QDataStream out(&wave, QIODevice::WriteOnly);
            out.setByteOrder(QDataStream::LittleEndian);
            out.writeRawData("RIFF", 4);
            out << quint32(36 + 12000);
            out.writeRawData("WAVEfmt ", 8);
            out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2)
                << quint16(16);
            out.writeRawData("data", 4);
            out << quint32(12000);
        }
        wave.append(QByteArray(12000, '\0'));
        {
            QFile pipe(path);
            // Opening for writing waits in turn until a reader has the pipe open, so the test goes
            // on once the worker is really reading. Closing it unwritten at the end of the block
            // gives that reader an end of file with no bytes.
            QVERIFY(pipe.open(QIODevice::WriteOnly));
        }
        // The pipe has to go first: opening the same path again would otherwise reach the pipe and
        // not create a regular file.
        QVERIFY(QFile::remove(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(wave), qint64(wave.size()));
        // Closing writes out what is still buffered, so the polling below finds the whole file.
        file.close();
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // The row is asked again and again while events are processed, so a later reading can find
        // the regular file and its result can come back from the worker.
        QTRY_COMPARE(model.index(0, 0).data(ChatAttachmentItemModel::DurationRole).toLongLong(), qint64(750));
        QVERIFY(!changed.isEmpty());
    }

    void picturesAreDecodedOnlyWhenBoundedAndUpright()
    {
        QTemporaryDir dir;
        QVERIFY(BoundedPicture::fromFile(pngOf(dir.filePath(QStringLiteral("ok.png")), QSize(3, 2))).has_value());
        // A header announcing a huge picture is refused before decoding.
        QByteArray huge;
        {
            QImage small(1, 1, QImage::Format_RGB32);
            small.fill(Qt::red);
            QBuffer buffer(&huge);
            buffer.open(QIODevice::WriteOnly);
            small.save(&buffer, "PNG");
        }
        // The IHDR width and height (bytes 16..23) say 40000 x 40000.
        const QByteArray side = QByteArray::fromHex("00009c40");
        // 0x9c40 is 40000, stored big-endian as PNG demands. At 4 bytes a pixel such a picture
        // would take about 6.4 GB once decoded, while the data itself stays a few bytes long.
        huge.replace(16, 4, side);
        huge.replace(20, 4, side);
        // The size alone is enough for the refusal, so the limit can be checked from a header
        // before any pixels are decoded.
        QVERIFY(!BoundedPicture::isBounded(QSize(40000, 40000)));
        QVERIFY(!BoundedPicture::fromData(huge).has_value());
        // An orientation tag of 6 (turned right) gives an upright picture of swapped sides.
        QImage wide(6, 2, QImage::Format_RGB32);
        wide.fill(Qt::green);
        QByteArray jpeg;
        {
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, "jpeg");
            // The JPEG handler stores the rotation as an orientation tag and leaves the pixels at
            // 6 x 2. A reader that ignores the tag would return that size, while the check below
            // expects 2 x 6.
            writer.setTransformation(QImageIOHandler::TransformationRotate90);
            QVERIFY(writer.write(wide));
        }
        const auto upright = BoundedPicture::fromData(jpeg);
        QVERIFY(upright.has_value());
        QCOMPARE(upright->size(), QSize(2, 6));
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc code is included
// after it, where the class is complete.
QTEST_MAIN(TestChatAttachments)
#include "tst_chatattachments.moc"
