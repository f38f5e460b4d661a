// The chat records read from the chat service's JSON and written back: the shared reading
// rules (presence, exact 64-bit integers, names completed with the domain, lists), each
// record's keys, the written forms and their round trips, and hostile input.

#include "../ChatTestSupport.h"

#include "ChatV2/FromJsonParser.h"
#include "ChatV2/JsonHelpers.h"
#include "ChatV2/ToJson.h"

#include <QJsonArray>
#include <QTest>

using namespace ChatV2;
using ChatTest::AssertionLog;
using ChatTest::ids;
using ChatTest::read;

namespace {

// Prints an invalid or unset date as "-", so a missing date shows up in the compared text. A valid
// one is printed with its offset: 10:00 at +0100 becomes "2026-12-29T10:00:00+01:00" and a UTC
// time ends in "Z", so a row checks the offset as well as the moment.
QString date(const QDateTime& time)
{
    return time.isValid() ? time.toString(Qt::ISODate) : QStringLiteral("-");
}

// The type is printed as its number: a bold object of length 2 without a target gives "3:@0+2",
// and a default one gives "0:@0+0".
QString describe(const TextObject& object)
{
    return QStringLiteral("%1:%2@%3+%4").arg(int(object.type)).arg(object.src).arg(object.offset).arg(object.length);
}

// Name, size, file id and type are printed even when empty, while the optional parts are added
// only when present. That is why the expected texts carry runs of blanks: name "a" with nothing
// else gives "a 0" followed by two blanks, and a size after it makes that three.
QString describe(const Attachment& file)
{
    QString text = QStringLiteral("%1 %2 %3 %4").arg(file.name, QString::number(file.size), file.fileId, file.type);
    if (file.dimensions) {
        text += QStringLiteral(" %1x%2").arg(file.dimensions->width()).arg(file.dimensions->height());
    }
    if (file.audioMessage) {
        text += QStringLiteral(" voice");
    }
    if (file.thumbnail) {
        text += QStringLiteral(" thumb=%1/%2").arg(file.thumbnail->first, file.thumbnail->second);
    }
    return text;
}

/// Every field of a chat, so that one comparison checks a whole row.
QString describe(const ChatInfo& chat)
{
    // Taken once, then spread over the six numbers of the "pointers=" part in the order ack, read,
    // user ack, user read, clear, oldest.
    const ChatPointers p = chat.pointers();
    // The values are filled in by position, so the chain of arguments below must keep the order of
    // the numbered places. Flags come out as 0 or 1 and enumerations as their numbers, which is
    // the form the expected rows use.
    return QStringLiteral("%1 type=%2 name=%3 unread=%4 hidden=%5 pinned=%6 muted=%7 activity=%8 "
                          "pointers=%9/%10/%11/%12/%13/%14 pins=%15 draft=%16 members=%17 photo=%18 "
                          "inviter=%19 role=%20 fwd=%21 restrictions=%22 conf=%23 peers=%24")
        .arg(chat.chatName())
        .arg(int(chat.type()))
        .arg(chat.displayName())
        .arg(chat.unread())
        .arg(chat.isHidden())
        .arg(chat.isPinned())
        .arg(chat.isMuted())
        .arg(date(chat.lastActivity()))
        .arg(p.chatAckId)
        .arg(p.chatReadId)
        .arg(p.userAckId)
        .arg(p.userReadId)
        .arg(p.clearId)
        .arg(p.oldestId)
        .arg(ids(chat.pinnedMessages()))
        .arg(chat.draft().body)
        .arg(chat.memberCount())
        .arg(chat.photoHash())
        .arg(chat.invitation().inviter.userName())
        .arg(int(chat.role()))
        .arg(chat.forwardProhibited())
        .arg(int(chat.restrictions()))
        .arg(chat.conferenceData().subject)
        .arg(chat.nPeers());
}

// Flattens a message into one line, with its lists in brackets. List elements are joined by "; ",
// so an empty attachment still leaves a visible trace between the separators and a lost or added
// element changes the text.
QString describe(const Message& message)
{
    QStringList files;
    for (const Attachment& file : message.files) {
        files << describe(file);
    }
    QStringList objects;
    for (const TextObject& object : message.objects) {
        objects << describe(object);
    }
    QStringList operation;
    const auto attributes = message.serviceOperation.attributes();
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        // The type name is printed beside the value because the text alone can't tell 5 stored as
        // an integer from 5 stored as a double; "msgID=5(qlonglong)" settles it.
        operation << QStringLiteral("%1=%2(%3)").arg(it.key(), it.value().toString(), it.value().typeName());
    }
    return QStringLiteral("%1 #%2 from=%3/%4 date=%5 body=%6 reply=%7 files=[%8] objects=[%9] op=[%10] "
                          "edited=%11 fwd=%12/%13/%14 pinned=%15 deleted=%16")
        .arg(message.chatName)
        .arg(message.id)
        .arg(message.sender.userName(), message.sender.realName())
        .arg(date(message.date))
        .arg(message.body)
        .arg(message.replyId)
        .arg(files.join(QStringLiteral("; ")))
        .arg(objects.join(QStringLiteral("; ")))
        .arg(operation.join(QLatin1Char(' ')))
        .arg(date(message.editDate))
        .arg(message.origFrom.userName())
        .arg(message.origMsgId)
        .arg(message.origChatName)
        .arg(message.pinned)
        .arg(message.deleted);
}

// Turns the written record into the exact text that would be stored, so key order, escaping and
// number forms are all part of the comparison.
QString text(const QCborMap& json)
{
    return QString::fromUtf8(JsonHelpers::toCompactJson(json));
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in "_data" fills the table
// for the slot of the same name, which then runs once per row. The tests share no members: each
// builds its own parser, records and log, so they can run alone or in any order.
class TestChatRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The third column holds the reports a read must raise, word for word, in the form "condition
    // | message". An empty list demands that the read stays silent.
    void integersAreReadExactlyOrDefaulted_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<QStringList>("reports");
        const QStringList none;
        const QStringList notNumber { QStringLiteral("ok | Convert QVariant to qint64 failed!") };
        const QStringList null { QStringLiteral("!variant.isNull() | Convert QJsonValue to QVariant failed!") };
        // A missing key and a null both give the default, but only the null is reported. Absence
        // is normal for an optional key, so a report here would be noise.
        QTest::newRow("missing key, silently") << QByteArray("{}") << qint64(-1) << none;
        QTest::newRow("number") << QByteArray(R"({"v":42})") << qint64(42) << none;
        QTest::newRow("numeric text") << QByteArray(R"({"v":"42"})") << qint64(42) << none;
        QTest::newRow("boolean") << QByteArray(R"({"v":true})") << qint64(1) << none;
        QTest::newRow("fraction rounds") << QByteArray(R"({"v":1.6})") << qint64(2) << none;
        // 2^53 + 1 is the first whole number a double can't hold. If the value passed through a
        // double on its way, it would come back as 9007199254740992 and this row would fail.
        QTest::newRow("above 2^53 as number")
            << QByteArray(R"({"v":9007199254740993})") << qint64(9007199254740993LL) << none;
        // The largest signed 64-bit value, sent as text; one more would no longer fit.
        QTest::newRow("above 2^53 as text")
            << QByteArray(R"({"v":"9223372036854775807"})") << qint64(9223372036854775807LL) << none;
        QTest::newRow("letters") << QByteArray(R"({"v":"abc"})") << qint64(-1) << notNumber;
        QTest::newRow("null") << QByteArray(R"({"v":null})") << qint64(-1) << null;
        QTest::newRow("array") << QByteArray(R"({"v":[1]})") << qint64(-1) << notNumber;
        QTest::newRow("object") << QByteArray(R"({"v":{"a":1}})") << qint64(-1) << notNumber;
        // A number too large for the type must give the default and a report, not a wrapped or
        // clamped value. The next row checks the same at the negative end.
        QTest::newRow("beyond 64 bits") << QByteArray(R"({"v":1e300})") << qint64(-1) << notNumber;
        QTest::newRow("far below 64 bits") << QByteArray(R"({"v":-1e300})") << qint64(-1) << notNumber;
    }
    void integersAreReadExactlyOrDefaulted()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, expected);
        QFETCH(QStringList, reports);
        // Created before the read, so that the reports raised during it are collected.
        AssertionLog log;
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        // The default is -1 rather than 0, so that a failed read can't be mistaken for a value
        // that was really 0. For the missing key, value() returns an undefined JSON value, which
        // differs from null.
        QCOMPARE(JsonHelpers::toQInt64(object.value(QLatin1String("v")), -1), expected);
        QCOMPARE(log.reports(), reports);
    }

    // Here a failed read gives no value at all instead of a default, printed as "none". The
    // expected value is text because the largest one, 2^64 - 1, doesn't fit a signed 64-bit
    // column.
    void sizesAreUnsignedAndBounded_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("reportCount");
        QTest::newRow("missing key, silently") << QByteArray("{}") << QString("none") << 0;
        QTest::newRow("number") << QByteArray(R"({"v":1048576})") << QString("1048576") << 0;
        QTest::newRow("largest as text") << QByteArray(R"({"v":"18446744073709551615"})")
                                         << QString("18446744073709551615") << 0;
        // A negative number must not wrap round into a huge unsigned size: -5 gives no value and
        // one report.
        QTest::newRow("negative is no size") << QByteArray(R"({"v":-5})") << QString("none") << 1;
        QTest::newRow("beyond 64 bits") << QByteArray(R"({"v":1e30})") << QString("none") << 1;
        QTest::newRow("null") << QByteArray(R"({"v":null})") << QString("none") << 1;
        QTest::newRow("letters") << QByteArray(R"({"v":"big"})") << QString("none") << 1;
    }
    void sizesAreUnsignedAndBounded()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QFETCH(int, reportCount);
        AssertionLog log;
        const auto value
            = JsonHelpers::toUnsignedInt64(QJsonDocument::fromJson(json).object().value(QLatin1String("v")));
        QCOMPARE(value ? QString::number(*value) : QStringLiteral("none"), expected);
        // Only the number of reports is compared here, not their wording.
        QCOMPARE(log.reports().size(), reportCount);
    }

    // The rows hold no expected dates, because the test asks Qt's own RFC 2822 parser for them. A
    // new form can be covered by adding its text alone, whether Qt accepts or refuses it.
    void datesReadAsQtReadsThem_data()
    {
        QTest::addColumn<QString>("text");
        // Besides ordinary dates, the texts vary one thing at a time: no weekday, a weekday that
        // doesn't match the date, no seconds, a leap day, a zone name or trailing comment, a
        // missing blank, lower case, an impossible hour, day, second or offset, an ISO date and a
        // shortened offset.
        const char* const texts[] = { "Tue, 29 Dec 2026 10:00:00 +0000", "29 Dec 2026 10:00:00 +0100",
            "Tue, 9 Dec 2026 23:59:59 -0530", "Wed, 29 Dec 2026 10:00 +1400", "Tue, 29 Feb 2028 10:00:00 +0000",
            "Tue, 29 Dec 2026 10:00:00 -0000", "Tue, 29 Dec 2026 10:00:00 GMT", "Tue, 29 Dec 2026 10:00:00 +0000 (UTC)",
            "Tue,29 Dec 2026 10:00:00 +0000", "Tue, 29 Dec 2026 25:00:00 +0000", "Tue, 31 Feb 2026 10:00:00 +0000",
            "tue, 29 dec 2026 10:00:00 +0000", "Tue, 29 Dec 2026 10:00:60 +0000", "Tue, 29 Dec 2026 10:00:00 +2400",
            "Xyz, 29 Dec 2026 10:00:00 +0000", "2026-12-29T10:00:00Z", "", "Tue, 29 Dec 2026 10:00:00 +01" };
        for (const char* text : texts) {
            // The text itself names the row, which shows the failing form directly; the empty text
            // needs a name of its own.
            QTest::newRow(*text ? text : "empty") << QString::fromLatin1(text);
        }
    }
    void datesReadAsQtReadsThem()
    {
        QFETCH(QString, text);
        const QDateTime expected = QDateTime::fromString(text, Qt::RFC2822Date);
        const QDateTime read = JsonHelpers::toDateTime(text);
        // Validity is compared first, so that a text accepted by one parser and refused by the
        // other fails with a plain yes or no.
        QCOMPARE(read.isValid(), expected.isValid());
        QCOMPARE(read, expected);
        // Two QDateTime values are equal when they mean the same moment, so 10:00 +0100 equals
        // 09:00 UTC. The time spec and the offset therefore need comparisons of their own.
        QCOMPARE(read.timeSpec(), expected.timeSpec());
        QCOMPARE(read.offsetFromUtc(), expected.offsetFromUtc());
    }

    // A name is completed only if it isn't empty, holds no at sign anywhere and a session is there
    // to supply the domain. Completing the empty name would turn "no user" into "@example.test",
    // which looks like a real value.
    void bareNamesGetTheSessionsDomain_data()
    {
        QTest::addColumn<bool>("withSession");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bare name") << true << "bob"
                                   << "bob@example.test";
        QTest::newRow("name with a domain") << true << "bob@other.test"
                                            << "bob@other.test";
        QTest::newRow("at sign anywhere") << true << "@bob"
                                          << "@bob";
        QTest::newRow("empty name") << true << ""
                                    << "";
        QTest::newRow("null session") << false << "bob"
                                      << "bob";
    }
    void bareNamesGetTheSessionsDomain()
    {
        QFETCH(bool, withSession);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        // A parser built without arguments has no session and so no domain to add; it must return
        // the name as it came.
        const FromJsonParser parser = withSession ? FromJsonParser(ChatTest::aliceSession()) : FromJsonParser();
        QCOMPARE(parser.appendDomain(name), expected);
    }

    void aChatReadsItsKeys_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("reports");
        // The tail shared by the rows in which the chat keeps its default values. A row puts name,
        // type and display name in front of it, and rows with one deviation replace just that
        // part.
        const QString defaults
            = QStringLiteral(" unread=0 hidden=0 pinned=0 muted=0 activity=- pointers=0/0/0/0/0/0 pins= "
                             "draft= members=0 photo= inviter= role=0 fwd=0 restrictions=0 conf= peers=0");
        // Without a "type" key the chat is a dialog, type 0, named by "realName"; the "subject" is
        // ignored even though it is present.
        QTest::newRow("a dialog takes the peer's real name")
            << QByteArray(R"({"chatName":"bob","realName":"Bob","subject":"ignored"})")
            << QString("bob@example.test type=0 name=Bob" + defaults) << QStringList();
        // It is the presence of the "type" key that makes a group, not its value: the word
        // "dialog" still gives type 1, and the name then comes from "subject" instead of
        // "realName".
        QTest::newRow("any type makes a group, even dialog")
            << QByteArray(R"({"chatName":"g1","type":"dialog","subject":"Team","realName":"ignored"})")
            << QString("g1@example.test type=1 name=Team" + defaults) << QStringList();
        // Mixes numbers with numeric text ("3" unread, pinned message "7") and has one pointer
        // above 2^53. A restriction is set by the value false: "sendFiles":false gives flag 16,
        // while the unknown key adds nothing. The inviter's bare name is completed, and a chat
        // name with a domain is left as it is.
        QTest::newRow("every key")
            << QByteArray(R"({"chatName":"g2@conf.test","type":"group","subject":"S","nUnread":"3","hidden":true,
                "pinned":true,"muted":true,"tLastActivity":"Tue, 29 Dec 2026 10:00:00 +0100","chatAckID":1,"chatReadID":2,
                "userAckID":3,"userReadID":4,"clearID":5,"oldestID":9007199254740993,"pinMsgs":[3,"7"],
                "draft":{"body":"hi"},"nMembers":4,"photoHash":"ab","invitation":{"byUserName":"carol"},
                "role":"owner","fwdProhibited":true,"restrictions":{"sendFiles":false,"unknown":1},
                "conference":{"subject":"Call"},"nPeers":2})")
            << QString(
                   "g2@conf.test type=1 name=S unread=3 hidden=1 pinned=1 muted=1 activity=2026-12-29T10:00:00+01:00 "
                   "pointers=1/2/3/4/5/9007199254740993 pins=3,7 draft=hi members=4 photo=ab "
                   "inviter=carol@example.test role=2 fwd=1 restrictions=16 conf=Call peers=2")
            << QStringList();
        // The two pointers sit side by side to show that one bad value doesn't disturb its
        // neighbour: the null reads as 0 with one report, and "12" still reads as 12.
        QTest::newRow("a null pointer reads 0 and is reported")
            << QByteArray(R"({"chatName":"bob","chatAckID":null,"chatReadID":"12"})")
            << QString("bob@example.test type=0 name=" + QString(defaults).replace("pointers=0/0/", "pointers=0/12/"))
            << QStringList { QStringLiteral("!variant.isNull() | Convert QJsonValue to QVariant failed!") };
        // The number in place of a chat name reads as an empty name, which isn't completed with
        // the domain, so the expected text starts with a blank. The text "yes" doesn't count as
        // true. Of all these wrong types only the pinned message is reported: the object counts as
        // one element, fails to convert and leaves a 0 in the list.
        QTest::newRow("wrong types read as empty values")
            << QByteArray(R"({"chatName":7,"hidden":"yes","realName":["x"],"restrictions":"all","pinMsgs":{"a":1}})")
            << QString(" type=0 name=" + QString(defaults).replace("pins= ", "pins=0 "))
            << QStringList { QStringLiteral(
                   "ok | Convert QVariant to qint64 failed!") }; // a single object is a list of one
        QTest::newRow("an empty restrictions object gives no flags")
            << QByteArray(R"({"chatName":"bob","restrictions":{}})")
            << QString("bob@example.test type=0 name=" + defaults) << QStringList();
    }
    void aChatReadsItsKeys()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QFETCH(QStringList, reports);
        AssertionLog log;
        const ChatInfo chat
            = FromJsonParser(ChatTest::aliceSession()).fromJson<ChatInfo>(QJsonDocument::fromJson(json).object());
        QCOMPARE(describe(chat), expected);
        QCOMPARE(log.reports(), reports);
    }

    void chatsCompareByIdentityAndOrderByName()
    {
        ChatInfo a;
        a.setChatName(QStringLiteral("a@x"));
        a.setDisplayName(QStringLiteral("A"));
        // A copy of the first chat, changed below in its unread count, read pointer and draft.
        // These change during normal use, so they must not make it a different chat.
        ChatInfo b = a;
        b.setUnread(5);
        b.setChatReadId(9);
        Draft draft;
        draft.body = QStringLiteral("unsent");
        b.setDraft(draft);
        QVERIFY(a.equal(b));
        QVERIFY(a == b);
        // The type does belong to the identity: the same name as a dialog and as a group means two
        // different chats.
        b.setChatType(ChatType::Group);
        QVERIFY(a != b);

        ChatInfo c;
        c.setChatName(QStringLiteral("B@x"));
        // The display names are chosen to sort the other way round, "Z" after "A", so an ordering
        // by display name would fail the next check.
        c.setDisplayName(QStringLiteral("Z"));
        QVERIFY(c < a); // by name alone, case-sensitively: "B" sorts before "a"
        QVERIFY(!(a < c));

        // A reply without any text is already a draft worth keeping, so a reply id alone is enough
        // for hasDraft().
        ChatInfo replyOnly;
        Draft reply;
        reply.replyId = 4;
        replyOnly.setDraft(reply);
        QVERIFY(replyOnly.hasDraft());
        QVERIFY(!ChatInfo().hasDraft());
        QVERIFY(ChatInfo().isNull());
    }

    void aMessageReadsItsKeys_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty object")
            << QByteArray("{}")
            << QString(" #0 from=/ date=- body= reply=0 files=[] objects=[] op=[] edited=- fwd=/0/ pinned=0 deleted=0");
        // One id comes as a number and one as text, both above 2^53, and both must survive
        // exactly.
        QTest::newRow("ordinary message with big ids")
            << QByteArray(R"({"chatName":"bob","fromName":"bob","realName":"Bob","msgID":9007199254740995,
                "date":"Tue, 29 Dec 2026 10:00:00 +0000","body":"hi","replyID":"9007199254740993","pinned":true})")
            << QString("bob@example.test #9007199254740995 from=bob@example.test/Bob date=2026-12-29T10:00:00Z body=hi "
                       "reply=9007199254740993 files=[] objects=[] op=[] edited=- fwd=/0/ pinned=1 deleted=0");
        // The original sender and the original chat are completed with the domain just like the
        // direct names. The edit date keeps its own offset of +02:00 instead of being turned into
        // UTC.
        QTest::newRow("forwarded, edited and deleted")
            << QByteArray(R"({"chatName":"g@c","msgID":3,"fwdInfo":{"origFromName":"carol","origFromRealName":"C",
                "origChatName":"old","origMsgID":8},"editDate":"Wed, 30 Dec 2026 08:00:00 +0200","deleted":true})")
            << QString("g@c #3 from=/ date=- body= reply=0 files=[] objects=[] op=[] edited=2026-12-30T08:00:00+02:00 "
                       "fwd=carol@example.test/8/old@example.test pinned=0 deleted=1");
        // An element of the wrong type keeps its place as an empty record, so the list stays as
        // long as the one received: the 7 gives the blank attachment after "; ". Style words are
        // compared with case, so "Bold" gives type 0 where "bold" gives 3.
        QTest::newRow("files and objects, an element that is no object gives an empty one")
            << QByteArray(R"({"msgID":1,"files":[{"name":"a.png","size":10,"fileID":"f1","type":"image/png",
                "width":2,"height":3},7],"objects":[{"type":"bold","offset":0,"length":2},{"type":"Bold"}]})")
            << QString(" #1 from=/ date=- body= reply=0 files=[a.png 10 f1 image/png 2x3;  0  ] "
                       "objects=[3:@0+2; 0:@0+0] op=[] edited=- fwd=/0/ pinned=0 deleted=0");
        // Unlike a chat's "pinMsgs" or a draft's "objects", where a single value counts as a list
        // of one, a message takes its files and objects only from real arrays.
        QTest::newRow("a single object is no list of files here")
            << QByteArray(R"({"msgID":1,"files":{"name":"a"},"objects":{"type":"bold"}})")
            << QString(" #1 from=/ date=- body= reply=0 files=[] objects=[] op=[] edited=- fwd=/0/ pinned=0 deleted=0");
        // Whole numbers stay exact 64-bit integers (Qt's JSON keeps the parsed integer).
        QTest::newRow("a service operation completes its users and keeps numbers exactly")
            << QByteArray(R"({"msgID":2,"serviceOperation":{"type":"userRemoved","userName":"bob","removedBy":"c@d",
                "msgID":5,"hasFiles":false}})")
            << QString(
                   " #2 from=/ date=- body= reply=0 files=[] objects=[] op=[hasFiles=false(bool) msgID=5(qlonglong) "
                   "removedBy=c@d(QString) type=userRemoved(QString) userName=bob@example.test(QString)] "
                   "edited=- fwd=/0/ pinned=0 deleted=0");
    }
    void aMessageReadsItsKeys()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const Message message
            = FromJsonParser(ChatTest::aliceSession()).fromJson<Message>(QJsonDocument::fromJson(json).object());
        QCOMPARE(describe(message), expected);
    }

    // The words are matched with case. A word that isn't known gives type 0 rather than an error,
    // so an operation the client doesn't know can still be carried along.
    void serviceOperationsAreKnownByTheirWord_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("type");
        QTest::newRow("group created") << "groupCreated" << 1;
        QTest::newRow("user joined") << "userJoined" << 3;
        QTest::newRow("conference removed") << "confRemoved" << 11;
        QTest::newRow("other capitals") << "GroupCreated" << 0;
        QTest::newRow("unknown word") << "somethingNew" << 0;
    }
    void serviceOperationsAreKnownByTheirWord()
    {
        QFETCH(QString, word);
        QFETCH(int, type);
        ServiceOperation operation;
        QVERIFY(!operation.isValid());
        operation.setAttribute(ServiceOperation::Attribute::Type, word);
        // Setting an attribute is enough to make the operation valid, even when the word is
        // unknown and type() is 0.
        QVERIFY(operation.isValid());
        QCOMPARE(int(operation.type()), type);
        // The word is kept as received, so it can be read back even where type() can't name it.
        QCOMPARE(operation.rawAttribute(QStringLiteral("type")).toString(), word);
        // An attribute that was never set comes back as an invalid QVariant, which sets it apart
        // from one that is set but empty.
        QVERIFY(!operation.attribute(ServiceOperation::Attribute::Subject).isValid());
    }

    void attachmentsReadTheirOptionalParts_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain file") << QByteArray(R"({"name":"a.txt","size":"5","fileID":"f","type":"text/plain"})")
                                    << "a.txt 5 f text/plain";
        // Both keys must be present before the attachment has dimensions at all; a lone width is
        // dropped.
        QTest::newRow("width without height has no size") << QByteArray(R"({"name":"a","width":4})") << "a 0  ";
        // Width and height don't accept numeric text, though "size" does in the row above: the
        // text "4" reads as 0, and since both keys are present the result is 0x3.
        QTest::newRow("width as text reads 0") << QByteArray(R"({"name":"a","width":"4","height":3})") << "a 0   0x3";
        QTest::newRow("voice message") << QByteArray(R"({"name":"v.ogg","attr":"audioMsg"})") << "v.ogg 0   voice";
        QTest::newRow("other attribute is no voice message") << QByteArray(R"({"name":"v","attr":"audio"})") << "v 0  ";
        QTest::newRow("thumbnail needs both keys") << QByteArray(R"({"name":"p","thumbnail":"AAA"})") << "p 0  ";
        QTest::newRow("thumbnail") << QByteArray(R"({"name":"p","thumbnail":"AAA","thumbnailType":"image/jpeg"})")
                                   << "p 0   thumb=AAA/image/jpeg";
    }
    void attachmentsReadTheirOptionalParts()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // No session is needed, since nothing in these rows depends on the domain.
        QCOMPARE(describe(FromJsonParser().fromJson<Attachment>(QJsonDocument::fromJson(json).object())), expected);
    }

    // The records are written while the table is being filled, so each row already holds finished
    // text and the test only compares two strings. The expected keys stand in alphabetical order
    // whatever the order of the fields.
    void recordsAreWrittenInTheirStoredForms_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("expected");
        // The target holds an ampersand and quotes to check the escaping: the quotes get a
        // backslash and the ampersand stays as it is. The length of 2^53 + 1 must be written digit
        // for digit.
        TextObject link { TextObject::link, QStringLiteral("https://x.test/?a=1&b=\"2\""), 3, 9007199254740993LL };
        TextObject bold { TextObject::bold, QString(), 0, 4 };
        QTest::newRow("text object of type none") << text(toJson(TextObject())) << "{}";
        QTest::newRow("link keeps its target, big numbers exact")
            << text(toJson(link))
            << "{\"length\":9007199254740993,\"offset\":3,\"src\":\"https://x.test/"
               "?a=1&b=\\\"2\\\"\",\"type\":\"link\"}";
        QTest::newRow("plain style has no src") << text(toJson(bold)) << R"({"length":4,"offset":0,"type":"bold"})";

        // A negative reply id counts as no reply and the date is left out, so a draft with just
        // these two is written as an empty object.
        Draft empty;
        empty.replyId = -3;
        empty.date = QDateTime::currentDateTimeUtc();
        QTest::newRow("empty draft, negative reply id, never the date") << text(toJson(empty)) << "{}";
        Draft full;
        full.body = QStringLiteral("see");
        // The none object is written as "{}" inside the list instead of being skipped, so the
        // number and order of the objects stay the same.
        full.objects = { TextObject(), bold };
        full.replyId = 9007199254740993LL;
        QTest::newRow("draft with a none object inside")
            << text(toJson(full))
            << R"({"body":"see","objects":[{},{"length":4,"offset":0,"type":"bold"}],"replyID":9007199254740993})";

        // The file id decides whether anything is written: without it even the name is dropped.
        Attachment noId;
        noId.name = QStringLiteral("a");
        QTest::newRow("attachment without file id") << text(toJson(noId)) << "{}";
        Attachment image;
        image.name = QStringLiteral("p.png");
        image.fileId = QStringLiteral("f9");
        // Above the 32-bit range, so a size cut down to an int would show in the text.
        image.size = 5000000000LL;
        image.type = QStringLiteral("image/png");
        image.dimensions = QSize(640, 480);
        image.thumbnail = Thumbnail(QStringLiteral("AAA"), QStringLiteral("image/jpeg"));
        image.audioMessage = true;
        QTest::newRow("attachment with every part")
            << text(toJson(image))
            << R"({"attr":"audioMsg","fileID":"f9","height":480,"name":"p.png","size":5000000000,"thumbnail":"AAA","thumbnailType":"image/jpeg","type":"image/png","width":640})";

        Invitation invitation;
        invitation.inviter = User(QStringLiteral("bob@x"), QStringLiteral("Bob"));
        // The offset is given in seconds: 3600 is written as "+0100". The written form has no
        // weekday, a form that toDateTime() is also tested with.
        invitation.invited = QDateTime(QDate(2026, 12, 29), QTime(10, 0), Qt::OffsetFromUTC, 3600);
        QTest::newRow("invitation, always all three keys")
            << text(toJson(invitation))
            << R"({"byRealName":"Bob","byUserName":"bob@x","tInvited":"29 Dec 2026 10:00:00 +0100"})";
    }
    void recordsAreWrittenInTheirStoredForms()
    {
        QFETCH(QString, written);
        QFETCH(QString, expected);
        QCOMPARE(written, expected);
    }

    void storedFormsReadBackUnchanged()
    {
        // Has no session, so names are not completed here; the ones used already carry an at sign.
        const FromJsonParser parser;
        // Goes through real JSON text rather than handing the map over directly, so escaping,
        // UTF-8 and the digits of large numbers are part of the round trip.
        const auto reread
            = [](const QCborMap& json) { return QJsonDocument::fromJson(JsonHelpers::toCompactJson(json)).object(); };

        Draft draft;
        // Letters outside ASCII and characters that are special in markup must come back
        // unchanged.
        draft.body = QStringLiteral("Grüße <&>");
        draft.objects = { TextObject { TextObject::mention, QStringLiteral("bob@x"), 0, 5 } };
        draft.replyId = 9007199254740993LL;
        const Draft draftBack = parser.fromJson<Draft>(reread(toJson(draft)));
        // The draft is compared field by field with the parts that are written; its date isn't one
        // of them.
        QCOMPARE(draftBack.body, draft.body);
        QCOMPARE(draftBack.objects, draft.objects);
        QCOMPARE(draftBack.replyId, draft.replyId);

        Attachment file;
        file.name = QStringLiteral("v.ogg");
        file.fileId = QStringLiteral("f1");
        file.size = 9007199254740993LL;
        file.type = QStringLiteral("audio/ogg");
        file.audioMessage = true;
        file.dimensions = QSize(1, 2);
        file.thumbnail = Thumbnail(QStringLiteral("T"), QStringLiteral("image/png"));
        QCOMPARE(parser.fromJson<Attachment>(reread(toJson(file))), file);

        Invitation invitation;
        invitation.inviter = User(QStringLiteral("bob@x"), QStringLiteral("Bob"));
        // -18000 seconds is five hours west of UTC, which checks the sign of the offset on the way
        // out and back.
        invitation.invited = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::OffsetFromUTC, -18000);
        const Invitation invitationBack = parser.fromJson<Invitation>(reread(toJson(invitation)));
        QCOMPARE(invitationBack.inviter, invitation.inviter);
        QCOMPARE(invitationBack.invited, invitation.invited);
        // Needed because the comparison above would also accept the same moment at another offset.
        QCOMPARE(invitationBack.invited.offsetFromUtc(), -18000);
    }

    void draftsReadTheirReplyIdWithoutReports()
    {
        // One log covers all the reads below, and its check at the end demands that none of them
        // reported anything. This is where a draft's reply id differs from a chat's pointers: both
        // read a bad value as 0, but the pointers report it.
        AssertionLog log;
        QCOMPARE(read<Draft>(R"({"replyID":"12"})").replyId, qint64(12));
        QCOMPARE(read<Draft>(R"({"replyID":"twelve"})").replyId, qint64(0));
        QCOMPARE(read<Draft>(R"({"replyID":null})").replyId, qint64(0));
        // A single object where a list is expected counts as a list of one.
        QCOMPARE(read<Draft>(R"({"objects":{"type":"italic","length":3}})").objects.size(), 1);
        QCOMPARE(read<Draft>(R"({"date":"Tue, 29 Dec 2026 10:00:00 +0000"})").date,
            QDateTime(QDate(2026, 12, 29), QTime(10, 0), Qt::UTC));
        QCOMPARE(log.reports(), QStringList());
    }

    void chatStatesDefaultTheirDurationAndState()
    {
        AssertionLog log;
        // Without a "duration" the state lasts 5, silently; without a "state" it falls back to
        // typing, and this is reported.
        const ChatState typing = read<ChatState>(R"({"userName":"bob","realName":"Bob"})");
        QCOMPARE(typing.user(), User(QStringLiteral("bob@example.test"), QStringLiteral("Bob")));
        QCOMPARE(typing.duration(), qint64(5));
        QVERIFY(typing.isTyping());
        QVERIFY(typing.isValid());
        QCOMPARE(log.reports(), QStringList { QStringLiteral("false | Unknown state string!") });
        // Emptied so that the final check sees only what is raised from here on.
        log.clear();

        const ChatState recording = read<ChatState>(R"({"userName":"bob","duration":30,"state":"recording"})");
        QVERIFY(recording.isRecording());
        QCOMPARE(recording.duration(), qint64(30));
        // A state without a user isn't valid, even though its word is known.
        QVERIFY(!read<ChatState>(R"({"state":"typing"})").isValid());
        QCOMPARE(StateHelper::StateToString(State::Recording), QStringLiteral("recording"));
        // A value outside the enumeration is written as "typing" and reported. As this is the only
        // report expected below, the check also proves that the reads of "recording" and "typing"
        // were silent.
        QCOMPARE(StateHelper::StateToString(static_cast<State>(9)), QStringLiteral("typing"));
        QCOMPARE(log.reports(), QStringList { QStringLiteral("false | Unhandled enum value!") });
    }

    void groupSettingsAndMembersComeInKeyOrder()
    {
        // The invites arrive as k2 before k1 and come out sorted, because QJsonObject keeps its
        // keys in order. An invite that isn't an object is dropped, hence two and not three, but
        // an invited user with the value 5 is kept, since the key alone already names the user.
        const Settings settings = read<Settings>(R"({"subject":"Team","description":"D",
            "invites":{"k2":{"link":"x.test/sys/imserver.wtlx?join=k2"},"k1":{"link":"L1"},"bad":"text"},
            "invitedUsers":{"zed":{"byUserName":"bob","byRealName":"Bob","realName":"Zed","tInvited":"Tue, 29 Dec 2026 10:00:00 +0000"},
                            "amy@o.test":5}})");
        QCOMPARE(settings.subject, QStringLiteral("Team"));
        QCOMPARE(settings.invites.size(), 2);
        QCOMPARE(settings.invites.at(0).id(), QStringLiteral("k1"));
        QCOMPARE(settings.invites.at(0).link(), QStringLiteral("L1"));
        QCOMPARE(settings.invites.at(1).link(), QStringLiteral("x.test/sys/imserver.wtlx?join=k2"));
        QCOMPARE(settings.invitedUsers.size(), 2);
        QCOMPARE(settings.invitedUsers.at(0).user, User(QStringLiteral("amy@o.test")));
        QCOMPARE(settings.invitedUsers.at(1).user, User(QStringLiteral("zed@example.test"), QStringLiteral("Zed")));
        QCOMPARE(settings.invitedUsers.at(1).inviter, User(QStringLiteral("bob@example.test"), QStringLiteral("Bob")));
        QVERIFY(settings.invitedUsers.at(1).invited.isValid());

        // A member's value is either a role word or an object with details, and both forms are
        // mixed here. The bare keys are completed with the domain, and an empty object still gives
        // a member.
        const QList<Member> members = read<QList<Member>>(R"({"zoe":"admin","bob":{"realName":"Bob","role":"owner",
            "tJoined":"Tue, 29 Dec 2026 10:00:00 +0000"},"carol@c.test":"Owner","dan":{}})");
        QCOMPARE(members.size(), 4);
        // The constructor takes no real name, so it is set separately before the whole record is
        // compared.
        Member bob(QStringLiteral("bob@example.test"), MemberRole::Owner,
            QDateTime(QDate(2026, 12, 29), QTime(10, 0), Qt::UTC));
        bob.setRealName(QStringLiteral("Bob"));
        QCOMPARE(members.at(0), bob);
        QCOMPARE(members.at(1).userName(), QStringLiteral("carol@c.test"));
        QCOMPARE(members.at(1).role(), MemberRole::Member); // the role words are compared with case
        QCOMPARE(members.at(2).userName(), QStringLiteral("dan@example.test"));
        QCOMPARE(members.at(3).role(), MemberRole::Admin);
        // A bare role word carries no joining date, so the date stays null instead of taking a
        // made-up value.
        QVERIFY(members.at(3).joined().isNull());
    }

    void hostileDocumentsNeverCrashTheReaders()
    {
        // Given a chat whose lists are huge and of every wrong type
        QJsonArray pins;
        QJsonArray files;
        for (int i = 0; i < 200000; ++i) {
            // Repeats number, text, null: index 3 holds the number 3, index 4 the text "x" and
            // index 5 a null.
            pins.append(i % 3 == 0 ? QJsonValue(i) : i % 3 == 1 ? QJsonValue(QStringLiteral("x")) : QJsonValue());
            if (i < 20000) {
                // Even places hold objects whose name is a number instead of text, odd places hold
                // arrays instead of objects.
                files.append(i % 2 ? QJsonValue(QJsonArray { 1, 2 }) : QJsonValue(QJsonObject { { "name", i } }));
            }
        }
        QJsonObject chat { { "chatName", "bob" }, { "pinMsgs", pins } };
        // The list of pins is used again as "objects", so none of its 200000 elements is an
        // object.
        QJsonObject message { { "msgID", "1" }, { "files", files }, { "objects", pins } };
        // When they are read, the failed conversions are reported and defaulted, nothing more
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        // The message handler set above swallows the output for these two reads; about two thirds
        // of the 200000 pins fail to convert.
        const ChatInfo info = FromJsonParser(ChatTest::aliceSession()).fromJson<ChatInfo>(chat);
        const Message read = FromJsonParser(ChatTest::aliceSession()).fromJson<Message>(message);
        // Passing nullptr brings back Qt's default handler, before the comparisons, so that later
        // output is seen again.
        qInstallMessageHandler(nullptr);
        // The full length must be kept: a bad element becomes 0 in its place, so the good ones
        // don't move.
        QCOMPARE(info.pinnedMessages().size(), 200000);
        QCOMPARE(info.pinnedMessages().at(3), qint64(3));
        QCOMPARE(info.pinnedMessages().at(4), qint64(0));
        QCOMPARE(read.files.size(), 20000);
        QCOMPARE(read.objects.size(), 200000);
        QCOMPARE(read.objects.at(0).type, TextObject::none);
    }

    // The second column is the number of keys in the object returned. Refused text gives an empty
    // object, so 0 stands for refusal in these rows.
    void documentsFromOutsideAreBoundedAndMustBeObjects_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("keys");
        QTest::newRow("object") << QByteArray(R"({"id":"1","a":2})") << 2;
        QTest::newRow("array") << QByteArray("[1,2]") << 0;
        QTest::newRow("broken") << QByteArray(R"({"id":)") << 0;
        QTest::newRow("empty") << QByteArray() << 0;
        // 5000 opening brackets that never close, to check that deep nesting is turned down rather
        // than followed until the stack runs out.
        QTest::newRow("nested too deep") << QByteArray(5000, '[') << 0;
        // Well-formed JSON that is 8 bytes longer than the bound, 6 before the filling and 2 after
        // it, so it is the size alone that gets it refused.
        QTest::newRow("larger than the bound")
            << QByteArray("{\"a\":\"") + QByteArray(FromJsonParser::MaxDocumentSize, 'x') + QByteArray("\"}") << 0;
    }
    void documentsFromOutsideAreBoundedAndMustBeObjects()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, keys);
        QCOMPARE(FromJsonParser(ChatTest::aliceSession()).parseObject(text).size(), keys);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The generated file included
// below holds the meta-object code for the test class, which is necessary because the class is
// declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestChatRecords)
#include "tst_chatrecords.moc"
