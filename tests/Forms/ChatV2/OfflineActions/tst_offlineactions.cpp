// The offline actions on alice's bridge with a real chat database file and no server: what they
// store and show, what a record rebuilds, the files of a send (thumbnails, voice marks, the move
// into the persistent folder and its deletion), the end of their futures, and that nothing is
// written into an unlisted chat or through the model of a chat that went.

#include "OfflineActionsTestSupport.h"

#include "Forms/ChatV2/DataClasses/File/AttachmentItem.h"
#include "Forms/ChatV2/OfflineActions/DeleteMessageOfflineAction.h"
#include "Forms/ChatV2/OfflineActions/EditMessageOfflineAction.h"
#include "Forms/ChatV2/OfflineActions/ForwardAction.h"
#include "Forms/ChatV2/OfflineActions/SendAction.h"
#include "Utils/FileSystemUtils.h"

#include <QFileInfo>
#include <QImageReader>
#include <QtTest/QtTest>

using namespace OfflineActionsTest;
using ChatModelsTest::message;

namespace {

const QString Bob = QStringLiteral("bob@example.test");

// The uid here is deliberately not a UUID, so a test can tell that a new send replaced it. A test
// that rebuilds a record must first overwrite it, because a rebuilt action keeps the uid it is
// given. writtenAt stays unset, which is how a record without a written time is imitated.
SendActionPayload textTo(const QString& chatName, const QString& text = QStringLiteral("hello"))
{
    SendActionPayload payload;
    payload.uid = QStringLiteral("given-by-the-caller");
    payload.chatName = chatName;
    payload.text = text;
    return payload;
}

/// The send's only attachment as it goes to the server.
ChatV2::AttachmentOut onlyFile(const SendAction& action)
{
    // value(0) gives a default-constructed attachment when the list is empty, so a send that lost
    // its file fails in the comparisons that follow instead of reading out of range.
    return action.message().files.value(0);
}

} // namespace

// The tests make actions through their static factories on a Bridge of their own, then compare
// three places: the action itself, the chat models it shows in, and the records read back from the
// database. Actions are children of the bridge, so a test deletes one by hand just where its
// destruction is the subject. With no connection a send stays unfinished until it is cancelled or
// destroyed. A slot ending in _data supplies the rows for the slot of the same name, which runs
// once per row.
class tst_OfflineActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The call is static, so one setting before the first test holds for the actions of the
        // whole run. The pauses are in milliseconds to keep a retry from stretching the tests.
        IOfflineAction::setRetryDelays(std::chrono::milliseconds(20), std::chrono::milliseconds(80));
    }

    // --- What is stored -------------------------------------------------------------------

    void aNewSendStoresOneRecordUnderANewIdentifier()
    {
        Bridge account;
        account.add(Bob, { 500 });

        SendAction* action = SendAction::CreateAndSaveToDatabase(account.bridge.get(), textTo(Bob));

        QVERIFY(isPlainUuid(action->uuid()));
        // The caller's uid must not survive: it names the record and later the message on the
        // server, so a reused one could make two sends look like one.
        QVERIFY(action->uuid() != QLatin1String("given-by-the-caller"));
        const QList<SendActionPayload> stored = account.sends();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().uid, action->uuid());
        QCOMPARE(stored.first().text, QStringLiteral("hello"));
        // The bridge owns the action. That is why these tests can drop the returned pointers
        // without leaking them.
        QCOMPARE(action->parent(), account.bridge.get());

        // A record rebuilt stores nothing more and keeps its identifier
        SendAction* restored = SendAction::Create(account.bridge.get(), stored.first());
        // CreateAndSaveToDatabase makes a new identifier and a record, while Create takes both as
        // they are. Mixing them up at a restart would leave a second record for the same message,
        // which the unchanged count of 1 rules out.
        QCOMPARE(restored->uuid(), action->uuid());
        QCOMPARE(account.sends().size(), 1);
    }

    void aSendRestoredAfterARestartShowsTheTimeItWasWritten()
    {
        // Given a message written an hour before this run, stored in the queue
        Bridge account;
        account.add(Bob, { 500 });
        SendActionPayload record = textTo(Bob);
        record.uid = QStringLiteral("0f0e0d0c-0b0a-4908-8706-050403020100");
        // The time lies a full hour back, so an item dated at the moment of rebuilding could not
        // match it by chance.
        record.writtenAt = QDateTime::currentDateTimeUtc().addSecs(-3600);

        // When this run rebuilds it
        SendAction* restored = SendAction::Create(account.bridge.get(), record);
        restored->applyViewFirst();

        // Then its local item is dated when it was written, not when the run began
        QCOMPARE(account.messages(Bob).messageItem(restored->messageId()).date(), record.writtenAt);
        // and a record of an older version, without that time, shows the moment it is shown
        SendActionPayload older = textTo(Bob);
        older.uid = QStringLiteral("1f1e1d1c-1b1a-4918-9716-151413121110");
        // Taken before Create, because Create already shows the item in a listed chat. Taken after
        // it, the lower bound could be later than the item's date and the check would fail at
        // random.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        SendAction* old = SendAction::Create(account.bridge.get(), older);
        old->applyViewFirst();
        QVERIFY(account.messages(Bob).messageItem(old->messageId()).date() >= before);
    }

    // The three actions touch different messages (edit 2, delete 1, forward 3), so none of them
    // changes what another one works on.
    void newEditsDeletionsAndForwardsStoreOneRecordEachAndRebuiltOnesNone()
    {
        Bridge account;
        account.add(Bob, { 1, 2, 3 });
        ChatManagerBridge* bridge = account.bridge.get();

        // Edits and deletions have one factory name with two overloads, chosen by the argument's
        // type: the bridge's payload means a new change and stores a record, the stored data type
        // means a rebuilt one and stores nothing. Sends and forwards use two different names for
        // the same distinction.
        auto* edit = EditMessageOfflineAction::Create(
            bridge, ChatManagerBridge::EditMessagePayload { Bob, 2, QStringLiteral("new"), {}, {} }, bridge);
        auto* deletion = DeleteMessageOfflineAction::Create(
            bridge, ChatManagerBridge::DeleteMessagesPayload { Bob, { 1 }, false }, bridge);
        ForwardActionPayload forwardRequest { QStringLiteral("not-kept"), QStringLiteral("carol@example.test"),
            QStringLiteral("Carol"), Bob, 3 };
        auto* forward = ForwardAction::CreateAndSaveToDatabase(bridge, forwardRequest);

        for (IOfflineAction* action : QList<IOfflineAction*> { edit, deletion, forward }) {
            QVERIFY2(isPlainUuid(action->uuid()), qPrintable(action->uuid()));
        }
        QVERIFY(forward->uuid() != QLatin1String("not-kept"));
        // A forward goes under its bare uuid, unlike a send, whose sender id wraps the uuid in
        // braces. Code that matches echoes to actions has to respect the difference.
        QCOMPARE(forward->senderMessageId(), forward->uuid());
        QCOMPARE(account.edits().size(), 1);
        QCOMPARE(account.edits().first().uid, edit->uuid());
        QCOMPARE(account.edits().first().messageId, qint64(2));
        QCOMPARE(account.deletions().size(), 1);
        QCOMPARE(account.deletions().first().uid, deletion->uuid());
        QCOMPARE(account.forwards().size(), 1);
        QCOMPARE(account.forwards().first().uid, forward->uuid());

        // Rebuilding from the rows just read back, not from the objects above, also proves that
        // the identifiers survive the trip through the database.
        auto* editAgain = EditMessageOfflineAction::Create(bridge, account.edits().first(), bridge);
        auto* deletionAgain = DeleteMessageOfflineAction::Create(bridge, account.deletions().first(), bridge);
        auto* forwardAgain = ForwardAction::Create(bridge, account.forwards().first());
        QCOMPARE(editAgain->uuid(), edit->uuid());
        QCOMPARE(deletionAgain->uuid(), deletion->uuid());
        QCOMPARE(forwardAgain->senderMessageId(), forward->senderMessageId());
        QCOMPARE(account.edits().size(), 1);
        QCOMPARE(account.deletions().size(), 1);
        QCOMPARE(account.forwards().size(), 1);
    }

    // --- What is shown --------------------------------------------------------------------

    void aSendShowsItsLocalItemOnceWithABracedSenderId()
    {
        Bridge account;
        account.add(Bob, { 500 });
        SendActionPayload payload = textTo(Bob);
        payload.replyTo = 500;

        SendAction* action = SendAction::CreateAndSaveToDatabase(account.bridge.get(), payload);

        // The local id is the newest id in the chat plus 1078: 500 + 1078 = 1578. It therefore
        // sorts behind the messages already there.
        QCOMPARE(action->messageId(), qint64(1578));
        QCOMPARE(account.ids(Bob), QStringLiteral("500,1578"));
        QVERIFY(account.messages(Bob).messageItem(1578).isLocal());
        // A plain uuid with its hyphens has 36 characters, and the two braces make 38.
        QCOMPARE(action->senderMessageId().size(), 38);
        QVERIFY(action->senderMessageId().startsWith(QLatin1Char('{')));
        QCOMPARE(action->message().senderMessageId, action->senderMessageId());
        QCOMPARE(action->message().replyId, std::optional<qint64>(500));

        // Shown once: a second call changes nothing
        action->applyViewFirst();
        QCOMPARE(account.ids(Bob), QStringLiteral("500,1578"));
    }

    void aRestoredSendIsShownAgainUnderTheSameSenderId()
    {
        Bridge account;
        account.add(Bob, { 500 });
        SendAction* first = SendAction::CreateAndSaveToDatabase(account.bridge.get(), textTo(Bob));
        const QString firstSenderId = first->senderMessageId();
        // The record is copied out before the cancel, since cancelling a send deletes it from the
        // database along with the local item.
        const SendActionPayload record = account.sends().first();
        first->cancel();
        QCOMPARE(account.ids(Bob), QStringLiteral("500"));

        SendAction* restored = SendAction::Create(account.bridge.get(), record);

        // With the first item gone the newest id is 500 again, so the rebuilt send gets 1578 once
        // more. No call to applyViewFirst is needed here: Create has already shown it.
        QCOMPARE(account.ids(Bob), QStringLiteral("500,1578"));
        QCOMPARE(restored->senderMessageId(), firstSenderId);
        QCOMPARE(firstSenderId, QLatin1Char('{') + record.uid + QLatin1Char('}'));
    }

    void aSendToAnUnlistedChatShowsNothingAndWritesNothingIntoTheSharedEmptyItem()
    {
        Bridge account;
        account.add(Bob, { 1 });

        SendAction* action = SendAction::CreateAndSaveToDatabase(account.bridge.get(), textTo(QStringLiteral("gone")));
        // Running the action must also cope with having no item to mark. Its message id remains 0,
        // which stands for "not shown".
        action->exec();

        QCOMPARE(action->messageId(), qint64(0));
        // Looking up a name the list lacks logs this critical message and returns a shared
        // placeholder item. The expectation has to be set just before the lookup, and QtTest fails
        // the test if the message never comes, so it also proves that the chat really is missing.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Assertion Failed!")));
        ChatItem& empty = account.chats().chatItem(QStringLiteral("gone"));
        // The placeholder is handed out for unknown names, so a message written into it would turn
        // up under other missing chats too. Having no model at all is as good as an empty one.
        QVERIFY(!empty.messageModel() || empty.messageModel()->rowCount() == 0);
        QCOMPARE(account.chats().rowCount(), 1);
        QCOMPARE(account.ids(Bob), QStringLiteral("1"));
    }

    // The expected text is built as "ids, text, deleted flag of message 1". The text is message
    // 1's, or message 2's when 1 is gone. A deletion for the user removes the row, giving "2
    // message 2 false"; one for everyone keeps the row and flags it, giving "1,2 message 1 true".
    void restoredChangesOfAnUnlistedChatWaitUntilItIsListed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("an edit") << "edit"
                                 << "1,2 edited false";
        QTest::newRow("a deletion for the user") << "deletion"
                                                 << "2 message 2 false";
        QTest::newRow("a deletion for everyone") << "wipe"
                                                 << "1,2 message 1 true";
    }
    void restoredChangesOfAnUnlistedChatWaitUntilItIsListed()
    {
        // Given a record of a change to a chat that the list no longer holds
        QFETCH(QString, kind);
        QFETCH(QString, shown);
        const QString gone = QStringLiteral("gone@example.test");
        Bridge account;
        account.add(Bob, { 1, 2 });
        ChatManagerBridge* bridge = account.bridge.get();
        // Both branches pass the stored data types, so this takes the rebuilding path and adds no
        // record. The last field of the deletion is true just for "wipe", the deletion for
        // everyone.
        const auto restore = [&]() -> IOfflineAction* {
            if (kind == QLatin1String("edit")) {
                return EditMessageOfflineAction::Create(bridge,
                    EditMessageOfflineActionData {
                        QStringLiteral("edit-record"), gone, 1, QStringLiteral("edited"), {}, {} },
                    bridge);
            }
            return DeleteMessageOfflineAction::Create(bridge,
                DeleteMessageOfflineActionData {
                    QStringLiteral("deletion-record"), gone, { 1 }, kind == QLatin1String("wipe") },
                bridge);
        };

        // When it is rebuilt, it shows nothing: neither in another chat nor in the shared empty item
        IOfflineAction* action = restore();
        QCOMPARE(account.chats().rowCount(), 1);
        QCOMPARE(account.ids(Bob), QStringLiteral("1,2"));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Assertion Failed!")));
        ChatItem& empty = account.chats().chatItem(gone);
        QVERIFY(!empty.messageModel() || empty.messageModel()->rowCount() == 0);

        // Then once the chat is listed again, the change shows there
        account.add(gone, { 1, 2 });
        // The attempt made while the chat was missing must not count as shown. If it did, this
        // call would do nothing, as it does for a send already on view, and the change would be
        // lost to the user.
        action->applyViewFirst();
        MessageItemModel& messages = account.messages(gone);
        QCOMPARE(QStringLiteral("%1 %2 %3")
                     .arg(account.ids(gone), messages.messageItem(messages.hasMessageItem(1) ? 1 : 2).text())
                     .arg(messages.messageItem(1).isDeleted() ? "true" : "false"),
            shown);
    }

    void anEditAndADeletionShowTheSameChangeWhenRebuilt()
    {
        Bridge account;
        account.add(Bob, { 1, 2, 3 });
        ChatManagerBridge* bridge = account.bridge.get();
        // The spy starts after the chat was filled, so the three signals counted below come from
        // the three changes, one for each.
        QSignalSpy rowChanged(&account.chats(), &QAbstractItemModel::dataChanged);

        auto* edit = EditMessageOfflineAction::Create(
            bridge, ChatManagerBridge::EditMessagePayload { Bob, 2, QStringLiteral("edited"), {}, {} }, bridge);
        auto* hide = DeleteMessageOfflineAction::Create(
            bridge, ChatManagerBridge::DeleteMessagesPayload { Bob, { 1 }, false }, bridge);
        auto* wipe = DeleteMessageOfflineAction::Create(
            bridge, ChatManagerBridge::DeleteMessagesPayload { Bob, { 3 }, true }, bridge);
        const auto shown = [&account]() {
            return QStringLiteral("%1 %2 %3")
                .arg(account.ids(Bob), account.messages(Bob).messageItem(2).text())
                .arg(account.messages(Bob).messageItem(3).isDeleted() ? "true" : "false");
        };
        // Message 1 is hidden from the ids, 2 has its new text, and 3 is still listed but flagged
        // as deleted.
        QCOMPARE(shown(), QStringLiteral("2,3 edited true"));
        QCOMPARE(rowChanged.count(), 3);

        // Given the models as the server has them again, the records rebuild the same view
        const auto records = std::make_tuple(edit->record(), hide->record(), wipe->record());
        delete edit;
        delete hide;
        delete wipe;
        account.chats().removeChat(Bob);
        account.add(Bob, { 1, 2, 3 });
        EditMessageOfflineAction::Create(bridge, std::get<0>(records), bridge);
        DeleteMessageOfflineAction::Create(bridge, std::get<1>(records), bridge);
        DeleteMessageOfflineAction::Create(bridge, std::get<2>(records), bridge);
        QCOMPARE(shown(), QStringLiteral("2,3 edited true"));
    }

    void aForwardShowsItsCopyOnceTheSourceIsReadAndListsAMissingTargetChat()
    {
        Bridge account;
        account.add(Bob, { 42 });
        ChatV2::Message source = message(Bob, 42, Bob, QStringLiteral("worth forwarding"));
        account.bridge->database().onChatAdded(ChatModelsTest::chat(Bob));
        // The copy is filled from the database, not from the chat model. The text "worth
        // forwarding" is put in here alone, so finding it in the copy proves where it was read.
        account.bridge->database().onMessageAdded(source);

        ForwardAction* action = ForwardAction::CreateAndSaveToDatabase(account.bridge.get(),
            ForwardActionPayload { {}, QStringLiteral("carol@example.test"), QStringLiteral("Carol"), Bob, 42 });

        // The source is read asynchronously, so the id has to be waited for. A forward's local id
        // comes from the source message: 42 + 1078 = 1120, although the target chat is new and
        // empty.
        QTRY_COMPARE(action->messageId(), qint64(1120));
        QVERIFY(account.chats().hasChatItem(QStringLiteral("carol@example.test")));
        QCOMPARE(account.chats().chatItem(QStringLiteral("carol@example.test")).subject(), QStringLiteral("Carol"));
        const MessageItem copy = account.messages(QStringLiteral("carol@example.test")).messageItem(1120);
        QVERIFY(copy.isLocal());
        QCOMPARE(copy.text(), QStringLiteral("worth forwarding"));
        QCOMPARE(copy.forwardAuthor().userName(), Bob);
    }

    void aForwardOfAMessageTheDatabaseLacksShowsAnEmptyCopy()
    {
        Bridge account;
        account.add(Bob, { 42 });
        ForwardAction* action = ForwardAction::CreateAndSaveToDatabase(
            account.bridge.get(), ForwardActionPayload { {}, Bob, QString(), QStringLiteral("elsewhere"), 7 });
        // A source that was not found adds nothing to the local id, so it is the bare 1078.
        // Counting from the requested message would give 7 + 1078 = 1085, and from bob's newest 42
        // + 1078 = 1120. The forward still gets an item instead of staying invisible.
        QTRY_COMPARE(action->messageId(), qint64(1078));
        QCOMPARE(account.ids(Bob), QStringLiteral("42,1078"));
    }

    // --- Files of a send ------------------------------------------------------------------

    void aLargeImageGetsAThumbnailFromOneMebibyte_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QSize>("thumbnail");
        // 1 MiB is 1024 * 1024 = 1048576 bytes, and the limit itself already counts as large. An
        // invalid QSize in the last column means that no thumbnail is expected.
        QTest::newRow("one byte under 1 MiB") << 200 << 100 << qint64(1048575) << QSize();
        QTest::newRow("exactly 1 MiB") << 200 << 100 << qint64(1048576) << QSize(200, 100);
        // The longer side is brought down to 1500 and the ratio is kept: 1500 / 4000 = 0.375, and
        // 1000 * 0.375 = 375. Smaller pictures are not enlarged, as the next row shows.
        QTest::newRow("wide picture is scaled") << 4000 << 1000 << qint64(1048576) << QSize(1500, 375);
        QTest::newRow("picture within 1500 keeps its size") << 1200 << 800 << qint64(2000000) << QSize(1200, 800);
    }
    void aLargeImageGetsAThumbnailFromOneMebibyte()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(qint64, bytes);
        QFETCH(QSize, thumbnail);
        Bridge account;
        account.add(Bob);
        const QString path = account.dir.filePath(QStringLiteral("picture.png"));
        QVERIFY(writePicture(path, width, height, bytes));
        // The first two rows differ by a single byte, so the helper's file size has to be exact
        // before the result means anything.
        QCOMPARE(QFileInfo(path).size(), bytes);
        SendActionPayload payload = textTo(Bob);
        payload.filePaths = QStringList { path };

        SendAction* action = SendAction::CreateAndSaveToDatabase(account.bridge.get(), payload);

        const ChatV2::AttachmentOut file = onlyFile(*action);
        QCOMPARE(file.name, QStringLiteral("picture.png"));
        // Until the file has been uploaded, the upload id field carries its local path. It must be
        // replaced by the server's id before the message goes out.
        QCOMPARE(file.uploadId, path);
        QCOMPARE(file.mimeType, QStringLiteral("image/png"));
        QCOMPARE(file.size, std::optional<QSize>(QSize(width, height)));
        QCOMPARE(file.thumbnail.has_value(), thumbnail.isValid());
        if (file.thumbnail) {
            QCOMPARE(file.thumbnail->second, QStringLiteral("image/jpeg"));
            const QString thumbnailPath = file.thumbnail->first;
            QVERIFY(SendAction::isInsideFolder(thumbnailPath, AppUtils::FileSystem::getTemporaryDirectory()));
            QVERIFY(QFileInfo(thumbnailPath).fileName().startsWith(QLatin1String("thumbnail-")));
            QCOMPARE(QImageReader(thumbnailPath).size(), thumbnail);
            // Thumbnails are written to the shared temporary folder, not to the account's own
            // directory, so nothing else here removes them.
            QFile::remove(thumbnailPath);
        }
    }

    // The comparison is case-sensitive and looks at the start of the file name. The files hold
    // plain text, so the mark cannot come from their content.
    void onlyANameThatStartsWithVoiceMessageMarksAVoiceMessage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("voice");
        QTest::newRow("starts with it") << "voice-message-2026.ogg" << true;
        QTest::newRow("further on") << "my voice-message.ogg" << false;
        QTest::newRow("in capitals") << "Voice-Message.ogg" << false;
    }
    void onlyANameThatStartsWithVoiceMessageMarksAVoiceMessage()
    {
        QFETCH(QString, name);
        QFETCH(bool, voice);
        Bridge account;
        account.add(Bob);
        const QString path = account.dir.filePath(name);
        QVERIFY(writeText(path));
        SendActionPayload payload = textTo(Bob);
        payload.filePaths = QStringList { path };

        SendAction* action = SendAction::CreateAndSaveToDatabase(account.bridge.get(), payload);

        // The mark is optional, and a file without it is treated like one marked false.
        QCOMPARE(onlyFile(*action).voiceMessage.value_or(false), voice);
        QVERIFY(!onlyFile(*action).size);
        QVERIFY(!onlyFile(*action).thumbnail);
    }

    void aStorageFileGoesAsItsSourceAndOneTheStorageLacksMarksTheMessage()
    {
        Bridge account;
        account.add(Bob);
        SendActionPayload payload = textTo(Bob);
        payload.storageFilePaths = QStringList { QStringLiteral("Documents/report.pdf") };

        SendAction* action = SendAction::CreateAndSaveToDatabase(account.bridge.get(), payload);

        const ChatV2::AttachmentOut file = onlyFile(*action);
        QCOMPARE(file.name, QStringLiteral("report.pdf"));
        // The path gains a leading slash on its way into the source field. The upload id stays
        // empty because the file already lies on the server side, and the type can only come from
        // the name's extension.
        QCOMPARE(file.source, QStringLiteral("/Documents/report.pdf"));
        QVERIFY(file.uploadId.isEmpty());
        QCOMPARE(file.mimeType, QStringLiteral("application/pdf"));
        // This account has no file storage: the file is missing from the start
        QCOMPARE(
            account.messages(Bob).messageItem(action->messageId()).error(), MessageError::Value::FileDoesNotExists);
    }

    // An empty result means that the file stays where it is. Paths are cleaned before they are
    // compared: "/tmp//MaerluneStorage-1000/./b/a.txt" leaves "b/a.txt" below the folder, while
    // "/../etc/passwd" ends in "/tmp/etc/passwd", outside it. The sibling ending in "1000x" shows
    // that a match must end at a separator, and the repeated path that just the leading occurrence
    // is exchanged.
    void movingIntoThePersistentFolderComparesCleanedFolders_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("moved");
        const QString tmp = QStringLiteral("/tmp/MaerluneStorage-1000");
        const QString keep = QStringLiteral("/var/keep/MaerlunePersistent");
        QTest::newRow("a file in the folder") << tmp + "/a.txt" << keep + "/a.txt";
        QTest::newRow("a file in a subfolder") << tmp + "/b/a.txt" << keep + "/b/a.txt";
        QTest::newRow("doubled and dotted separators") << "/tmp//MaerluneStorage-1000/./b/a.txt" << keep + "/b/a.txt";
        QTest::newRow("a sibling folder with the same start") << tmp + "x/a.txt" << QString();
        QTest::newRow("climbing out of the folder") << tmp + "/../etc/passwd" << QString();
        QTest::newRow("the folder itself") << tmp << QString();
        QTest::newRow("the folder's path again further on") << tmp + tmp + "/a.txt" << keep + tmp + "/a.txt";
        QTest::newRow("elsewhere") << QStringLiteral("/home/alice/a.txt") << QString();
    }
    void movingIntoThePersistentFolderComparesCleanedFolders()
    {
        QFETCH(QString, path);
        QFETCH(QString, moved);
        // The temporary folder is passed with a trailing slash and the persistent one without, so
        // the result must not depend on either form.
        QCOMPARE(SendAction::movedIntoPersistent(path, QStringLiteral("/tmp/MaerluneStorage-1000/"),
                     QStringLiteral("/var/keep/MaerlunePersistent")),
            moved);
    }

    // Cancelling a send deletes files, so this test decides what may be removed.
    // "/p/keep/../a.txt" cleans to "/p/a.txt" and is outside, "/p/keeper" merely shares its first
    // letters with the folder, and neither the folder itself nor a relative path counts as inside.
    void deletionIsOnlyInsideThePersistentFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("inside");
        QTest::newRow("inside") << "/p/keep/a.txt" << true;
        QTest::newRow("a sibling with the same start") << "/p/keeper/a.txt" << false;
        QTest::newRow("climbing out") << "/p/keep/../a.txt" << false;
        QTest::newRow("the folder itself") << "/p/keep" << false;
        QTest::newRow("relative") << "keep/a.txt" << false;
    }
    void deletionIsOnlyInsideThePersistentFolder()
    {
        QFETCH(QString, path);
        QFETCH(bool, inside);
        QCOMPARE(SendAction::isInsideFolder(path, QStringLiteral("/p/keep")), inside);
    }

    void aTemporaryFileMovesToThePersistentFolderAndGoesWithTheCancelledSend()
    {
        // Given a file in the program's temporary folder and one elsewhere
        Bridge account;
        account.add(Bob);
        // The process id in the name keeps two test runs on one machine from meeting in the shared
        // temporary folder.
        const QString temporary = AppUtils::FileSystem::getTemporaryDirectory()
            + QStringLiteral("/pasted-%1.txt").arg(QCoreApplication::applicationPid());
        const QString elsewhere = account.dir.filePath(QStringLiteral("mine.txt"));
        QVERIFY(writeText(temporary));
        QVERIFY(writeText(elsewhere));
        SendActionPayload payload = textTo(Bob);
        payload.filePaths = QStringList { temporary, elsewhere };

        // When the send is made, the first moves and the record holds its new path
        SendAction* action = SendAction::CreateAndSaveToDatabase(account.bridge.get(), payload);
        const QString persistent = action->record().filePaths.first();
        QVERIFY(SendAction::isInsideFolder(persistent, AppUtils::FileSystem::getPersistentTemporaryDirectory()));
        QVERIFY(!QFile::exists(temporary));
        QVERIFY(QFile::exists(persistent));
        // The stored record must name the new path, or a restart would look for the file where it
        // no longer is. The user's own file is recorded where it lies and is never moved.
        QCOMPARE(account.sends().first().filePaths, QStringList({ persistent, elsewhere }));

        // And when it is cancelled, the moved file goes with the record; the user's own stays
        QSignalSpy ended(action, &QObject::destroyed);
        action->cancel();
        QVERIFY(!QFile::exists(persistent));
        QVERIFY(QFile::exists(elsewhere));
        QVERIFY(account.sends().isEmpty());
        // The action is still read after its cancel, so cancel must not destroy the object on the
        // spot.
        QVERIFY(action->future().isFinished());
        bool cancelled = false;
        try {
            // A cancelled send ends its future with an exception, so waiting throws. This lets a
            // waiter tell the user's cancel from a success, which returns normally.
            action->future().waitForFinished();
        } catch (const IOfflineAction::CancelException&) {
            cancelled = true;
        }
        QVERIFY(cancelled);
    }

    void aMoveNeverTakesOverAnotherSendsFile()
    {
        // Given a file of the same name that another send moved into the persistent folder
        Bridge account;
        account.add(Bob);
        const QString name = QStringLiteral("pasted-twice-%1.txt").arg(QCoreApplication::applicationPid());
        const QString temporary = AppUtils::FileSystem::getTemporaryDirectory() + QLatin1Char('/') + name;
        const QString theOther = AppUtils::FileSystem::getPersistentTemporaryDirectory() + QLatin1Char('/') + name;
        QVERIFY(writeText(temporary, "mine"));
        QVERIFY(writeText(theOther, "the other send's"));
        SendActionPayload payload = textTo(Bob);
        payload.filePaths = QStringList { temporary };

        // When this send is made and cancelled
        SendAction* action = SendAction::CreateAndSaveToDatabase(account.bridge.get(), payload);
        // With the name already taken in the persistent folder the move is left out and the record
        // keeps the temporary path. The send therefore never names the other send's file, and its
        // cancel cannot delete it.
        QCOMPARE(action->record().filePaths, QStringList { temporary });
        action->cancel();

        // Then the other send's file is still there as it was
        QFile other(theOther);
        QVERIFY(other.open(QIODevice::ReadOnly));
        QCOMPARE(other.readAll(), QByteArray("the other send's"));
        // Both files lie in folders shared with later runs, and a leftover would block the move of
        // a file with the same name.
        QFile::remove(theOther);
        QFile::remove(temporary);
    }

    // --- Futures and lifetimes ------------------------------------------------------------

    void destroyingAnUnfinishedActionCancelsItsFuture()
    {
        Bridge account;
        account.add(Bob, { 1 });
        SendAction* action = SendAction::CreateAndSaveToDatabase(account.bridge.get(), textTo(Bob));
        // Both copies refer to the same result, so ending the action must finish every future
        // handed out. An unfinished one would leave its waiter blocked for good.
        const QFuture<void> first = action->future();
        const QFuture<void> second = action->future();
        QVERIFY(!first.isFinished());

        delete action;

        QVERIFY(first.isFinished());
        QVERIFY(second.isFinished());
        QVERIFY(first.isCanceled());
        // The record stays for the next start
        QCOMPARE(account.sends().size(), 1);
    }

    void destroyingAFinishedActionLeavesItsResult()
    {
        Bridge account;
        account.add(Bob, { 1 });
        SendAction* action = SendAction::CreateAndSaveToDatabase(account.bridge.get(), textTo(Bob));
        // The future is taken before the action goes. The destructor may end just an unfinished
        // future; here the CancelException set by cancel must still be there afterwards.
        QFuture<void> future = action->future();
        action->cancel();
        delete action;
        QVERIFY(future.isFinished());
        bool cancelled = false;
        try {
            future.waitForFinished();
        } catch (const IOfflineAction::CancelException&) {
            cancelled = true;
        }
        QVERIFY(cancelled);
    }

    void actionsEndWithTheirBridge()
    {
        // Held by pointer so that the test can end the bridge midway and look at what is left.
        auto account = std::make_unique<Bridge>();
        account->add(Bob, { 1 });
        ChatManagerBridge* bridge = account->bridge.get();
        // QPointer turns null when its object is destroyed, which makes the deletion visible
        // without touching freed memory. The forward is not waited for, so the bridge may go while
        // its source is still being read.
        QPointer<IOfflineAction> send = SendAction::CreateAndSaveToDatabase(bridge, textTo(Bob));
        QPointer<IOfflineAction> forward
            = ForwardAction::CreateAndSaveToDatabase(bridge, ForwardActionPayload { {}, Bob, {}, Bob, 1 });
        const QFuture<void> sent = send->future();

        account.reset();

        QVERIFY(send.isNull());
        QVERIFY(forward.isNull());
        QVERIFY(sent.isCanceled());
    }

    void aChatThatWentIsNeverReachedThroughItsOldModel()
    {
        // Given actions shown in bob's chat, then the chat removed from the list
        Bridge account;
        account.add(Bob, { 1, 2 });
        ChatManagerBridge* bridge = account.bridge.get();
        SendAction* send = SendAction::CreateAndSaveToDatabase(bridge, textTo(Bob));
        auto* edit = EditMessageOfflineAction::Create(
            bridge, ChatManagerBridge::EditMessagePayload { Bob, 1, QStringLiteral("e"), {}, {} }, bridge);
        account.chats().removeChat(Bob);
        // Objects given to deleteLater would otherwise live on until the event loop runs. Forcing
        // the deletion now makes sure the old model is really gone, so that an action holding a
        // stale pointer to it would show.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // When the send is cancelled and the edit is shown again, nothing touches the old model
        send->cancel();
        edit->applyViewFirst();
        // The record goes even though there is no longer an item to remove; it must not depend on
        // the chat being listed.
        QVERIFY(account.sends().isEmpty());

        // And a chat of that name listed again is shown into afresh
        account.add(Bob, { 1, 2 });
        // The edit was already shown once, but in the model that went. It has to be applied again
        // to the new model, so having been shown belongs to a model and not to the action for
        // good.
        edit->applyViewFirst();
        QCOMPARE(account.messages(Bob).messageItem(1).text(), QStringLiteral("e"));
    }

    // Unlike a send, an edit or a deletion ignores cancel: the futures stay open, the records stay
    // queued, and message 2 remains hidden, which leaves "1" as the visible ids.
    void cancelOfAnEditOrADeletionChangesNothing()
    {
        Bridge account;
        account.add(Bob, { 1, 2 });
        ChatManagerBridge* bridge = account.bridge.get();
        auto* edit = EditMessageOfflineAction::Create(
            bridge, ChatManagerBridge::EditMessagePayload { Bob, 1, QStringLiteral("e"), {}, {} }, bridge);
        auto* deletion = DeleteMessageOfflineAction::Create(
            bridge, ChatManagerBridge::DeleteMessagesPayload { Bob, { 2 }, false }, bridge);
        edit->cancel();
        deletion->cancel();
        QVERIFY(!edit->future().isFinished());
        QVERIFY(!deletion->future().isFinished());
        QCOMPARE(account.edits().size(), 1);
        QCOMPARE(account.deletions().size(), 1);
        QCOMPARE(account.ids(Bob), QStringLiteral("1"));
    }
};

// Supplies main() with an application object, which the event handling in these tests relies on.
// The class is declared in a .cpp file, so its moc output has to be included below it for Q_OBJECT
// to link.
QTEST_MAIN(tst_OfflineActions)
#include "tst_offlineactions.moc"
