// The tables of the chat database on a real file, reached as the client reaches them: through
// the asynchronous fronts on a pool of one thread that never expires. What a row holds (looked
// at with Debian's sqlite3) and what reads back.

#include "ChatDbTestSupport.h"

#include "Forms/ChatV2/Database/AsyncChatDbProvider.h"
#include "Forms/ChatV2/Database/AsyncMessageDbProvider.h"
#include "Forms/ChatV2/Database/AsyncSessionSettingsDbProvider.h"
#include "Forms/ChatV2/Database/FileViewDbProviderAsync.h"
#include "Forms/ChatV2/Database/OfflineQueueFronts.h"
#include "Forms/ChatV2/Database/SyncJournalDbProviderAsync.h"
#include "Forms/ChatV2/Database/TextObjectDbProviderAsync.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QSemaphore>
#include <QTest>

using namespace ChatDbTest;

namespace {

// Every message front in this class is bound to this name. The journal test also spells the same
// name out inside an SQL string, so changing it here means changing it there too.
const QString Chat = QStringLiteral("team@example.test");

// Builds a valid message whose date follows from its id: 10:00:00 UTC plus id seconds, so message
// 7 is dated 10:00:07 and a higher id is always later. Reply, forward, files and text objects stay
// unset, so a test sees only the parts it adds itself. Id 0 builds too, but the store refuses it.
ChatV2::Message message(qint64 id, const QString& body = QStringLiteral("hello"))
{
    ChatV2::Message m;
    m.chatName = Chat;
    m.id = id;
    m.sender = ChatV2::User(QStringLiteral("bob@example.test"), QStringLiteral("Bob"));
    m.date = QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::UTC).addSecs(id);
    m.body = body;
    return m;
}

// The file id also forms the name, so "f1" is called "f1.bin". Dimensions, thumbnail and the voice
// flag stay unset, and the default type is no image, which keeps these files out of the image
// filters used below.
ChatV2::Attachment attachment(const QString& id, const QString& type = QStringLiteral("application/pdf"))
{
    ChatV2::Attachment a;
    a.name = id + QStringLiteral(".bin");
    a.size = 1000;
    a.fileId = id;
    a.type = type;
    return a;
}

// The offset serves as the position and as the last part of the source, which tells several links
// of one message apart: link(3) sits at offset 3 with a source ending in 3. The length is 4 for
// each of them.
ChatV2::TextObject link(qint64 offset)
{
    return ChatV2::TextObject { ChatV2::TextObject::link, QStringLiteral("https://example.test/%1").arg(offset), offset,
        4 };
}

// Keeps the order of the list, so comparing the string checks the order as well as the set: "4,3"
// means message 4 came first. An empty list gives an empty string.
QString ids(const QList<ChatV2::Message>& messages)
{
    QStringList out;
    for (const auto& m : messages) {
        out << QString::number(m.id);
    }
    return out.join(QLatin1Char(','));
}

// Names each row as message id and file id, such as "5:b5", in the order the rows came. One
// comparison thus checks the filter, the page size and the sorting together.
QString fileKeys(const QList<FileExt>& rows)
{
    QStringList out;
    for (const auto& row : rows) {
        out << QStringLiteral("%1:%2").arg(row.file.messageId).arg(row.file.attachment.fileId);
    }
    return out.join(QLatin1Char(','));
}

} // namespace

// Each test writes through the asynchronous fronts, waits for their futures with resultOf, and
// then looks from two sides: sql() shows what the row really holds, and a select shows what the
// client gets back. Qt Test calls init and cleanup around each test function and around each row
// of a data-driven one, so tests must not rely on rows left by another. Most tests compare whole
// strings of SQL output, so a change to a stored format shows up here even when reading and
// writing still agree.
class TestChatTables : public QObject
{
    Q_OBJECT

    Fixture m_f;

    QString file() const { return m_f.db.databaseName(); }
    // The expected strings below rely on the output format: columns joined by a bar, rows by a
    // line break, and an SQL null written as NULL. Several statements in one call give their rows
    // one after the other.
    QString sql(const QString& statement) { return m_f.sql(statement); }

private Q_SLOTS:
    void init() { m_f.init(); }
    void cleanup() { m_f.cleanup(); }

    // Chat ---------------------------------------------------------------

    void aChatWithoutExtrasStoresNullsAndReadsBackEmpty()
    {
        AsyncChatDbProvider chats(m_f.db, m_f.pool.get());
        ChatV2::ChatInfo chat;
        chat.setChatName(Chat);
        chat.setDisplayName(QStringLiteral("Team"));
        // The chat type is left at its default, stored as 0, and for that type the role is not
        // written at all. Owner is chosen because a role that leaked into the row could not be
        // mistaken for the Member that a null reads back as.
        chat.setRole(ChatV2::MemberRole::Owner);
        QVERIFY(resultOf(chats.upsert(chat)));
        QCOMPARE(sql("SELECT Draft, PinnedMessages, Invitation, Photo, Role, Type FROM Chat;"),
            QStringLiteral("NULL|NULL|NULL|NULL|NULL|0"));
        const auto read = resultOf(chats.select());
        QCOMPARE(read.size(), 1);
        QVERIFY(!read.first().hasDraft());
        QVERIFY(!read.first().hasPinnedMessages());
        QVERIFY(!read.first().hasInvitaion());
        QVERIFY(read.first().photo.isNull());
        QCOMPARE(read.first().role(), ChatV2::MemberRole::Member); // a dialog keeps no role
    }

    void aGroupKeepsDraftPinsInvitationRestrictionsRoleAndPhoto()
    {
        AsyncChatDbProvider chats(m_f.db, m_f.pool.get());
        ChatV2::ChatInfo chat;
        chat.setChatName(Chat);
        chat.setDisplayName(QStringLiteral("Team"));
        chat.setChatType(ChatV2::ChatType::Group);
        chat.setRole(ChatV2::MemberRole::Admin);
        // The last id is 2 to the 53rd plus 1, or 9007199254740993, the first whole number a
        // double cannot hold. Passing the JSON list through doubles would turn it into
        // 9007199254740992.
        chat.setPinnedMessages({ 12, 15, (Q_INT64_C(1) << 53) + 1 });
        chat.setDraft(ChatV2::Draft {
            QStringLiteral("draft"), { link(0) }, 77, QDateTime(QDate(2026, 12, 2), QTime(9, 30), Qt::UTC) });
        chat.setInvitation(ChatV2::Invitation { ChatV2::User(QStringLiteral("carol"), QStringLiteral("Carol")),
            QDateTime(QDate(2026, 11, 30), QTime(8, 0), Qt::UTC) });
        chat.setRestrictions(ChatV2::GroupRight::SendFiles | ChatV2::GroupRight::PinMessage);
        // Five billion does not fit into 32 bits, so a narrower column binding or conversion on
        // the way would change the count.
        chat.setUnread(Q_INT64_C(5000000000));
        chat.setOldestId(Q_INT64_C(9007199254740993));
        QPixmap photo(8, 6);
        photo.fill(Qt::red);
        chat.photo = photo;
        QVERIFY(resultOf(chats.upsert(chat)));

        // These forms are the stored format: pins as a JSON list, the role as a lower-case word,
        // the restrictions as one number (24 for the two flags together) and the photo as a blob.
        // Renumbering the flags would change the meaning of rows that are already stored.
        QCOMPARE(sql("SELECT PinnedMessages, Role, Restrictions, typeof(Photo), OldestId FROM Chat;"),
            QStringLiteral("[12,15,9007199254740993]|admin|24|blob|9007199254740993"));
        const ChatV2::ChatInfo read = resultOf(chats.select()).value(0);
        QCOMPARE(read.pinnedMessages(), chat.pinnedMessages());
        QCOMPARE(read.draft(), chat.draft());
        QCOMPARE(read.invitation(), chat.invitation());
        QCOMPARE(read.restrictions(), chat.restrictions());
        QCOMPARE(read.role(), ChatV2::MemberRole::Admin);
        QCOMPARE(read.unread(), chat.unread());
        QCOMPARE(read.pointers().oldestId, Q_INT64_C(9007199254740993));
        // QPixmap's size counts device pixels, so it stays 8 by 6 whatever the ratio of the
        // screen. The ratio itself is not taken from the pixmap that was stored: the photo read
        // back carries the application's.
        QCOMPARE(read.photo.size(), QSize(8, 6));
        QCOMPARE(read.photo.devicePixelRatio(), qApp->devicePixelRatio());
        QCOMPARE(read.photo.toImage().pixelColor(3, 3), QColor(Qt::red));
    }

    void aDraftWithOnlyAReplyIdKeepsItWithAnEmptyDate()
    {
        AsyncChatDbProvider chats(m_f.db, m_f.pool.get());
        ChatV2::ChatInfo chat;
        chat.setChatName(Chat);
        // A reply id alone is enough for the draft to be stored, although its text and its list of
        // objects are empty.
        chat.setDraft(ChatV2::Draft { QString(), {}, 77, QDateTime() });
        QVERIFY(resultOf(chats.upsert(chat)));
        // Empty text and objects get no key, while a date that is not valid is still written, as
        // an empty string. Reading must turn that empty string into an invalid date again, not
        // into some default moment.
        QCOMPARE(sql("SELECT Draft FROM Chat;"), QStringLiteral("{\"date\":\"\",\"replyID\":77}"));
        const ChatV2::Draft draft = resultOf(chats.select()).value(0).draft();
        QCOMPARE(draft.replyId, 77);
        QVERIFY(!draft.date.isValid());
    }

    void unknownRoleWordsReadAsMemberAndAnUpsertReplacesTheRow()
    {
        AsyncChatDbProvider chats(m_f.db, m_f.pool.get());
        ChatV2::ChatInfo chat;
        chat.setChatName(Chat);
        chat.setChatType(ChatV2::ChatType::Group);
        chat.setRole(ChatV2::MemberRole::Owner);
        chat.setMuted(true);
        QVERIFY(resultOf(chats.upsert(chat)));
        // Changes the stored word behind the front's back. An unknown word falls back to Member,
        // the role with the fewest rights here, instead of failing the read.
        sql("UPDATE Chat SET Role = 'Owner';"); // the words compare with case
        QCOMPARE(resultOf(chats.select()).value(0).role(), ChatV2::MemberRole::Member);
        // This object still says Owner, since only the row was altered. The second upsert
        // therefore writes "owner" again along with the new name, and the count of 1 shows that
        // the row was replaced and not added.
        chat.setMuted(false);
        chat.setDisplayName(QStringLiteral("Renamed"));
        QVERIFY(resultOf(chats.upsert(chat)));
        QCOMPARE(sql("SELECT count(), DisplayName, Muted, Role FROM Chat;"), QStringLiteral("1|Renamed|0|owner"));
        QVERIFY(resultOf(chats.remove(Chat)));
        QCOMPARE(sql("SELECT count() FROM Chat;"), QStringLiteral("0"));
    }

    // Message ------------------------------------------------------------

    void replyIdsAreListsAndEmptyPartsAreNull()
    {
        AsyncMessageDbProvider messages(m_f.db, Chat, m_f.pool.get());
        auto reply = message(2);
        reply.replyId = 77;
        // Only a positive reply id is stored. The value -4 becomes NULL just like an unset one,
        // and both read back as 0.
        auto negative = message(3);
        negative.replyId = -4;
        auto anonymous = message(4);
        anonymous.sender.setRealName(QString());
        // The original sender is left unset while the chat and id of the original are given.
        // Without a sender the message does not count as a forward: all three forward columns stay
        // NULL, and the chat and id are gone after reading.
        auto forwardWithoutSender = message(5);
        forwardWithoutSender.origChatName = QStringLiteral("other");
        forwardWithoutSender.origMsgId = 9;
        QVERIFY(resultOf(
            messages.upsert(QList<ChatV2::Message> { message(1), reply, negative, anonymous, forwardWithoutSender })));
        // The reply is stored as a list even for one id, so 77 becomes [77]. Without a reply the
        // column is NULL and not an empty list.
        QCOMPARE(sql("SELECT Id, ReplyId, RealName, ForwardUserName, ForwardChatName, ForwardMessageID FROM Message "
                     "ORDER BY Id;"),
            QStringLiteral("1|NULL|Bob|NULL|NULL|NULL\n2|[77]|Bob|NULL|NULL|NULL\n3|NULL|Bob|NULL|NULL|NULL\n"
                           "4|NULL|NULL|NULL|NULL|NULL\n5|NULL|Bob|NULL|NULL|NULL"));
        const auto read = resultOf(messages.selectBetween(1, 5));
        QCOMPARE(read.size(), 5);
        for (const auto& m : read) {
            QCOMPARE(m.replyId, m.id == 2 ? 77 : 0);
            QCOMPARE(m.origMsgId, 0);
            QVERIFY(m.origChatName.isEmpty());
        }
    }

    void idsAboveTwoToTheFiftyThreeStayExact()
    {
        AsyncMessageDbProvider messages(m_f.db, Chat, m_f.pool.get());
        // Just above 2 to the 53rd a double holds only even numbers. This id, the reply id (plus
        // 2) and the forwarded id (plus 4) are all odd, so a detour through a double would change
        // each of them: 9007199254740993 would read back as 9007199254740992.
        const qint64 big = (Q_INT64_C(1) << 53) + 1;
        auto m = message(big);
        m.replyId = big + 2;
        m.origFrom = ChatV2::User(QStringLiteral("dave"), QStringLiteral("Dave"));
        m.origMsgId = big + 4;
        m.origChatName = QStringLiteral("elsewhere");
        QVERIFY(resultOf(messages.upsert(m)));
        // The reply id sits inside a JSON list and the other two ids are plain integers, so the
        // exact value has to survive two different ways of storing it.
        QCOMPARE(sql("SELECT Id, ReplyId, ForwardMessageID FROM Message;"),
            QStringLiteral("9007199254740993|[9007199254740995]|9007199254740997"));
        const auto read = resultOf(messages.select(big));
        QCOMPARE(read.id, big);
        QCOMPARE(read.replyId, big + 2);
        QCOMPARE(read.origMsgId, big + 4);
        QCOMPARE(read.origFrom, m.origFrom);
    }

    void aServiceMessageReadsBackWithItsOperation()
    {
        // A removal read back from the store is the removal again (after a restart the feed
        // and the row's preview show it), its names as they were stored.
        AsyncMessageDbProvider messages(m_f.db, Chat, m_f.pool.get());
        auto removed = message(205, QString());
        // The type is set as a raw word, and the enum value checked at the end is worked out from
        // that word after reading. Comparing all the attributes as well shows that no name is lost
        // or renamed on the way.
        removed.serviceOperation.setRawAttribute(QStringLiteral("type"), QStringLiteral("userRemoved"));
        removed.serviceOperation.setRawAttribute(QStringLiteral("userName"), QStringLiteral("carol@example.test"));
        removed.serviceOperation.setRawAttribute(QStringLiteral("realName"), QStringLiteral("Carol"));
        removed.serviceOperation.setRawAttribute(QStringLiteral("removedBy"), QStringLiteral("alice@example.test"));
        QVERIFY(resultOf(messages.upsert(removed)));
        const ChatV2::Message read = resultOf(messages.select(205));
        QCOMPARE(read.serviceOperation.type(), ChatV2::ServiceOperation::Type::UserRemoved);
        QCOMPARE(read.serviceOperation.attributes(), removed.serviceOperation.attributes());
    }

    void aMessageWithPartsReadsBackWholeAndStoringAgainReplacesItsParts()
    {
        AsyncMessageDbProvider messages(m_f.db, Chat, m_f.pool.get());
        auto m = message(10);
        // The file ids run against the order of the list, f2 before f1. Reading the files sorted
        // by id would return them in another order than the one given.
        auto image = attachment(QStringLiteral("f2"), QStringLiteral("image/png"));
        image.dimensions = QSize(640, 480);
        image.thumbnail = ChatV2::Thumbnail(QStringLiteral("data"), QStringLiteral("image/jpeg"));
        auto voice = attachment(QStringLiteral("f1"), QStringLiteral("audio/ogg"));
        voice.audioMessage = true;
        m.files = { image, voice };
        m.objects = { link(0), ChatV2::TextObject { ChatV2::TextObject::bold, QString(), 2, 3 } };
        m.pinned = true;
        QVERIFY(resultOf(messages.upsert(m)));
        // Text objects are stored with a number for their type, 1 for a link and 3 for bold, and
        // an empty source becomes NULL. Both numbers are part of the stored format.
        QCOMPARE(sql("SELECT Type, Value FROM TextObject ORDER BY Offset;"),
            QStringLiteral("1|https://example.test/0\n3|NULL"));
        ChatV2::Message read = resultOf(messages.selectLast());
        QCOMPARE(read, m);

        // The message now has one file less and is stored twice. The count of 1 shows both halves
        // of replacing: the voice file that is no longer listed is deleted, and storing the same
        // message again does not double its image.
        m.files = { image };
        QVERIFY(resultOf(messages.upsert(m)));
        QVERIFY(resultOf(messages.upsert(m)));
        QCOMPARE(sql("SELECT count() FROM File;"), QStringLiteral("1"));
        QCOMPARE(resultOf(messages.select(10)).files, m.files);

        // Pinning changes the flag on the row alone and does not go through the replacing of
        // parts, so the text objects must still be there afterwards.
        QVERIFY(resultOf(messages.pin(10, false)));
        read = resultOf(messages.select(10));
        QVERIFY(!read.pinned);
        QCOMPARE(read.objects, m.objects);
    }

    void aMessageAndItsPartsCommitTogether()
    {
        AsyncMessageDbProvider messages(m_f.db, Chat, m_f.pool.get());
        auto m = message(1);
        m.files = { attachment(QStringLiteral("f")) };
        QVERIFY(resultOf(messages.upsert(m)));
        sql("DROP TABLE TextObject;"); // the last step of every write now fails
        auto edited = message(2);
        // A file of its own lets the check at the end see a half-finished write: if the steps were
        // not one transaction, message 2 or its file "g" would remain although the upsert reports
        // failure.
        edited.files = { attachment(QStringLiteral("g")) };
        QVERIFY(!resultOf(messages.upsert(edited)));
        QVERIFY(!resultOf(messages.remove(1)));
        // Each statement gives one line. Only message 1 and its file "f" are left: the failed
        // upsert added nothing, and the failed removal took nothing away.
        QCOMPARE(
            sql("SELECT group_concat(Id) FROM Message; SELECT group_concat(Id) FROM File;"), QStringLiteral("1\nf"));
    }

    void theWrittenDateOfAMessageOutlivesTheServicesCopies()
    {
        // Given alice's message 7 as the service gave it, dated when it reached the service
        AsyncMessageDbProvider messages(m_f.db, Chat, m_f.pool.get());
        ChatV2::Message own = message(7);
        // The written date is set by message id and sender together, so the message needs alice as
        // its sender. Message 8 keeps the default sender and serves as the one that must stay
        // without a written date.
        own.sender = ChatV2::User(QStringLiteral("alice@example.test"));
        QVERIFY(resultOf(messages.upsert({ own, message(8) })));

        // When the client notes when she wrote it, and the service's copy comes again: alone, in a
        // page marked synced, pinned, and deleted for everyone
        const QDateTime written = own.date.addSecs(-3600);
        QVERIFY(resultOf(messages.setWrittenDate(7, QStringLiteral("alice@example.test"), written)));
        // This copy has no written date. An upsert replaces the row, so the date noted earlier has
        // to be carried over, or each copy from the service would wipe it.
        QVERIFY(resultOf(messages.upsert(own)));
        QVERIFY(resultOf(messages.upsertSynced({ own, message(8) }, SyncRange { Chat, 7, 8, true })));
        QVERIFY(resultOf(messages.pin(7, true)));

        // Then the row keeps both dates; only her message has a written one
        ChatV2::Message read = resultOf(messages.select(7));
        QCOMPARE(read.date, own.date);
        QCOMPARE(read.writtenDate, written);
        QVERIFY(!resultOf(messages.select(8)).writtenDate.isValid());
        // Redaction empties the message but treats the written date like the sender and the date:
        // it stays with the placeholder.
        QVERIFY(resultOf(messages.redact(7)));
        QCOMPARE(resultOf(messages.select(7)).writtenDate, written);
        // a written date given with a message is the one stored
        own.writtenDate = written.addSecs(60);
        QVERIFY(resultOf(messages.upsert(own)));
        QCOMPARE(resultOf(messages.select(7)).writtenDate, written.addSecs(60));
    }

    void tablesMadeBeforeTheWrittenDateGetItsColumnAndKeepTheirRows()
    {
        // Given a message and a queued send in tables as an earlier build of this version made them
        {
            AsyncMessageDbProvider messages(m_f.db, Chat, m_f.pool.get());
            SendActionPayloadDbProviderAsync sends(m_f.db, m_f.pool.get());
            QVERIFY(resultOf(messages.upsert(message(3))));
            QVERIFY(resultOf(sends.upsert(SendActionPayload { QStringLiteral("u1"), Chat, QStringLiteral("queued") })));
        }
        // Lets all work of the first fronts finish, so that nothing on the pool is still busy with
        // the tables when their columns are dropped.
        m_f.pool->waitForDone();
        sql("ALTER TABLE Message DROP COLUMN WrittenDate; ALTER TABLE OfflineMessage DROP COLUMN WrittenDate;");
        QCOMPARE(
            sql("SELECT count() FROM pragma_table_info('Message') WHERE name = 'WrittenDate';"), QStringLiteral("0"));

        // When their fronts are first used
        AsyncMessageDbProvider messages(m_f.db, Chat, m_f.pool.get());
        SendActionPayloadDbProviderAsync sends(m_f.db, m_f.pool.get());

        // Then the rows read back without a written date, and new ones store theirs
        QCOMPARE(resultOf(messages.select(3)).body, QStringLiteral("hello"));
        QVERIFY(!resultOf(messages.select(3)).writtenDate.isValid());
        const QList<SendActionPayload> queued = resultOf(sends.select());
        QCOMPARE(queued.size(), 1);
        QCOMPARE(queued.first().text, QStringLiteral("queued"));
        QVERIFY(!queued.first().writtenAt.isValid());
        SendActionPayload later { QStringLiteral("u2"), Chat, QStringLiteral("later") };
        // The 250 milliseconds are there on purpose: a date stored in whole seconds would read
        // back as 18:30:05 and fail the comparison.
        later.writtenAt = QDateTime(QDate(2026, 12, 24), QTime(18, 30, 5, 250), Qt::UTC);
        QVERIFY(resultOf(sends.upsert(later)));
        // Sends come back in the order they were queued, so the old row u1 is at 0 and the new one
        // at 1.
        QCOMPARE(resultOf(sends.select()).value(1).writtenAt, later.writtenAt);
        QCOMPARE(
            sql("SELECT count() FROM pragma_table_info('Message') WHERE name = 'WrittenDate';"), QStringLiteral("1"));
    }

    void aPageFindsEachMessagesPartsThroughAnIndex_data()
    {
        // The statements are only explained and never run, so the chat 'c' and the id 5 need not
        // exist. What matters is the shape of the condition and of the sorting, because these
        // decide which index SQLite can use.
        QTest::addColumn<QString>("statement");
        QTest::newRow("a message's text objects") << QStringLiteral(
            "SELECT * FROM TextObject WHERE ChatName = 'c' AND MessageId = 5 ORDER BY MessageId DESC, rowid;");
        QTest::newRow("a message's files") << QStringLiteral(
            "SELECT * FROM File WHERE ChatName = 'c' AND MessageId = 5 ORDER BY MessageId DESC, rowid;");
        QTest::newRow("the links below a message") << QStringLiteral(
            "SELECT * FROM TextObject WHERE ChatName = 'c' AND MessageId < 5 ORDER BY MessageId DESC;");
        QTest::newRow("a page of messages")
            << QStringLiteral("SELECT * FROM Message WHERE ChatName = 'c' AND Id < 5 ORDER BY Id DESC LIMIT 50;");
    }
    void aPageFindsEachMessagesPartsThroughAnIndex()
    {
        // Given the tables as a message front makes them
        QFETCH(QString, statement);
        AsyncMessageDbProvider messages(m_f.db, Chat, m_f.pool.get());
        // Writing one message and waiting for it makes sure the tables and their indexes exist
        // before the plan is asked for. Without them the statement could not be prepared.
        QVERIFY(resultOf(messages.upsert(message(1))));

        // then what a page reads is looked up, never a scan of the whole table (the cost of a
        // page would grow with the chat)
        const QString plan = sql(QStringLiteral("EXPLAIN QUERY PLAN ") + statement);
        QVERIFY2(plan.contains(QLatin1String("USING")), qPrintable(plan));
        // SQLite marks a lookup as SEARCH and a walk over a table as SCAN. A SCAN that names an
        // index after USING is accepted; a bare SCAN reads the table row by row and fails the
        // test.
        for (const QString& line : plan.split(QLatin1Char('\n'))) {
            QVERIFY2(!line.contains(QLatin1String("SCAN")) || line.contains(QLatin1String("USING")), qPrintable(plan));
        }
    }

    void aChatsReadsFindItsRowsByChatWhateverTheOtherChatsHold_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::newRow("the newest page") << QStringLiteral(
            "SELECT * FROM \"Message\" WHERE \"ChatName\" = 'c' ORDER BY \"Id\" DESC LIMIT 50;");
        QTest::newRow("a page going back") << QStringLiteral(
            "SELECT * FROM \"Message\" WHERE \"ChatName\" = 'c' AND \"Id\" < 500 ORDER BY \"Id\" DESC LIMIT 25;");
        QTest::newRow("a span") << QStringLiteral(
            "SELECT * FROM \"Message\" WHERE \"ChatName\" = 'c' AND \"Id\" >= 10 AND \"Id\" <= 90;");
        // A pattern that starts with a wildcard cannot be looked up in an index on the text. The
        // condition on the chat is the one that has to limit which rows are read at all.
        QTest::newRow("a search") << QStringLiteral("SELECT * FROM \"Message\" WHERE like('%a%', \"Body\", '/') AND "
                                                    "\"ServiceOperation\" IS NULL AND \"ChatName\" = 'c';");
        QTest::newRow("removing the older ones")
            << QStringLiteral("DELETE FROM \"Message\" WHERE \"ChatName\" = 'c' AND \"Id\" < 5;");
    }
    void aChatsReadsFindItsRowsByChatWhateverTheOtherChatsHold()
    {
        // Given the table as a message front makes it
        QFETCH(QString, statement);
        AsyncMessageDbProvider messages(m_f.db, Chat, m_f.pool.get());
        QVERIFY(resultOf(messages.upsert(message(1))));

        // then the statement looks the chat up first: through the unique index (id first) a page
        // walks the higher ids of every other chat, and a search reads them all
        const QString plan = sql(QStringLiteral("EXPLAIN QUERY PLAN ") + statement);
        // The bracket is left open on purpose: the text then matches a lookup by chat alone,
        // "(ChatName=?)", and one by chat and id, "(ChatName=? AND Id<?)".
        QVERIFY2(plan.contains(QLatin1String("USING INDEX Message_ChatName_Id (ChatName=?")), qPrintable(plan));
        // A temporary B-tree would mean that SQLite collects the rows and sorts them. The index
        // already holds a chat's rows in id order, so a page can stop after its limit.
        QVERIFY2(!plan.contains(QLatin1String("TEMP B-TREE")), qPrintable(plan));
    }

    void redactionKeepsAPlaceholderWithoutParts()
    {
        AsyncMessageDbProvider messages(m_f.db, Chat, m_f.pool.get());
        auto m = message(20);
        m.replyId = 3;
        m.files = { attachment(QStringLiteral("x")) };
        m.objects = { link(1) };
        QVERIFY(resultOf(messages.upsert(m)));
        // Message 999 does not exist and the call still succeeds: ids without a row are passed
        // over. The empty list on the next line is a success as well.
        QVERIFY(resultOf(messages.redact(QList<long long> { 20, 999 })));
        QVERIFY(resultOf(messages.redact(QList<long long>())));
        const auto read = resultOf(messages.select(20));
        QVERIFY(read.deleted);
        QVERIFY(read.body.isEmpty());
        QCOMPARE(read.replyId, 0);
        QVERIFY(read.files.isEmpty());
        QVERIFY(read.objects.isEmpty());
        QCOMPARE(read.sender, m.sender);
        QCOMPARE(read.date, m.date);
        // The body was "hello" and this was the only message, so a hit here could only be the
        // placeholder still holding its old text.
        QVERIFY(resultOf(messages.selectByFilter(QStringLiteral("hello"))).isEmpty());
    }

    void removeLessKeepsTheGivenIdAndItsParts()
    {
        AsyncMessageDbProvider messages(m_f.db, Chat, m_f.pool.get());
        QList<ChatV2::Message> batch;
        for (qint64 id = 1; id <= 4; ++id) {
            auto m = message(id);
            m.files = { attachment(QStringLiteral("f%1").arg(id)) };
            m.objects = { link(id) };
            batch << m;
        }
        QVERIFY(resultOf(messages.upsert(batch)));
        // The bound is exclusive: messages 1 and 2 go, and 3 stays with its file and its link.
        QVERIFY(resultOf(messages.removeLess(3)));
        // A limit of -1 means no limit and 0 means no rows, as the check further down shows.
        // Messages come newest first.
        QCOMPARE(ids(resultOf(messages.selectLast(-1))), QStringLiteral("4,3"));
        // The inner query sorts first because group_concat on its own promises no order, and the
        // expected string depends on one.
        QCOMPARE(sql("SELECT group_concat(MessageId) FROM (SELECT MessageId FROM File ORDER BY MessageId);"),
            QStringLiteral("3,4"));
        QCOMPARE(sql("SELECT group_concat(MessageId) FROM (SELECT MessageId FROM TextObject ORDER BY MessageId);"),
            QStringLiteral("3,4"));
        QVERIFY(resultOf(messages.selectLast(0)).isEmpty());
        QCOMPARE(ids(resultOf(messages.selectBefore(4, 5))), QStringLiteral("3"));
    }

    void searchTextIsDataNotAPattern_data()
    {
        // Each text would find something else if it reached LIKE as a pattern. "50%" would also
        // match "price 500" (2), "x_y" would also match "xzy" (6), and "a/b", with the slash as
        // the escape character, would find "ab" (4) instead of 3. The last row shows that ASCII
        // letters match whatever their case.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found");
        QTest::newRow("percent") << "50%"
                                 << "1";
        QTest::newRow("slash") << "a/b"
                               << "3";
        QTest::newRow("underscore") << "x_y"
                                    << "5";
        QTest::newRow("ascii case") << "PRICE"
                                    << "1,2";
    }

    void searchTextIsDataNotAPattern()
    {
        QFETCH(QString, text);
        QFETCH(QString, found);
        AsyncMessageDbProvider messages(m_f.db, Chat, m_f.pool.get());
        // The body of this service message holds the first three search texts, so it would turn up
        // as 7 in those results if the search did not leave service messages out.
        auto service = message(7, QStringLiteral("50% a/b x_y"));
        service.serviceOperation.setRawAttribute(QStringLiteral("type"), QStringLiteral("subjectChanged"));
        QVERIFY(resultOf(messages.upsert(QList<ChatV2::Message> { message(1, QStringLiteral("price 50% off")),
            message(2, QStringLiteral("price 500")), message(3, QStringLiteral("a/b")),
            message(4, QStringLiteral("ab")), message(5, QStringLiteral("x_y")), message(6, QStringLiteral("xzy")),
            service })));
        auto read = resultOf(messages.selectByFilter(text));
        // The order of search results is not what is tested here, so they are sorted by id to make
        // the string comparable.
        std::sort(read.begin(), read.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
        QCOMPARE(ids(read), found);
    }

    void aMessageWithoutChatOrIdIsRefused()
    {
        AsyncMessageDbProvider messages(m_f.db, Chat, m_f.pool.get());
        // Qt Test fails a test when an announced message does not come, so this line also demands
        // that the refusal is logged. The announcement has to come before the call that logs.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("message.isValid()"));
        const QFuture<bool> refused = messages.upsert(message(0));
        // Checked without waiting: the refusal is decided in the call itself, and the future is
        // already cancelled and finished when it is returned. An empty list, by contrast, is a
        // success with nothing to do.
        QVERIFY(refused.isCanceled() && refused.isFinished());
        QVERIFY(resultOf(messages.upsert(QList<ChatV2::Message>())));
        QVERIFY(resultOf(messages.selectLast(-1)).isEmpty());
    }

    // Files and text objects ---------------------------------------------

    void theFileViewPagesNewestFirstWithoutServiceMessagesAndKeepsMessagesWhole()
    {
        AsyncMessageDbProvider messages(m_f.db, Chat, m_f.pool.get());
        FileViewDbProviderAsync view(m_f.db, Chat, m_f.pool.get());
        QList<ChatV2::Message> batch;
        for (qint64 id = 1; id <= 5; ++id) {
            auto m = message(id);
            // Messages 1 to 5 get two documents and one image each, and message 6 a single voice
            // file. Message 4 is a service message and must not show up, which leaves 4 times 3
            // files plus 1, the 13 counted below.
            m.files = { attachment(QStringLiteral("a%1").arg(id)), attachment(QStringLiteral("b%1").arg(id)),
                attachment(QStringLiteral("p%1").arg(id), QStringLiteral("image/png")) };
            if (id == 4) {
                m.serviceOperation.setRawAttribute(QStringLiteral("type"), QStringLiteral("photoChanged"));
            }
            batch << m;
        }
        auto voice = message(6);
        auto audio = attachment(QStringLiteral("v6"), QStringLiteral("audio/ogg"));
        audio.audioMessage = true;
        voice.files = { audio };
        batch << voice;
        QVERIFY(resultOf(messages.upsert(batch)));

        const QStringList images { QStringLiteral("image/png"), QStringLiteral("image/jpeg") };
        // In order: the message id to stay below, the number of rows, the types to include, the
        // types to leave out, and whether voice files are wanted. An absent value sets no filter.
        // Within one message the file stored last comes first, hence b5 before a5.
        FileViewDbProvider::SelectConfig files { 7, 3, std::nullopt, images, false };
        // Three rows reach into message 3; its second file comes along, and the next page,
        // bounded by 3, goes on with message 2.
        QCOMPARE(fileKeys(resultOf(view.selectWithConfig(files))), QStringLiteral("5:b5,5:a5,3:b3,3:a3"));
        files.messageId = 3;
        // Again the limit of 3 ends inside a message, after b1, and a1 comes along. A page may
        // therefore hold more rows than its limit, and the caller goes on from the id of the last
        // message it got.
        QCOMPARE(fileKeys(resultOf(view.selectWithConfig(files))), QStringLiteral("2:b2,2:a2,1:b1,1:a1"));
        files.messageId = 1;
        QVERIFY(resultOf(view.selectWithConfig(files)).isEmpty());

        QCOMPARE(fileKeys(resultOf(view.selectIncludingTypes(7, images, 2))), QStringLiteral("5:p5,3:p3"));
        const FileViewDbProvider::SelectConfig voices { 7, 20, std::nullopt, std::nullopt, true };
        QCOMPARE(fileKeys(resultOf(view.selectWithConfig(voices))), QStringLiteral("6:v6"));
        // An empty list of types to include matches nothing, which differs from an absent list. An
        // empty list of types to leave out, as in the next config, leaves out nothing, and its
        // limit of -1 takes all 13 rows.
        FileViewDbProvider::SelectConfig noneIncluded { 7, 20, QList<QString>(), std::nullopt, std::nullopt };
        QVERIFY(resultOf(view.selectWithConfig(noneIncluded)).isEmpty());
        FileViewDbProvider::SelectConfig unbounded { 7, -1, std::nullopt, QList<QString>(), std::nullopt };
        QCOMPARE(resultOf(view.selectWithConfig(unbounded)).size(), 13);
        QCOMPARE(resultOf(view.count()), 13);
        const FileExt row = resultOf(view.selectWithConfig(voices)).value(0);
        // The sender's name and the date belong to the message, so the view has to bring them
        // together with each file row.
        QCOMPARE(row.realName, QStringLiteral("Bob"));
        QCOMPARE(row.date, voice.date);
        QVERIFY(!row.file.attachment.thumbnail);
    }

    void oneSidedSizesAndThumbnailsReadBackHalfSet()
    {
        AsyncMessageDbProvider messages(m_f.db, Chat, m_f.pool.get());
        auto m = message(1);
        m.files = { attachment(QStringLiteral("f")) };
        QVERIFY(resultOf(messages.upsert(m)));
        // Sets one half of each pair by hand: a width without a height, and a thumbnail type
        // without data. The missing height reads as -1 and the missing data as an empty text, so
        // the half that is known is not thrown away.
        sql("UPDATE File SET Width = 320, ThumbnailType = 'image/jpeg';");
        const auto file = resultOf(messages.select(1)).files.value(0);
        QCOMPARE(file.dimensions, std::optional<QSize>(QSize(320, -1)));
        QCOMPARE(file.thumbnail, std::optional<ChatV2::Thumbnail>(ChatV2::Thumbnail(QString(""), "image/jpeg")));
    }

    void linkPagesKeepMessagesWholeAndFilterByType()
    {
        AsyncMessageDbProvider messages(m_f.db, Chat, m_f.pool.get());
        TextObjectDbProviderAsync objects(m_f.db, Chat, m_f.pool.get());
        QList<ChatV2::Message> batch;
        for (qint64 id = 1; id <= 3; ++id) {
            auto m = message(id);
            // Three objects for each of three messages give the 9 counted below, two of them
            // links. The bold one lies between the links by offset, so the type filter has to skip
            // rows and not just cut the list.
            m.objects = { link(0), link(10), ChatV2::TextObject { ChatV2::TextObject::bold, QString(), 5, 1 } };
            batch << m;
        }
        QVERIFY(resultOf(messages.upsert(batch)));
        QCOMPARE(resultOf(objects.count()), 9);
        // Below message 4, three links reach into message 2: 3, 3, 2. Its second link is added to
        // keep the message whole, so four rows come back for a limit of 3.
        const auto page = resultOf(objects.selectNext(4, 3, ChatV2::TextObject::link));
        QStringList keys;
        for (const auto& row : page) {
            QCOMPARE(row.object.type, ChatV2::TextObject::link);
            keys << QString::number(row.messageId);
        }
        QCOMPARE(keys.join(QLatin1Char(',')), QStringLiteral("3,3,2,2"));
        // Only message 1 lies below 2, and it has two links. A page shorter than its limit is how
        // the end shows.
        QCOMPARE(resultOf(objects.selectNext(2, 3, ChatV2::TextObject::link)).size(), 2);
        QCOMPARE(resultOf(objects.selectNext(4, 0, std::nullopt)).size(), 0);
        QCOMPARE(resultOf(objects.selectNext(4, -1, std::nullopt)).size(), 9);
        // Removing by another chat's name, or by an empty list of ids, succeeds and touches
        // nothing. The count of 9 afterwards proves it.
        QVERIFY(resultOf(objects.remove(QStringLiteral("someone else"))));
        QVERIFY(resultOf(objects.remove(QList<long long>())));
        QCOMPARE(resultOf(objects.count()), 9);
    }

    // Sync journal and session settings ----------------------------------

    void theJournalReplacesSpansByTheirBoundsAndRemovesByStartsAndEnds()
    {
        SyncJournalDbProviderAsync journal(m_f.db, m_f.pool.get());
        QVERIFY(resultOf(journal.upsert(QList<SyncRange> { { Chat, 0, 200, false }, { Chat, 0, 100, false },
            { Chat, 100, 200, false }, { QStringLiteral("other"), 0, 100, false } })));
        // The same chat, start and end as a stored span, now synced. Name and bounds identify a
        // span, so this one replaces its row: still three rows for the chat, of which one is
        // synced.
        QVERIFY(resultOf(journal.upsert(SyncRange { Chat, 0, 100, true })));
        QCOMPARE(sql("SELECT count(), sum(Synced) FROM SyncJournal WHERE Name = 'team@example.test';"),
            QStringLiteral("3|1"));
        const auto spans = resultOf(journal.select(Chat));
        QCOMPARE(spans.size(), 3);
        // The first span stored starts at 0, so the order of storing would not put a start of 100
        // in front. The journal gives its spans in an order of its own.
        QCOMPARE(spans.first().start, 100);
        // The list is taken as a set of starts (0 and 100) and a set of ends (100 and 200), not as
        // pairs. Whoever calls this with several spans must expect stored spans to go that combine
        // the start of one with the end of another.
        QVERIFY(resultOf(journal.remove(QList<SyncRange> { { Chat, 0, 100, true }, { Chat, 100, 200, false } })));
        QVERIFY(resultOf(journal.select(Chat)).isEmpty()); // (0, 200) matched a start and an end
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("!ranges.isEmpty()"));
        // An empty list logs a critical message but still counts as success. In the same way, the
        // empty name below logs and gives an empty list, not a cancelled future.
        QVERIFY(resultOf(journal.remove(QList<SyncRange>())));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("!name.isEmpty()"));
        QVERIFY(resultOf(journal.select(QString())).isEmpty());
        QVERIFY(resultOf(journal.remove(QStringLiteral("other"))));
        QCOMPARE(sql("SELECT count() FROM SyncJournal;"), QStringLiteral("0"));
    }

    void sessionSettingsKeepOneRowWithUnsetLimitsNull()
    {
        AsyncSessionSettingsDbProvider settings(m_f.db, m_f.pool.get());
        // Before anything is stored, the read gives default settings and not a failure.
        QCOMPARE(resultOf(settings.select()), ChatV2::SessionSettings());
        ChatV2::SessionSettings first;
        first.maxAttachmentSize = Q_UINT64_C(10000000000);
        QVERIFY(resultOf(settings.upsert(first)));
        ChatV2::SessionSettings second;
        // As an unsigned number this is 18446744073709548016. The column holds signed 64-bit
        // values, so it is stored as -3600, and the cast back on reading must give the same
        // unsigned number again.
        second.msgEditPeriod = static_cast<quint64>(-3600);
        QVERIFY(resultOf(settings.upsert(second)));
        // The second upsert replaces the whole row: the attachment limit of the first is NULL
        // again and not merged in, and there is still only one row.
        QCOMPARE(sql("SELECT count(), MaxAttachmentSize, MsgEditPeriod FROM SessionSettings;"),
            QStringLiteral("1|NULL|-3600"));
        QCOMPARE(resultOf(settings.select()), second);
    }

    // Offline queues -----------------------------------------------------

    void offlineSendsComeBackInTheOrderMadeWithNullsForEmptyLists()
    {
        SendActionPayloadDbProviderAsync sends(m_f.db, m_f.pool.get());
        SendActionPayload plain { QStringLiteral("u1"), Chat, QStringLiteral("hi"), {}, {}, {}, std::nullopt };
        // Holds the edge cases of the lists: a default text object, which is written as {} so that
        // the others keep their places, and names with letters outside ASCII. A reply to 0 is
        // stored as 0 and stays distinct from no reply, which is NULL.
        SendActionPayload full { QStringLiteral("u2"), Chat, QStringLiteral("Grüße"),
            { ChatV2::TextObject {}, link(3) }, { QStringLiteral("/tmp/Bericht ä.pdf") },
            { QStringLiteral("~/shared/a.txt") }, 0 };
        QVERIFY(resultOf(sends.upsert(plain)));
        QVERIFY(resultOf(sends.upsert(full)));
        plain.text = QStringLiteral("hi again");
        QVERIFY(resultOf(sends.upsert(plain))); // rewritten: the row moves, its place in the queue stays
        // Read without sorting, the table shows u2 before u1, because rewriting u1 gave it a new
        // row. The select below must still return u1 first, so the place in the queue cannot come
        // from the position of the row.
        QCOMPARE(sql("SELECT UID, TextObjects, FilePaths, ReplyTo FROM OfflineMessage;"),
            QStringLiteral("u2|[{},{\"length\":4,\"offset\":3,\"src\":\"https://example.test/3\",\"type\":\"link\"}]|"
                           "[\"/tmp/Bericht ä.pdf\"]|0\nu1|NULL|NULL|NULL"));
        const auto read = resultOf(sends.select());
        QCOMPARE(read.size(), 2);
        QCOMPARE(read[0].uid, QStringLiteral("u1"));
        QCOMPARE(read[0].text, QStringLiteral("hi again"));
        QVERIFY(!read[0].replyTo);
        QCOMPARE(read[1].uid, QStringLiteral("u2"));
        QCOMPARE(read[1].textObjects, full.textObjects);
        QCOMPARE(read[1].filePaths, full.filePaths);
        QCOMPARE(read[1].storageFilePaths, full.storageFilePaths);
        QCOMPARE(read[1].replyTo, std::optional<qint64>(0));
        // A payload whose uid is not in the queue removes nothing, and that counts as success.
        QVERIFY(resultOf(sends.remove(SendActionPayload { QStringLiteral("nobody") })));
        QVERIFY(resultOf(sends.remove(full)));
        QCOMPARE(resultOf(sends.select()).size(), 1);
        // This is valid JSON but a string where a list is expected. The send itself must still be
        // read, only without file paths.
        sql("UPDATE OfflineMessage SET FilePaths = '\"just text\"';");
        QVERIFY(resultOf(sends.select()).value(0).filePaths.isEmpty());
    }

    void offlineEditsDeletesAndForwardsKeepTheirFields()
    {
        OfflineEditMessageDbProviderAsync edits(m_f.db, m_f.pool.get());
        OfflineDeleteMessageDbProviderAsync deletes(m_f.db, m_f.pool.get());
        ForwardActionPayloadDbProviderAsync forwards(m_f.db, m_f.pool.get());
        // This is 4294967297. Cut down to 32 bits it would become 1, so each of the three queues
        // shows that it carries the full id.
        const qint64 big = (Q_INT64_C(1) << 32) + 1;
        auto voice = attachment(QStringLiteral("v"), QStringLiteral("audio/ogg"));
        voice.audioMessage = true;
        // An attachment without a file id keeps its place in the list but not its content: it
        // reads back as a default attachment, and even the name is gone.
        ChatV2::Attachment noId;
        noId.name = QStringLiteral("orphan");
        const EditMessageOfflineActionData edit { QStringLiteral("e1"), Chat, big, QStringLiteral("new"),
            { voice, noId }, {} };
        // The ids are deliberately unsorted, 16 before 12, and must come back in the order given.
        const DeleteMessageOfflineActionData removal { QStringLiteral("d1"), Chat, { 16, 12, big }, true };
        const ForwardActionPayload forward { QStringLiteral("f1"), Chat, QString(), QStringLiteral("from"), big };
        QVERIFY(resultOf(edits.upsert(edit)));
        QVERIFY(resultOf(deletes.upsert(removal)));
        QVERIFY(resultOf(forwards.upsert(forward)));
        // An edit without text objects stores NULL, and so does a forward without a display name.
        // The forward writes its single id as a plain number, although a deletion stores a list.
        QCOMPARE(
            sql("SELECT MsgID, TextObjects FROM OfflineEditMessage; SELECT IDs, Globally FROM OfflineDeleteMessage; "
                "SELECT MsgIDs, DisplayName FROM OfflineForwardMessage;"),
            QStringLiteral("4294967297|NULL\n[16,12,4294967297]|1\n4294967297|NULL"));
        const auto readEdit = resultOf(edits.select()).value(0);
        QCOMPARE(readEdit.messageId, big);
        QCOMPARE(readEdit.files.size(), 2);
        QCOMPARE(readEdit.files[0], voice);
        QCOMPARE(readEdit.files[1], ChatV2::Attachment());
        QVERIFY(readEdit.textObjects.isEmpty());
        const auto readRemoval = resultOf(deletes.select()).value(0);
        QCOMPARE(readRemoval.ids, removal.ids);
        QVERIFY(readRemoval.globally);
        const auto readForward = resultOf(forwards.select()).value(0);
        QCOMPARE(readForward.messageId, big);
        QVERIFY(readForward.displayName.isNull());

        // Here the voice mark is a bare string and the width has no height. Neither is taken over:
        // the file is no voice message and has no dimensions, unlike a row of the File table,
        // where a lone width reads back half set.
        sql("UPDATE OfflineEditMessage SET Files = "
            "'[{\"name\":\"a\",\"fileID\":\"b\",\"attr\":\"AudioMsg\",\"width\":3}]';");
        const auto odd = resultOf(edits.select()).value(0).files.value(0);
        QVERIFY(!odd.audioMessage.value_or(false));
        QVERIFY(!odd.dimensions);
    }

    // Fronts -------------------------------------------------------------

    void aNullPoolGivesCancelledFuturesAndCreatesNothing()
    {
        // Without a pool there is no thread to run on. Each call must answer at once with a
        // finished, cancelled future, so that nobody waits for a result that never comes.
        AsyncChatDbProvider chats(m_f.db, nullptr);
        AsyncMessageDbProvider messages(m_f.db, Chat, nullptr);
        const auto read = chats.select();
        QVERIFY(read.isCanceled() && read.isFinished());
        const auto written = messages.upsert(message(1));
        QVERIFY(written.isCanceled() && written.isFinished());
        // Neither building the fronts nor calling them may open the database, since opening would
        // already create the file.
        QVERIFY(!QFile::exists(file()));
    }

    void aFrontDestroyedWithQueuedWorkLetsItRunAndAnswersInQueueOrder()
    {
        QSemaphore hold;
        QThreadPool* pool = m_f.pool.get();
        // Takes up the pool's only thread, so that all calls below pile up in the queue and the
        // front can be destroyed while its work has not yet begun.
        pool->start([&hold]() { hold.acquire(); }); // nothing runs until released
        auto cached = std::make_unique<AsyncMessageDbProvider>(m_f.db, Chat, pool);
        AsyncMessageDbProvider second(m_f.db, Chat, pool);
        const QFuture<bool> first = cached->upsert(message(1, QStringLiteral("first")));
        const QFuture<bool> replaced = second.upsert(message(1, QStringLiteral("second")));
        // Queued last and through the first front, but it must see what the second one wrote,
        // because both share the same pool and its single thread works in the order of the calls.
        const QFuture<QList<ChatV2::Message>> read = cached->selectLast(5);
        cached.reset(); // queued work still runs against its providers
        hold.release();
        QVERIFY(resultOf(first));
        QVERIFY(resultOf(replaced));
        // The body "second" proves the order: both writes hit message 1, and the read ran after
        // the later one, even though the front that asked for it was already gone.
        QCOMPARE(resultOf(read).value(0).body, QStringLiteral("second"));
    }
};

// The main function made here has to set up a GUI application, because the photo test uses QPixmap
// and asks the application for its pixel ratio. The moc output is included below since the class
// with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestChatTables)
#include "tst_chattables.moc"
