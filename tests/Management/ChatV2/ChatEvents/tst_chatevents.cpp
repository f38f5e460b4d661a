// The chat service's replies and events read into their records, and the records' own rules:
// presence of the fields an update carries, the optional parts of a message event, the rights
// model of groups and the kinds.

#include "../ChatTestSupport.h"

#include "ChatV2/Events.h"
#include "ChatV2/FromJsonParser.h"
#include "ChatV2/MetaTypes.h"

#include <QTest>

using namespace ChatV2;
using ChatTest::AssertionLog;
using ChatTest::ids;
using ChatTest::read;

namespace {

/// The present fields of an update as "field=value", in field order.
QString describe(const ChatUpdatedEvent& event)
{
    using F = ChatUpdatedEvent::Field;
    // The chat name has no presence flag to ask about, so it comes first in every description,
    // even when empty.
    QStringList parts { event.chatName() };
    // Adds "name=value" only for a present field. The value is worked out before this check runs,
    // so the calls below guard their getters themselves: reading an absent field would log a
    // report and upset the tests that count reports.
    const auto add = [&](F field, const char* name, const QString& value) {
        if (event.hasField(field)) {
            parts << QStringLiteral("%1=%2").arg(QLatin1String(name), value);
        }
    };
    // The Dialog fallback only keeps the getter from being called; an absent type is never
    // printed. The order of these calls, not that of the JSON keys, is the order an expected text
    // must follow.
    add(F::Type, "type", QString::number(int(event.hasField(F::Type) ? event.chatType() : ChatType::Dialog)));
    add(F::Subject, "subject", event.hasField(F::Subject) ? event.subject() : QString());
    // Flags print as 1 or 0, so "hidden=0" means sent as false, while a missing "hidden" means not
    // sent.
    add(F::Hidden, "hidden", event.hasField(F::Hidden) ? QString::number(event.isHidden()) : QString());
    add(F::ClearId, "clear", event.hasField(F::ClearId) ? QString::number(event.clearId()) : QString());
    add(F::OldestId, "oldest", event.hasField(F::OldestId) ? QString::number(event.oldestId()) : QString());
    add(F::ChatReadId, "chatRead", event.hasField(F::ChatReadId) ? QString::number(event.chatReadId()) : QString());
    add(F::ChatAckId, "chatAck", event.hasField(F::ChatAckId) ? QString::number(event.chatAckId()) : QString());
    add(F::UserReadId, "userRead", event.hasField(F::UserReadId) ? QString::number(event.userReadId()) : QString());
    add(F::UserAckId, "userAck", event.hasField(F::UserAckId) ? QString::number(event.userAckId()) : QString());
    add(F::Photo, "photo", event.hasField(F::Photo) ? event.photoHash() : QString());
    add(F::ChatState, "state",
        event.hasField(F::ChatState)
            ? event.chatState().user().userName() + QLatin1Char('/') + QString::number(int(event.chatState().state()))
            : QString());
    add(F::PinnedMessages, "pins", event.hasField(F::PinnedMessages) ? ids(event.pinnedMessages()) : QString());
    add(F::Pinned, "pinned", event.hasField(F::Pinned) ? QString::number(event.pinned()) : QString());
    add(F::Muted, "muted", event.hasField(F::Muted) ? QString::number(event.muted()) : QString());
    // Of the invitation only the inviter's name is shown; its other parts are not checked through
    // this text.
    add(F::Invitation, "inviter", event.hasField(F::Invitation) ? event.invitation().inviter.userName() : QString());
    add(F::nUnread, "unread", event.hasField(F::nUnread) ? QString::number(event.nUnread()) : QString());
    add(F::nMembers, "members", event.hasField(F::nMembers) ? QString::number(event.nMembers()) : QString());
    add(F::Role, "role", event.hasField(F::Role) ? QString::number(int(event.role())) : QString());
    add(F::FwdProhibited, "fwd", event.hasField(F::FwdProhibited) ? QString::number(event.fwdProhibited()) : QString());
    add(F::Restrictions, "restrictions",
        event.hasField(F::Restrictions) ? QString::number(int(event.restrictions())) : QString());
    // The conference too is represented by its subject alone.
    add(F::Conference, "conf", event.hasField(F::Conference) ? event.conferenceData().subject : QString());
    add(F::nPeers, "peers", event.hasField(F::nPeers) ? QString::number(event.nPeers()) : QString());
    // Empty values keep their equals sign, so a null subject followed by a null clear id reads
    // "subject= clear=0".
    return parts.join(QLatin1Char(' '));
}

// Alice's usual session with another server version, for replies whose shape depends on it.
Session sessionAt(const char* version)
{
    Session session = ChatTest::aliceSession();
    session.setVesion(QString::fromLatin1(version));
    return session;
}

} // namespace

// The tests share no state: each parses a short JSON text or builds a record by hand. Where it
// matters that a getter stayed silent or complained, an AssertionLog collects the failed
// conditions as text, in the order they came.
class TestChatEvents : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aChatUpdateCarriesExactlyTheKeysItHas_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The bare name gains alice's domain; names that already have one, like "g@c" in the rows
        // below, are left as they are.
        QTest::newRow("only the chat name") << QByteArray(R"({"chatName":"bob"})") << "bob@example.test";
        // A key with null still counts as sent: the subject becomes empty and the clear id 0, and
        // both are marked present.
        QTest::newRow("null subject and clear id are present and empty")
            << QByteArray(R"({"chatName":"g@c","subject":null,"clearID":null})") << "g@c subject= clear=0";
        QTest::newRow("type is read as a word here")
            << QByteArray(R"({"chatName":"g@c","type":"dialog"})") << "g@c type=0";
        // The flag is set although the value is false, because the key's presence alone decides.
        QTest::newRow("only the keys of the restrictions count")
            << QByteArray(R"({"chatName":"g@c","restrictions":{"sendFiles":false}})") << "g@c restrictions=16";
        // An update that lifts the restrictions must differ from one that does not mention them,
        // so the field is present with the value 0.
        QTest::newRow("empty restrictions are present with no flags")
            << QByteArray(R"({"chatName":"g@c","restrictions":{}})") << "g@c restrictions=0";
        // Ids come both as numbers and as text here. The userAckID is 2^53 + 1, which a double
        // cannot hold: read through one it would turn into 9007199254740992.
        QTest::newRow("every key")
            << QByteArray(R"({"chatName":"g","type":"group","subject":"S","hidden":true,"pinned":false,"muted":true,
                "photoHash":"h","chatState":{"userName":"bob","state":"recording"},"clearID":1,"oldestID":2,
                "chatReadID":3,"chatAckID":4,"userReadID":5,"userAckID":"9007199254740993","nUnread":7,"nMembers":8,
                "pinMsgs":[9,"10"],"invitation":{"byUserName":"carol"},"role":"admin","fwdProhibited":true,
                "conference":{"subject":"Standup"},"nPeers":3})")
            << "g@example.test type=1 subject=S hidden=1 clear=1 oldest=2 chatRead=3 chatAck=4 userRead=5 "
               "userAck=9007199254740993 photo=h state=bob@example.test/1 pins=9,10 pinned=0 muted=1 "
               "inviter=carol@example.test unread=7 members=8 role=1 fwd=1 conf=Standup peers=3";
    }
    void aChatUpdateCarriesExactlyTheKeysItHas()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // Must exist before the parsing below, since the report about a null clear id comes from
        // there.
        AssertionLog log;
        const ChatUpdatedEvent event = FromJsonParser(ChatTest::aliceSession())
                                           .fromJson<ChatUpdatedEvent>(QJsonDocument::fromJson(json).object());
        QCOMPARE(describe(event), expected);
        QCOMPARE(event.type(), EventType::ChatUpdated);
        // Only the null clear id is worth a report.
        QCOMPARE(log.reports().size(), json.contains("\"clearID\":null") ? 1 : 0);
    }

    void anAbsentFieldIsReportedAndEmpty()
    {
        ChatUpdatedEvent event;
        // A single setter marks a single field, which the loop below confirms against the rest.
        event.setNUnread(3);
        QVERIFY(event.hasField(ChatUpdatedEvent::Field::nUnread));
        // Walks the enumeration by number: 0 to 21 are the 22 fields that describe() lists, and 15
        // is nUnread. Inserting a field before nUnread moves that number, and adding one at the
        // end needs a higher bound.
        for (int field = 0; field <= 21; ++field) {
            QCOMPARE(event.hasField(static_cast<ChatUpdatedEvent::Field>(field)), field == 15);
        }
        AssertionLog log;
        // The present field is read first and must leave no trace in the log, as the expected list
        // below has no entry for it.
        QCOMPARE(event.nUnread(), qint64(3));
        // Reading an absent field does not fail: it returns an empty or default value and logs the
        // condition that did not hold.
        QCOMPARE(event.subject(), QString());
        QCOMPARE(event.chatType(), ChatType::Dialog);
        QCOMPARE(event.role(), MemberRole::Member);
        QCOMPARE(event.restrictions(), GroupRights());
        QCOMPARE(event.pinnedMessages(), MessageIds());
        // Five reads of absent fields give five reports, in the order of the calls.
        QCOMPARE(log.reports(),
            QStringList({ "hasField(Field::Subject)", "hasField(Field::Type)", "hasField(Field::Role)",
                "hasField(Field::Restrictions)", "hasField(Field::PinnedMessages)" }));

        event.setSubject(QStringLiteral("first"));
        // Presence comes from calling the setter, not from the value, so setting a null string
        // replaces "first" and leaves the field present.
        event.setSubject(QString());
        QVERIFY(event.hasField(ChatUpdatedEvent::Field::Subject));
        QCOMPARE(event.subject(), QString());
        // The same holds for false, which must not be mistaken for "not sent".
        event.setHidden(false);
        QVERIFY(event.hasField(ChatUpdatedEvent::Field::Hidden));
    }

    void aMessageEventAlwaysHasAnUnreadCount()
    {
        AssertionLog log;
        // A new event already counts its unread number as present, with the value 0, so that
        // getter may be called without asking first. The sender's id has no such default.
        MessageEvent fresh;
        QVERIFY(fresh.hasOptional(MessageEvent::Optional::Unread));
        QVERIFY(!fresh.hasOptional(MessageEvent::Optional::SenderMessageId));
        QCOMPARE(fresh.unreadCount(), qint64(0));
        QCOMPARE(log.reports(), QStringList());
        // Gives an empty string and one report, in contrast to the unread count just read.
        QCOMPARE(fresh.senderMessageId(), QString());
        QCOMPARE(log.reports(), QStringList { QStringLiteral("hasOptional(Optional::SenderMessageId)") });

        const MessageEvent event = read<MessageEvent>(
            R"({"chatName":"bob","fromName":"bob","msgID":9007199254740993,"body":"hi","senderMsgID":"c-1","nUnread":4})");
        QCOMPARE(event.chatName(), QStringLiteral("bob@example.test"));
        // The number stands in the JSON without quotes, and is still expected to the last digit
        // although it lies beyond what a double can represent.
        QCOMPARE(event.message().id, qint64(9007199254740993LL));
        QCOMPARE(event.message().sender.userName(), QStringLiteral("bob@example.test"));
        QCOMPARE(event.senderMessageId(), QStringLiteral("c-1"));
        QCOMPARE(event.unreadCount(), qint64(4));
        // For this count text is not converted: "4" gives 0, unlike the message ids, which are
        // accepted as text.
        QCOMPARE(read<MessageEvent>(R"({"chatName":"bob","nUnread":"4"})").unreadCount(), qint64(0));
        QCOMPARE(event.type(), EventType::Message);
    }

    void messageUpdatesAreToldApartByTheirKeys()
    {
        // Carries the keys of two kinds of update at once, so that the order of the checks decides
        // which record is made.
        const QJsonObject both = ChatTest::object(R"({"chatName":"g","msgIDs":[5,6],"pinned":true,"deleted":true})");
        const FromJsonParser parser(ChatTest::aliceSession());
        // The dispatcher tries the keys in this order; a pin change wins over a deletion.
        QVERIFY(both.contains(QLatin1String("pinned")));
        const MessagePinnedEvent pin = parser.fromJson<MessagePinnedEvent>(both);
        // A pin concerns one message, so only the first of the ids 5 and 6 is taken.
        QCOMPARE(pin.messageId(), qint64(5));
        QVERIFY(pin.pinned());
        QCOMPARE(pin.chatName(), QStringLiteral("g@example.test"));

        // An empty list has no first id, and -1 stands for that.
        QCOMPARE(read<MessagePinnedEvent>(R"({"chatName":"g","msgIDs":[],"pinned":false})").messageId(), qint64(-1));
        const MessageRedactedEvent redacted
            = read<MessageRedactedEvent>(R"({"chatName":"g","msgIDs":[3,"4"],"deleted":1})");
        // The text "4" becomes an id as well, and the order of the list is kept.
        QCOMPARE(redacted.messageIds(), MessageIds({ 3, 4 }));
        // A lone object in place of the list is treated as its only element; as it is no id, the
        // result is one entry of -1.
        QCOMPARE(read<MessageRedactedEvent>(R"({"msgIDs":{"x":1}})").messageIds(), MessageIds({ -1 }));
        // A lone text is not wrapped that way and gives no ids, even though "7" inside a list
        // would be one.
        QCOMPARE(read<MessageRedactedEvent>(R"({"msgIDs":"7"})").messageIds(), MessageIds());

        const MessageUpdatedEvent edit = read<MessageUpdatedEvent>(R"({"chatName":"g","msgIDs":[9007199254740993],
            "body":"new","objects":{"type":"bold","length":3},"files":[{"name":"a","fileID":"f"}],
            "editDate":"Tue, 29 Dec 2026 10:00:00 +0000"})");
        QCOMPARE(edit.messageId(), qint64(9007199254740993LL));
        QCOMPARE(edit.body(), QStringLiteral("new"));
        // Here the lone object is a useful element: "objects" was sent without brackets and still
        // yields one entry.
        QCOMPARE(edit.objects().size(), 1);
        QCOMPARE(edit.attachments().size(), 1);
        QVERIFY(edit.editDate().isValid());
        QCOMPARE(read<MessageUpdatedEvent>(R"({"msgIDs":[]})").messageId(), qint64(-1));
        // The three records share one event type, so code that holds only the type cannot tell
        // which class it has.
        for (const EventType type : { pin.type(), redacted.type(), edit.type() }) {
            QCOMPARE(type, EventType::MessageUpdated);
        }
    }

    void aRemovalAlwaysCarriesItsIds()
    {
        AssertionLog log;
        const MessageRemovedEvent some = read<MessageRemovedEvent>(R"({"chatName":"g","msgIDs":[2,1]})");
        // No removeAll key came, so the field is absent; isRemoveAll() nevertheless answers false
        // without a report, as the empty log further down shows.
        QVERIFY(!some.hasField(MessageRemovedEvent::Field::RemoveAll));
        QVERIFY(!some.isRemoveAll());
        // The ids stay in the order sent, 2 before 1; the chat list, by contrast, sorts its own.
        QCOMPARE(some.messageIds(), MessageIds({ 2, 1 }));
        const MessageRemovedEvent all = read<MessageRemovedEvent>(R"({"chatName":"g","removeAll":true})");
        QVERIFY(all.isRemoveAll());
        // For "remove all" the id list is marked present though empty, so a receiver may read
        // messageIds() without first asking which kind of removal it is.
        QVERIFY(all.hasField(MessageRemovedEvent::Field::MessageIds));
        QCOMPARE(all.messageIds(), MessageIds());
        QCOMPARE(log.reports(), QStringList());

        // Only a record made by hand lacks the ids; reading them then returns an empty list and
        // logs a report.
        MessageRemovedEvent built;
        QCOMPARE(built.messageIds(), MessageIds());
        QCOMPARE(log.reports(), QStringList { QStringLiteral("hasField(Field::MessageIds)") });
    }

    void theChatListSortsItsIdsAndKeepsTheLaterEdit()
    {
        const ChatListEvent list = read<ChatListEvent>(R"({"id":"12","data":[
            {"chatName":"bob","realName":"Bob","hiddenMsgs":[5,2,9],"deletedMsgs":"7",
             "editedMsgs":[{"msgID":4,"editDate":"Tue, 29 Dec 2026 10:00:00 +0000"},
                           {"msgID":4,"editDate":"Wed, 30 Dec 2026 10:00:00 +0000"}],
             "lastMsg":{"chatName":"bob","msgID":9,"body":"last"}},
            {"chatName":"g","type":"group","subject":"Team"}]})");
        QCOMPARE(list.id(), QStringLiteral("12"));
        QCOMPARE(list.data().size(), 2);
        const ChatData first = list.data().at(0);
        QCOMPARE(first.chat.chatName(), QStringLiteral("bob@example.test"));
        // Sent as 5, 2, 9 and expected in rising order.
        QCOMPARE(first.hiddenMessageIds, MessageIds({ 2, 5, 9 }));
        // The text "7" is not a list, so it yields no ids rather than one.
        QCOMPARE(first.deletedMessageIds, MessageIds());
        // Both edits concern message 4, and the edits are kept by message id, so one entry
        // remains.
        QCOMPARE(first.editedMessages.size(), 1);
        // The entry of 30 December replaces that of the 29th; in this text it is later both in the
        // list and by date.
        QCOMPARE(first.editedMessages.value(4).date(), QDate(2026, 12, 30));
        QCOMPARE(first.lastMessage.body, QStringLiteral("last"));
        // For the group the subject serves as the name to display.
        QCOMPARE(list.data().at(1).chat.displayName(), QStringLiteral("Team"));
        // A chat sent without a last message gets an invalid one, so users of the record have to
        // ask isValid().
        QVERIFY(!list.data().at(1).lastMessage.isValid());

        const ChatInfoEvent info = read<ChatInfoEvent>(R"({"id":"13","info":{"chatName":"bob","nUnread":2}})");
        QCOMPARE(info.data().chat.unread(), qint64(2));
        QCOMPARE(info.type(), EventType::ChatInfo);
    }

    void aHistoryPageTakesItsChatFromTheFirstMessage_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("chatName");
        QTest::addColumn<int>("count");
        // The reply's id is text in the JSON and a number in the record; the second message has no
        // chat name, and the first one's stands for the page.
        QTest::newRow("numeric text id") << QByteArray(
            R"({"id":"17","messages":[{"chatName":"bob","msgID":1},{"msgID":2}]})")
                                         << qint64(17) << "bob@example.test" << 2;
        // With no message to take it from, the chat name is empty; the id still tells which
        // request was answered.
        QTest::newRow("empty page") << QByteArray(R"({"id":"18","messages":[]})") << qint64(18) << "" << 0;
        // The messages are a single object here, which counts as a page of one; the missing id
        // becomes -1.
        QTest::newRow("missing id") << QByteArray(R"({"messages":{"chatName":"g","msgID":3}})") << qint64(-1)
                                    << "g@example.test" << 1;
    }
    void aHistoryPageTakesItsChatFromTheFirstMessage()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, id);
        QFETCH(QString, chatName);
        QFETCH(int, count);
        const MessagesEvent page
            = FromJsonParser(ChatTest::aliceSession()).fromJson<MessagesEvent>(QJsonDocument::fromJson(json).object());
        QCOMPARE(page.id(), id);
        QCOMPARE(page.chatName(), chatName);
        QCOMPARE(page.messages().size(), count);
        // A page that was never filled has the same -1 as one whose id was missing, so -1 means
        // "no id" in both cases.
        QCOMPARE(MessagesEvent().id(), qint64(-1));
    }

    void sessionDataCarriesLimitsOnlyWhenSent()
    {
        const SessionDataEvent bare
            = read<SessionDataEvent>(R"({"userName":"alice","version":"v1.0.5","confAvailable":true})");
        QCOMPARE(bare.userName(), QStringLiteral("alice@example.test"));
        QCOMPARE(bare.version(), QStringLiteral("v1.0.5"));
        QVERIFY(bare.hasConfereces());
        // Without any limit in the reply there is no settings record at all, which differs from a
        // record whose limits are unset.
        QVERIFY(!bare.settings());
        QVERIFY(!bare.error());

        const SessionDataEvent one = read<SessionDataEvent>(R"({"maxMsgTextSize":4096,"error":""})");
        // One limit is enough for the record to exist.
        QVERIFY(one.settings());
        QCOMPARE(one.settings()->maxMsgTextSize, std::optional<quint64>(4096));
        // Comparing with a record that has just this one value set also shows that no other limit
        // was filled in.
        SessionSettings expected;
        expected.maxMsgTextSize = 4096;
        QCOMPARE(*one.settings(), expected);
        // The empty "error" key was sent, so the optional holds an empty string; in the bare reply
        // above it holds nothing.
        QCOMPARE(one.error(), std::optional<QString>(QString()));

        const SessionDataEvent all = read<SessionDataEvent>(R"({"maxAttachmentSize":"18446744073709551615",
            "maxChatPhotoSize":1,"maxGroupDescrSize":2,"maxGroupSubjectSize":3,"maxInvitesNumber":4,"maxMsgFilesNumber":5,
            "maxMsgObjectNumber":6,"maxSessEventSize":8,"maxUserChatsNumber":9,"msgEditPeriod":600})");
        // The value is 2^64 - 1, the largest a quint64 can hold, sent as text. Reading it through
        // a signed 64-bit number or a double would not give this result.
        QCOMPARE(all.settings()->maxAttachmentSize, std::optional<quint64>(18446744073709551615ULL));
        QCOMPARE(all.settings()->msgEditPeriod, std::optional<quint64>(600));
        // The one limit left out of this reply stays unset instead of becoming 0, which could be
        // taken for a real limit.
        QVERIFY(!all.settings()->maxMsgTextSize);
        QCOMPARE(all.type(), EventType::SessionData);
    }

    void presenceIsOnlineOrTheLastTime_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QDateTime>("lastOnline");
        // Someone online has no last time, so the expected date is the invalid one.
        QTest::newRow("on") << QByteArray(R"({"userName":"bob","status":"on"})") << true << QDateTime();
        QTest::newRow("RFC 2822 time") << QByteArray(R"({"userName":"bob","status":"Tue, 29 Dec 2026 10:00:00 +0000"})")
                                       << false << QDateTime(QDate(2026, 12, 29), QTime(10, 0), Qt::UTC);
        // The fraction .250 must survive as 250 ms; the row above has the same moment in the mail
        // format, without a fraction.
        QTest::newRow("ISO time with milliseconds")
            << QByteArray(R"({"userName":"bob","status":"2026-12-29T10:00:00.250Z"})") << false
            << QDateTime(QDate(2026, 12, 29), QTime(10, 0, 0, 250), Qt::UTC);
        // Offline with an unknown last time: neither online nor a valid date.
        QTest::newRow("empty status") << QByteArray(R"({"userName":"bob","status":""})") << false << QDateTime();
        // The word is compared with its case: "On" is not "on", and as it is no date either, the
        // user is offline with no last time.
        QTest::newRow("other capitals") << QByteArray(R"({"userName":"bob","status":"On"})") << false << QDateTime();
    }
    void presenceIsOnlineOrTheLastTime()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, online);
        QFETCH(QDateTime, lastOnline);
        const UserStatusEvent event = FromJsonParser(ChatTest::aliceSession())
                                          .fromJson<UserStatusEvent>(QJsonDocument::fromJson(json).object());
        QCOMPARE(event.userName(), QStringLiteral("bob@example.test"));
        QCOMPARE(event.status().isOnline(), online);
        // An invalid expected date equals another invalid one, so this line also covers the rows
        // without a time.
        QCOMPARE(event.status().lastOnline(), lastOnline);
    }

    void groupRightsFallBackToTheDefaults()
    {
        // The custom values are chosen to differ: empty, wrongly capitalised, prohibiting and
        // allowing. Only the exact word "allow" grants a right.
        const GroupRightsEvent rights = read<GroupRightsEvent>(R"({"id":"5",
            "custom":{"sendFiles":"","pinMessage":"Allow","editMessage":"prohibit","inviteUsers":"allow"},
            "default":{"sendFiles":"allow","pinMessage":"allow","sendMessage":3}})");
        QCOMPARE(rights.id(), QStringLiteral("5"));
        // An empty custom value counts as no custom value, so the default "allow" decides on the
        // next line.
        QVERIFY(!rights.hasCustomRight(GroupRight::SendFiles));
        QVERIFY(rights.effectiveRight(GroupRight::SendFiles));
        // "Allow" is not empty, so it counts as a custom value and hides the default; as it is not
        // the exact word, the right is refused.
        QVERIFY(rights.hasCustomRight(GroupRight::PinMessage));
        QVERIFY(!rights.effectiveRight(GroupRight::PinMessage)); // "Allow" is not "allow"
        QVERIFY(!rights.effectiveRight(GroupRight::EditMessage));
        // There is no default for this right, and the custom value alone is enough to grant it.
        QVERIFY(rights.effectiveRight(GroupRight::InviteUsers));
        // The default is the number 3, which is not the word "allow", so the right is refused.
        QVERIFY(!rights.effectiveRight(GroupRight::SendMessage));

        AssertionLog log;
        // Asking for the custom value itself is only meant after hasCustomRight(); without one the
        // answer is false, with a report.
        QVERIFY(!rights.customRight(GroupRight::SendMessage));
        QCOMPARE(log.reports(), QStringList { QStringLiteral("hasCustomRight(right)") });
        log.clear();
        // effectiveRight() may be called on an empty record: with neither a custom nor a default
        // value it answers false and reports nothing.
        QVERIFY(!GroupRightsEvent().effectiveRight(GroupRight::SendMessage));
        QCOMPARE(log.reports(), QStringList());

        const GroupParamsEvent params = read<GroupParamsEvent>(R"({"id":"6","custom":{"showPrevHistory":"allow"},
            "default":{"messageForwarding":"allow","showPrevHistory":"prohibit"}})");
        // The group's own "allow" wins over the default "prohibit"; the next line shows that the
        // default itself is still readable.
        QVERIFY(params.effectiveParam(GroupParam::ShowPrevHistory));
        QVERIFY(!params.defaultParam(GroupParam::ShowPrevHistory));
        QVERIFY(params.effectiveParam(GroupParam::MessageForwarding));
        // Neither list names this parameter, so it is off, and as with the rights no report is
        // made.
        QVERIFY(!params.effectiveParam(GroupParam::GuestMembers));
        QVERIFY(!params.customParam(GroupParam::GuestMembers));
        // The log was cleared before the empty rights record was read, so this one entry comes
        // from customParam() alone.
        QCOMPARE(log.reports(), QStringList { QStringLiteral("hasCustomParam(param)") });
    }

    void deliveryRecordsListAcksBeforeReads()
    {
        // Reads stand before acks in the JSON and the names are out of order, so the expected rows
        // cannot come out right by copying the input order.
        const MessageInfoEvent info = read<MessageInfoEvent>(R"({"id":"8","info":{
            "read":{"zed":{"realName":"Zed"},"amy":{}},"ack":{"carol@c.test":{"realName":"Carol"},"bob":{"realName":"Bob"}}}})");
        QStringList rows;
        for (const MessageInfoAtom& atom : info.data()) {
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(atom.state)
                        .arg(atom.user.userName(), atom.user.realName())
                        .arg(atom.time.isNull());
        }
        // Acks come first, with state 1, then reads with state 0, and within each group the names
        // rise. No time was sent for anyone, hence the 1 at the end of each row.
        QCOMPARE(rows,
            QStringList({ "1 bob@example.test Bob 1", "1 carol@c.test Carol 1", "0 amy@example.test  1",
                "0 zed@example.test Zed 1" }));
    }

    void invitationsResolveByTheServersVersion()
    {
        // One reply for both versions: it has a chat name as well as the invitation's details, so
        // the record type chosen for it decides which part is kept.
        const char* json = R"({"id":"9","chatName":"team","inviteID":"k1","nMembers":5,"subject":"Team"})";
        const InviteInfoEvent current
            = FromJsonParser(sessionAt("v1.0.5")).fromJson<InviteInfoEvent>(ChatTest::object(json));
        // With a chat name in the reply the result is that name, completed with the domain, and
        // the details are not kept beside it.
        QVERIFY(std::holds_alternative<QString>(current.inviteInfo().result));
        QCOMPARE(std::get<QString>(current.inviteInfo().result), QStringLiteral("team@example.test"));

        const InviteInfoEvent notMember = read<InviteInfoEvent>(R"({"inviteID":"k1","nMembers":"5","subject":"Team"})");
        // Without a chat name the result holds the invitation's details; std::get would throw if
        // it held a name instead.
        const InviteInfo::Data data = std::get<InviteInfo::Data>(notMember.inviteInfo().result);
        QCOMPARE(data.inviteId, QStringLiteral("k1"));
        QCOMPARE(data.nMembers, 0); // only numbers count
        QCOMPARE(data.subject, QStringLiteral("Team"));
        // An unfilled record holds empty details, not an empty chat name, so a name in the result
        // means that the server sent one.
        QVERIFY(std::holds_alternative<InviteInfo::Data>(InviteInfo().result));

        // The record for older servers has no such choice: it keeps the details, although the same
        // reply also names the chat.
        const Pre105::InviteInfoEvent old
            = FromJsonParser(sessionAt("v1.0.4")).fromJson<Pre105::InviteInfoEvent>(ChatTest::object(json));
        QCOMPARE(old.inviteInfo().inviteId, QStringLiteral("k1"));
        QCOMPARE(old.inviteInfo().nMembers, 5);
        QCOMPARE(old.type(), EventType::InviteInfo);
        // Both records report the same event type, so the type does not reveal which of the two
        // classes is at hand.
        QCOMPARE(current.type(), EventType::InviteInfo);
    }

    void repliesReadTheirIdsAndPayloads()
    {
        const ResponseEvent ok = read<ResponseEvent>(R"({"id":"3"})");
        QVERIFY(!ok.hasError());
        // A reply with just an id is a success, and that id is enough to set it apart from an
        // empty reply.
        QVERIFY(!ok.isNull());
        // This parser was made without a session, which is enough for a reply that has no names to
        // complete.
        const ResponseEvent failed = ChatV2::FromJsonParser().fromJsonDocument<ResponseEvent>(
            QJsonDocument::fromJson(R"({"id":"4","error":"no such chat"})"));
        QCOMPARE(failed.error(), QStringLiteral("no such chat"));
        QVERIFY(failed.hasError());
        QVERIFY(ResponseEvent().isNull());
        // The document is an array, not an object, so the result is the same null reply as one
        // never filled.
        QVERIFY(FromJsonParser().fromJsonDocument<ResponseEvent>(QJsonDocument::fromJson("[1]")).isNull());

        QCOMPARE(read<ChatNameEvent>(R"({"id":"5","chatName":"g1"})").name(), QStringLiteral("g1@example.test"));

        const SettingsEvent settings = read<SettingsEvent>(R"({"id":"6","settings":{"chatName":"g","subject":"S"}})");
        QCOMPARE(settings.chatName(), QStringLiteral("g@example.test"));
        QCOMPARE(settings.settings().subject, QStringLiteral("S"));

        const PrefsEvent prefs = read<PrefsEvent>(R"({"id":"7","custom":{"addToGroupDirectly":"prohibit","n":3},
            "default":{"addToGroupDirectly":"allow"}})");
        QCOMPARE(prefs.prefs().custom.value(QStringLiteral("addToGroupDirectly")), QStringLiteral("prohibit"));
        // The value 3 is not text, but its key is kept with an empty string; a dropped key would
        // have returned "missing".
        QCOMPARE(prefs.prefs().custom.value(QStringLiteral("n"), QStringLiteral("missing")), QString());
        QCOMPARE(prefs.prefs().defaults.value(QStringLiteral("addToGroupDirectly")), QStringLiteral("allow"));

        // Here the preferences are the event's own keys, with no "custom" or "default" around
        // them.
        const PrefsUpdatedEvent pushed = read<PrefsUpdatedEvent>(R"({"addToGroupDirectly":"allow"})");
        QCOMPARE(pushed.prefs(), (QMap<QString, QString> { { "addToGroupDirectly", "allow" } }));

        // The members come as an object from name to role, not as a list, and each key becomes one
        // member.
        const MembersEvent members = read<MembersEvent>(R"({"id":"8","members":{"bob":"owner"}})");
        QCOMPARE(members.members().size(), 1);
        QCOMPARE(members.members().at(0).role(), MemberRole::Owner);

        QCOMPARE(read<ChatRemovedEvent>(R"({"chatName":"bob"})").chatName(), QStringLiteral("bob@example.test"));
        const ChatAddedEvent added
            = read<ChatAddedEvent>(R"({"chatName":"bob","lastMsg":{"msgID":4,"chatName":"bob"}})");
        QCOMPARE(added.chat().chatName(), QStringLiteral("bob@example.test"));
        QCOMPARE(added.message().id, qint64(4));
        const DraftUpdatedEvent draft
            = read<DraftUpdatedEvent>(R"({"chatName":"bob","draft":{"body":"later","replyID":3}})");
        QCOMPARE(draft.draft().body, QStringLiteral("later"));
        // A changed draft has the event type of a chat update although its class is another, so a
        // cast based on the type alone would pick the wrong record.
        QCOMPARE(draft.type(), EventType::ChatUpdated);
    }

    void eventsTravelThroughQueuedSignalsAsValues()
    {
        // Must run before the lookups below: until a type is registered, Qt does not find it by
        // its name.
        registerMetaTypes();
        for (const char* name : { "ChatV2::ChatUpdatedEvent", "ChatV2::MessagesEvent", "ChatV2::ChatInfo",
                 "ChatV2::GroupRights", "ChatV2::MessageInfoEvent" }) {
            QVERIFY2(QMetaType::type(name) != QMetaType::UnknownType, name);
        }
        // The id found by name and the one known at compile time must agree; a queued connection
        // looks its argument types up by the names in the signal.
        QCOMPARE(QMetaType::type("ChatV2::ChatUpdatedEvent"), qMetaTypeId<ChatUpdatedEvent>());
        ChatUpdatedEvent update;
        update.setChatName(QStringLiteral("bob@x"));
        update.setPinnedMessages({ 9007199254740993LL });
        // Stands in for a queued signal, which likewise stores a copy of the argument and hands it
        // over later.
        const QVariant carried = QVariant::fromValue(update);
        const ChatUpdatedEvent back = carried.value<ChatUpdatedEvent>();
        QCOMPARE(back.pinnedMessages(), MessageIds({ 9007199254740993LL }));
        // The -1 of an unfilled page must survive the trip and not come back as 0, which would
        // look like a real id.
        QCOMPARE(QVariant::fromValue(MessagesEvent()).value<MessagesEvent>().id(), qint64(-1));
    }
};

// These records need no window system, so the test runs with a plain core application.
QTEST_GUILESS_MAIN(TestChatEvents)
#include "tst_chatevents.moc"
