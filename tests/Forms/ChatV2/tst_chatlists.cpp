// The account's chat context (typing and recording timers, presence, the open chat), chat
// items with their capabilities and event handling, the chat list with its sort and filters,
// and the member lists; the last tests fill them from the real chat core on the loopback server.

#include "ChatModelsTestSupport.h"

#include "../../Management/Agent/Support/AgentTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "ChatV2/ChatManager.h"
#include "Forms/ChatV2/Capabilities.h"
#include "Forms/ChatV2/ChatItemProxyModel.h"
#include "Forms/ChatV2/ChatMemberItem.h"
#include "Forms/ChatV2/ChatMemberItemModel.h"
#include "Forms/ChatV2/ChatMemberItemProxyModel.h"
#include "Forms/ChatV2/MessageItemModel.h"

#include <XimssTestServer/XimssTestServer.h>

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QFuture>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>

using namespace ChatModelsTest;

namespace {

// The duration counts whole seconds, and the context adds one more before it drops the user: 0
// ends after about 1 s, 1 after about 2 s, 5 after about 6 s. An empty real name is allowed and
// makes the lists show the address.
ChatV2::ChatState typingOf(
    const QString& user, const QString& realName, qint64 duration, ChatV2::State state = ChatV2::State::Typing)
{
    return ChatV2::ChatState(ChatV2::User(user, realName), duration, state);
}

// The restrictions name the rights taken away from members, so an empty set is the most a member
// can have. Role, restrictions and forwarding all come from the chat; whether conferences are
// available belongs to the session and is set by the test itself.
ChatV2::ChatInfo restricted(ChatV2::MemberRole role, ChatV2::GroupRights restrictions, bool fwdProhibited = false)
{
    ChatV2::ChatInfo info = chat(QStringLiteral("g"), ChatV2::ChatType::Group, QStringLiteral("G"));
    info.setRole(role);
    info.setRestrictions(restrictions);
    info.setForwardProhibited(fwdProhibited);
    return info;
}

/// The eleven answers of a capability value, as 0 and 1 in the order of the header.
QString answers(const Capabilities& c)
{
    // The order here is a contract with the strings in capabilitiesFollowRoleAndRestrictions_data,
    // which are read by position. A new capability must go at the same place in both, or every
    // digit after it is compared with the wrong answer.
    const bool values[] = { c.canSendMessage(), c.canSendFiles(), c.canEditMessage(), c.canDeleteMessage(),
        c.canInviteUsers(), c.canPinMessage(), c.canForwardMessages(), c.canEditInviteLinks(), c.canEditGroupProfile(),
        c.canEditGroupPermissions(), c.canStartConference() };
    QString text;
    for (const bool value : values) {
        text += value ? QLatin1Char('1') : QLatin1Char('0');
    }
    return text;
}

/// The chat pinned or unpinned as the server tells it, and its row told.
void pin(ChatItem& item, bool pinned, ChatItemModel& chats)
{
    // The event carries the pinned flag alone, so the chat's other values stay as they are.
    // processEvent changes the item; updateChat then emits dataChanged for its row, which is what
    // a sorted proxy moves the row on.
    ChatV2::ChatUpdatedEvent event;
    event.setPinned(pinned);
    item.processEvent(event);
    chats.updateChat(item);
}

/// A message of the user's own, not yet on the server, and the chat's row told.
void sendLocal(ChatItem& item, ChatItemModel& chats)
{
    // An item made from a MessageOut has no server id yet. It gets a local one and the current
    // time, so it becomes the chat's last message and moves the chat up the list once the row is
    // told.
    ChatV2::MessageOut out;
    out.chatName = item.chatName();
    out.body = QStringLiteral("local");
    item.messageModel()->createItem(out);
    chats.updateChat(item);
}

/// The chat added, with its context, and open in the chat view.
ChatItem& openChat(Account& account, const ChatV2::ChatInfo& info)
{
    // The context is created for the chat's name before the item is opened. A typing report is
    // stored in that context, and stateChanged is emitted just for the chat given to setChat, so
    // tests that count the signal need both steps.
    ChatItem& item = account.add(info);
    account.context().createChatContext(info);
    account.context().setChat(&item);
    return item;
}

// The message dates fix the order the last test expects from alice's list: carol on January 3, bob
// on January 2, the group on January 1. Alice owns the group and carol is its admin, which the
// checks on rights and members at the end rely on.
const QByteArray& fixture()
{
    static const QByteArray json = R"({
        "server": { "domain": "example.test", "messengerTaskName": "messenger" },
        "accounts": [
            { "login": "alice", "password": "alice-password", "realName": "Alice Example" },
            { "login": "bob", "password": "bob-password", "realName": "Bob Example" },
            { "login": "carol", "password": "carol-password", "realName": "Carol Example" }
        ],
        "chats": [
            { "users": [ "alice", "bob" ], "messages": [
                { "from": "bob", "body": "Hello Alice", "date": "2026-01-02T09:01:00Z" } ] },
            { "users": [ "alice", "carol" ], "messages": [
                { "from": "carol", "body": "Newer", "date": "2026-01-03T09:00:00Z" } ] },
            { "group": "project", "subject": "Project", "owner": "alice", "members": { "bob": "member", "carol": "admin" },
              "messages": [ { "from": "bob", "body": "Oldest", "date": "2026-01-01T09:00:00Z" } ] }
        ]
    })";
    return json;
}

// False after 15 s lets the caller's QVERIFY fail instead of hanging. Wait with this before
// reading result(): QFuture::result() blocks the calling thread until a result is there, and the
// test thread is also the one that has to run the event loop.
template <typename T>
bool waitFor(const QFuture<T>& future)
{
    return MaerluneTest::waitFor([&future]() { return future.isFinished(); }, 15000);
}

} // namespace

// The class has no fields: the tests build their own models, so one can be run alone by its name.
// A slot ending in _data fills the table for the test of the same name, which then runs once per
// row.
class TestChatLists : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // This runs once before the tests. QSignalSpy keeps signal arguments as QVariant and several
    // tests read chat types back out of them, so the types have to be known to the meta-type
    // system first.
    void initTestCase() { ChatViewModels::registerMetaTypes(); }

    // --- contexts ---

    void aTypingReportListsTheUserUntilOneSecondAfterItsDuration()
    {
        Account account;
        ChatItem& bob = openChat(account, chat(QStringLiteral("bob@example.test")));
        QSignalSpy state(&account.context(), &ChatGlobalContext::stateChanged);
        // The clock starts before the report, so it can read longer than the context's timer ran
        // but not shorter. A reading below 1000 ms therefore means that the timer really fired
        // early.
        QElapsedTimer clock;
        clock.start();
        account.context().setState(
            bob.chatName(), typingOf(QStringLiteral("bob@example.test"), QStringLiteral("Bob"), 0));
        QCOMPARE(account.context().typing(), QStringList { QStringLiteral("Bob") });
        QCOMPARE(state.count(), 1);
        QVERIFY(state.wait(5000));
        // Never before the second is out (a coarse timer ended up to 5 % early: 949 ms).
        QVERIFY2(clock.elapsed() >= 1000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(account.context().typing().isEmpty());
        // The two signals are the report itself, emitted synchronously and counted above, and the
        // expiry. A third would mean that the expiry was told twice.
        QCOMPARE(state.count(), 2);
    }

    void aRepeatedReportPushesTheExpiryBack()
    {
        Account account;
        ChatItem& bob = openChat(account, chat(QStringLiteral("bob@example.test")));
        QSignalSpy state(&account.context(), &ChatGlobalContext::stateChanged);
        QElapsedTimer clock;
        clock.start();
        account.context().setState(bob.chatName(), typingOf(QStringLiteral("bob@example.test"), QString(), 1));
        // The first report, with duration 1, would expire 2 s after the start. The second one
        // arrives at 1 s and starts a new period of 2 s, so the user is dropped at about 3 s.
        QTest::qWait(1000); // the second report comes a second after the first
        account.context().setState(bob.chatName(), typingOf(QStringLiteral("bob@example.test"), QString(), 1));
        QVERIFY(state.wait(5000));
        // An expiry still running from the first report would show here as about 2000 ms. The
        // limit is 100 ms below the expected 3000.
        QVERIFY2(clock.elapsed() >= 2900, qPrintable(QString::number(clock.elapsed())));
        // First report, second report, expiry. The repeat is told as well, although the list of
        // typing users is the same before and after it.
        QCOMPARE(state.count(), 3);
        QVERIFY(account.context().typing().isEmpty());
    }

    void recordingMovesTheUserOutOfTypingInOneChange()
    {
        Account account;
        openChat(account, chat(QStringLiteral("g"), ChatV2::ChatType::Group));
        account.context().setState(QStringLiteral("g"), typingOf(QStringLiteral("zed@x"), QStringLiteral("Zed"), 5));
        account.context().setState(QStringLiteral("g"), typingOf(QStringLiteral("amy@x"), QString(), 5));
        // Zed reported first but is listed second, so the list does not follow the order of the
        // reports. A plain case-sensitive comparison of the shown names would not give this order
        // either, because capital Z sorts before small a.
        QCOMPARE(account.context().typing(), (QStringList { QStringLiteral("amy@x"), QStringLiteral("Zed") }));
        // The spy is made after the two typing reports, so it counts the move alone. A single
        // signal means that a listener does not see an intermediate state with Zed in both lists
        // or in neither.
        QSignalSpy state(&account.context(), &ChatGlobalContext::stateChanged);
        account.context().setState(
            QStringLiteral("g"), typingOf(QStringLiteral("zed@x"), QStringLiteral("Zed"), 5, ChatV2::State::Recording));
        QCOMPARE(state.count(), 1);
        QCOMPARE(account.context().typing(), QStringList { QStringLiteral("amy@x") });
        QCOMPARE(account.context().recording(), QStringList { QStringLiteral("Zed") });
    }

    void aMessageFromATypingUserEndsTheStateOnTheNextPass()
    {
        Account account;
        ChatItem& bob = openChat(account, chat(QStringLiteral("bob@example.test")));
        account.context().setState(bob.chatName(), typingOf(QStringLiteral("bob@example.test"), QString(), 5));
        QSignalSpy state(&account.context(), &ChatGlobalContext::stateChanged);
        // The bridge's signal is emitted by hand, as if bob's message had just come in; no chat
        // core is involved. The context listens to it and matches the author of the message with
        // the typing user.
        Q_EMIT account.bridge->messageAddedV2(
            MessageItem(bob, message(bob.chatName(), 5, QStringLiteral("bob@example.test"))));
        // Right after the emit the user is still listed, since the state is ended from the event
        // loop and not inside the signal. Code that reads typing() in the same call still sees the
        // old value.
        QCOMPARE(account.context().typing().size(), 1);
        // The report lasts 5 + 1 = 6 s, so a change within one second can only come from the
        // message and not from the expiry timer.
        QVERIFY(state.wait(1000));
        QCOMPARE(state.count(), 1);
        QVERIFY(account.context().typing().isEmpty());
    }

    void aReportForAChatNotOpenIsKeptButNotTold()
    {
        Account account;
        ChatItem& bob = account.add(chat(QStringLiteral("bob@example.test")));
        account.context().createChatContext(bob.info());
        // A context may exist for a name that has no chat in the list. The name "not a chat" below
        // has neither a context nor an item, and a report for it emits nothing.
        account.context().createChatContext(chat(QStringLiteral("unknown@x")));
        QSignalSpy state(&account.context(), &ChatGlobalContext::stateChanged);
        account.context().setState(bob.chatName(), typingOf(QStringLiteral("bob@example.test"), QString(), 5));
        account.context().setState(
            QStringLiteral("not a chat"), typingOf(QStringLiteral("bob@example.test"), QString(), 5));
        QCOMPARE(state.count(), 0);
        // Without an argument typing() reads the open chat, and none is open yet, so the list is
        // empty. With a name it reads the stored state of that chat, whether it is open or not.
        QVERIFY(account.context().typing().isEmpty());
        QCOMPARE(account.context().typing(bob.chatName()).size(), 1);
        // Opening the chat makes the stored report visible but emits no stateChanged of its own:
        // the count below is still 1 after one more report. A view that opens a chat has to read
        // the state itself.
        account.context().setChat(&bob);
        QCOMPARE(account.context().typing().size(), 1);
        // Every later state of the open chat is told exactly once.
        account.context().setState(bob.chatName(), typingOf(QStringLiteral("bob@example.test"), QString(), 5));
        QCOMPARE(state.count(), 1);
    }

    void presenceIsToldForThePeerAndMembersOfTheOpenChatOnly()
    {
        Account account;
        ChatItem& bob = account.add(chat(QStringLiteral("bob@example.test")));
        ChatItem& group = account.add(chat(QStringLiteral("g"), ChatV2::ChatType::Group));
        group.setMembers({ ChatV2::Member(QStringLiteral("carol@example.test"), ChatV2::MemberRole::Member) });
        // A user no status was ever set for is answered as offline with an invalid last-seen time,
        // not as an error. The own user counts as online as soon as the session is known.
        QCOMPARE(account.context().status(QStringLiteral("never@x")).isOnline(), false);
        QVERIFY(!account.context().status(QStringLiteral("never@x")).lastOnline().isValid());
        QVERIFY(account.context().status(aliceSession().userName()).isOnline());
        QSignalSpy status(&account.context(), &ChatGlobalContext::statusChanged);
        QSignalSpy memberRows(group.memberModel(), &QAbstractItemModel::dataChanged);
        account.context().setChat(&group);
        account.context().setStatus(QStringLiteral("carol@example.test"), ChatV2::UserStatus(true));
        // Bob is not a member of the open group, so statusChanged stays at one, the signal for
        // carol. His status is stored all the same: his chat item answers at(5) below. A
        // UserStatus made from a date means offline since then.
        account.context().setStatus(QStringLiteral("bob@example.test"), ChatV2::UserStatus(at(5)));
        QCOMPARE(status.count(), 1);
        QCOMPARE(memberRows.count(), 1);
        QCOMPARE(bob.lastOnline(), at(5));
        QVERIFY(!bob.isOnline());
        // Switching the open chat emits no statusChanged either. The second signal comes from the
        // next line, which now concerns the peer of the open dialog.
        account.context().setChat(&bob);
        account.context().setStatus(QStringLiteral("bob@example.test"), ChatV2::UserStatus(true));
        QCOMPARE(status.count(), 2);
        QVERIFY(bob.isOnline());
        // Carol's status outlives the switch to another chat, as the statuses are kept per user in
        // the account's context and not per open chat.
        QCOMPARE(group.memberModel()->membersOnline(), 1);
    }

    void theOpenChatTurnsNullWhenItsItemGoesAndDisplayNamesNeedAKnownChat()
    {
        Account account;
        // The chat has an empty display name, so the context falls back to the chat name. A name
        // it does not know gives an empty string instead, which lets a caller tell the two cases
        // apart.
        ChatItem& bob = account.add(chat(QStringLiteral("bob@example.test"), ChatV2::ChatType::Dialog, QString()));
        account.context().createChatContext(bob.info());
        QCOMPARE(account.context().displayName(bob.chatName()), bob.chatName());
        QCOMPARE(account.context().displayName(QStringLiteral("nobody")), QString());
        account.context().setChat(&bob);
        QSignalSpy shown(&account.context(), &ChatGlobalContext::displayNameChagned);
        account.context().setDisplayName(bob.chatName(), QStringLiteral("Bob"));
        QCOMPARE(shown.count(), 1);
        QCOMPARE(account.context().displayName(bob.chatName()), QStringLiteral("Bob"));
        // ignoreMessage has to stand before the call that logs. It also works as a check, because
        // the test fails if the critical message does not come.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Chat must exist!")));
        account.context().setDisplayName(QStringLiteral("nobody"), QStringLiteral("X"));
        QCOMPARE(shown.count(), 1);
        // The open chat is taken away while the context still points at it. The context must
        // answer null afterwards, and typing() must cope with having no chat. The reference bob
        // may not be used from here on.
        account.chats().removeChat(bob.chatName());
        QVERIFY(account.context().chat() == nullptr);
        QVERIFY(account.context().typing().isEmpty());
    }

    // --- chat items ---

    void capabilitiesFollowRoleAndRestrictions_data()
    {
        QTest::addColumn<ChatV2::ChatInfo>("info");
        QTest::addColumn<bool>("conferences");
        QTest::addColumn<QString>("expected");
        using R = ChatV2::GroupRight;
        using Role = ChatV2::MemberRole;
        // send, files, edit, delete, invite, pin, forward, links, profile, permissions, conference
        QTest::newRow("member, nothing restricted") << restricted(Role::Member, {}) << true << "11111110000";
        // Without the right to send messages files go too: the first two digits are 0. Taking away
        // files alone clears just the second digit, as the next row shows.
        QTest::newRow("sendMessage restricted") << restricted(Role::Member, R::SendMessage) << false << "00111110000";
        QTest::newRow("sendFiles restricted") << restricted(Role::Member, R::SendFiles) << false << "10111110000";
        // One restriction, two answers: without editMessage a member can neither edit nor delete,
        // so the third and fourth digits are both 0.
        QTest::newRow("editMessage restricted") << restricted(Role::Member, R::EditMessage) << false << "11001110000";
        QTest::newRow("invite and pin restricted")
            << restricted(Role::Member, ChatV2::GroupRights(R::InviteUsers) | R::PinMessage) << false << "11110010000";
        QTest::newRow("forwarding prohibited") << restricted(Role::Member, {}, true) << false << "11111100000";
        // An admin gains invite links and the group profile, digits eight and nine. Digit ten, the
        // permissions, stays 0 here and turns 1 for the owner. The last digit needs both a role
        // above member and a session with conferences: the first row has conferences but a plain
        // member, and gets 0.
        QTest::newRow("admin without conferences") << restricted(Role::Admin, {}) << false << "11111111100";
        QTest::newRow("admin with conferences") << restricted(Role::Admin, {}) << true << "11111111101";
        QTest::newRow("owner with conferences") << restricted(Role::Owner, {}) << true << "11111111111";
    }
    void capabilitiesFollowRoleAndRestrictions()
    {
        QFETCH(ChatV2::ChatInfo, info);
        QFETCH(bool, conferences);
        QFETCH(QString, expected);
        ChatV2::Session session = aliceSession();
        session.setConferenceAvailable(conferences);
        QCOMPARE(answers(Capabilities(info, session)), expected);
        // A default-constructed value denies everything, so a capability that has not been worked
        // out yet cannot enable an action.
        QCOMPARE(answers(Capabilities()), QStringLiteral("00000000000"));
    }

    void theChatWithOneselfIsSavedMessages()
    {
        Account account;
        ChatItem& self
            = account.add(chat(aliceSession().userName(), ChatV2::ChatType::Dialog, QStringLiteral("Alice")));
        // The own user is set online on purpose. The saved-messages chat must still answer
        // offline, since there is no other person whose presence it could show.
        account.context().setStatus(self.chatName(), ChatV2::UserStatus(true));
        QVERIFY(self.isSelf());
        QCOMPARE(self.displayName(), QStringLiteral("Saved Messages"));
        QVERIFY(!self.isOnline());
        QVERIFY(!self.avatar().isNull());
        self.messageModel()->createItem(message(self.chatName(), 4, aliceSession().userName()));
        // The last message is the user's own, which in a chat with somebody else would give a
        // delivery status. In the chat with oneself there is no one to deliver to, so the status
        // stays None.
        QCOMPARE(self.lastMessageStatus(), MessageStatus::Value::None);
        QVERIFY(!self.hasUnreadMention());
    }

    void lastMessageStatusReadsTheChatPointers_data()
    {
        QTest::addColumn<QString>("author");
        QTest::addColumn<qint64>("ackId");
        QTest::addColumn<qint64>("readId");
        // The number is the integer value of MessageStatus::Value for message 10. The two ids are
        // pointers of the chat, not fields of the message, so the status can change without the
        // message being touched.
        QTest::addColumn<int>("expected");
        const QString me = aliceSession().userName();
        // For a message by somebody else the pointers do not count: both stand at the message's id
        // and the status is still None, which is 0.
        QTest::newRow("not mine") << QStringLiteral("bob@example.test") << qint64(10) << qint64(10) << 0;
        QTest::newRow("ack below the id") << me << qint64(9) << qint64(5) << 2;
        QTest::newRow("ack at the id, read below") << me << qint64(10) << qint64(12) << 3;
        QTest::newRow("ack and read at the id") << me << qint64(10) << qint64(10) << 4;
    }
    void lastMessageStatusReadsTheChatPointers()
    {
        QFETCH(QString, author);
        QFETCH(qint64, ackId);
        QFETCH(qint64, readId);
        QFETCH(int, expected);
        Account account;
        ChatV2::ChatInfo info = chat(QStringLiteral("bob@example.test"));
        info.setChatAckId(ackId);
        info.setChatReadId(readId);
        ChatItem& bob = account.add(info);
        // With no message in the model the status is None, whatever the chat's pointers say.
        QCOMPARE(bob.lastMessageStatus(), MessageStatus::Value::None);
        bob.messageModel()->createItem(message(bob.chatName(), 10, author));
        QCOMPARE(int(bob.lastMessageStatus()), expected);
        ChatV2::MessageOut out;
        out.chatName = bob.chatName();
        out.body = QStringLiteral("sending");
        bob.messageModel()->createItem(out);
        // A message still being sent becomes the last one and hides the state of message 10, so
        // every row of the table ends with InProgress, including the one where bob wrote the
        // earlier message.
        QCOMPARE(bob.lastMessageStatus(), MessageStatus::Value::InProgress);
    }

    void lastActivityPrefersANewerDraftThenALocalMessage()
    {
        Account account;
        ChatV2::ChatInfo info = chat(QStringLiteral("bob@example.test"));
        info.setLastActivity(at(10));
        ChatItem& bob = account.add(info);
        QCOMPARE(bob.lastActivity(), at(10));
        ChatV2::MessageOut out;
        out.chatName = bob.chatName();
        out.body = QStringLiteral("local");
        bob.messageModel()->createItem(out);
        QVERIFY(bob.lastActivity() > at(10)); // the local message's time, now
        ChatV2::DraftUpdatedEvent draft;
        draft.setDraft(ChatV2::Draft { QStringLiteral("draft"), {}, 0, at(20) });
        bob.processEvent(draft);
        // The draft, dated at(20), is newer than the server's at(10) and is answered although the
        // local message is still in the model. A draft thus outranks a local message, and the
        // local message outranks the date from the server.
        QCOMPARE(bob.lastActivity(), at(20));
    }

    void chatUpdatesSignalOnlyWhatTheyCarry()
    {
        Account account;
        ChatItem& group = account.add(chat(QStringLiteral("g"), ChatV2::ChatType::Group, QStringLiteral("Old")));
        QSignalSpy capabilities(&group, &ChatItem::capabilitiesChanged);
        QSignalSpy name(&group, &ChatItem::displayNameChanged);
        QSignalSpy members(&group, &ChatItem::nMembersChanged);
        ChatV2::ChatUpdatedEvent unread;
        unread.setNUnread(4);
        group.processEvent(unread);
        QCOMPARE(group.unreadCount(), 4);
        // The event had the unread count set and nothing else, so none of the three signals may
        // come. Fields that were not set must not be taken as values, or this event would also
        // reset the role and the name.
        QCOMPARE(capabilities.count() + name.count() + members.count(), 0);
        // A role change with an empty member model touches the info alone.
        ChatV2::ChatUpdatedEvent role;
        role.setRole(ChatV2::MemberRole::Owner);
        group.processEvent(role);
        QCOMPARE(capabilities.count(), 1);
        // The signal carries the new capabilities as its argument, so a listener need not ask the
        // item again.
        QVERIFY(capabilities.first().first().value<Capabilities>().canEditGroupPermissions());
        // With members, the own row takes the role and is refreshed.
        group.setMembers({ ChatV2::Member(aliceSession().userName(), ChatV2::MemberRole::Member),
            ChatV2::Member(QStringLiteral("bob@example.test"), ChatV2::MemberRole::Member) });
        QVERIFY(!group.hasMembersDirty());
        QSignalSpy rows(group.memberModel(), &QAbstractItemModel::dataChanged);
        ChatV2::ChatUpdatedEvent admin;
        admin.setRole(ChatV2::MemberRole::Admin);
        admin.setSubject(QStringLiteral("New"));
        // The group now claims 3 members while its model holds 2. This difference is what marks
        // the members as dirty, telling the view to fetch the list again; setMembers had cleared
        // the mark above.
        admin.setNMembers(3);
        group.processEvent(admin);
        QCOMPARE(group.memberModel()->self().role(), ChatV2::MemberRole::Admin);
        // One dataChanged, for the own row. Bob's row is left alone, because the event tells the
        // role of the user who receives it.
        QCOMPARE(rows.count(), 1);
        QCOMPARE(name.count(), 1);
        QCOMPARE(group.displayName(), QStringLiteral("New"));
        QCOMPARE(members.first().first().toLongLong(), 3);
        QVERIFY(group.hasMembersDirty());
    }

    void messageEventsReachBothModels()
    {
        Account account;
        ChatItem& bob = account.add(chat(QStringLiteral("bob@example.test")));
        for (qint64 id = 1; id <= 5; ++id) {
            ChatV2::MessageEvent event;
            event.setMessage(message(bob.chatName(), id, QStringLiteral("bob@example.test")));
            event.setUnreadCount(id);
            bob.processEvent(event);
            // The pinned model is filled by hand, as a plain message event goes to the message
            // model alone. Both hold the ids 1 to 5 now, so the events below can be checked on
            // each side.
            bob.pinnedModel()->createItem(message(bob.chatName(), id, QStringLiteral("bob@example.test")));
        }
        // The unread count is taken from the event, not added up: the last event said 5. The
        // chat's activity likewise follows the date of the latest message.
        QCOMPARE(bob.unreadCount(), 5);
        QCOMPARE(bob.info().lastActivity(), at(5));
        ChatV2::MessageRemovedEvent removed;
        removed.setRemoveAll(false);
        // The ids are the first, the middle and the last row, so rows shift while the removal
        // runs. An implementation that kept row numbers from before the first removal would leave
        // the wrong messages behind.
        removed.setMessageIds({ 1, 3, 5 });
        bob.processEvent(removed);
        QCOMPARE(column(*bob.messageModel(), MessageItemModel::IdRole), QStringLiteral("2,4"));
        QCOMPARE(column(*bob.pinnedModel(), MessageItemModel::IdRole), QStringLiteral("2,4"));
        ChatV2::MessageUpdatedEvent edited;
        edited.setMessageId(2);
        edited.setBody(QStringLiteral("edited"));
        edited.setEditDate(at(30));
        bob.processEvent(edited);
        QCOMPARE(bob.message(2).text(), QStringLiteral("edited"));
        QCOMPARE(bob.pinnedModel()->messageItem(2).text(), QStringLiteral("edited"));
        ChatV2::MessagePinnedEvent pinned;
        pinned.setMessageId(4);
        pinned.setPinned(true);
        bob.processEvent(pinned);
        QVERIFY(bob.message(4).isPinned());
        ChatV2::MessageRedactedEvent redacted;
        redacted.setMessageIds({ 4 });
        bob.processEvent(redacted);
        // Redacting differs from removing: the message keeps its row in the message model and is
        // marked as deleted, while a removed message loses its row.
        QVERIFY(bob.message(4).isDeleted());
        // deleted for everyone, it is pinned no more
        QVERIFY(!bob.pinnedModel()->hasMessageItem(4));
        ChatV2::MessageRemovedEvent all;
        // With the flag set no ids are given, and both models are emptied.
        all.setRemoveAll(true);
        bob.processEvent(all);
        QVERIFY(!bob.hasMessages());
        QVERIFY(!bob.hasPinnedMessages());
    }

    void setChatKeepsThePhoto()
    {
        Account account;
        ChatItem& group = account.add(chat(QStringLiteral("g"), ChatV2::ChatType::Group));
        QPixmap photo(8, 8);
        photo.fill(Qt::red);
        QSignalSpy avatar(&group, &ChatItem::avatarChanged);
        group.setAvatar(photo);
        QCOMPARE(avatar.count(), 1);
        // The new info comes without a photo, as chat data and photos arrive separately. setChat
        // must carry the 8 by 8 photo over from the old info, or every refresh of the chat would
        // lose its picture.
        group.setChat(chat(QStringLiteral("g"), ChatV2::ChatType::Group, QStringLiteral("Renamed")));
        QVERIFY(!group.info().photo.isNull());
        QCOMPARE(group.info().photo.size(), QSize(8, 8));
    }

    // --- the chat list ---

    void theListSortsSelfPinnedActivityAndNames()
    {
        Account account;
        // The tester follows the model's signals and fails the test when rows and signals do not
        // agree. It has to exist before the first change so that it sees them all.
        QAbstractItemModelTester tester(&account.chats(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto add = [&account](const QString& name, int minute, bool pinned) {
            ChatV2::ChatInfo info = chat(name, ChatV2::ChatType::Dialog, name);
            info.setLastActivity(at(minute));
            info.setPinned(pinned);
            account.add(info);
        };
        add(QStringLiteral("Amy"), 5, false);
        add(QStringLiteral("Zoe"), 5, false);
        // Pinned chats are ordered by name, A first, and their dates do not count: B has the later
        // activity, minute 1 against 0, and still comes second. Among the others the latest comes
        // first, and Zoe and Amy, both at minute 5, go Z to A.
        add(QStringLiteral("Old pinned B"), 1, true);
        add(QStringLiteral("Old pinned A"), 0, true);
        add(QStringLiteral("Newest"), 50, false);
        ChatV2::ChatInfo self = chat(aliceSession().userName());
        self.setLastActivity(at(2));
        account.add(self);
        ChatItemProxyModel proxy;
        QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxy.setSourceModel(&account.chats());
        proxy.sort(0);
        QCOMPARE(column(proxy, ChatItemModel::ChatNameRole),
            QStringLiteral("Old pinned A,Old pinned B,Newest,Zoe,Amy,alice@example.test"));
        // Without the option the chat with oneself is sorted like any other and ends last with
        // minute 2. With it the chat goes above even the pinned ones. The proxy has to reorder on
        // the setter alone, as no row has changed.
        proxy.setSavedMessagesOnTop(true);
        QCOMPARE(column(proxy, ChatItemModel::ChatNameRole),
            QStringLiteral("alice@example.test,Old pinned A,Old pinned B,Newest,Zoe,Amy"));
    }

    void theFiltersSelectTabsInvitationsAndSearch()
    {
        Account account;
        auto add = [&account](const QString& name, ChatV2::ChatType type, bool hidden, bool invited,
                       const QString& shown = QString()) {
            ChatV2::ChatInfo info = chat(name, type, shown);
            info.setHidden(hidden);
            if (invited) {
                info.setInvitation(ChatV2::Invitation { ChatV2::User(QStringLiteral("bob@example.test")), at(1) });
            }
            account.add(info);
        };
        add(QStringLiteral("dialog"), ChatV2::ChatType::Dialog, false, false);
        add(QStringLiteral("group"), ChatV2::ChatType::Group, false, false);
        add(QStringLiteral("hidden-dialog"), ChatV2::ChatType::Dialog, true, false);
        add(QStringLiteral("hidden-group"), ChatV2::ChatType::Group, true, false);
        add(QStringLiteral("invite"), ChatV2::ChatType::Group, false, true);
        add(QStringLiteral("SEARCHME@x"), ChatV2::ChatType::Dialog, false, false, QStringLiteral("Plain"));
        ChatItemProxyModel proxy;
        proxy.setSourceModel(&account.chats());
        const auto names = [&proxy]() {
            // This proxy is not sorted, so the names are put in a fixed order before they are
            // compared. The sort is case-sensitive, which places SEARCHME first. SkipEmptyParts
            // turns an empty column into an empty list instead of one empty name.
            QStringList list = column(proxy, ChatItemModel::ChatNameRole).split(QLatin1Char(','), Qt::SkipEmptyParts);
            list.sort();
            return list.join(QLatin1Char(','));
        };
        // This is the state before any setter is called: hidden chats and invitations are left
        // out, dialogs and groups are both in.
        QCOMPARE(names(), QStringLiteral("SEARCHME@x,dialog,group"));
        proxy.setFilter(ChatItemProxyModel::Groups);
        QCOMPARE(names(), QStringLiteral("group"));
        proxy.setFilter(ChatItemProxyModel::Hidden);
        QCOMPARE(names(), QStringLiteral("hidden-dialog,hidden-group"));
        proxy.setFilter(ChatItemProxyModel::Any);
        QCOMPARE(names(), QStringLiteral("SEARCHME@x,dialog,group,hidden-dialog,hidden-group"));
        // The switch does not add invitations to the list but shows them in place of it: with
        // false just the invitation is left, although the filter is still Any.
        proxy.setHideInvitations(false);
        QCOMPARE(names(), QStringLiteral("invite"));
        proxy.setHideInvitations(true);
        // The chat is shown as "Plain", so the match comes from the chat name, and it ignores case
        // in both directions: small letters find SEARCHME and capitals find hidden-group.
        proxy.setStringFilter(QStringLiteral("searchme"));
        QCOMPARE(names(), QStringLiteral("SEARCHME@x"));
        proxy.setStringFilter(QStringLiteral("HIDDEN-G"));
        QCOMPARE(names(), QStringLiteral("hidden-group"));
        // The same filter again does not filter again.
        QSignalSpy reset(&proxy, &QAbstractItemModel::layoutChanged);
        QSignalSpy removed(&proxy, &QAbstractItemModel::rowsRemoved);
        proxy.setFilter(ChatItemProxyModel::Any);
        QCOMPARE(reset.count() + removed.count(), 0);
    }

    void theListKeepsOneRowPerNameAndItsOrderOnRemoval()
    {
        Account account;
        QAbstractItemModelTester tester(&account.chats(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&account.chats(), &QAbstractItemModel::rowsInserted);
        ChatItem* first
            = account.chats().createItem(chat(QStringLiteral("a"), ChatV2::ChatType::Dialog, QStringLiteral("A")));
        ChatItem* again
            = account.chats().createItem(chat(QStringLiteral("a"), ChatV2::ChatType::Dialog, QStringLiteral("Other")));
        QCOMPARE(first, again);
        // A second createItem with a known name returns the existing item and leaves its content
        // alone: the subject "Other" is dropped. To bring new data into an existing chat, use
        // setChat or an event.
        QCOMPARE(first->displayName(), QStringLiteral("A"));
        account.add(chat(QStringLiteral("b")));
        account.add(chat(QStringLiteral("c")));
        QCOMPARE(inserted.count(), 3);
        // A chat without messages gives an invalid QVariant for this role, not the value None, so
        // a delegate can tell "no message" from "no status".
        QVERIFY(!account.chats().index(0).data(ChatItemModel::LastMessageStatusRole).isValid());
        account.chats().removeChat(QStringLiteral("b"));
        QCOMPARE(column(account.chats(), ChatItemModel::ChatNameRole), QStringLiteral("a,c"));
        // The chat c moved from row 2 to row 1 when b went. Its entry in the lookup by name must
        // move with it.
        QCOMPARE(account.chats().chatItemIndex(QStringLiteral("c")), 1);
        // The caller owns the clone. It has items of its own with the same names, so pointers from
        // one list are not valid rows of the other.
        std::unique_ptr<ChatItemModel> copy(account.chats().clone());
        QCOMPARE(column(*copy, ChatItemModel::ChatNameRole), QStringLiteral("a,c"));
        QVERIFY(copy->chatItems().first() != account.chats().chatItems().first());
    }

    void lookupsByNameFollowEveryInsertRemovalResetAndRename()
    {
        Account account;
        QAbstractItemModelTester tester(&account.chats(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        ChatItemModel& chats = account.chats();
        const auto name = [](int i) { return QStringLiteral("chat%1@example.test").arg(i); };
        QStringList gone;
        // Every name answers its own row, index and item, and updates reach that row; gone names none.
        const auto lookupsAreRight = [&chats, &gone]() {
            // The spy lives for one call of the lambda and is cleared after every row, so the two
            // signals expected are exactly those of the two updateChat overloads, by item and by
            // name. An empty string means that everything was right; otherwise the text names the
            // first wrong row.
            QSignalSpy changed(&chats, &QAbstractItemModel::dataChanged);
            for (int row = 0; row < chats.rowCount(); ++row) {
                ChatItem* item = chats.chatItems().at(row);
                const QString itemName = item->chatName();
                if (chats.chatItemIndex(itemName) != row || chats.chatModelIndex(itemName).row() != row
                    || &chats.chatItem(itemName) != item || !chats.hasChatItem(itemName)) {
                    return QStringLiteral("row %1 (%2) answers row %3")
                        .arg(row)
                        .arg(itemName)
                        .arg(chats.chatItemIndex(itemName));
                }
                chats.updateChat(*item);
                chats.updateChat(itemName);
                if (changed.count() != 2 || changed.at(0).at(0).toModelIndex().row() != row
                    || changed.at(1).at(0).toModelIndex().row() != row) {
                    return QStringLiteral("an update of row %1 reached another row").arg(row);
                }
                changed.clear();
            }
            for (const QString& name : gone) {
                if (chats.hasChatItem(name) || chats.chatItemIndex(name) != -1) {
                    return QStringLiteral("%1 is gone but still found").arg(name);
                }
            }
            return QString();
        };
        for (int i = 0; i < 50; ++i) {
            account.add(chat(name(i)));
        }
        QCOMPARE(lookupsAreRight(), QString());
        // Removals at the start, in the middle, at the end, and of a name never added.
        for (const int i : { 0, 25, 49, 26 }) {
            // The later removals work on rows that have already moved: chat26 was added at row 26
            // and stands at row 24 when its turn comes, with chat0 and chat25 gone before it.
            chats.removeChat(name(i));
            gone << name(i);
        }
        // Removing an unknown name does nothing, so 50 - 4 = 46 rows remain.
        chats.removeChat(QStringLiteral("never@example.test"));
        QCOMPARE(chats.rowCount(), 46);
        QCOMPARE(lookupsAreRight(), QString());
        // A removed name added again is a new last row.
        ChatItem& back = account.add(chat(name(25)));
        gone.removeAll(name(25));
        QCOMPARE(chats.chatItemIndex(name(25)), 46);
        QCOMPARE(&chats.chatItem(name(25)), &back);
        QCOMPARE(lookupsAreRight(), QString());
        // A chat replaced by one of another name is found by the new name only.
        ChatItem& renamed = chats.chatItem(name(10));
        // The item stays the same object in the same row while its name changes under the list.
        // The lookup must drop the old name and learn the new one, though no row was inserted or
        // removed.
        renamed.setChat(chat(QStringLiteral("renamed@example.test")));
        gone << name(10);
        QCOMPARE(&chats.chatItem(QStringLiteral("renamed@example.test")), &renamed);
        QCOMPARE(lookupsAreRight(), QString());
        // An item of another list is not updated through this one.
        std::unique_ptr<ChatItemModel> copy(chats.clone());
        QSignalSpy changed(&chats, &QAbstractItemModel::dataChanged);
        QTest::ignoreMessage(QtCriticalMsg, "Unknown ChatItem");
        // The clone's item has the same name as a row of this list but is another object.
        // updateChat has to compare the item itself; going by the name would refresh a row whose
        // data did not change.
        chats.updateChat(*copy->chatItems().at(3));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(copy->chatItemIndex(chats.chatItems().at(3)->chatName()), 3);
        // After a reset no name is found; a new fill starts at row 0.
        for (const ChatItem* item : chats.chatItems()) {
            // The names are collected first, because removeAll takes the items away and they
            // cannot be asked afterwards.
            gone << item->chatName();
        }
        chats.removeAll();
        QCOMPARE(lookupsAreRight(), QString());
        account.add(chat(name(3)));
        gone.removeAll(name(3));
        QCOMPARE(chats.chatItemIndex(name(3)), 0);
        QCOMPARE(lookupsAreRight(), QString());
    }

    void theOrderFollowsEveryChangeTheListResortsOn()
    {
        Account account;
        ChatItemModel& chats = account.chats();
        const QStringList names = { QStringLiteral("amy"), QStringLiteral("bob"), QStringLiteral("cid"),
            QStringLiteral("dan"), QStringLiteral("eve"), QStringLiteral("fay"), QStringLiteral("gus") };
        for (int i = 0; i < names.size(); ++i) {
            ChatV2::ChatInfo info = chat(names.at(i), ChatV2::ChatType::Dialog, names.at(i));
            // Two chats of one minute (ordered Z to A) and two without any activity (below the rest).
            if (i < 5) {
                // This gives amy 10, bob 20, cid 30, dan 40 and eve 10 again. Fay and gus, at 5
                // and 6, get no date at all.
                info.setLastActivity(at(i == 4 ? 10 : 10 * (i + 1)));
            }
            ChatItem& item = account.add(info);
            // The message goes straight into the model and not through an event, so it leaves the
            // chat's activity alone: fay and gus have a message and still sort below the chat with
            // minute 1.
            item.messageModel()->createItem(message(names.at(i), 1, names.at(i)));
        }
        ChatV2::ChatInfo self = chat(aliceSession().userName());
        self.setLastActivity(at(1));
        account.add(self);
        ChatItemProxyModel proxy;
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxy.setSourceModel(&chats);
        proxy.sort(0);
        // The order the list promises, read from each chat's dates as they are now.
        bool selfOnTop = false;
        // The order is worked out anew from the items at each call, without the proxy. selfOnTop
        // is captured by reference, so the change that flips it further down is seen here.
        const auto expected = [&chats, &selfOnTop]() {
            QList<const ChatItem*> items;
            for (const ChatItem* item : chats.chatItems()) {
                items << item;
            }
            std::stable_sort(items.begin(), items.end(), [selfOnTop](const ChatItem* a, const ChatItem* b) {
                if (selfOnTop && a->isSelf() != b->isSelf()) {
                    return a->isSelf();
                }
                if (a->isPinned() != b->isPinned()) {
                    return a->isPinned();
                }
                if (a->isPinned()) {
                    return a->displayName() < b->displayName();
                }
                if (a->lastActivity() != b->lastActivity()) {
                    return a->lastActivity() > b->lastActivity();
                }
                // The operands are swapped on purpose: with equal dates the greater name comes
                // first. Two equal names give false both ways, as a strict weak order requires.
                return b->displayName() < a->displayName();
            });
            QStringList order;
            for (const ChatItem* item : items) {
                order << item->chatName();
            }
            return order.join(QLatin1Char(','));
        };
        // The written-out list checks the starting order by hand, and the next line checks that
        // expected() agrees with it. After that expected() can stand in for a list after each
        // change.
        QCOMPARE(column(proxy, ChatItemModel::ChatNameRole),
            QStringLiteral("dan,cid,bob,eve,amy,alice@example.test,gus,fay"));
        QCOMPARE(column(proxy, ChatItemModel::ChatNameRole), expected());

        using Change = std::function<void()>;
        const auto item = [&chats](const char* name) -> ChatItem& { return chats.chatItem(QLatin1String(name)); };
        // The changes build on one another and must stay in this order: the draft can be sent away
        // only after it was set, and the local message removed only after it was created. Most end
        // with updateChat, as the proxy re-sorts on the row's signal.
        const QList<QPair<const char*, Change>> changes = {
            { "a new message in the oldest chat",
                [&] {
                    ChatV2::MessageEvent event;
                    event.setMessage(message(QStringLiteral("amy"), 60, QStringLiteral("amy")));
                    item("amy").processEvent(event);
                    chats.updateChat(QStringLiteral("amy"));
                } },
            { "a draft newer than everything",
                [&] {
                    ChatV2::DraftUpdatedEvent draft;
                    draft.setDraft(ChatV2::Draft { QStringLiteral("later"), {}, 0, at(90) });
                    item("cid").processEvent(draft);
                    chats.updateChat(QStringLiteral("cid"));
                } },
            { "the draft sent away",
                [&] {
                    // An event without a draft clears it. Cid, first with at(90), falls back to
                    // its own date at(30), so the row has to move down as well as up.
                    item("cid").processEvent(ChatV2::DraftUpdatedEvent());
                    chats.updateChat(QStringLiteral("cid"));
                } },
            { "a chat without activity gets a local message", [&] { sendLocal(item("gus"), chats); } },
            { "the local message removed",
                [&] {
                    MessageItemModel& messages = *item("gus").messageModel();
                    // The last message is the local one just created; message 1 stays. Gus is then
                    // without a date again, not at the time of the remaining message.
                    messages.removeMessage(messages.lastMessageItem().id());
                    chats.updateChat(QStringLiteral("gus"));
                } },
            { "the chat read again from the server, older",
                [&] {
                    ChatV2::ChatInfo info = item("eve").info();
                    info.setLastActivity(at(2));
                    // The activity goes back from at(10) to at(2). Data read again from the server
                    // replaces the date even when it is older, so eve drops to just above the
                    // saved messages at minute 1.
                    item("eve").setChat(info);
                    chats.updateChat(QStringLiteral("eve"));
                } },
            { "a chat pinned", [&] { pin(item("bob"), true, chats); } },
            { "a second chat pinned", [&] { pin(item("amy"), true, chats); } },
            { "the first unpinned", [&] { pin(item("bob"), false, chats); } },
            { "a local message sent, then all messages cleared",
                [&] {
                    sendLocal(item("fay"), chats);
                    ChatV2::MessageRemovedEvent cleared;
                    cleared.setRemoveAll(true);
                    item("fay").processEvent(cleared);
                    chats.updateChat(QStringLiteral("fay"));
                } },
            { "saved messages on top",
                [&] {
                    // The expectation and the proxy are switched together. If one were left out,
                    // the comparison after this change would fail.
                    selfOnTop = true;
                    proxy.setSavedMessagesOnTop(true);
                } },
            { "a new chat", [&] { account.add(chat(QStringLiteral("hal"), ChatV2::ChatType::Dialog, QString())); } },
            { "a chat removed", [&] { chats.removeChat(QStringLiteral("dan")); } },
        };
        for (const auto& [what, change] : changes) {
            change();
            // A failed QVERIFY2 returns from the test, so the changes after it do not run. The
            // text names the change and both orders, since the line number is the same for all of
            // them.
            QVERIFY2(column(proxy, ChatItemModel::ChatNameRole) == expected(),
                qPrintable(QStringLiteral("after %1: %2, not %3")
                               .arg(QLatin1String(what), column(proxy, ChatItemModel::ChatNameRole), expected())));
        }
    }

    void theSharedEmptyItemBelongsToNoAccountAndStaysClean()
    {
        Account account;
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Item with this name doesn't exists!")));
        ChatItem& empty = account.chats().chatItem(QStringLiteral("missing"));
        QVERIFY(empty.context() != &account.context());
        QVERIFY(empty.context()->agent() == nullptr);
        QVERIFY(empty.context()->bridge() == nullptr);
        QVERIFY(!empty.isSelf());
        // A caller that writes into it does not reach the next caller.
        empty.messageModel()->createItem(message(QStringLiteral("x"), 3, QStringLiteral("bob@example.test")));
        empty.setHidden(true);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Item with this name doesn't exists!")));
        ChatItem& next = account.chats().chatItem(QStringLiteral("other"));
        QVERIFY(!next.hasMessages());
        QVERIFY(!next.isHidden());
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Unknown ChatItem")));
        account.chats().updateChat(next);
    }

    // --- members ---

    void membersAreSearchedByNameOrAddressAndSortedZToA()
    {
        Account account;
        ChatItem& group = account.add(chat(QStringLiteral("g"), ChatV2::ChatType::Group));
        QAbstractItemModelTester tester(group.memberModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto member = [](const QString& user, const QString& name) {
            ChatV2::Member m(user, ChatV2::MemberRole::Member);
            m.setRealName(name);
            return m;
        };
        group.setMembers({ member(QStringLiteral("amy@x"), QStringLiteral("Amy")),
            member(aliceSession().userName(), QStringLiteral("Alice")),
            member(QStringLiteral("zed@x"), QStringLiteral("Zed")),
            member(QStringLiteral("hidden-in-address@x"), QStringLiteral("Bea")) });
        // With true the own user is left out, with false she is included, which gives 3 and 4. The
        // order is the one given to setMembers; sorting is up to the proxy.
        QCOMPARE(group.memberModel()->members(true),
            (QStringList { QStringLiteral("amy@x"), QStringLiteral("zed@x"), QStringLiteral("hidden-in-address@x") }));
        QCOMPARE(group.memberModel()->members(false).size(), 4);
        QCOMPARE(group.memberModel()->membersOnline(), 1); // the own user, once the session is set
        ChatMemberItemProxyModel proxy;
        QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxy.setSourceModel(group.memberModel());
        // Bea is found through her address, as her shown name contains no such text. Case is
        // ignored here too.
        proxy.setFilter(QStringLiteral("IN-ADDR"));
        QCOMPARE(column(proxy, ChatMemberItemModel::UserNameRole), QStringLiteral("hidden-in-address@x"));
        proxy.setFilter(QStringLiteral("zE"));
        QCOMPARE(column(proxy, ChatMemberItemModel::UserNameRole), QStringLiteral("zed@x"));
        proxy.setFilter(QString());
        proxy.sort(0);
        QCOMPARE(column(proxy, ChatMemberItemModel::DisplayNameRole), QStringLiteral("Zed,Bea,Amy,Alice"));
    }

    void thePartialMuteMapStillSortsTheSameWayFromEveryStart()
    {
        // Any start order gives one result: the comparison is a strict weak order.
        Account account;
        ChatItem& group = account.add(chat(QStringLiteral("g"), ChatV2::ChatType::Group));
        QList<ChatV2::Member> members;
        for (const char* name : { "d", "a", "c", "e", "b" }) {
            members << ChatV2::Member(QString::fromLatin1(name) + QStringLiteral("@x"), ChatV2::MemberRole::Member);
        }
        ChatMemberItemProxyModel proxy;
        proxy.setSourceModel(group.memberModel());
        proxy.setMuteStatus({ { QStringLiteral("a"), true }, { QStringLiteral("d"), false } });
        QSet<QString> orders;
        // Six different starting orders: d a c e b becomes a c e b d in round 0, and in round 1 c
        // e b d a, reversed to a d b e c. A comparison that is not consistent could give a
        // different result for some of them.
        for (int round = 0; round < 6; ++round) {
            std::rotate(members.begin(), members.begin() + 1, members.end());
            if (round % 2) {
                std::reverse(members.begin(), members.end());
            }
            group.setMembers(members);
            proxy.sort(0);
            orders << column(proxy, ChatMemberItemModel::UserNameRole);
        }
        // The set keeps equal results once, so one entry means that all six rounds ended in the
        // same order.
        QCOMPARE(orders.size(), 1);
        QCOMPARE(*orders.begin(), QStringLiteral("e@x,d@x,c@x,b@x,a@x"));
    }

    void memberLookupsAndUpdates()
    {
        Account account;
        ChatMemberItemModel model(account.context());
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        // The same address is given twice with different roles. The model does not merge the two,
        // so lookups by name have to be ready for more than one row.
        model.setMembers({ ChatV2::Member(QStringLiteral("bob@x"), ChatV2::MemberRole::Member),
            ChatV2::Member(QStringLiteral("bob@x"), ChatV2::MemberRole::Admin) });
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.updateItem(QStringLiteral("bob@x"));
        // One dataChanged for each of the two rows: an update by name reaches every row of that
        // name.
        QCOMPARE(changed.count(), 2);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Item with this name doesn't exists!")));
        // The own user is not in this list. self() then logs and returns an empty member, so check
        // the name before using it.
        QCOMPARE(model.self().userName(), QString());
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Name cannot be empty!")));
        // An empty name is refused with a message and removes nothing. The next call takes away
        // the first row of that name only, which leaves the admin entry.
        model.removeMember(QString());
        model.removeMember(QStringLiteral("bob@x"));
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.index(0).data(ChatMemberItemModel::MemberRoleRole).value<ChatV2::MemberRole>(),
            ChatV2::MemberRole::Admin);
        std::unique_ptr<ChatMemberItemModel> copy(model.clone());
        QCOMPARE(copy->rowCount(), 1);
        model.setMembers(QList<ChatV2::Member>());
        // Two resets, one for each setMembers. The removal in between is told as a row removal and
        // not as a reset, so views keep their selection.
        QCOMPARE(reset.count(), 2);
        QCOMPARE(model.rowCount(), 0);
    }

    // --- with the real chat core ---

    void theRealChatListSortsByActivityAndShowsItsMembers()
    {
        // The server is declared first and is therefore destroyed last, after the bridge and the
        // agent that are connected to it.
        XimssTest::XimssTestServer server;
        QVERIFY(server.loadFixtureJson(fixture()));
        QVERIFY(server.listen());
        AgentTest::AccountsDb accounts(QStringLiteral("chatlists-accounts"));
        QVERIFY(accounts.ok);
        QTemporaryDir dir;
        QVERIFY(AgentManager::instance()->init(dir.path(), false));
        // The plugin is registered before the agent is made, because the bridge below takes the
        // chat manager from that agent.
        ChatV2::ChatManager::registerPlugin();
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(
            QStringLiteral("127.0.0.1"), QStringLiteral("alice"), QStringLiteral("alice-password"), server.port());
        info->setSSL(false);
        info->setUserName(QStringLiteral("alice@example.test"));
        Kestrune::Environment::XIMSSAgent agent(accounts.db, info);
        agent.initializeAccountData(info);
        ChatManagerBridge bridge(agent.getPlugin<ChatV2::ChatManager>(), QSqlDatabase(), nullptr);
        QVERIFY(bridge.manager());
        agent.prepareState();
        QTRY_VERIFY_WITH_TIMEOUT(
            bridge.manager()->sessionStatus() == ChatV2::ChatManager::MessengerSessionStatus::Online, 15000);
        // The session is handed over once the manager is online. Without it the context does not
        // know who the own user is, and isFromMe, isSelf and the capabilities depend on that.
        bridge.context().setSession(bridge.manager()->session());
        const QFuture<QList<ChatV2::ChatListEvent::Data>> list = bridge.manager()->listChats();
        QVERIFY(waitFor(list));
        for (const ChatV2::ChatListEvent::Data& data : list.result()) {
            bridge.context().createChatContext(data.chat);
            ChatItem* item = bridge.chatModel()->createItem(data.chat);
            item->messageModel()->createItem(data.lastMessage);
        }
        ChatItemProxyModel proxy;
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxy.setSourceModel(bridge.chatModel());
        proxy.sort(0);
        // Two commas separate three names, so all three chats of the fixture are there.
        QCOMPARE(column(proxy, ChatItemModel::ChatNameRole).count(QLatin1Char(',')), 2);
        QCOMPARE(proxy.index(0, 0).data(ChatItemModel::ChatNameRole).toString(), QStringLiteral("carol@example.test"));
        QCOMPARE(proxy.index(1, 0).data(ChatItemModel::ChatNameRole).toString(), QStringLiteral("bob@example.test"));
        ChatItem& bob = bridge.chatModel()->chatItem(QStringLiteral("bob@example.test"));
        QCOMPARE(bob.lastMessage().text(), QStringLiteral("Hello Alice"));
        QVERIFY(!bob.lastMessage().isFromMe());
        // A message alice sends comes back as the service's record and replaces nothing local.
        ChatV2::MessageOut out;
        out.chatName = bob.chatName();
        out.body = QStringLiteral("Hi <Bob> & co");
        bob.messageModel()->createItem(out);
        const qint64 localId = bob.messageModel()->lastMessageItem().id();
        // The chat holds one message from the server, so the local id is that id plus
        // LocalIdOffset. The offset keeps a local message behind those from the server and apart
        // from their ids.
        QCOMPARE(localId, bob.messageModel()->firstMessageItem().id() + MessageItemModel::LocalIdOffset);
        // The spy is set up before sending, as the event may arrive while the future is still
        // being waited for. For the same reason the check below looks at the count first and waits
        // only if it is 0.
        QSignalSpy message(bridge.manager(), &ChatV2::ChatManager::message);
        const QFuture<void> sent = bridge.manager()->sendMessage(out);
        QVERIFY(waitFor(sent));
        QVERIFY(message.count() > 0 || message.wait(15000));
        const ChatV2::MessageEvent event = message.first().first().value<ChatV2::MessageEvent>();
        // The local item is removed by hand before the event is processed. The two have different
        // ids, so the text would otherwise stand in the chat twice.
        bob.messageModel()->removeMessage(localId);
        bob.processEvent(event);
        const MessageItem echoed = bob.lastMessage();
        QVERIFY(echoed.isFromMe());
        QVERIFY(!echoed.isLocal());
        QVERIFY(echoed.id() > bob.messageModel()->firstMessageItem().id());
        // ContentRole gives text ready for rich-text display: the angle brackets and the ampersand
        // typed by the user come back escaped and cannot act as markup.
        QCOMPARE(bob.messageModel()
                     ->index(bob.messageModel()->rowCount() - 1)
                     .data(MessageItemModel::ContentRole)
                     .toString(),
            QStringLiteral("Hi &lt;Bob&gt; &amp; co"));
        QCOMPARE(bob.lastMessageStatus(), MessageStatus::Value::Delivered);
        proxy.setFilter(ChatItemProxyModel::Groups);
        QCOMPARE(proxy.rowCount(), 1);
        // The group's chat name is read from the row and not assumed from the fixture. The Groups
        // filter leaves one row, so row 0 is the project.
        const QString group = proxy.index(0, 0).data(ChatItemModel::ChatNameRole).toString();
        ChatItem& project = bridge.chatModel()->chatItem(group);
        QVERIFY(project.capabilities().canEditGroupPermissions());
        const QFuture<QList<ChatV2::Member>> members = bridge.manager()->getGroupMembers(group);
        QVERIFY(waitFor(members));
        project.setMembers(members.result());
        // The owner alice counts as a member besides bob and carol, which makes 3. Without the own
        // user it is 2.
        QCOMPARE(project.memberModel()->rowCount(), 3);
        QCOMPARE(
            project.memberModel()->memberItem(QStringLiteral("carol@example.test")).role(), ChatV2::MemberRole::Admin);
        QCOMPARE(project.memberModel()->members(true).size(), 2);
        // The items go while the proxy, the bridge and its context are still alive, ahead of the
        // destructors at the end of the scope.
        bridge.chatModel()->removeAll();
    }
};

// QTEST_MAIN creates the application object and runs the slots. The photo test needs it, since a
// QPixmap may not be made without a GUI application.
QTEST_MAIN(TestChatLists)
#include "tst_chatlists.moc"
