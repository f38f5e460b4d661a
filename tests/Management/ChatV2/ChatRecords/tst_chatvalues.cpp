// The chat core's small value types: the service words of roles, chat types, conference modes
// and session statuses, the role rules, members, edits, the session, users and presence, group
// settings changes, and the compact JSON writer.

#include "../ChatTestSupport.h"

#include "ChatV2/ChatType.h"
#include "ChatV2/ConferenceMode.h"
#include "ChatV2/JsonHelpers.h"
#include "ChatV2/Member.h"
#include "ChatV2/MemberRole.h"
#include "ChatV2/MessageEdit.h"
#include "ChatV2/Session.h"
#include "ChatV2/SessionStatus.h"
#include "ChatV2/Settings.h"
#include "ChatV2/User.h"
#include "Types/Agent/XIMSSSessionInfo.h"

#include <QCborArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace ChatV2;
using ChatTest::AssertionLog;

class TestChatValues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void serviceWordsAreComparedWithCase()
    {
        AssertionLog log;
        QCOMPARE(MemberRoleHelper::FromString(QStringLiteral("admin")), MemberRole::Admin);
        QCOMPARE(MemberRoleHelper::FromString(QStringLiteral("owner")), MemberRole::Owner);
        QCOMPARE(MemberRoleHelper::FromString(QStringLiteral("Owner")), MemberRole::Member);
        QCOMPARE(MemberRoleHelper::FromString(QString()), MemberRole::Member);
        QCOMPARE(MemberRoleHelper::ToString(MemberRole::Admin), QStringLiteral("admin"));
        QVERIFY(MemberRoleHelper::ToString(static_cast<MemberRole>(3)).isNull());

        QCOMPARE(ChatTypeHelper::fromString(QStringLiteral("group")), ChatType::Group);
        QCOMPARE(ChatTypeHelper::fromString(QStringLiteral("Group")), ChatType::Dialog);
        QCOMPARE(ChatTypeHelper::toString(ChatType::Dialog), QStringLiteral("dialog"));
        QCOMPARE(ChatTypeHelper::toString(static_cast<ChatType>(2)), QStringLiteral("group"));

        QCOMPARE(SessionStatusHelper::ToString(SessionStatus::On), QStringLiteral("on"));
        QCOMPARE(SessionStatusHelper::ToString(SessionStatus::Off), QStringLiteral("off"));
        QVERIFY(SessionStatusHelper::ToString(static_cast<SessionStatus>(7)).isEmpty());
        // None of the above is worth a report.
        QCOMPARE(log.reports(), QStringList());

        QCOMPARE(ConferenceModeHelper::ModeToString(ConferenceMode::Produce), QStringLiteral("produce"));
        QCOMPARE(ConferenceModeHelper::ModeFromString(QStringLiteral("produce")), ConferenceMode::Produce);
        QCOMPARE(log.reports(), QStringList());
        QCOMPARE(ConferenceModeHelper::ModeFromString(QString()), ConferenceMode::Consume);
        QCOMPARE(ConferenceModeHelper::ModeToString(static_cast<ConferenceMode>(5)), QStringLiteral("consume"));
        QCOMPARE(log.reports(),
            QStringList(
                { QStringLiteral("false | Unknown state string!"), QStringLiteral("false | Unhandled enum value!") }));
    }

    void onlyHigherRolesActOnMembers_data()
    {
        QTest::addColumn<MemberRole>("actor");
        QTest::addColumn<MemberRole>("target");
        QTest::addColumn<bool>("kick");
        QTest::addColumn<bool>("setRole");
        QTest::newRow("owner on member") << MemberRole::Owner << MemberRole::Member << true << true;
        QTest::newRow("owner on admin") << MemberRole::Owner << MemberRole::Admin << true << true;
        QTest::newRow("owner on owner") << MemberRole::Owner << MemberRole::Owner << false << false;
        QTest::newRow("admin on member") << MemberRole::Admin << MemberRole::Member << true << false;
        QTest::newRow("admin on admin") << MemberRole::Admin << MemberRole::Admin << false << false;
        QTest::newRow("admin on owner") << MemberRole::Admin << MemberRole::Owner << false << false;
        QTest::newRow("member on member") << MemberRole::Member << MemberRole::Member << false << false;
    }
    void onlyHigherRolesActOnMembers()
    {
        QFETCH(MemberRole, actor);
        QFETCH(MemberRole, target);
        QFETCH(bool, kick);
        QFETCH(bool, setRole);
        QCOMPARE(MemberRoleHelper::CanKick(actor, target), kick);
        QCOMPARE(MemberRoleHelper::CanSetRole(actor, target), setRole);
    }

    void membersAreEqualOnlyInEveryField()
    {
        const QDateTime joined(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
        Member a(QStringLiteral("bob@x"), MemberRole::Admin, joined);
        Member b = a;
        QVERIFY(a == b);
        b.setJoined(joined.addSecs(1));
        QVERIFY(a != b);
        b = a;
        b.setRealName(QStringLiteral("Bob"));
        QVERIFY(!a.isEqual(b));
        QCOMPARE(a.displayName(), QStringLiteral("bob@x"));
        QCOMPARE(b.displayName(), QStringLiteral("Bob"));
        QVERIFY(Member(QStringLiteral("x"), MemberRole::Member).joined().isNull());
    }

    void anEditNeedsAChatAndAPositiveId()
    {
        MessageEdit edit;
        QVERIFY(!edit.isValid());
        edit.setChat(QStringLiteral("bob@x"));
        QVERIFY(!edit.isValid());
        edit.setId(1);
        QVERIFY(edit.isValid());
        edit.setChat(QString());
        QVERIFY(!edit.isValid());

        Attachment a;
        a.name = QStringLiteral("a");
        Attachment b;
        b.name = QStringLiteral("b");
        edit.setAttachments({ a, b });
        QCOMPARE(edit.attachments().size(), 2);
        edit.setAttachments({ a });
        QCOMPARE(edit.attachments().size(), 3);
        QVERIFY(edit.hasAttachments());
        QVERIFY(!edit.hasTextObjects());
        edit.setTextObjects({ TextObject { TextObject::bold, QString(), 0, 1 } });
        edit.setTextObjects({});
        QVERIFY(!edit.hasTextObjects());
    }

    void aSessionKnowsItsUserAndVersion()
    {
        AssertionLog log;
        XIMSS::XIMSSSessionInfo info;
        QVERIFY(Session::create(info).isNull());
        QCOMPARE(log.reports(), QStringList { QStringLiteral("!info.isNull() | SessionInfo cannot be null!") });

        info.setUserName(QStringLiteral("alice@example.test"));
        info.setSessionId(QStringLiteral("12-34567-89"));
        info.setRealName(QStringLiteral("Alice"));
        Session session = Session::create(info);
        QCOMPARE(session.userName(), QStringLiteral("alice@example.test"));
        QCOMPARE(session.realName(), QStringLiteral("Alice"));
        QCOMPARE(session.domain(), QStringLiteral("example.test"));
        QCOMPARE(session.status(), SessionStatus::Off);
        QVERIFY(!session.hasConferences());
        QVERIFY(session.version().isNull());
        QVERIFY(!session.shortId().contains(QStringLiteral("34567")));

        session.setVesion(QStringLiteral("v1.0.5"));
        QCOMPARE(session.version(), QVersionNumber(1, 0, 5));
        QVERIFY(session.version() >= QVersionNumber(1, 0, 5));
        // The first character is dropped in every case.
        session.setVesion(QStringLiteral("1.0.5"));
        QVERIFY(session.version().isNull());
        session.setVesion(QStringLiteral("vnext"));
        QVERIFY(session.version().isNull());
        QVERIFY(session.version() < QVersionNumber(1, 0, 2));

        Session onlyUser;
        onlyUser.setPeer(QStringLiteral("bob"));
        QVERIFY(!onlyUser.isNull());
        QVERIFY(onlyUser.domain().isEmpty());
        Session onlyId;
        onlyId.setSessionId(QStringLiteral("1-2"));
        QVERIFY(!onlyId.isNull());
    }

    void usersAndPresence()
    {
        QCOMPARE(User(QStringLiteral("bob@x")).displayName(), QStringLiteral("bob@x"));
        QCOMPARE(User(QStringLiteral("bob@x"), QStringLiteral("Bob")).displayName(), QStringLiteral("Bob"));
        const UserStatus online(true);
        QVERIFY(online.isOnline());
        QVERIFY(!online.lastOnline().isValid());
        const UserStatus away(QDateTime(QDate(2026, 12, 1), QTime(8, 0), Qt::UTC));
        QVERIFY(!away.isOnline());
        QVERIFY(away.lastOnline().isValid());
        QVERIFY(!UserStatus().isValid());
    }

    void aSettingsChangeNeedsASubject()
    {
        QVERIFY(SettingsOut(QStringLiteral("Team"), QString()).isValid());
        QVERIFY(!SettingsOut(QStringLiteral(" \t "), QStringLiteral("described")).isValid());
        QVERIFY(!SettingsOut().isValid());
    }

    void theCompactWriterWritesWhatQtWritesButExactIntegers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("keys in order, nested") << QByteArray(R"({"z":1,"a":{"y":[true,false,null],"b":"x"},"m":[]})");
        QTest::newRow("escapes") << QByteArray(
            "{\"s\":\"quote \\\" back \\\\ slash / tab \\t nl \\n cr \\r bs \\b ff \\f \\u0001 \\u001f \\u007f\"}");
        QTest::newRow("beyond ASCII") << QByteArray("{\"s\":\"Gr\xC3\xBC\xC3\x9F"
                                                    "e \xF0\x9F\x98\x80 \xE2\x82\xAC\"}");
        QTest::newRow("numbers") << QByteArray(R"({"n":[0,-0.0,1.5,-42,100000000,1e21,0.1,1.5e-7,123456789012345]})");
        QTest::newRow("empty") << QByteArray("{}");
    }
    void theCompactWriterWritesWhatQtWritesButExactIntegers()
    {
        QFETCH(QByteArray, json);
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        QVERIFY(!object.isEmpty() || json == "{}");
        QCOMPARE(JsonHelpers::toCompactJson(QCborMap::fromJsonObject(object)),
            QJsonDocument(object).toJson(QJsonDocument::Compact));
    }

    void theCompactWriterKeepsEveryDigitOfAnId()
    {
        QCborMap body;
        body.insert(QStringLiteral("msgID"), qint64(9007199254740993LL));
        body.insert(QStringLiteral("ids"), QCborArray { qint64(9223372036854775807LL), qint64(-9007199254740993LL) });
        body.insert(QStringLiteral("lone"), QString(QChar(0xD800)));
        QCOMPARE(JsonHelpers::toCompactJson(body),
            QByteArray(
                "{\"ids\":[9223372036854775807,-9007199254740993],\"lone\":\"\\ud800\",\"msgID\":9007199254740993}"));
        // Qt's own writer would lose the last digits.
        QVERIFY(QJsonDocument(body.toJsonObject()).toJson(QJsonDocument::Compact) != JsonHelpers::toCompactJson(body));
    }
};

QTEST_GUILESS_MAIN(TestChatValues)
#include "tst_chatvalues.moc"
