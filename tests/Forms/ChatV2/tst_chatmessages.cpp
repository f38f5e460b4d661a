// Message items, the message model (local ids, order, delivery status, unread position and
// count, the edit period, quotes), the quote model, rich and plain text with service
// sentences, the search proxy and the message information model.

#include "ChatModelsTestSupport.h"

#include "Forms/ChatV2/ChatMessageItemProxyModel.h"
#include "Forms/ChatV2/DataClasses/File/ChatAttachmentItemModel.h"
#include "Forms/ChatV2/MessageInfoModel.h"
#include "Forms/ChatV2/MessageInfoProxyModel.h"
#include "Forms/ChatV2/MessageItemHelper.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Forms/ChatV2/ServiceMessageHelper.h"
#include "Forms/ChatV2/SourceMessageModel.h"
#include "Forms/ChatV2/WebSnippet/WebSnippetData.h"
#include "Utils/Gui/ThemeManager.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTranslator>
#include <QtTest>

#include <limits>

using namespace ChatModelsTest;

namespace {

// The other party of the one-to-one chats: the same address serves as chat name and as author. A
// message in that chat written by the own user therefore takes Bob as chat and Me as author.
const QString Bob = QStringLiteral("bob@example.test");
// The address the test session belongs to. Messages carrying it as author count as the user's own,
// and that drives delivery status, editing, the unread position and the "You" of service
// sentences.
const QString Me = QStringLiteral("alice@example.test");

// Builds one formatting range. Offset and length count UTF-8 bytes of the body, not QChars: in
// "привет мир" the second word starts at 6 * 2 + 1 = 13 and is 3 * 2 = 6 long. src holds the
// address of a link or the user name of a mention and stays empty for plain styles.
ChatV2::TextObject object(ChatV2::TextObject::Type type, qint64 offset, qint64 length, const QString& src = QString())
{
    ChatV2::TextObject o;
    o.type = type;
    o.offset = offset;
    o.length = length;
    o.src = src;
    return o;
}

ChatV2::Message withObjects(const QString& body, const QList<ChatV2::TextObject>& objects)
{
    ChatV2::Message m = message(QStringLiteral("bob@example.test"), 7, QStringLiteral("bob@example.test"), body);
    m.objects = objects;
    return m;
}

// Builds a message that carries a service operation in chat "g". Its body, "raw text", is no part
// of a known operation's sentence and appears only where the operation is unknown.
ChatV2::Message service(const QString& from, const QMap<QString, QVariant>& attributes)
{
    ChatV2::Message m = message(QStringLiteral("g"), 9, from, QStringLiteral("raw text"));
    // An author other than the own user is called Bob, whatever the address, so a message from
    // "b&b@x" also reads "Bob ...". Use by() where the author's name matters.
    m.sender.setRealName(
        from == QStringLiteral("alice@example.test") ? QStringLiteral("Alice") : QStringLiteral("Bob"));
    // The attributes go in under their raw names, such as "type" or "msgID", so these tests also
    // cover the mapping from raw names to the operation's typed attributes.
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        m.serviceOperation.setRawAttribute(it.key(), it.value());
    }
    return m;
}

/// A service message written by @p from, whose real name is @p realName.
ChatV2::Message by(const QString& from, const QString& realName, const QMap<QString, QVariant>& attributes)
{
    // The name has to be set after service() returns, because service() writes a real name of its
    // own.
    ChatV2::Message m = service(from, attributes);
    m.sender.setRealName(realName);
    return m;
}

/// Translations of chosen sentences, by "context|source".
class Sentences : public QTranslator
{
public:
    // The key joins context and source with a bar, for example "ServiceMessageLocalizerSelf|You".
    // The same source text can thus be translated differently in two contexts.
    QHash<QByteArray, QString> texts;

    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override
    {
        // A sentence without an entry gives a null string, on which Qt asks the next translator
        // and at last falls back to the source text. A test therefore lists only the sentences it
        // changes.
        return texts.value(QByteArray(context) + '|' + source);
    }
    // The base class calls itself empty while no catalogue is loaded, and installTranslator()
    // returns false for an empty translator, which would fail the check made on installing it.
    bool isEmpty() const override { return false; }
};

/// The anchors of rich text as "href|text" in order, read back through Qt's rich-text engine.
QStringList anchors(const QString& html)
{
    // Reading the anchors back from a parsed document checks what a view would get after
    // unescaping, not how the markup happens to be spelled.
    QTextDocument document;
    document.setHtml(html);
    QStringList found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // A fragment is a run of equal character format, so an anchor whose text changes style
            // halfway would be listed once for each run.
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isAnchor()) {
                found << fragment.charFormat().anchorHref() + QLatin1Char('|') + fragment.text();
            }
        }
    }
    return found;
}

QString link()
{
    // The colour is taken from the current theme at the time of the call, so the expectation holds
    // whichever theme is active.
    return ThemeManager::instance()->colorString(ColorName::Link);
}

} // namespace

// QTest runs the private slots as tests in the order of declaration, and a slot named like a test
// plus _data fills the table its QFETCH calls read, by column name. Each test builds its own
// models, through a local Account where it needs a chat, so rows and pointers do not carry over;
// only process-wide things, such as installed translators and the theme, are common. Many tests
// attach a QAbstractItemModelTester, which fails the test when a model's signals and its rows
// disagree.
class TestChatMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this slot once, before the first test and before any _data table is filled.
    void initTestCase() { ChatViewModels::registerMetaTypes(); }

    // --- message items ---

    void anEmptyItemHasNothing()
    {
        // A default-built item refers to no message, yet every getter here has to answer without
        // one: id 0, empty lists, a null file model, and an invalid message on conversion.
        const MessageItem item;
        QVERIFY(item.isNull());
        QCOMPARE(item.id(), 0);
        QVERIFY(!item.hasFiles());
        QVERIFY(item.files().isEmpty());
        QVERIFY(!item.fileModel());
        QVERIFY(item.links().isEmpty());
        QVERIFY(!item.isFromMe() && !item.isLocal());
        QVERIFY(item.file(QStringLiteral("x")).isNull());
        QVERIFY(!item.toMessage().isValid());
    }

    void itemFlagsComeFromTheMessage()
    {
        Account account;
        // add() returns a reference to the chat item, and the message items built below refer to
        // that chat, so the account has to live as long as they do.
        ChatItem& bob = account.add(chat(Bob));
        // An author that differs from the own user only in letter case is someone else.
        const MessageItem upper(bob, message(Bob, 1, QStringLiteral("ALICE@example.test")));
        QVERIFY(!upper.isFromMe());
        QVERIFY(MessageItem(bob, message(Bob, 2, Me)).isFromMe());
        ChatV2::Message forward = message(Bob, 3, Bob);
        // An original chat name alone does not make a forward; the original author set two lines
        // below does.
        forward.origChatName = QStringLiteral("elsewhere");
        QVERIFY(!MessageItem(bob, forward).isForward());
        forward.origFrom = ChatV2::User(QStringLiteral("carol@x"));
        QVERIFY(MessageItem(bob, forward).isForward());
        QVERIFY(!MessageItem(bob, message(Bob, 4, Bob)).hasReply());
        ChatV2::MessageOut out;
        out.chatName = Bob;
        // Reply id 0 counts as a reply, so zero cannot stand for "no reply"; a message whose
        // replyId was left untouched, as the one checked above, has none.
        out.replyId = 0;
        // An outgoing message has no id of its own, so the item is given one here. It carries no
        // author either: the item answers with the session's user, which is why the real name is
        // "Alice Example".
        const MessageItem local(bob, out, 1078);
        QVERIFY(local.hasReply() && local.isLocal() && local.isFromMe());
        QCOMPARE(local.author().realName(), QStringLiteral("Alice Example"));
        QVERIFY(!local.webSnippet());
        // Only link objects give links; a mention of the own user marks the item.
        const MessageItem linked(bob,
            withObjects(QStringLiteral("see this, @alice and bold"),
                { object(ChatV2::TextObject::link, 0, 3, QStringLiteral("https://example.org/")),
                    object(ChatV2::TextObject::mention, 10, 6, Me), object(ChatV2::TextObject::bold, 21, 4) }));
        QCOMPARE(linked.links(), QStringList { QStringLiteral("https://example.org/") });
        QVERIFY(linked.hasMyMention());
        QVERIFY(
            !MessageItem(bob, withObjects(QStringLiteral("@bob"), { object(ChatV2::TextObject::mention, 0, 4, Bob) }))
                 .hasMyMention());
    }

    void copiesShareTheErrorAndThePreview()
    {
        Account account;
        ChatItem& bob = account.add(chat(Bob));
        MessageItem first(bob, message(Bob, 1, Bob));
        // Copying an item copies a handle: error and preview set through the copy are read back
        // through the first item. Code that holds an item therefore sees a later failure or
        // preview without fetching the item again.
        MessageItem copy = first;
        copy.setError(MessageError::Value::CharacterLimit);
        copy.setWebSnippet(WebSnippet { QStringLiteral("Site"), QStringLiteral("Title"), {}, {}, {} });
        QCOMPARE(first.error(), MessageError::Value::CharacterLimit);
        // The pointer comes from the first item although the preview was set on the copy; it would
        // be unfilled if copies kept a preview of their own.
        QVERIFY(first.webSnippet()->isValid());
        QCOMPARE(first.webSnippet()->title(), QStringLiteral("Title"));
    }

    void theSearchProxyToggles()
    {
        Account account;
        ChatItem& bob = account.add(chat(Bob));
        // The ids arrive out of order, so the expected order cannot come from the order of
        // insertion.
        for (const qint64 id : { 5, 1, 3 }) {
            bob.messageModel()->createItem(message(Bob, id, Bob));
        }
        ChatMessageItemProxyModel proxy;
        // The tester is attached before the source model is set, so that the change of source is
        // checked as well. Being declared after the proxy, it is also destroyed before it.
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxy.setSourceModel(bob.messageModel());
        // sort(0) passes Qt's default ascending order, and still the newest message comes first:
        // the proxy starts with the reversed direction. toggleSortDirection() swaps it, so two
        // calls lead back to 5,3,1.
        proxy.sort(0);
        QCOMPARE(column(proxy, MessageItemModel::IdRole), QStringLiteral("5,3,1"));
        proxy.toggleSortDirection();
        QCOMPARE(column(proxy, MessageItemModel::IdRole), QStringLiteral("1,3,5"));
        proxy.toggleSortDirection();
        QCOMPARE(column(proxy, MessageItemModel::IdRole), QStringLiteral("5,3,1"));
    }

    // --- the message model ---

    void localIdsFollowTheNewestIdAndHistoryFindsItsRows()
    {
        Account account;
        ChatItem& bob = account.add(chat(Bob));
        MessageItemModel& model = *bob.messageModel();
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // An empty model answers -1 both as row and as id, so callers have to test for a negative
        // value before using either as a position.
        QCOMPARE(model.firstUnreadIndex(), -1);
        QCOMPARE(model.firstUnreadId(), -1);
        QCOMPARE(model.unreadCount(), 0);
        QVERIFY(!model.hasUnread());
        QVERIFY(model.lastMessageItem().isNull());
        ChatV2::MessageOut out;
        out.chatName = Bob;
        out.body = QStringLiteral("first");
        // A local id is the newest id in the model plus 1078. The model is empty, so the first one
        // is 0 + 1078.
        model.createItem(out);
        QCOMPARE(column(model, MessageItemModel::IdRole), QStringLiteral("1078"));
        // Without this the leftover local message 1078 would stay the newest row, and the order
        // and the local ids checked below would include it.
        model.removeAllMessages();
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        for (const qint64 id : { 40, 10, 30, 20, 50 }) {
            model.createItem(message(Bob, id, Bob));
        }
        // Each message is inserted by itself at its sorted place, giving one rowsInserted for each
        // of the five, not a reset or a later sort.
        QCOMPARE(inserted.count(), 5);
        QCOMPARE(column(model, MessageItemModel::IdRole), QStringLiteral("10,20,30,40,50"));
        // The second local id builds on the first: 50 + 1078 = 1128, then 1128 + 1078 = 2206.
        // Messages sent one after another thus keep their order at the end.
        model.createItem(out);
        model.createItem(out);
        QCOMPARE(column(model, MessageItemModel::IdRole), QStringLiteral("10,20,30,40,50,1128,2206"));
        // An id that exists returns its item and changes nothing.
        inserted.clear();
        const MessageItem again = model.createItem(message(Bob, 30, Bob, QStringLiteral("different")));
        // The returned text is that of the item already present; "different" is dropped. Replacing
        // a message takes replaceItem().
        QCOMPARE(again.text(), QStringLiteral("message 30"));
        QCOMPARE(inserted.count(), 0);
        // The insert row is the number of ids below the given one: 10, 20 and 30 lie below 35,
        // which gives 3, and nothing lies below 5.
        QCOMPARE(model.calculateInsertRow(35), 3);
        QCOMPARE(model.calculateInsertRow(5), 0);
        // The index lookup wants an exact match. 45 would sort between two rows, but the answer is
        // -1, not the nearest row.
        QCOMPARE(model.messageItemIndex(45), -1);
        // A row out of range gives null values instead of failing, so script code may ask for a
        // row that has just gone.
        QVERIFY(model.get(99).value(QStringLiteral("id")).isNull());
        QCOMPARE(model.get(0).value(QStringLiteral("id")).toLongLong(), 10);
        // The map has one entry for each role, also where the value is empty.
        QCOMPARE(model.get(0).size(), model.roleNames().size());
    }

    // A hole is ids missing between two rows that nothing tells are empty: spans marked
    // complete merge (overlapping or touching), a removed message is empty, a local row has
    // none, and only the chat's history tracks holes.
    void holesBetweenRowsAreThoseNoCompleteSpanCovers()
    {
        Account account;
        ChatItem& bob = account.add(chat(Bob));
        MessageItemModel& model = *bob.messageModel();
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        for (const qint64 id : { 10, 11, 20, 30, 40, 50 }) {
            model.createItem(message(Bob, id, Bob));
            // The pinned list receives the same ids, to show that its rows report no hole. Pins
            // are far apart by nature, and a hole between them says nothing about what is loaded.
            bob.pinnedModel()->createItem(message(Bob, id, Bob));
        }
        // The first row has nothing before it and 11 directly follows 10, so neither has a hole.
        // The ids 12 to 19, 21 to 29, 31 to 39 and 41 to 49 are missing, which marks the other
        // four rows.
        QCOMPARE(column(model, MessageItemModel::GapBeforeRole), QStringLiteral("false,false,true,true,true,true"));
        QCOMPARE(column(*bob.pinnedModel(), MessageItemModel::GapBeforeRole),
            QStringLiteral("false,false,false,false,false,false"));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.markComplete(11, 15);
        model.markComplete(15, 19); // touches the span before: together 11 to 19
        QCOMPARE(column(model, MessageItemModel::GapBeforeRole), QStringLiteral("false,false,false,true,true,true"));
        // The two calls give two signals. The last one covers row 2 alone, which is id 20: its
        // hole, 12 to 19, lies within 11 to 19 now. Naming the single role keeps a view from
        // rebuilding the whole row.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.last().at(0).toModelIndex().row(), 2);
        QCOMPARE(changed.last().at(1).toModelIndex().row(), 2);
        QCOMPARE(changed.last().at(2).value<QVector<int>>(), QVector<int> { MessageItemModel::GapBeforeRole });
        model.markComplete(25, 45); // inside the holes, closing none
        // A hole closes only when a span covers all its ids. 25 to 45 holds the whole of 31 to 39,
        // so the row of 40 turns false; it holds only part of 21 to 29 and of 41 to 49, so the
        // rows of 30 and 50 stay true.
        QCOMPARE(column(model, MessageItemModel::GapBeforeRole), QStringLiteral("false,false,false,true,false,true"));
        model.markComplete(18, 26); // overlaps both spans: 11 to 45
        // The new span joins 11 to 19 and 25 to 45 into one, which covers 21 to 29 and clears the
        // row of 30. Only 46 to 49 is still unknown, in front of 50.
        QCOMPARE(column(model, MessageItemModel::GapBeforeRole), QStringLiteral("false,false,false,false,false,true"));
        // Removing a row leaves its id known empty; the rows around it stay together.
        model.removeMessage(30);
        // With 30 gone, 40 follows 20 directly and the ids between are 21 to 39, the removed one
        // among them. Were 30 not counted as known, the row of 40 would show a hole again.
        QCOMPARE(column(model, MessageItemModel::GapBeforeRole), QStringLiteral("false,false,false,false,true"));
        // 51 directly follows 50 and needs no span. The local row after it gets id 51 + 1078 =
        // 1129; the jump is made by the numbering, so it must not count as missing history.
        model.createItem(message(Bob, 51, Bob));
        ChatV2::MessageOut out;
        out.chatName = Bob;
        out.body = QStringLiteral("sending");
        model.createItem(out);
        QCOMPARE(
            column(model, MessageItemModel::GapBeforeRole), QStringLiteral("false,false,false,false,true,false,false"));
        // Rows outside the model, -1 as well as one past the last, simply have no hole.
        QVERIFY(!model.hasGapBefore(-1));
        QVERIFY(!model.hasGapBefore(model.rowCount()));
    }

    void deliveryStatusReadsTheChatPointers_data()
    {
        // The message under test has id 10. The expected numbers are 0 for someone else's message,
        // 1 for a local one not yet sent, 2 for one the server has, 3 once the ack pointer reaches
        // it and 4 once the read pointer does.
        QTest::addColumn<qint64>("ackId");
        QTest::addColumn<qint64>("readId");
        QTest::addColumn<QString>("author");
        QTest::addColumn<int>("status");
        QTest::newRow("someone else's") << qint64(10) << qint64(10) << Bob << 0;
        QTest::newRow("ack 9, read 5") << qint64(9) << qint64(5) << Me << 2;
        QTest::newRow("ack 10, read 5") << qint64(10) << qint64(5) << Me << 3;
        // The read pointer is looked at before the ack pointer: at ack 9 and read 10 the message
        // counts as read, though the ack has not reached it. Both comparisons include the id
        // itself.
        QTest::newRow("read 10") << qint64(9) << qint64(10) << Me << 4;
        QTest::newRow("read above") << qint64(0) << qint64(11) << Me << 4;
    }
    void deliveryStatusReadsTheChatPointers()
    {
        QFETCH(qint64, ackId);
        QFETCH(qint64, readId);
        QFETCH(QString, author);
        QFETCH(int, status);
        Account account;
        ChatV2::ChatInfo info = chat(Bob);
        // The pointers belong to the chat, not to the message, so they are in place before the
        // message is created and the status is worked out from them on reading.
        info.setChatAckId(ackId);
        info.setChatReadId(readId);
        ChatItem& bob = account.add(info);
        bob.messageModel()->createItem(message(Bob, 10, author));
        QCOMPARE(bob.messageModel()->index(0).data(MessageItemModel::StatusRole).toInt(), status);
        ChatV2::MessageOut out;
        out.chatName = Bob;
        out.body = QStringLiteral("x");
        bob.messageModel()->createItem(out);
        // The local message takes the newest id plus 1078, here 1088, and reports 1 in every row
        // of the table, whatever the pointers are.
        QCOMPARE(bob.messageModel()->index(1).data(MessageItemModel::StatusRole).toInt(), 1);
    }

    // A pinned message edited, then deleted for everyone: the "Pinned" line quotes its text as it
    // is now, and the deleted message leaves the pins (the counter counts it no more).
    void thePinnedLineFollowsTheMessageAndADeletedMessageLeavesThePins()
    {
        Account account;
        ChatV2::ChatInfo info = chat(Bob);
        // The chat's list of pinned ids and the pinned model are two things. The id is set here
        // and the message added to the model below, and the deletion has to clear both.
        info.setPinnedMessages({ 3 });
        ChatItem& bob = account.add(info);
        bob.messageModel()->createItem(message(Bob, 3, Bob, QStringLiteral("the secret")));
        bob.pinnedModel()->createItem(message(Bob, 3, Bob, QStringLiteral("the secret")));
        // The line is a message of its own, id 4, that refers to 3 by msgID and carries the text
        // as it was when pinned. That stored text must not outlive an edit or a deletion.
        ChatV2::Message line = message(Bob, 4, Bob, QStringLiteral("raw"));
        line.serviceOperation.setRawAttribute(QStringLiteral("type"), QStringLiteral("messagePinned"));
        line.serviceOperation.setRawAttribute(QStringLiteral("msgID"), 3);
        line.serviceOperation.setRawAttribute(QStringLiteral("text"), QStringLiteral("the secret"));
        bob.messageModel()->createItem(line);
        // The item is fetched anew on each call, so the check reads what the model holds after the
        // event and not a value kept from before.
        const auto quoted = [&bob]() {
            return bob.messageModel()
                ->messageItem(4)
                .serviceOperation()
                .attribute(ChatV2::ServiceOperation::Attribute::Text)
                .toString();
        };

        ChatV2::MessageUpdatedEvent edited;
        edited.setChatName(Bob);
        edited.setMessageId(3);
        edited.setBody(QStringLiteral("the edited text"));
        // Events go to the chat item, which passes the change on to its models. Calling the
        // history model directly would leave the pins out of the test.
        bob.processEvent(edited);
        QCOMPARE(quoted(), QStringLiteral("the edited text"));

        QSignalSpy pins(&bob, &ChatItem::pinnedMessagesChanged);
        ChatV2::MessageRedactedEvent deleted;
        deleted.setChatName(Bob);
        deleted.setMessageIds({ 3 });
        bob.processEvent(deleted);
        QCOMPARE(quoted(), QStringLiteral("deleted message"));
        QVERIFY(bob.info().pinnedMessages().isEmpty());
        // One deletion tells the listeners once, even though the id list and the pinned model both
        // change.
        QCOMPARE(pins.count(), 1);
        QVERIFY(!bob.pinnedModel()->hasMessageItem(3));
        // The history keeps the row and flags it as deleted, while the pinned model drops it.
        // Other rows can go on referring to the message.
        QVERIFY(bob.messageModel()->messageItem(3).isDeleted());
    }

    // A "Pinned" line from the server quotes the text its message had when it was pinned: in
    // the history it quotes the message as it is now, whichever of the two comes first (a
    // message deleted for everyone no longer shows through the line).
    void aLoadedPinLineQuotesItsMessageAsItIsNow_data()
    {
        QTest::addColumn<bool>("lineFirst");
        QTest::newRow("message first") << false;
        QTest::newRow("line first, as the sync brings them") << true;
    }
    void aLoadedPinLineQuotesItsMessageAsItIsNow()
    {
        QFETCH(bool, lineFirst);
        Account account;
        ChatItem& bob = account.add(chat(Bob));
        MessageItemModel& model = *bob.messageModel();
        // Builds a "Pinned" line with its own id that quotes another message. All lines carry "the
        // secret" as stored text, so a line that still shows it was not brought up to date.
        const auto line = [](qint64 id, qint64 quoted) {
            ChatV2::Message m = message(Bob, id, Bob, QString());
            m.serviceOperation.setRawAttribute(QStringLiteral("type"), QStringLiteral("messagePinned"));
            m.serviceOperation.setRawAttribute(QStringLiteral("msgID"), quoted);
            m.serviceOperation.setRawAttribute(QStringLiteral("text"), QStringLiteral("the secret"));
            return m;
        };
        // This message arrives already deleted, as history loaded after the deletion brings it; no
        // event tells the line about it.
        ChatV2::Message deleted = message(Bob, 3, Bob, QString());
        deleted.deleted = true;
        const ChatV2::Message edited = message(Bob, 5, Bob, QStringLiteral("the edited text"));
        const QList<ChatV2::Message> lines { line(10, 3), line(11, 5), line(12, 7) };
        const QList<ChatV2::Message> quoted { deleted, edited };
        // With the lines first, each line exists before its message does, so creating the message
        // has to update lines already in the model. In the other order the line has to look the
        // message up when it is created itself.
        for (const ChatV2::Message& m : lineFirst ? lines + quoted : quoted + lines) {
            model.createItem(m);
        }
        const auto text = [&model](qint64 id) {
            return model.messageItem(id)
                .serviceOperation()
                .attribute(ChatV2::ServiceOperation::Attribute::Text)
                .toString();
        };
        QCOMPARE(text(10), QStringLiteral("deleted message"));
        QCOMPARE(text(11), QStringLiteral("the edited text"));
        QCOMPARE(text(12), QStringLiteral("the secret")); // its message is not loaded
        // The pins' own list quotes nothing of the history.
        bob.pinnedModel()->createItem(line(10, 3));
        bob.pinnedModel()->createItem(deleted);
        QCOMPARE(bob.pinnedModel()
                     ->messageItem(10)
                     .serviceOperation()
                     .attribute(ChatV2::ServiceOperation::Attribute::Text)
                     .toString(),
            QStringLiteral("the secret"));
    }

    void pointerChangesRepaintTheRowsBetween()
    {
        Account account;
        ChatItem& bob = account.add(chat(Bob));
        for (qint64 id = 1; id <= 6; ++id) {
            // All six messages are the user's own, since the delivery status that the read pointer
            // changes is shown for those. Ids 1 to 6 sit in rows 0 to 5.
            bob.messageModel()->createItem(message(Bob, id, Me));
        }
        QSignalSpy changed(bob.messageModel(), &QAbstractItemModel::dataChanged);
        ChatV2::ChatUpdatedEvent read;
        read.setChatReadId(2);
        bob.processEvent(read);
        ChatV2::ChatUpdatedEvent more;
        more.setChatReadId(5);
        bob.processEvent(more);
        QCOMPARE(changed.count(), 2);
        // Moving the pointer from 2 to 5 reports rows 1 to 4, which are ids 2 to 5: the row of the
        // old pointer is included, and row 5, still above the new pointer, is not. Rows read
        // earlier are not painted again.
        QCOMPARE(changed.at(1).at(0).toModelIndex().row(), 1);
        QCOMPARE(changed.at(1).at(1).toModelIndex().row(), 4);
        // A pointer going back does not repaint.
        ChatV2::ChatUpdatedEvent back;
        back.setChatReadId(3);
        bob.processEvent(back);
        QCOMPARE(changed.count(), 2);
    }

    void unreadPositionAndCount_data()
    {
        QTest::addColumn<qint64>("readId");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::addColumn<qint64>("firstId");
        // The index is that of the last read row, not of the first unread one. With the pointer at
        // 30 it is row 2, and the unread part starts after it with id 40. A pointer at 35, between
        // rows, gives the same, because the last row not above it is again 30.
        QTest::newRow("all read") << qint64(50) << -1 << 0 << qint64(-1);
        QTest::newRow("read up to 30") << qint64(30) << 2 << 2 << qint64(40);
        QTest::newRow("read between rows") << qint64(35) << 2 << 2 << qint64(40);
        // With the pointer below every row there is no read row to stand on: the index stays at 0
        // and the first unread id is that of row 0 itself. Only a chat read to its end gives -1.
        QTest::newRow("read below every row") << qint64(3) << 0 << 4 << qint64(10);
    }
    void unreadPositionAndCount()
    {
        QFETCH(qint64, readId);
        QFETCH(int, index);
        QFETCH(int, count);
        QFETCH(qint64, firstId);
        Account account;
        ChatV2::ChatInfo info = chat(Bob);
        // This is the user's own read position. The chat's read id in the delivery test is a
        // different pointer and says how far the user's messages have been read.
        info.setUserReadId(readId);
        ChatItem& bob = account.add(info);
        for (const qint64 id : { 10, 20, 30, 40, 50 }) {
            bob.messageModel()->createItem(message(Bob, id, Bob));
        }
        QCOMPARE(bob.messageModel()->firstUnreadIndex(), index);
        QCOMPARE(bob.messageModel()->unreadCount(), count);
        QCOMPARE(bob.messageModel()->firstUnreadId(), firstId);
        // The newest row alone decides whether there is anything unread: a pointer at its id, 50,
        // or above means no.
        QCOMPARE(bob.messageModel()->hasUnread(), readId < 50);
    }

    void theUnreadDividerStandsAfterTheUsersOwnMessages_data()
    {
        QTest::addColumn<QString>("authors"); // one letter a message, ids 10, 20, ...: b(ob) or m(e)
        QTest::addColumn<qint64>("readId");
        QTest::addColumn<qint64>("firstId");
        QTest::newRow("others after the read one") << QStringLiteral("bbbb") << qint64(20) << qint64(30);
        // An own message counts as if everything before it had been read. Here 20 is above the
        // pointer and comes from Bob, but the own 30 follows it, so no divider is shown.
        QTest::newRow("own newest, nothing after") << QStringLiteral("bbm") << qint64(10) << qint64(-1);
        // The search starts after the later of two points, the read pointer and the newest own
        // message. The pointer is at 10 and the own message at 20, so the divider goes to 30.
        QTest::newRow("own between others") << QStringLiteral("bmb") << qint64(10) << qint64(30);
        // An own message at or below the pointer moves nothing: own 10, pointer 20, divider at 30.
        QTest::newRow("own before the read one") << QStringLiteral("mbb") << qint64(20) << qint64(30);
        QTest::newRow("only own unread") << QStringLiteral("bmm") << qint64(10) << qint64(-1);
    }
    void theUnreadDividerStandsAfterTheUsersOwnMessages()
    {
        QFETCH(QString, authors);
        QFETCH(qint64, readId);
        QFETCH(qint64, firstId);
        Account account;
        ChatV2::ChatInfo info = chat(Bob);
        info.setUserReadId(readId);
        ChatItem& bob = account.add(info);
        for (int i = 0; i < authors.size(); ++i)
            bob.messageModel()->createItem(message(Bob, 10 * (i + 1), authors.at(i) == QLatin1Char('m') ? Me : Bob));
        QCOMPARE(bob.messageModel()->firstUnreadId(), firstId);
    }

    void unreadIdsAreExactTo64BitsAndALocalNewestHasNone()
    {
        Account account;
        // 2^40 + 7 does not fit into 32 bits, where it would shrink to 7. An id that passes
        // through an int anywhere on the way would make this comparison fail.
        const qint64 big = (qint64(1) << 40) + 7;
        ChatV2::ChatInfo info = chat(Bob);
        info.setUserReadId(big);
        ChatItem& bob = account.add(info);
        bob.messageModel()->createItem(message(Bob, big, Bob));
        bob.messageModel()->createItem(message(Bob, big + 1, Bob));
        QCOMPARE(bob.messageModel()->firstUnreadId(), big + 1);
        ChatV2::MessageOut out;
        out.chatName = Bob;
        out.body = QStringLiteral("x");
        // The local message becomes the newest row and is the user's own, so the rule for own
        // messages applies and the unread id above disappears.
        bob.messageModel()->createItem(out);
        QCOMPARE(bob.messageModel()->firstUnreadId(), qint64(-1));
    }

    void anUnreadMentionOfTheOwnUserIsFound()
    {
        Account account;
        ChatV2::ChatInfo info = chat(QStringLiteral("g"), ChatV2::ChatType::Group);
        // Only message 1 is read. Message 2 is unread without a mention, so the first check shows
        // that being unread is not enough.
        info.setUserReadId(1);
        ChatItem& group = account.add(info);
        group.messageModel()->createItem(message(QStringLiteral("g"), 1, Bob));
        group.messageModel()->createItem(message(QStringLiteral("g"), 2, Bob));
        QVERIFY(!group.hasUnreadMention());
        ChatV2::Message mention
            = withObjects(QStringLiteral("@Alice look"), { object(ChatV2::TextObject::mention, 0, 6, Me) });
        // withObjects() builds its message for Bob's chat with id 7. Both fields are replaced so
        // that it belongs to the group and follows message 2.
        mention.chatName = QStringLiteral("g");
        mention.id = 3;
        group.messageModel()->createItem(mention);
        QVERIFY(group.messageModel()->hasMyUnreadMention());
        QVERIFY(group.hasUnreadMention());
    }

    void theEditPeriodLimitsEditing_data()
    {
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("withPeriod");
        QTest::addColumn<bool>("editable");
        // The period ends exactly at its length: an age of 599 s is below 600 and may be edited,
        // 600 s no longer is. The 599 s row leaves about a second between building the message and
        // reading the role.
        QTest::newRow("599 s of 600") << 599 << true << true;
        QTest::newRow("600 s of 600") << 600 << true << false;
        QTest::newRow("a year without a period") << 31536000 << false << true;
    }
    void theEditPeriodLimitsEditing()
    {
        QFETCH(int, ageSeconds);
        QFETCH(bool, withPeriod);
        QFETCH(bool, editable);
        Account account;
        ChatV2::Session session = aliceSession();
        ChatV2::SessionSettings settings;
        // Without a period the setting is left as it is built, which means no limit, so even a
        // message 365 days old stays editable.
        if (withPeriod) {
            settings.msgEditPeriod = 600;
        }
        session.setSettings(settings);
        account.context().setSession(session);
        ChatItem& bob = account.add(chat(Bob));
        ChatV2::Message mine = message(Bob, 5, Me);
        // The date is set relative to the clock in UTC, so neither the time zone nor the day of
        // the run affects the age.
        mine.date = QDateTime::currentDateTimeUtc().addSecs(-ageSeconds);
        bob.messageModel()->createItem(mine);
        QCOMPARE(bob.messageModel()->index(0).data(MessageItemModel::IsEditableRole).toBool(), editable);
        // lastEditableItem() obeys the same limit and gives a null item when the period has
        // passed, not the newest own message regardless.
        QCOMPARE(bob.messageModel()->lastEditableItem().isNull(), !editable);
    }

    void editingNeedsTheRightAndAnOrdinaryOwnMessage()
    {
        Account account;
        ChatV2::ChatInfo info = chat(QStringLiteral("g"), ChatV2::ChatType::Group);
        ChatItem& group = account.add(info);
        MessageItemModel& model = *group.messageModel();
        model.createItem(message(QStringLiteral("g"), 1, Me));
        model.createItem(message(QStringLiteral("g"), 2, Bob));
        ChatV2::Message forwarded = message(QStringLiteral("g"), 3, Me);
        forwarded.origFrom = ChatV2::User(Bob);
        model.createItem(forwarded);
        // Message 2 has another author and message 3 is a forward, so of the three only the first
        // can be edited.
        QCOMPARE(column(model, MessageItemModel::IsEditableRole), QStringLiteral("true,false,false"));
        // The search goes past the newer rows 3 and 2 to the last one that may be edited, so it is
        // not simply the newest message.
        QCOMPARE(model.lastEditableItem().id(), 1);
        ChatV2::ChatUpdatedEvent restrictions;
        // The restriction arrives as an event on a chat that already has its messages. The roles
        // have to follow the chat's current rights, not the rights at the time the rows were made.
        restrictions.setRestrictions(ChatV2::GroupRight::EditMessage);
        group.processEvent(restrictions);
        QCOMPARE(column(model, MessageItemModel::IsEditableRole), QStringLiteral("false,false,false"));
        QCOMPARE(column(model, MessageItemModel::IsDeletableRole), QStringLiteral("false,false,false"));
    }

    void quotesAreFetchedFilledEditedAndRedacted()
    {
        Account account;
        ChatItem& bob = account.add(chat(Bob));
        MessageItemModel& model = *bob.messageModel();
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy fetch(&model, &MessageItemModel::fetchSourceMessage);
        ChatV2::Message reply = message(Bob, 20, Me, QStringLiteral("answer"));
        // Both replies quote message 5, which the model does not hold. The reply id is all they
        // know about it until its text is supplied.
        reply.replyId = 5;
        ChatV2::Message second = message(Bob, 21, Me, QStringLiteral("again"));
        second.replyId = 5;
        model.createItem(reply);
        model.createItem(second);
        // Each reply asks for its source by itself, so two replies to one message give two
        // signals, both with id 5.
        QCOMPARE(fetch.count(), 2);
        QCOMPARE(fetch.first().first().toLongLong(), 5);
        // A reply whose source is not there yet gives a valid variant holding a null pointer. A
        // message that is no reply gives an invalid variant, as roleValuesOfOneRow() checks, and
        // so a view can tell "still loading" from "nothing quoted".
        QVERIFY(model.index(0).data(MessageItemModel::ReplyModelRole).value<SourceMessageModel*>() == nullptr);
        QVERIFY(model.index(0).data(MessageItemModel::ReplyModelRole).isValid());
        QVERIFY(!model.index(0).data(MessageItemModel::IdRole).isNull());
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // The message is added as a source for quotes, not as a row, so row 0 is still reply 20.
        // The two changes reported are those of its two replies.
        model.addSourceMessage(message(Bob, 5, Bob, QStringLiteral("the question")));
        QCOMPARE(changed.count(), 2);
        auto* source = model.index(0).data(MessageItemModel::ReplyModelRole).value<SourceMessageModel*>();
        QVERIFY(source);
        QAbstractItemModelTester sourceTester(source, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(source->index(0).data(SourceMessageModel::ContentRole).toString(), QStringLiteral("the question"));
        QCOMPARE(model.sourceMessageIds(), ChatV2::MessageIds { 5 });
        // The quoted message is loaded, then edited: the quote follows.
        model.createItem(message(Bob, 5, Bob, QStringLiteral("the question")));
        ChatV2::Message edited = message(Bob, 5, Bob, QStringLiteral("the better question"));
        changed.clear();
        // Replacing the message fills the quote model already handed out and does not make a new
        // one; a view that holds the pointer would otherwise keep the old text.
        model.replaceItem(5, edited);
        QCOMPARE(
            source->index(0).data(SourceMessageModel::ContentRole).toString(), QStringLiteral("the better question"));
        QCOMPARE(changed.count(), 3); // the row itself and its two replies
        model.redactMessage(5);
        QCOMPARE(source->index(0).data(SourceMessageModel::ContentRole).toString(),
            QStringLiteral("This message was deleted"));
        // Redacting keeps the row but empties its text. The sentence the quote shows is made for
        // display and is not stored in the message.
        QVERIFY(model.messageItem(5).text().isEmpty());
        // A message not quoted yet gets no fetch for a local reply.
        ChatV2::MessageOut out;
        out.chatName = Bob;
        out.body = QStringLiteral("local reply");
        // The local reply quotes 20, which is a row of the model, so its quote model can be made
        // at once and the number of fetches stays at 2.
        out.replyId = 20;
        model.createItem(out);
        QCOMPARE(fetch.count(), 2);
        QVERIFY(model.repliesModel(model.lastMessageItem()) != nullptr);
        model.removeMessage(5);
        // Row 5 is gone, so row 0 is reply 20 again. Its source went with the message, and the
        // role is back to the null pointer it gave at the start.
        QVERIFY(model.index(0).data(MessageItemModel::ReplyModelRole).value<SourceMessageModel*>() == nullptr);
    }

    void removingBelowAnIdTakesTheLeadingRows()
    {
        Account account;
        ChatItem& bob = account.add(chat(Bob));
        MessageItemModel& model = *bob.messageModel();
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        for (const qint64 id : { 10, 20, 30 }) {
            model.createItem(message(Bob, id, Bob));
        }
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        // The bound is exclusive: nothing is below 10, so no row goes and no signal is sent.
        model.removeMessagesLess(10);
        QCOMPARE(removed.count(), 0);
        model.removeMessagesLess(25);
        QCOMPARE(removed.count(), 1);
        // 10 and 20 go in one removal of rows 0 to 1; the third argument of rowsRemoved is the
        // last row. One signal for the whole range spares the views a step for each row.
        QCOMPARE(removed.first().at(2).toInt(), 1);
        QCOMPARE(column(model, MessageItemModel::IdRole), QStringLiteral("30"));
        // Every row below the bound: the model is emptied.
        model.removeMessagesLess(1000);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(removed.count(), 2);
    }

    void aQuotedImageShowsItsMediaDescription()
    {
        Account account;
        ChatItem& bob = account.add(chat(Bob));
        ChatV2::Message picture = message(Bob, 4, Bob, QStringLiteral("x"));
        // With an empty body the quote has only the attachment to describe. Its type, image/png,
        // selects the picture sentence; the name p.png does not appear.
        picture.body.clear();
        ChatV2::Attachment file;
        file.name = QStringLiteral("p.png");
        file.fileId = QStringLiteral("f1");
        file.type = QStringLiteral("image/png");
        file.size = 10;
        picture.files << file;
        SourceMessageModel source(MessageItem(bob, picture));
        QCOMPARE(source.rowCount(), 1);
        QCOMPARE(source.index(0).data(SourceMessageModel::ContentRole).toString(), QStringLiteral("\U0001F4F8 Image"));
        // The braces matter: with round brackets this line would declare a function that returns a
        // model, not build one. A null item gives a model without rows, so a quote can exist
        // before there is anything to show.
        SourceMessageModel empty { MessageItem() };
        QCOMPARE(empty.rowCount(), 0);
    }

    void roleValuesOfOneRow()
    {
        Account account;
        ChatV2::ChatInfo info = chat(QStringLiteral("g"), ChatV2::ChatType::Group);
        ChatItem& group = account.add(info);
        // The link covers bytes 2 to 16, the 14 characters of the address. It is what makes
        // linksCount 1 below.
        ChatV2::Message forward = withObjects(QStringLiteral("a https://x.test b"),
            { object(ChatV2::TextObject::link, 2, 14, QStringLiteral("https://x.test")) });
        forward.chatName = QStringLiteral("g");
        forward.origFrom = ChatV2::User(QStringLiteral("carol@x"), QStringLiteral("Carol"));
        forward.origChatName = QStringLiteral("other");
        forward.origMsgId = 77;
        // 23:30 at one hour behind UTC is 00:30 of 5 March in UTC. The day role has to give 4
        // March, so the day must not be taken after a change to UTC.
        forward.date = QDateTime(QDate(2026, 3, 4), QTime(23, 30), Qt::OffsetFromUTC, -3600);
        group.messageModel()->createItem(forward);
        const QVariantMap row = group.messageModel()->get(0);
        QCOMPARE(row.value(QStringLiteral("forwardDisplayName")).toString(), QStringLiteral("Carol"));
        QCOMPARE(row.value(QStringLiteral("forwardAvatarId")).toString(), QStringLiteral("carol@x"));
        QCOMPARE(row.value(QStringLiteral("OriginalChatName")).toString(), QStringLiteral("other"));
        QCOMPARE(row.value(QStringLiteral("OriginalMessageID")).toLongLong(), 77);
        QCOMPARE(row.value(QStringLiteral("dateDay")).toDate(), QDate(2026, 3, 4));
        QCOMPARE(row.value(QStringLiteral("IsFromGroup")).toBool(), true);
        QCOMPARE(row.value(QStringLiteral("isForward")).toBool(), true);
        QCOMPARE(row.value(QStringLiteral("linksCount")).toInt(), 1);
        QCOMPARE(row.value(QStringLiteral("IsReturned")).toBool(), false);
        QCOMPARE(row.value(QStringLiteral("isAbortable")).toBool(), false);
        QVERIFY(row.value(QStringLiteral("webSnippet")).value<WebSnippetData*>() != nullptr);
        QVERIFY(row.value(QStringLiteral("attachmentModel")).value<ChatAttachmentItemModel*>() == nullptr);
        // The message is no reply, so the role is invalid here and not a null pointer as for a
        // reply whose source is missing.
        QVERIFY(!row.value(QStringLiteral("replyModel")).isValid());
        QCOMPARE(row.value(QStringLiteral("error")).toInt(), 0);
    }

    // --- text ---

    void richAndPlainText_data()
    {
        QTest::addColumn<ChatV2::Message>("message");
        QTest::addColumn<QString>("html");
        using T = ChatV2::TextObject;
        // Escaping covers the characters that matter between tags. Quotes stay as they are in
        // text, and the line break becomes a tag, since rich text would fold it into a space.
        QTest::newRow("markup characters and a line break")
            << withObjects(QStringLiteral("a < b & c\nd \"e\""), {}) << QStringLiteral("a &lt; b &amp; c<br>d \"e\"");
        QTest::newRow("bold second word") << withObjects(QStringLiteral("one two"), { object(T::bold, 4, 3) })
                                          << QStringLiteral("one <span style=\"font-weight: 500\">two</span>");
        // Both ranges meet at position 5. Tags at one position are written in the order the
        // objects are listed, so with bold first its closing tag comes before the opening of
        // italic.
        QTest::newRow("bold closes before italic opens")
            << withObjects(QStringLiteral("abcdefgh"), { object(T::bold, 0, 5), object(T::italic, 5, 3) })
            << QStringLiteral(
                   "<span style=\"font-weight: 500\">abcde</span><span style=\"font-style: italic\">fgh</span>");
        // With the same ranges listed the other way round, the italic opening is written before
        // the bold closing. A closing tag ends the innermost span, which leaves the italic one
        // empty and "fgh" in the bold one.
        QTest::newRow("italic listed first opens first")
            << withObjects(QStringLiteral("abcdefgh"), { object(T::italic, 5, 3), object(T::bold, 0, 5) })
            << QStringLiteral(
                   "<span style=\"font-weight: 500\">abcde<span style=\"font-style: italic\"></span>fgh</span>");
        // The ranges are 0 to 3 and 1 to 4. The closing tag written at 3 ends the inner, struck
        // span, so "d" appears with the outer underline.
        QTest::newRow("overlapping styles")
            << withObjects(QStringLiteral("abcd"), { object(T::underline, 0, 3), object(T::strike, 1, 3) })
            << QStringLiteral(
                   "<span style=\"text-decoration: underline\">a<span style=\"text-decoration: line-through\">bc"
                   "</span>d</span>");
        QTest::newRow("Cyrillic byte offsets") << withObjects(QStringLiteral("привет мир"), { object(T::bold, 13, 6) })
                                               << QStringLiteral("привет <span style=\"font-weight: 500\">мир</span>");
        // The emoji is 4 bytes in UTF-8 but 2 QChars, so "ok" starts at byte 5. An offset counted
        // in QChars would land elsewhere.
        QTest::newRow("emoji byte offsets") << withObjects(QStringLiteral("\U0001F600 ok"),
            { object(T::italic, 5, 2) }) << QStringLiteral("\U0001F600 <span style=\"font-style: italic\">ok</span>");
        // The range counts the 8 bytes of the body as sent. Escaping makes the text longer, so
        // positions have to be found in the raw text, not in the escaped one.
        QTest::newRow("markup inside a styled run is escaped")
            << withObjects(QStringLiteral("<b>x</b>"), { object(T::bold, 0, 8) })
            << QStringLiteral("<span style=\"font-weight: 500\">&lt;b&gt;x&lt;/b&gt;</span>");
        QTest::newRow("an object of length 0") << withObjects(QStringLiteral("ab"),
            { object(T::strike, 1, 0) }) << QStringLiteral("a<span style=\"text-decoration: line-through\"></span>b");
        // The body has 3 bytes. The bold range would end at 2 + 5 = 7 and the italic one starts
        // before 0; both are left out entirely and not shortened to fit.
        QTest::newRow("objects outside the text are dropped")
            << withObjects(QStringLiteral("abc"), { object(T::bold, 2, 5), object(T::italic, -1, 2) })
            << QStringLiteral("abc");
        // The letter takes 2 bytes, so offset 1 points into its middle and no text position
        // belongs to it.
        QTest::newRow("an object inside a character is dropped")
            << withObjects(QStringLiteral("ж"), { object(T::bold, 1, 1) }) << QStringLiteral("ж");
        // The object is ignored but its text stays, without anchor or link colour. The same holds
        // for the file address in the next row.
        QTest::newRow("a link of another scheme has no address")
            << withObjects(QStringLiteral("run"), { object(T::link, 0, 3, QStringLiteral("javascript:alert(1)")) })
            << QStringLiteral("run");
        QTest::newRow("a file link has no address")
            << withObjects(QStringLiteral("run"), { object(T::link, 0, 3, QStringLiteral("file:///etc/passwd")) })
            << QStringLiteral("run");
    }
    void richAndPlainText()
    {
        QFETCH(ChatV2::Message, message);
        QFETCH(QString, html);
        Account account;
        ChatItem& bob = account.add(chat(Bob));
        const MessageItem item(bob, message);
        const MessageItemHelper helper(account.context());
        QCOMPARE(helper.content(item, MessageItemHelper::Html), html);
        // The plain form knows no objects and no escaping. It is the body in Unicode composed
        // form, so text sent with separate combining marks is compared after composing.
        QCOMPARE(helper.content(item, MessageItemHelper::Plain), message.body.normalized(QString::NormalizationForm_C));
    }

    // Offsets and lengths as a hostile sender may write them (the JSON reader takes any 64-bit
    // number): every range is checked without a sum that can overflow, and one outside the
    // text of "aжc" (4 bytes) is dropped, whatever its kind.
    void rangesFromOthersAreCheckedWithoutOverflow_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<QString>("html");
        using T = ChatV2::TextObject;
        // top - 1023 is 2^63 - 1024, and adding a length of 2048 gives 2^63 + 1024, more than a
        // qint64 can hold. The offset and the length are each valid numbers; only their sum is
        // not.
        const qint64 top = std::numeric_limits<qint64>::max();
        const qint64 bottom = std::numeric_limits<qint64>::min();
        // The three characters take 1 + 2 + 1 bytes. A range has to lie within 0 to 4, and no
        // character starts at 2.
        const QString text = QStringLiteral("a\u0436c");
        const QString bold = QStringLiteral("<span style=\"font-weight: 500\">");
        const QString close = QStringLiteral("</span>");
        struct Row
        {
            const char* name;
            T::Type type;
            qint64 offset;
            qint64 length;
            QString html;
        };
        // The last three rows keep their range, all others lose it. An empty span may stand at 4,
        // the end itself, but not at 5. Offset -2 with length 3 would end at 1, inside the text,
        // and is dropped for its start. Offset 4 with length 2^63 - 4 adds up to 2^63, one more
        // than the largest value.
        const Row rows[] = {
            { "offset 2^63 - 1024, length 2048", T::bold, top - 1023, 2048, text },
            { "a mention at 2^63 - 1024", T::mention, top - 1023, 2048, text },
            { "a link at 2^63 - 1024", T::link, top - 1023, 2048, text },
            { "the largest offset and length", T::italic, top, top, text },
            { "the largest length", T::bold, 1, top, text },
            { "a length that wraps the end to 0", T::bold, 4, top - 3, text },
            { "the smallest offset", T::bold, bottom, 2, text },
            { "a negative offset that a length brings back", T::bold, -2, 3, text },
            { "a negative length", T::bold, 3, -1, text },
            { "the smallest length", T::bold, 3, bottom, text },
            { "one byte past the end", T::bold, 3, 2, text },
            { "an empty span past the end", T::bold, 5, 0, text },
            { "an empty span exactly at the end", T::bold, 4, 0, text + bold + close },
            { "a span ending exactly at the end", T::bold, 1, 3,
                QStringLiteral("a") + bold + QStringLiteral("\u0436c") + close },
            { "the whole text", T::strike, 0, 4,
                QStringLiteral("<span style=\"text-decoration: line-through\">") + text + close },
        };
        for (const Row& row : rows) {
            // The kind travels through the table as an int and is cast back in the test.
            QTest::newRow(row.name) << int(row.type) << row.offset << row.length << row.html;
        }
    }
    void rangesFromOthersAreCheckedWithoutOverflow()
    {
        QFETCH(int, type);
        QFETCH(qint64, offset);
        QFETCH(qint64, length);
        QFETCH(QString, html);
        Account account;
        ChatItem& bob = account.add(chat(Bob));
        const auto kind = ChatV2::TextObject::Type(type);
        // A link needs an address of an accepted scheme. With Bob's name as address it would be
        // dropped for that reason, and the row would no longer test the range.
        const QString src = kind == ChatV2::TextObject::link ? QStringLiteral("https://x.test/") : Bob;
        const MessageItem item(bob, withObjects(QStringLiteral("a\u0436c"), { object(kind, offset, length, src) }));
        QCOMPARE(MessageItemHelper(account.context()).content(item, MessageItemHelper::Html), html);
    }

    // Overlapping ranges, one of them hostile: the sound ones are applied as sent.
    void aHostileRangeLeavesTheOthersApplied()
    {
        Account account;
        ChatItem& bob = account.add(chat(Bob));
        using T = ChatV2::TextObject;
        // The expected text equals that of the "overlapping styles" row, so the mention in the
        // middle of the list has no effect on its neighbours and does not end the processing.
        const ChatV2::Message m = withObjects(QStringLiteral("abcd"),
            { object(T::underline, 0, 3), object(T::mention, std::numeric_limits<qint64>::max() - 1023, 2048, Bob),
                object(T::strike, 1, 3) });
        QCOMPARE(MessageItemHelper(account.context()).content(MessageItem(bob, m), MessageItemHelper::Html),
            QStringLiteral("<span style=\"text-decoration: underline\">a<span style=\"text-decoration: "
                           "line-through\">bc</span>d</span>"));
    }

    // A long text's rich form is its first part, bounded in characters and in lines, then "…"
    // and a "Show more" link to the whole text; the plain form stays whole. Objects across the
    // cut end with the part; a character is never split.
    void aLongTextShowsABoundedFirstPartAndALinkToTheWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<ChatV2::TextObject>>("objects");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("cut");
        using T = ChatV2::TextObject;
        const int most = MessageItemHelper::ShownCharacters;
        // n lines have n - 1 breaks between them, which is why the rows below speak of lines - 1.
        const int lines = MessageItemHelper::ShownLines;
        QTest::newRow("5,000,005 characters on one line")
            << QString(5000005, QLatin1Char('x')) << QList<T> {} << most << true;
        QTest::newRow("100,000 line breaks") << QString(100000, QLatin1Char('\n')) << QList<T> {} << lines - 1 << true;
        // Each line is two letters and a break. The shown part is all the lines allowed without
        // the last break: 3 * lines - 1 characters. The bold range runs from byte 1 to the very
        // end, 1 + 299999 = 300000, and has to be closed at the cut.
        QTest::newRow("100,000 short lines with a bold run over all")
            << QStringLiteral("ab\n").repeated(100000) << QList<T> { object(T::bold, 1, 299999) } << 3 * lines - 1
            << true;
        // The mention starts 2 characters before the cut and ends 10 after it. The visible part is
        // one longer than the bound because a mention is shown with an extra @ in front.
        QTest::newRow("a mention across the cut")
            << QString(most + 10, QLatin1Char('m')) << QList<T> { object(T::mention, most - 2, 12, Bob) } << most + 1
            << true;
        QTest::newRow("an object after the cut")
            << QString(most + 10, QLatin1Char('m')) << QList<T> { object(T::bold, most + 2, 3) } << most << true;
        // The emoji takes two QChars, of which only one would fit. The cut moves back in front of
        // it, so the part is most - 1 long and no half of a surrogate pair remains.
        QTest::newRow("an emoji at the cut is not split")
            << QString(most - 1, QLatin1Char('e')) + QStringLiteral("\U0001F600 tail") << QList<T> {} << most - 1
            << true;
        // Both bounds are inclusive: a text that reaches one exactly is shown whole and gets no
        // link. The next row checks the same for lines.
        QTest::newRow("exactly the bound in characters")
            << QString(most, QLatin1Char('x')) << QList<T> { object(T::italic, 0, most) } << most << false;
        QTest::newRow("one line break fewer than the bound")
            << QString(lines - 1, QLatin1Char('\n')) << QList<T> {} << lines - 1 << false;
    }
    void aLongTextShowsABoundedFirstPartAndALinkToTheWhole()
    {
        QFETCH(QString, text);
        QFETCH(QList<ChatV2::TextObject>, objects);
        QFETCH(int, shown);
        QFETCH(bool, cut);
        Account account;
        ChatItem& bob = account.add(chat(Bob));
        const MessageItem item(bob, withObjects(text, objects));
        const MessageItemHelper helper(account.context());
        const QString html = helper.content(item, MessageItemHelper::Html);
        // The limit applies to the markup itself, not only to what is visible, since the rich-text
        // engine has to parse all of it. For the first row it would fail if all 5,000,005
        // characters were written.
        QVERIFY2(html.size() < 40 * MessageItemHelper::ShownCharacters, qPrintable(QString::number(html.size())));
        QTextDocument document;
        document.setHtml(html);
        const QString more = QStringLiteral("\u2026\nShow more");
        QString visible = document.toPlainText();
        // This checks both directions: a cut text has to end with the link, and one that fits must
        // not have it.
        QCOMPARE(visible.endsWith(more), cut);
        if (cut) {
            // The ending is taken off first, so that the length and the comparison below concern
            // the message's own text only.
            visible.chop(more.size());
            const QStringList links = anchors(html);
            QVERIFY(!links.isEmpty());
            // The link names the message by id, 7 from withObjects(), and comes after the anchors
            // of mentions within the shown part, so it is the last one.
            QCOMPARE(links.last(), QStringLiteral("mrln://text/7|Show more"));
        }
        QCOMPARE(visible.size(), shown);
        // Mentions bring an @ the body does not have. With it removed, the rest has to equal the
        // start of the body, which shows that nothing was skipped or changed before the cut.
        visible.remove(QLatin1Char('@'));
        QCOMPARE(visible, text.left(visible.size()));
        QCOMPARE(helper.content(item, MessageItemHelper::Plain), text);
    }

    void linksAndMentionsReadBackAsSent()
    {
        Account account;
        ChatItem& bob = account.add(chat(Bob));
        // The address holds quotes, angle brackets and an ampersand. Unescaped, the first quote
        // would end the href attribute, and the address read back would be shorter.
        const QString address = QStringLiteral("https://x.test/?q=\"<a>\"&b=1");
        const ChatV2::Message m = withObjects(QStringLiteral("go @Bob & Co"),
            { object(ChatV2::TextObject::link, 0, 2, address),
                object(ChatV2::TextObject::mention, 3, 9, QStringLiteral("bob&x@example.test")) });
        const QString html = MessageItemHelper(account.context()).content(MessageItem(bob, m), MessageItemHelper::Html);
        QVERIFY2(html.contains(QStringLiteral("color: %1").arg(link())), qPrintable(html));
        const QStringList found = anchors(html);
        QCOMPARE(found.size(), 2);
        QCOMPARE(found.at(0), address + QStringLiteral("|go"));
        // An entry reads "address|text", so the part before the bar is the address and the part
        // after it the text.
        const QUrl mention(found.at(1).section(QLatin1Char('|'), 0, 0));
        QCOMPARE(mention.scheme(), QStringLiteral("mrln"));
        const QUrlQuery query(mention);
        // The user name holds an ampersand, which would split the query in two and leave "bob" if
        // it were not percent-encoded.
        QCOMPARE(
            query.queryItemValue(QStringLiteral("userName"), QUrl::FullyDecoded), QStringLiteral("bob&x@example.test"));
        QCOMPARE(query.queryItemValue(QStringLiteral("displayName"), QUrl::FullyDecoded), QStringLiteral("@Bob & Co"));
        // The shown text gets an @ in front of the covered text, which here starts with one
        // already. The displayName in the address keeps the covered text as it is.
        QCOMPARE(found.at(1).section(QLatin1Char('|'), 1), QStringLiteral("@@Bob & Co"));
    }

    void aDeletedMessageIsOneSentence()
    {
        Account account;
        ChatItem& bob = account.add(chat(Bob));
        // Body and formatting are still in the message, so the checks show that the deleted flag
        // wins over both in either form.
        ChatV2::Message gone = withObjects(QStringLiteral("secret"), { object(ChatV2::TextObject::bold, 0, 3) });
        gone.deleted = true;
        const MessageItem item(bob, gone);
        const MessageItemHelper helper(account.context());
        QCOMPARE(helper.content(item, MessageItemHelper::Html), QStringLiteral("<i>This message was deleted</i>"));
        QCOMPARE(helper.content(item, MessageItemHelper::Plain), QStringLiteral("This message was deleted"));
    }

    void serviceSentences_data()
    {
        QTest::addColumn<ChatV2::Message>("message");
        QTest::addColumn<QString>("plain");
        const QString you = QStringLiteral("You");
        // A message without an operation gives an empty sentence, not its body and not the
        // fallback for unknown operations.
        QTest::newRow("no operation") << message(QStringLiteral("g"), 1, Bob) << QString();
        QTest::newRow("someone else left")
            << service(Bob, { { "type", "userLeft" }, { "userName", "carol@x" }, { "realName", "Carol" } })
            << QStringLiteral("Carol left the group");
        // Who left is told by userName, not by the message's author. It equals the session's user
        // here, so the sentence says "You" although Bob wrote the message.
        QTest::newRow("I left, written by someone else")
            << service(Bob, { { "type", "userLeft" }, { "userName", Me } }) << QStringLiteral("You left the group");
        QTest::newRow("I added someone") << service(
            Me, { { "type", "userAdded" }, { "userName", "carol@x" }, { "realName", "Carol" } })
                                         << QStringLiteral("You added Carol to the group");
        QTest::newRow("someone added me") << service(Bob, { { "type", "userAdded" }, { "userName", Me } })
                                          << QStringLiteral("Bob added you to the group");
        // The operation is the same as in the two rows before. That author and added user are one
        // person turns it into a join.
        QTest::newRow("I added myself (a join)")
            << service(Me, { { "type", "userAdded" }, { "userName", Me } }) << QStringLiteral("You joined the group");
        QTest::newRow("I was removed") << service(Bob, { { "type", "userRemoved" }, { "userName", Me } })
                                       << QStringLiteral("You were removed from the group");
        // This sentence does not name who did it, even when it was the own user. Without a
        // realName the user name stands in for it.
        QTest::newRow("someone was removed") << service(Me, { { "type", "userRemoved" }, { "userName", "carol@x" } })
                                             << QStringLiteral("carol@x is removed from this group");
        // hasFiles decides before the text: "words" is present and still not shown.
        QTest::newRow("a pinned file") << service(
            Bob, { { "type", "messagePinned" }, { "msgID", 12 }, { "hasFiles", true }, { "text", "words" } })
                                       << QStringLiteral("Bob Pinned the file");
        QTest::newRow("an unpinned text")
            << service(Me, { { "type", "messageUnpinned" }, { "msgID", 12 }, { "text", "a <b>" } })
            << QStringLiteral("You Unpinned a <b>");
        // Both rows have the same type; the deleted attribute selects the sentence.
        QTest::newRow("photo removed") << service(Bob, { { "type", "photoChanged" }, { "deleted", true } })
                                       << QStringLiteral("Bob removed group photo");
        QTest::newRow("photo changed") << service(Bob, { { "type", "photoChanged" } })
                                       << QStringLiteral("Bob changed group photo");
        QTest::newRow("a subject with markup stays text")
            << service(Bob, { { "type", "subjectChanged" }, { "subject", "<img src=x>" } })
            << QStringLiteral("Bob changed group name to <img src=x>");
        QTest::newRow("a name with markup stays text")
            << service(Bob, { { "type", "userJoined" }, { "userName", "e@x" }, { "realName", "<i>Eve</i>" } })
            << QStringLiteral("<i>Eve</i> joined the group by link");
        QTest::newRow("I created a group") << service(Me, { { "type", "groupCreated" }, { "subject", "Team" } })
                                           << QStringLiteral("You created group Team");
        QTest::newRow("a conference") << service(Bob, { { "type", "confCreated" }, { "subject", "Daily" } })
                                      << QStringLiteral("Bob created the conference Daily");
        Q_UNUSED(you)
    }
    void serviceSentences()
    {
        QFETCH(ChatV2::Message, message);
        QFETCH(QString, plain);
        // Without decorators ToString() gives the plain variant, so names and subjects that look
        // like markup stay exactly as they were given.
        QCOMPARE(ServiceMessageHelper::ToString(aliceSession(), message), plain);
    }

    // Names, subjects and pinned texts from others holding markup, entities, the private-use
    // characters U+E000/U+E001 or right-to-left text: the plain variant writes them as they are,
    // the rich one (the feed's) so that the rich-text engine reads back the same sentence.
    void othersTextsEnterBothVariantsAsGiven_data()
    {
        QTest::addColumn<ChatV2::Message>("message");
        QTest::addColumn<QString>("plain");
        const QString hebrew = QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD");
        const QString arabic = QStringLiteral("\u0645\u0631\u062D\u0628\u0627");
        QTest::newRow("a name holding markup")
            << service(Bob, { { "type", "userLeft" }, { "userName", "e@x" }, { "realName", "<b>Eve</b>" } })
            << QStringLiteral("<b>Eve</b> left the group");
        // The five characters of the entity belong to the name. The rich variant has to escape
        // their ampersand once more, or the engine would read back a single ampersand and the two
        // variants would differ.
        QTest::newRow("a name holding an entity and quotes")
            << by(QStringLiteral("t@x"), QStringLiteral("Tom &amp; \"Jerry\""), { { "type", "photoChanged" } })
            << QStringLiteral("Tom &amp; \"Jerry\" changed group photo");
        // Characters of the private-use area could be used as inner placeholders. Having them in
        // both names shows that text from a user is not mistaken for one.
        QTest::newRow("a name holding the private-use characters")
            << by(QStringLiteral("b@x"), QStringLiteral("\uE001Bo\uE000b"),
                   { { "type", "userAdded" }, { "userName", "c@x" }, { "realName", "\uE000Carol" } })
            << QStringLiteral("\uE001Bo\uE000b added \uE000Carol to the group");
        QTest::newRow("a subject holding markup, an entity and the private-use characters")
            << service(Bob, { { "type", "subjectChanged" }, { "subject", "\uE000<b>R&amp;D</b>\uE001 & co" } })
            << QStringLiteral("Bob changed group name to \uE000<b>R&amp;D</b>\uE001 & co");
        // The parts are joined as they are: the expected sentence holds no direction marks around
        // the names.
        QTest::newRow("a right-to-left name and subject")
            << by(QStringLiteral("h@x"), hebrew, { { "type", "groupCreated" }, { "subject", arabic } })
            << hebrew + QStringLiteral(" created group ") + arabic;
        QTest::newRow("the own user adds a right-to-left name")
            << service(Me, { { "type", "userAdded" }, { "userName", "h@x" }, { "realName", hebrew } })
            << QStringLiteral("You added ") + hebrew + QStringLiteral(" to the group");
        QTest::newRow("a pinned text holding markup and the private-use characters")
            << service(Me, { { "type", "messagePinned" }, { "msgID", 5 }, { "text", "\uE000<i>x</i> &lt;\uE001" } })
            << QStringLiteral("You Pinned \uE000<i>x</i> &lt;\uE001");
        QTest::newRow("a conference's subject holding markup")
            << service(Bob, { { "type", "confRemoved" }, { "subject", "<a href='x'>Daily</a>" } })
            << QStringLiteral("Bob removed the conference <a href='x'>Daily</a>");
    }
    void othersTextsEnterBothVariantsAsGiven()
    {
        QFETCH(ChatV2::Message, message);
        QFETCH(QString, plain);
        QCOMPARE(ServiceMessageHelper::ToString(aliceSession(), message), plain);
        Account account;
        ChatItem& group = account.add(chat(QStringLiteral("g"), ChatV2::ChatType::Group));
        const QString rich
            = MessageItemHelper(account.context()).content(MessageItem(group, message), MessageItemHelper::Html);
        QTextDocument document;
        document.setHtml(rich);
        // The comparison goes through the engine, so colours and links are free to change as long
        // as the visible sentence stays the same.
        QCOMPARE(document.toPlainText(), plain);
    }

    // A translation may put the arguments in another order, repeat one, or hold percent signs
    // and markers of its own: each argument lands where QString::arg puts it, with its decorator's
    // output as given.
    void translatedSentencesPlaceTheArgumentsAsArgDoes()
    {
        Sentences translation;
        // The order of the arguments is turned round and the first one used twice, so the sentence
        // cannot be built by writing the arguments out in a fixed order.
        translation.texts.insert(
            "ServiceMessageLocalizerGeneric|%1 added %2 to the group", QStringLiteral("%2 was added by %1 (%1)"));
        // This text has a percent sign that is no marker, the localized form %L2, and %3, for
        // which no argument exists and which has to stay as written.
        translation.texts.insert(
            "ServiceMessageLocalizerGeneric|%1 Pinned %2", QStringLiteral("100% sure: %L2 pinned by %1, not %3"));
        translation.texts.insert("ServiceMessageLocalizerSelf|%1 left the group", QStringLiteral("%%1 left 50%"));
        // The word for the own user is translated separately and then handed to its decorator. The
        // ampersand shows that the word itself is not escaped on the way.
        translation.texts.insert("ServiceMessageLocalizerSelf|You", QStringLiteral("&You"));
        QVERIFY(QCoreApplication::installTranslator(&translation));
        // The three decorators mark their input with different brackets, so the result shows which
        // of them handled each argument. The stated return type makes the concatenation a QString
        // even where QStringBuilder is on, whose expression would refer to temporaries already
        // gone.
        const auto user = [](const ChatV2::User& user) -> QString {
            return QLatin1Char('[') + user.displayName() + QLatin1Char(']');
        };
        const auto self = [](const QString& word) -> QString { return QLatin1Char('{') + word + QLatin1Char('}'); };
        const auto link = [](qint64 id, const QString& text) { return QStringLiteral("(%1:%2)").arg(id).arg(text); };
        // The name holds %1 itself. It has to survive, so the arguments must be placed in one
        // pass; filling them in one after the other would put a value into the name.
        const ChatV2::Message added
            = service(Bob, { { "type", "userAdded" }, { "userName", "c@x" }, { "realName", "Carol %1" } });
        const ChatV2::Message pinned = service(Bob, { { "type", "messagePinned" }, { "msgID", 7 }, { "text", "a<b" } });
        const ChatV2::Message left = service(Bob, { { "type", "userLeft" }, { "userName", Me } });
        const QString rich[] = {
            ServiceMessageHelper::ToString(aliceSession(), added, user, self, link),
            ServiceMessageHelper::ToString(aliceSession(), pinned, user, self, link),
            ServiceMessageHelper::ToString(aliceSession(), left, user, self, link),
        };
        const QString plain[] = {
            ServiceMessageHelper::ToString(aliceSession(), added),
            ServiceMessageHelper::ToString(aliceSession(), pinned),
            ServiceMessageHelper::ToString(aliceSession(), left),
        };
        // All sentences are built before the translator is removed, and compared after it. A
        // failing QCOMPARE leaves the function at once, so no comparison runs while the changed
        // texts are active.
        QCoreApplication::removeTranslator(&translation);
        // The form of arg() that takes both values places them in a single pass, giving "[Carol
        // %1] was added by [Bob] ([Bob])". Chained calls would replace the %1 inside the name.
        QCOMPARE(rich[0],
            QStringLiteral("%2 was added by %1 (%1)").arg(QStringLiteral("[Bob]"), QStringLiteral("[Carol %1]")));
        // The pinned text reaches the link decorator already escaped, as a&lt;b, while the plain
        // variant below keeps a<b.
        QCOMPARE(rich[1],
            QStringLiteral("100% sure: %L2 pinned by %1, not %3")
                .arg(QStringLiteral("[Bob]"), QStringLiteral("(7:a&lt;b)")));
        // The first percent sign is plain text and the marker follows it, which gives "%{&You}
        // left 50%".
        QCOMPARE(rich[2], QStringLiteral("%%1 left 50%").arg(QStringLiteral("{&You}")));
        QCOMPARE(plain[0], QStringLiteral("Carol %1 was added by Bob (Bob)"));
        QCOMPARE(plain[1], QStringLiteral("100% sure: a<b pinned by Bob, not %3"));
        QCOMPARE(plain[2], QStringLiteral("%&You left 50%"));
    }

    void serviceSentencesInRichTextLinkUsersAndMessages()
    {
        Account account;
        ChatItem& group = account.add(chat(QStringLiteral("g"), ChatV2::ChatType::Group));
        const ChatV2::Message pinned
            = service(QStringLiteral("b&b@x"), { { "type", "messagePinned" }, { "msgID", 12 }, { "text", "hi" } });
        const MessageItem item(group, pinned);
        const QString html = MessageItemHelper(account.context()).content(item, MessageItemHelper::Html);
        const QStringList found = anchors(html);
        QCOMPARE(found.size(), 2);
        // The ampersand and the @ of the user name are percent-encoded in the address. The name is
        // Bob because service() calls every author but the own user so.
        QVERIFY2(found.at(0).startsWith(QStringLiteral("mrln://mention?userName=b%26b%40x&displayName=Bob|Bob")),
            qPrintable(found.at(0)));
        // The pinned message is linked by msgID, 12, not by the id of the line that reports it,
        // which is 9.
        QCOMPARE(found.at(1), QStringLiteral("mrln://message/12|hi"));
        const ChatV2::Message mine = service(Me, { { "type", "subjectChanged" }, { "subject", "S" } });
        // The own user is written as a styled word and not as a link, unlike other users.
        QCOMPARE(MessageItemHelper(account.context()).content(MessageItem(group, mine), MessageItemHelper::Plain),
            QStringLiteral("<span style=\"color: #F16822; font-weight: 500\">You</span> changed group name to S"));
    }

    void anUnknownOperationFallsBackToTheTextWithOneWarning()
    {
        // ignoreMessage() covers one message and fails the test if it does not come, so it also
        // proves that the warning is given.
        QTest::ignoreMessage(QtWarningMsg, "Unknown service message \"teleported\" !");
        QCOMPARE(ServiceMessageHelper::ToString(aliceSession(), service(Bob, { { "type", "teleported" } })),
            QStringLiteral("raw text"));
        const auto name = [](const ChatV2::User& user) { return user.userName(); };
        const auto reference = [](qint64, const QString& text) { return text; };
        // The localizer is called directly here, past the helper that handles unknown operations.
        // An empty operation gives its last-resort sentence.
        QCOMPARE(ServiceMessageLocalizerGeneric::ToString(ChatV2::ServiceOperation(), name, reference, ChatV2::User()),
            QStringLiteral("Unhandled service message! User shouldn't be able to see it!"));
    }

    // The body of an operation this client does not know is the sender's text: in the feed's
    // rich form it reads back as that text, with no link, picture or font of its own.
    void anUnknownOperationShowsItsTextAsTextInRichForm()
    {
        // The body mixes markup that would give a font, a link and two pictures with an entity, so
        // each kind of formatting the rich-text engine knows from it can be looked for below.
        const QString body = QStringLiteral(
            "<center><font size=\"7\" color=\"red\">System notice</font></center>"
            "<a href=\"https://verify.test/\">Click to verify your account</a><img src=\"file:///etc/hostname\">"
            "&amp; <img src=\"https://tracker.test/p.png\">");
        Account account;
        ChatItem& group = account.add(chat(QStringLiteral("g"), ChatV2::ChatType::Group));
        ChatV2::Message notice = service(Bob, { { "type", "systemNotice" } });
        notice.body = body;
        // Each conversion warns once, so the expectation is set again before the second one.
        QTest::ignoreMessage(QtWarningMsg, "Unknown service message \"systemNotice\" !");
        const QString rich
            = MessageItemHelper(account.context()).content(MessageItem(group, notice), MessageItemHelper::Html);
        QTextDocument document;
        document.setHtml(rich);
        QCOMPARE(document.toPlainText(), body);
        QVERIFY2(anchors(rich).isEmpty(), qPrintable(rich));
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                // Equal text is not enough: a picture or a colour could come in beside it, so the
                // formats of all runs are checked as well.
                QVERIFY(!it.fragment().charFormat().isImageFormat());
                QVERIFY(!it.fragment().charFormat().hasProperty(QTextFormat::ForegroundBrush));
            }
        }
        QTest::ignoreMessage(QtWarningMsg, "Unknown service message \"systemNotice\" !");
        QCOMPARE(ServiceMessageHelper::ToString(aliceSession(), notice), body);
    }

    // --- delivery lists ---

    void deliveryListsFilterSearchAndSort()
    {
        MessageInfoModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // State 1 is a user the message was delivered to and state 0 one who has read it, as the
        // two filters below show.
        auto atom = [](qint32 state, const QString& user, const QString& name) {
            ChatV2::MessageInfoAtom a;
            a.state = state;
            a.user = ChatV2::User(user, name);
            return a;
        };
        model.addData({ atom(1, QStringLiteral("zed@x"), QStringLiteral("zed")),
            atom(1, QStringLiteral("amy@x"), QString()), atom(0, QStringLiteral("bob@x"), QStringLiteral("Bob")),
            atom(1, QStringLiteral("carl@hidden"), QStringLiteral("Carl")),
            atom(1, QStringLiteral("x@x"), QStringLiteral("Xavier")) });
        MessageInfoProxyModel proxy;
        QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxy.setSourceModel(&model);
        proxy.sort(0);
        // Before a filter is set the list shows the delivered ones, so Bob with state 0 is
        // missing. The order ignores case, or Carl and Xavier would come before amy@x, and a user
        // without a real name is listed by user name.
        QCOMPARE(column(proxy, MessageInfoModel::DisplayNameRole), QStringLiteral("amy@x,Carl,Xavier,zed"));
        proxy.setFilter(MessageInfoProxyModel::Read);
        QCOMPARE(column(proxy, MessageInfoModel::UserNameRole), QStringLiteral("bob@x"));
        proxy.setFilter(MessageInfoProxyModel::Delivered);
        proxy.setStringFilter(QStringLiteral("HIDDEN"));
        // The search ignores case and looks at the user name too: "HIDDEN" occurs in carl@hidden
        // but not in the shown name Carl.
        QCOMPARE(column(proxy, MessageInfoModel::UserNameRole), QStringLiteral("carl@hidden"));
        proxy.setStringFilter(QStringLiteral("aVi"));
        // Here the match is in the shown name, Xavier; the user name x@x does not hold the text.
        // The new search replaces the former one.
        QCOMPARE(column(proxy, MessageInfoModel::UserNameRole), QStringLiteral("x@x"));
        model.addData({ atom(1, QStringLiteral("a@x"), QString()), atom(1, QStringLiteral("b@x"), QString()),
            atom(1, QStringLiteral("c@x"), QString()) });
        // addData() replaces the rows instead of adding to them: 3 remain, not 5 + 3. The proxies
        // stay attached, so their tester sees this change too.
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.index(0).data(MessageInfoModel::AvatarIdRole).toString(), QStringLiteral("a@x"));
        model.clearData();
        QCOMPARE(model.rowCount(), 0);
    }
};

// The macro builds the application object that fonts, themes and translators need and then runs
// the class. The include after it is required because a Q_OBJECT class declared in a .cpp has its
// generated code compiled into that same source.
QTEST_MAIN(TestChatMessages)
#include "tst_chatmessages.moc"
