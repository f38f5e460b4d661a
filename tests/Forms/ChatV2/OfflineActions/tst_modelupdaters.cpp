// The optimistic updaters against real chat list and message models (no server, no database):
// the local ids they make, what apply() shows and what revert() takes back, and that a revert
// never touches a row the updater did not make.

#include "../ChatModelsTestSupport.h"

#include "Forms/ChatV2/MessageItemModel.h"
#include "Forms/ChatV2/OfflineActions/DeleteMessagesGloballyUpdater.h"
#include "Forms/ChatV2/OfflineActions/DeleteMessagesUpdater.h"
#include "Forms/ChatV2/OfflineActions/EditMessageUpdater.h"
#include "Forms/ChatV2/OfflineActions/ForwardMessageUpdater.h"
#include "Forms/ChatV2/OfflineActions/SendMessageUpdater.h"
#include "Forms/ChatV2/OfflineActions/SetChatHiddenUpdater.h"

#include <QAbstractItemModelTester>
#include <QtTest/QtTest>

using namespace ChatModelsTest;

namespace {

// The file id is derived from the name ("a.txt" gives "a.txt-id"), so attachments with different
// names also differ in id. No file exists on disk; the updaters only see this description.
ChatV2::Attachment file(const QString& name)
{
    ChatV2::Attachment attachment;
    attachment.name = name;
    attachment.size = 10;
    attachment.fileId = name + QStringLiteral("-id");
    attachment.type = QStringLiteral("text/plain");
    return attachment;
}

// A bold range counted from the start of the text: bold(0, 6) spans the whole of "edited".
ChatV2::TextObject bold(qint64 offset, qint64 length)
{
    ChatV2::TextObject object;
    object.type = ChatV2::TextObject::bold;
    object.offset = offset;
    object.length = length;
    return object;
}

/// One chat of alice's account holding server messages.
struct Chat
{
    // The tester is attached before the messages go in, so these insertions are checked as well as
    // what the updaters do later.
    explicit Chat(const QList<qint64>& ids = {})
        : item(account.add(chat(QStringLiteral("bob@example.test"))))
        , model(*item.messageModel())
        , tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest)
    {
        for (const qint64 id : ids) {
            model.createItem(message(item.chatName(), id, QStringLiteral("bob@example.test")));
        }
    }
    // The ids in row order, joined by commas, so one comparison covers both which rows exist and
    // how they are sorted.
    QString ids() const { return column(model, MessageItemModel::IdRole); }
    ChatV2::Message stored(qint64 id) const { return model.messageItem(id).toMessage(); }

    // The declaration order matters: item comes from account and model from item, and members are
    // initialised from the top down. Destruction runs the other way, so the tester is gone before
    // the account that its model is reached through.
    Account account;
    ChatItem& item;
    MessageItemModel& model;
    QAbstractItemModelTester tester;
};

} // namespace

// Each test builds its own account, so the tests don't depend on their order. Most follow one
// pattern: construct the updater, apply() it, check the rows, then revert() it and expect the
// earlier state back.
class tst_ModelUpdaters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The local id is the newest id in the chat plus 1078: an empty chat counts as 0 and gives
    // 1078, while 3 and 500 give 500 + 1078 = 1578.
    void aSendShowsALocalItemAboveTheNewestId_data()
    {
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<qint64>("localId");
        QTest::addColumn<QString>("rows");
        QTest::newRow("empty chat") << QList<qint64>() << qint64(1078) << "1078";
        QTest::newRow("newest id 500") << QList<qint64> { 3, 500 } << qint64(1578) << "3,500,1578";
    }
    void aSendShowsALocalItemAboveTheNewestId()
    {
        QFETCH(QList<qint64>, ids);
        QFETCH(qint64, localId);
        QFETCH(QString, rows);
        Chat chat(ids);
        ChatV2::MessageOut out;
        out.chatName = chat.item.chatName();
        out.body = QStringLiteral("hello");

        SendMessageUpdater updater(chat.model, out);
        // Before apply() the id is 1078 even in the chat that already holds 500. The final id is
        // settled only in apply(), so a caller must read messageId() after it.
        QCOMPARE(updater.messageId(), qint64(1078));
        updater.apply();

        QCOMPARE(updater.messageId(), localId);
        QCOMPARE(chat.ids(), rows);
        const MessageItem local = chat.model.messageItem(localId);
        QVERIFY(local.isLocal());
        QVERIFY(local.isFromMe());
        QCOMPARE(local.text(), QStringLiteral("hello"));

        // Its revert takes exactly the local item away
        updater.revert();
        // The ids 3 and 500 are spelled out here, so a new data row with other ids needs this
        // expectation changed too.
        QCOMPARE(chat.ids(), QStringList(ids.isEmpty() ? QStringList() : QStringList { "3", "500" }).join(','));
    }

    void aSendRevertLeavesAServerMessageThatTookTheLocalId()
    {
        // Given a shown send (local 1578) whose local item went, and a server message 1578 since
        Chat chat({ 500 });
        SendMessageUpdater updater(chat.model, ChatV2::MessageOut { chat.item.chatName(), QStringLiteral("x") });
        updater.apply();
        // Swaps the local item for a server message under the same id. A revert that went by the
        // id alone would now delete a real message; it also has to see whether the row is still a
        // local one.
        chat.model.removeMessage(1578);
        chat.model.createItem(message(chat.item.chatName(), 1578, QStringLiteral("bob@example.test")));

        // When it is reverted
        updater.revert();

        // Then the server's message stays
        QCOMPARE(chat.ids(), QStringLiteral("500,1578"));
    }

    void aForwardShowsALocalCopyUnderTheSourceIdPlus1078()
    {
        // The ids 7 and 9000 lie on either side of the expected 42 + 1078 = 1120. Had the id been
        // taken from the newest message, as for a send, it would be 10078 and the copy would come
        // last.
        Chat target({ 7, 9000 });
        ChatV2::Message source = message(QStringLiteral("project"), 42, QStringLiteral("carol@example.test"));
        source.sender = ChatV2::User(QStringLiteral("carol@example.test"), QStringLiteral("Carol"));
        source.files = { file(QStringLiteral("a.txt")) };
        source.objects = { bold(0, 3) };
        // The source is itself a forward. The copy must go on naming this first chat, not
        // "project", where it was forwarded from this time.
        source.origChatName = QStringLiteral("elsewhere");
        source.origMsgId = 3;
        ForwardMessageUpdater updater(target.model, aliceSession(), source);

        // Taken before apply() so that the copy's date can be shown to be the time of forwarding
        // and not the source's own date.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        updater.apply();

        QCOMPARE(updater.messageId(), qint64(1120));
        QCOMPARE(target.ids(), QStringLiteral("7,1120,9000"));
        const MessageItem copy = target.model.messageItem(1120);
        QVERIFY(copy.isLocal());
        // The roles shift: alice, who forwards, becomes the author, and carol, who wrote the
        // source, becomes the forward author.
        QCOMPARE(copy.author().userName(), aliceSession().userName());
        QCOMPARE(copy.author().realName(), aliceSession().realName());
        QCOMPARE(copy.forwardAuthor().userName(), QStringLiteral("carol@example.test"));
        QCOMPARE(copy.forwardAuthor().realName(), QStringLiteral("Carol"));
        QCOMPARE(copy.text(), source.body);
        QCOMPARE(copy.objects().size(), 1);
        QCOMPARE(copy.files().size(), 1);
        QCOMPARE(copy.originalChatName(), QStringLiteral("elsewhere"));
        QVERIFY(copy.date() >= before);
        // Comparing two QDateTime values compares moments whatever their time spec, so UTC needs a
        // check of its own.
        QCOMPARE(copy.date().timeSpec(), Qt::UTC);

        updater.revert();
        QCOMPARE(target.ids(), QStringLiteral("7,9000"));
    }

    void aForwardNeverHidesOrRemovesAServerMessageUnderItsId()
    {
        // Given a target chat that holds a server message under the source's id + 1078
        Chat target({ 1120 });
        ForwardMessageUpdater updater(
            target.model, aliceSession(), message(QStringLiteral("project"), 42, QStringLiteral("bob@example.test")));

        // When the forward is shown and taken back
        updater.apply();
        // 42 + 1078 = 1120 is taken, so the copy moves to the next id. The revert must use this
        // final id, since 1120 belongs to the server's message.
        QCOMPARE(updater.messageId(), qint64(1121));
        QCOMPARE(target.ids(), QStringLiteral("1120,1121"));
        QVERIFY(!target.model.messageItem(1120).isLocal());
        updater.revert();

        // Then the server's message is untouched
        QCOMPARE(target.ids(), QStringLiteral("1120"));
        QCOMPARE(target.stored(1120).body, QStringLiteral("message 1120"));
    }

    void anEditChangesTheTextObjectsAndEditDateOnly()
    {
        Chat chat({ 5 });
        ChatV2::Message original = chat.stored(5);
        // Gives the message a file, so that an edit which rebuilt the message from text and
        // objects alone would be noticed. This changed message is also what the revert is compared
        // with.
        original.files = { file(QStringLiteral("kept.txt")) };
        chat.model.replaceItem(5, original);
        qint64 id = 5;
        QString text = QStringLiteral("edited");
        QList<ChatV2::TextObject> objects { bold(0, 6) };
        EditMessageUpdater updater(chat.model, id, text, objects);

        updater.apply();
        ChatV2::Message shown = chat.stored(5);
        QCOMPARE(shown.body, QStringLiteral("edited"));
        QCOMPARE(shown.objects.size(), 1);
        QVERIFY(shown.editDate.isValid());
        QCOMPARE(shown.id, original.id);
        QCOMPARE(shown.date, original.date);
        QCOMPARE(shown.sender.userName(), original.sender.userName());
        QCOMPARE(shown.files, original.files);

        updater.revert();
        QCOMPARE(chat.stored(5), original);
    }

    void anEditOfNoServerMessageChangesNothing()
    {
        Chat chat({ 5 });
        qint64 id = 77;
        QString text = QStringLiteral("edited");
        QList<ChatV2::TextObject> objects;
        EditMessageUpdater updater(chat.model, id, text, objects);
        // The updater looks up the old message when constructed, and an id of 0 means that none
        // was found. Neither apply() nor revert() may then write that empty message into the chat.
        QCOMPARE(updater.previous().id, qint64(0));
        updater.apply();
        updater.revert();
        QCOMPARE(chat.ids(), QStringLiteral("5"));
        QCOMPARE(chat.stored(5).body, QStringLiteral("message 5"));
    }

    void aDeletionForEveryoneKeepsTheBodyAndDropsTheFiles()
    {
        Chat chat({ 4 });
        ChatV2::Message original = chat.stored(4);
        original.files = { file(QStringLiteral("a.txt")), file(QStringLiteral("b.txt")) };
        chat.model.replaceItem(4, original);
        DeleteMessagesGloballyUpdater updater(chat.model, { 4 });

        updater.apply();
        // The row stays in place and is only marked as deleted, unlike a deletion for the user,
        // which removes it.
        QCOMPARE(chat.ids(), QStringLiteral("4"));
        QVERIFY(chat.stored(4).deleted);
        QCOMPARE(chat.stored(4).body, original.body);
        QVERIFY(chat.stored(4).files.isEmpty());

        updater.revert();
        // The files are gone from the model by now, so the updater must have kept the earlier
        // message to bring them back.
        QCOMPARE(chat.stored(4), original);
    }

    void aDeletionForTheUserRemovesTheRowsAndRevertPutsThemBackInIdOrder()
    {
        // Given messages 3, 4 and 5, and a deletion of 5, an unknown 99 and 3, in that order
        Chat chat({ 3, 4, 5 });
        DeleteMessagesUpdater updater(chat.model, { 5, 99, 3 });
        // There is one entry for each requested id, in the order requested, and an unknown id
        // keeps its place as an empty message with id 0. Index 1 therefore stands for 99.
        QCOMPARE(updater.messages().size(), 3);
        QCOMPARE(updater.messages().at(1).id, qint64(0));

        updater.apply();
        QCOMPARE(chat.ids(), QStringLiteral("4"));

        // When reverted, the two messages return as ordinary items where their ids put them, and
        // the unknown id adds no empty row
        updater.revert();
        QCOMPARE(chat.ids(), QStringLiteral("3,4,5"));
        QVERIFY(!chat.model.messageItem(3).isLocal());
        QVERIFY(!chat.model.messageItem(5).isLocal());
        QCOMPARE(chat.stored(3).body, QStringLiteral("message 3"));
    }

    void aDeletionForEveryoneOfAnUnknownIdChangesNothing()
    {
        Chat chat({ 3 });
        DeleteMessagesGloballyUpdater updater(chat.model, { 99 });
        updater.apply();
        updater.revert();
        QCOMPARE(chat.ids(), QStringLiteral("3"));
        QVERIFY(!chat.stored(3).deleted);
    }

    void hidingAChatShowsInTheListAndRevertShowsItAgain()
    {
        Account account;
        ChatItem& item = account.add(chat(QStringLiteral("bob@example.test")));
        // The list only redraws a chat when told, so setting the flag is not enough: apply() and
        // revert() must each emit dataChanged exactly once.
        QSignalSpy changed(&account.chats(), &QAbstractItemModel::dataChanged);
        SetChatHiddenUpdater updater(account.chats(), item.chatName(), true);

        updater.apply();
        QVERIFY(item.isHidden());
        QCOMPARE(changed.count(), 1);

        updater.revert();
        QVERIFY(!item.isHidden());
        QCOMPARE(changed.count(), 2);
    }

    void hidingAnUnlistedChatWritesNothingIntoTheSharedEmptyItem()
    {
        Account account;
        SetChatHiddenUpdater updater(account.chats(), QStringLiteral("nobody@example.test"), true);
        // Looking up an unlisted chat logs this critical message. An ignoreMessage covers one
        // message and must come before the call that logs it; it also fails the test if the
        // message never arrives. This one is for apply(), the next for the lookup in the check
        // below.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Assertion Failed!")));
        updater.apply();
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Assertion Failed!")));
        // The same lookup yields the shared empty item, so a flag that apply() had written there
        // would show up here, and for every other unknown name.
        QVERIFY(!account.chats().chatItem(QStringLiteral("nobody@example.test")).isHidden());
        QCOMPARE(account.chats().rowCount(), 0);
    }
};

QTEST_MAIN(tst_ModelUpdaters)
#include "tst_modelupdaters.moc"
