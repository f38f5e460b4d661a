// The chat list pane and the forward picker offscreen: the skeleton until the first sync, the
// tab counters, the selection rules of setCurrentChat, the keys the list keeps, the context
// menu by role with the mute durations, the search, the "Create" menu and the one-to-one
// panel; against the loopback server the menu's pin, hide, show, clear and delete. The
// picker: the chat with oneself first, hidden chats in, invitations out, chats only without
// a contacts plug-in.

#include "../../../Support/WindowWaits.h"
#include "../Bridge/BridgeTestSupport.h"
#include "ChatWidgetsTestSupport.h"

#include "../../../Support/AssertionRecorder.h"
#include "../../../Support/ThemeTestSupport.h"

#include "Forms/ChatV2/ChatItemProxyModel.h"
#include "Forms/ChatV2/ChatMemberItemModel.h"
#include "Forms/ChatV2/Widgets/ChatListWidget/ChatListWidget.h"
#include "Forms/ChatV2/Widgets/ChatListWidget/Ui_ChatListWidget.h"
#include "Forms/ChatV2/Widgets/CreateChatWidget/CreateP2PWidget.h"
#include "Forms/ChatV2/Widgets/Utils/ChatSelectorWidget.h"
#include "Forms/ChatV2/Widgets/Utils/UserMemberDelegate.h"
#include "Forms/UtilityClasses/SearchWidgetBase.h"
#include "Forms/UtilityClasses/UnderlinedButton.h"

#include <LibUi/PopupMenu.h>
#include <LibUi/ToolbarButton.h>

#include <QAction>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QtTest>

using namespace ChatWidgetsTest;
using Tab = ChatListWidget::Tab;

namespace {

/// Pointer and keys reach the open menus the way the window system delivers them.
QWindow* topPopup()
{
    // Without an open popup, or with one that has no native window yet, the result is null. The
    // helpers below test for that and send nothing.
    QWidget* popup = QApplication::activePopupWidget();
    return popup ? popup->windowHandle() : nullptr;
}

// The pointer lands one pixel off first, so the second move is a real change of position and not a
// repeat of where it already stands. The real cursor is set in between, so code that asks
// QCursor::pos() sees the same place as the event.
void moveTo(QPoint global)
{
    if (QWindow* window = topPopup()) {
        QTest::mouseMove(window, window->mapFromGlobal(global + QPoint(1, 1)));
        QCursor::setPos(global);
        QTest::mouseMove(window, window->mapFromGlobal(global));
    }
}

// The popup is looked up afresh for the press and for the release, because a press may close or
// replace the one on top. If none is left after the press, no release is sent and no stale window
// pointer is used.
void click(QPoint global)
{
    moveTo(global);
    if (QWindow* window = topPopup()) {
        QTest::mousePress(window, Qt::LeftButton, {}, window->mapFromGlobal(global));
    }
    if (QWindow* window = topPopup()) {
        QTest::mouseRelease(window, Qt::LeftButton, {}, window->mapFromGlobal(global));
    }
}

// actionRect() is in the coordinates of the menu's inner widget, not of the popup around it, so
// that widget also does the mapping to the screen. The menu has to be laid out on screen for the
// result to mean anything.
QPoint centreOf(LibUi::PopupMenu& menu, QAction* action)
{
    return menu.menuWidget().mapToGlobal(menu.menuWidget().actionRect(action).center());
}

// Dialogs are named by a full address and groups by a bare word. The helpers that cut at "@"
// therefore give "bob" for this one and leave "team" as it is.
const QString Bob = QStringLiteral("bob@example.test");
const QString Carol = QStringLiteral("carol@example.test");
const QString Dave = QStringLiteral("dave@example.test");

/// A chat list whose questions are answered and whose menus are kept, not shown.
class ScriptedChatList : public ChatListWidget
{
public:
    using ChatListWidget::ChatListWidget;
    using ChatListWidget::createContextMenu;
    // What confirm() returns. Tests flip it between two uses of the same entry to see the refused
    // and the accepted course.
    bool answer = true;
    QStringList questions;
    // Guarded, since the menu may be deleted while the list lives on. It then turns null and
    // entries() gives an empty list.
    QPointer<LibUi::PopupMenu> lastMenu;
    // Counts the calls of runMenu(), whether or not the menu was really run.
    int menus = 0;
    /// Runs the menus as the widget does (modally) instead of keeping them.
    bool realMenus = false;

    /// The entries of the last menu, "-" for a separator, disabled ones in brackets.
    QStringList entries() const
    {
        QStringList texts;
        if (!lastMenu) {
            return texts;
        }
        for (QAction* action : lastMenu->actions()) {
            texts << (action->isSeparator() ? QStringLiteral("-")
                    : action->isEnabled()   ? action->text()
                                            : QStringLiteral("[%1]").arg(action->text()));
        }
        return texts;
    }
    // Finds the first action with exactly this text, enabled or not, and null if there is none.
    // Only the top level is searched: "Mute" is found, but the durations in its submenu are not.
    // lastMenu has to be alive when this is called.
    QAction* entry(const QString& text) const
    {
        for (QAction* action : lastMenu->actions()) {
            if (action->text() == text) {
                return action;
            }
        }
        return nullptr;
    }

protected:
    // Records the question and answers from the flag at once, so a test never waits for somebody
    // to press a button.
    bool confirm(const QString& text) override
    {
        questions << text;
        return answer;
    }
    // The menu is stored before the base class runs it. With realMenus set that call blocks, and
    // code running inside the menu's own event loop can reach the menu only through lastMenu.
    // Otherwise the call returns at once and the menu stays unshown for the test to inspect and
    // trigger.
    void runMenu(LibUi::PopupMenu* menu, const QPoint& globalPos) override
    {
        ++menus;
        lastMenu = menu;
        if (realMenus) {
            ChatListWidget::runMenu(menu, globalPos);
        }
    }
};

// Stands in for the conference side: it starts nothing and only notes what was asked for, for
// example "create team".
class FakeConferences : public ChatListConferences
{
public:
    // Plays the part of a conference already under way. The list is expected to disable its
    // conference entries while this is true.
    bool active = false;
    QStringList calls;
    bool hasActiveConference() const override { return active; }
    void createConference(ChatItem* chat) override { calls << QStringLiteral("create ") + chat->chatName(); }
    void joinToConference(ChatItem* chat) override { calls << QStringLiteral("join ") + chat->chatName(); }
};

/// Counts the key presses a widget receives.
class KeyCounter : public QObject
{
public:
    QList<int> keys;
    // Only listens: the base class filter returns false, so the watched widget still gets the key
    // after it was noted.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            keys << static_cast<QKeyEvent*>(event)->key();
        }
        return QObject::eventFilter(watched, event);
    }
};

// The display name is the name in capitals, "team" becoming "TEAM". A test can thus tell which of
// the two it was given, as in the picker's userSelected signal.
ChatV2::ChatInfo group(const QString& name, ChatV2::MemberRole role, qint64 members, int minute)
{
    ChatV2::ChatInfo info = chat(name, ChatV2::ChatType::Group, name.toUpper());
    info.setRole(role);
    info.setMemberCount(members);
    info.setLastActivity(at(minute));
    return info;
}

/// alice's chats of no server: bob (dialog), carol (hidden dialog), "team" she owns with three
/// members, "solo" she owns alone, "bobs" where she is admin, "club" she is invited to.
struct Chats
{
    // The chats go into the account before the list gets its bridge, so the list has rows from the
    // start and no skeleton. The minutes fall from bob's 50 to the club's 5 in the order of
    // adding, and the tests expect the rows in that same order.
    Chats()
    {
        ChatV2::ChatInfo bob = chat(Bob, ChatV2::ChatType::Dialog, QStringLiteral("Bob"));
        bob.setLastActivity(at(50));
        account.add(bob);
        ChatV2::ChatInfo carol = chat(Carol, ChatV2::ChatType::Dialog, QStringLiteral("Carol"));
        carol.setHidden(true);
        carol.setLastActivity(at(40));
        account.add(carol);
        account.add(group(QStringLiteral("team"), ChatV2::MemberRole::Owner, 3, 30));
        account.add(group(QStringLiteral("solo"), ChatV2::MemberRole::Owner, 1, 20));
        account.add(group(QStringLiteral("bobs"), ChatV2::MemberRole::Admin, 2, 10));
        ChatV2::ChatInfo club = group(QStringLiteral("club"), ChatV2::MemberRole::Member, 4, 5);
        // The invitation is what takes the club out of the All and Groups tabs. Clearing it with
        // setInvitation({}) is how a test plays the joining of the chat.
        club.setInvitation({ ChatV2::User(Dave, QStringLiteral("Dave")), at(5) });
        account.add(club);
        list.setBridge(account.bridge.get());
        list.setContext(&account.context());
        list.resize(400, 600);
    }
    // Reads through the model the view has at the moment, so the result follows the tab and the
    // search text. Role UserRole + 3 gives the chat's name, which is cut at "@" to keep the
    // expectations short.
    QStringList rows() const
    {
        QStringList names;
        QAbstractItemModel* model = list.ui().listViewChats->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            names << model->index(row, 0).data(Qt::UserRole + 3).toString().section(QLatin1Char('@'), 0, 0);
        }
        return names;
    }
    // Empty when no chat is current.
    QString current() const { return list.currentChatName().section(QLatin1Char('@'), 0, 0); }

    // The account is declared before the list on purpose of lifetime: members are destroyed in
    // reverse order, so the list goes first and never outlives the bridge and context it points
    // to.
    Account account;
    ScriptedChatList list;
};

} // namespace

// The test functions share nothing but m_server; accounts and lists are built anew inside each
// function, so no test depends on what another selected or changed.
class TestChatListWidget : public QObject
{
    Q_OBJECT

    std::unique_ptr<XimssTest::XimssTestServer> m_server;

private Q_SLOTS:
    void initTestCase() { fixEnvironment(); }
    // Qt Test runs this after every test function, also after a failed one. By then the function's
    // locals are gone, so a client account has been destroyed before the server it talked to.
    void cleanup() { m_server.reset(); }

    void theSkeletonShowsUntilTheFirstSync()
    {
        Account empty;
        ScriptedChatList list;
        list.setBridge(empty.bridge.get());
        QVERIFY(list.hasPlaceholder());
        // The account has no chats at all, so these 25 rows come from a placeholder model. The
        // view gets the proxy model only after the first sync, as checked further down.
        QCOMPARE(list.ui().listViewChats->model()->rowCount(), 25);
        // The skeleton is painted: grey avatar circles and bars down the list, every row alike
        // in height, and picking a skeleton row opens nothing.
        list.resize(380, 560);
        list.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&list));
        QListView* view = list.ui().listViewChats;
        const QImage skeleton = view->viewport()->grab().toImage();
        // The reference colour is taken two pixels from the right and top edges, a spot where the
        // skeleton paints neither circle nor bar. The sampled points below must differ from it.
        const QColor background = skeleton.pixelColor(skeleton.width() - 2, 2);
        for (int row = 0; row < 3; ++row) {
            const QRect rect = view->visualRect(view->model()->index(row, 0));
            // With a row height of 80, the point 40 down is the middle of the row, where the
            // avatar circle sits at 38 from the left. The point at 80, 22 falls on the name bar
            // beside it.
            QCOMPARE(rect.height(), 80);
            QVERIFY2(!sameRgb(skeleton.pixelColor(rect.left() + 38, rect.top() + 40), background, 2),
                qPrintable(QStringLiteral("no avatar circle in skeleton row %1").arg(row)));
            QVERIFY2(!sameRgb(skeleton.pixelColor(rect.left() + 80, rect.top() + 22), background, 2),
                qPrintable(QStringLiteral("no name bar in skeleton row %1").arg(row)));
        }
        QSignalSpy picked(&list, &ChatListWidget::currentChatChanged);
        // The events are processed after the click, so that a selection reported late would also
        // be counted before the spy is found empty.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 0)).center());
        QCoreApplication::processEvents();
        QCOMPARE(picked.size(), 0);
        // The signal is emitted by hand in place of a real sync. The Database flag alone ends the
        // skeleton, even though this account still has no chats to show.
        Q_EMIT empty.bridge->syncStateChanged(ChatManagerBridge::SyncState(ChatManagerBridge::SyncStateFlag::Database));
        QVERIFY(!list.hasPlaceholder());
        QCOMPARE(list.ui().listViewChats->model(), list.proxyModel());
        // Only two addresses are compared. The cast gives both sides one type for QCOMPARE and
        // nothing is called through it.
        QCOMPARE(list.ui().listViewChats->itemDelegate(), reinterpret_cast<QAbstractItemDelegate*>(list.rowDelegate()));

        // The other way in: here the chats are in the account before the bridge is set, so no sync
        // signal is needed. Carol is missing because she is hidden, and the club because it is an
        // invitation.
        Chats chats;
        QVERIFY2(!chats.list.hasPlaceholder(), "a bridge with chats shows them at once");
        QCOMPARE(chats.rows(), (QStringList { "bob", "team", "solo", "bobs" }));
    }

    void tabCounters()
    {
        Chats chats;
        UnderlinedCounterButton* invitations = chats.list.ui().btnShowInvitations;
        UnderlinedCounterButton* groups = chats.list.ui().btnShowGroups;
        // isVisible() is false for every child of a window that is not shown, so without this the
        // checks for a visible button could not pass.
        chats.list.show();
        QVERIFY(!invitations->isVisible());
        chats.list.setTabCounter(Tab::Invitations, 3);
        QVERIFY(invitations->isVisible());
        QCOMPARE(invitations->count(), 3);
        QCOMPARE(invitations->colors().color(1, 3), colour(ColorName::Error));
        QCOMPARE(invitations->colors().color(0, 3), colour(ColorName::Error));
        // Zero hides the invitations button altogether, while the groups button stays at zero.
        // That difference is the point of the next two checks.
        chats.list.setTabCounter(Tab::Invitations, 0);
        QVERIFY(!invitations->isVisible());
        chats.list.setTabCounter(Tab::Groups, 0);
        QVERIFY(groups->isVisible());
        chats.list.setTabCounter(Tab::Groups, 7);
        QCOMPARE(groups->count(), 7);
        QCOMPARE(groups->colors().color(1, 3), colour(ColorName::TxtAltTretiary));
    }

    void tabsFilterTheList()
    {
        Chats chats;
        // One set of chats is seen through three filters. The groups lose bob, who is a dialog,
        // the hidden tab holds carol alone, and the club appears under invitations but not among
        // the groups.
        chats.list.setTabActive(Tab::Groups);
        QVERIFY(chats.list.isTabActive(Tab::Groups));
        QVERIFY(!chats.list.isTabActive(Tab::All));
        QCOMPARE(chats.rows(), (QStringList { "team", "solo", "bobs" }));
        chats.list.setTabActive(Tab::Hidden);
        QCOMPARE(chats.rows(), QStringList { "carol" });
        chats.list.setTabActive(Tab::Invitations);
        QCOMPARE(chats.rows(), QStringList { "club" });
    }

    void setCurrentChatPicksTheTab_data()
    {
        // Tabs travel through the data table as int and are turned back by Tab(...), so the enum
        // needs no registration as a metatype.
        QTest::addColumn<int>("startTab");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("current");
        QTest::newRow("a hidden chat from All") << int(Tab::All) << Carol << true << int(Tab::Hidden) << "carol";
        QTest::newRow("a visible chat from Groups") << int(Tab::Groups) << Bob << true << int(Tab::All) << "bob";
        QTest::newRow("a group from Hidden") << int(Tab::Hidden) << "team" << true << int(Tab::All) << "team";
        // Found is true but nothing becomes current: the chat exists, yet the All tab does not
        // list it while it is an invitation. The request is remembered, which the next test
        // function relies on.
        QTest::newRow("a chat that is only an invitation") << int(Tab::All) << "club" << true << int(Tab::All) << "";
        // An unknown or empty name must leave everything alone, so the expected tab is the
        // starting one, Groups, and not All.
        QTest::newRow("an unknown chat") << int(Tab::Groups) << "nobody" << false << int(Tab::Groups) << "";
        QTest::newRow("an empty name") << int(Tab::Groups) << "" << false << int(Tab::Groups) << "";
    }
    void setCurrentChatPicksTheTab()
    {
        QFETCH(int, startTab);
        QFETCH(QString, name);
        QFETCH(bool, found);
        QFETCH(int, tab);
        QFETCH(QString, current);
        Chats chats;
        chats.list.setTabActive(Tab(startTab));
        QSignalSpy changed(&chats.list, &ChatListWidget::currentChatChanged);
        // Capturing starts before the call, since the messages are written while setCurrentChat()
        // runs.
        BridgeTest::LogCapture log;
        QCOMPARE(chats.list.setCurrentChat(name), found);
        QVERIFY(chats.list.isTabActive(Tab(tab)));
        QCOMPARE(chats.current(), current);
        // The signal and the current chat have to agree: one emission when a chat became current,
        // and none when the current name is still empty.
        QCOMPARE(changed.count(), current.isEmpty() ? 0 : 1);
        if (name.isEmpty()) {
            QCOMPARE(log.matching(QStringLiteral("Chat name cannot be empty!")).size(), 1);
        }
        if (name == QLatin1String("nobody")) {
            QVERIFY(!log.matching(QStringLiteral("Chat with name \"nobody\" does not exist!")).isEmpty());
        }
    }

    // A joined invitation is made current as soon as the answer comes, while the chat may still
    // carry its invitation (its change arrives after the answer) and the All tab does not list
    // it yet: it becomes current once the list shows it, unless another chat was chosen first.
    void aChatAskedForBeforeTheListShowsItBecomesCurrentWhenShown()
    {
        Chats chats;
        // True means that the chat is known, not that it is already selected, so the current name
        // is still empty on the next line.
        QVERIFY(chats.list.setCurrentChat(QStringLiteral("club")));
        QCOMPARE(chats.current(), QString());
        ChatItem& club = chats.account.chats().chatItem(QStringLiteral("club"));
        // The info is copied, changed and put back into the item. updateChat() then announces the
        // change, and it is this that lets the list show the row and select it.
        ChatV2::ChatInfo joined = club.info();
        joined.setInvitation({});
        club.setChat(joined);
        chats.account.chats().updateChat(club);
        QTRY_COMPARE(chats.current(), QStringLiteral("club"));

        // Asked for again while still an invitation, then another chat chosen: that one stays.
        Chats other;
        QVERIFY(other.list.setCurrentChat(QStringLiteral("club")));
        // Choosing bob has to drop the remembered wish for the club. Otherwise the update below
        // would pull the selection away from the chat picked last.
        QVERIFY(other.list.setCurrentChat(Bob));
        ChatItem& otherClub = other.account.chats().chatItem(QStringLiteral("club"));
        ChatV2::ChatInfo otherJoined = otherClub.info();
        otherJoined.setInvitation({});
        otherClub.setChat(otherJoined);
        other.account.chats().updateChat(otherClub);
        // A wrong late selection would come through the event loop, so the events are run before
        // checking that bob stayed. Without this the check could pass merely by being too early.
        QCoreApplication::processEvents();
        QCOMPARE(other.current(), QStringLiteral("bob"));
    }

    void selectingTheCurrentChatAgainEmitsNothing()
    {
        Chats chats;
        QSignalSpy changed(&chats.list, &ChatListWidget::currentChatChanged);
        QVERIFY(chats.list.setCurrentChat(Bob));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().value<ChatItem*>()->chatName(), Bob);
        // The second request still succeeds, but the count stays at 1, so listeners do not reload
        // a chat that is already open.
        QVERIFY(chats.list.setCurrentChat(Bob));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(chats.list.currentChat().chatName(), Bob);
        // Clearing is reported as a change of its own, carrying a null chat. Receivers of
        // currentChatChanged therefore have to expect a null pointer.
        chats.list.clearCurrentChat();
        QVERIFY(chats.list.ui().listViewChats->selectionModel()->selectedIndexes().isEmpty());
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.last().first().value<ChatItem*>(), nullptr);
    }

    void theListKeepsOnlyTheNavigationKeys()
    {
        Chats chats;
        KeyCounter onWidget;
        // The filter sits on the list widget and not on the view. A key gets there only when the
        // view ignored it and Qt passed it on to the parent, so what is counted here is what the
        // view let go.
        chats.list.installEventFilter(&onWidget);
        chats.list.show();
        QVERIFY(chats.list.setCurrentChat(Bob));
        QListView* view = chats.list.ui().listViewChats;
        view->setFocus();
        // An item view by default takes letters for its keyboard search, and "team" begins with
        // this one. The key must reach the parent instead and leave bob selected.
        QTest::keyClick(view, Qt::Key_T);
        QTRY_COMPARE(onWidget.keys, QList<int> { Qt::Key_T });
        QCOMPARE(chats.current(), QStringLiteral("bob"));
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(chats.current(), QStringLiteral("team"));
        QTest::keyClick(view, Qt::Key_End);
        QCOMPARE(chats.current(), QStringLiteral("bobs"));
        QTest::keyClick(view, Qt::Key_Home);
        QCOMPARE(chats.current(), QStringLiteral("bob"));
        // Down, End and Home moved through bob, team, bobs and back to bob and were used up by the
        // view, so the parent has still seen nothing but T.
        QCOMPARE(onWidget.keys, QList<int> { Qt::Key_T });
    }

    void theMenuFollowsTheChatAndTheRole_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("entries");
        // The entries are joined by commas and split again, so an entry text in this table cannot
        // itself hold a comma. The conversion to QString before split() is needed where the joined
        // expression is a string builder and not a QString.
        const QString common = QStringLiteral("Pin,Mute,Hide,Clear History");
        QTest::newRow("a dialog") << Bob << QString(common + QStringLiteral(",Delete")).split(QLatin1Char(','));
        QTest::newRow("a hidden dialog")
            << Carol << QStringLiteral("Pin,Mute,Show,Clear History,Delete").split(QLatin1Char(','));
        // Three members and the owner role: neither Delete nor Leave is offered. The owner alone,
        // with a member count of 1, does get Delete in the next row.
        QTest::newRow("the owner of a group with members") << "team" << common.split(QLatin1Char(','));
        QTest::newRow("the owner alone") << "solo"
                                         << QString(common + QStringLiteral(",Delete")).split(QLatin1Char(','));
        QTest::newRow("an admin") << "bobs" << QString(common + QStringLiteral(",Leave")).split(QLatin1Char(','));
    }
    void theMenuFollowsTheChatAndTheRole()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, entries);
        Chats chats;
        QVERIFY(chats.list.setCurrentChat(name));
        // The menu is built directly and not through a click, so runMenu() is not involved and
        // lastMenu has to be filled by hand for entries() to read.
        chats.list.lastMenu = chats.list.createContextMenu(chats.list.currentChatItem());
        QCOMPARE(chats.list.entries(), entries);
    }

    void mutingOffersDurations()
    {
        Chats chats;
        QVERIFY(chats.list.setCurrentChat(Bob));
        QSignalSpy mute(&chats.list, &ChatListWidget::toggleMute);
        LibUi::PopupMenu* menu = chats.list.createContextMenu(chats.list.currentChatItem());
        // value(0) gives null when there is no submenu, where indexing an empty list would assert.
        // The check that follows then reports it properly.
        auto* submenu = menu->findChildren<LibUi::PopupMenu*>().value(0);
        QVERIFY(submenu);
        QStringList texts;
        for (QAction* action : submenu->actions()) {
            texts << action->text();
            // Triggering works without showing the menu, so each duration emits toggleMute once,
            // in the order of the entries.
            action->trigger();
        }
        QCOMPARE(texts, (QStringList { "For 1 hour", "For 3 hours", "For 1 day", "Mute forever" }));
        QCOMPARE(mute.count(), 4);
        // The durations are in seconds: one hour is 3600, three are 3 * 3600 = 10800 and a day is
        // 24 * 3600 = 86400. "Mute forever" sends an empty optional, not a zero.
        QCOMPARE(mute.at(0).first().value<std::optional<int>>(), std::optional<int>(3600));
        QCOMPARE(mute.at(1).first().value<std::optional<int>>(), std::optional<int>(10800));
        QCOMPARE(mute.at(2).first().value<std::optional<int>>(), std::optional<int>(86400));
        QVERIFY(!mute.at(3).first().value<std::optional<int>>().has_value());

        ChatV2::ChatInfo muted = chats.account.chats().chatItem(Bob).info();
        muted.setMuted(true);
        muted.setPinned(true);
        chats.account.chats().chatItem(Bob).setChat(muted);
        // The texts are chosen when a menu is built, so the changed chat needs a new one. The
        // first menu would still say "Pin" and "Mute".
        LibUi::PopupMenu* again = chats.list.createContextMenu(chats.list.currentChatItem());
        QCOMPARE(again->actions().at(0)->text(), QStringLiteral("Unpin"));
        QCOMPARE(again->actions().at(1)->text(), QStringLiteral("Unmute"));
        again->actions().at(1)->trigger();
        QCOMPARE(mute.count(), 5);
        // Unmuting carries the same empty optional as "Mute forever". The value alone does not
        // tell the two apart; the chat's muted state does.
        QVERIFY(!mute.last().first().value<std::optional<int>>().has_value());
    }

    void aDurationChosenInTheRunningMenuMutes()
    {
        Chats chats;
        chats.list.realMenus = true;
        chats.list.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&chats.list));
        QVERIFY(chats.list.setCurrentChat(Bob));
        QSignalSpy mute(&chats.list, &ChatListWidget::toggleMute);
        QListView* view = chats.list.ui().listViewChats;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // The menu runs modally, so if the hover or the click misses, the test would hang in it.
        // After ten seconds the watchdog closes the menu and the checks at the end fail instead.
        connect(&watchdog, &QTimer::timeout, this, [&] {
            if (chats.list.lastMenu) {
                chats.list.lastMenu->hideTopLevelMenu();
            }
        });
        watchdog.start(10000);
        // Has to be queued before the menu is opened, because the signal emitted below does not
        // return until the menu closes. The zero timer fires inside the menu's event loop, when
        // lastMenu is already set. A failed QVERIFY in here leaves only the lambda, and the
        // watchdog then closes the menu.
        QTimer::singleShot(0, this, [&] {
            LibUi::PopupMenu* menu = chats.list.lastMenu;
            QVERIFY(menu);
            QAction* muteEntry = chats.list.entry(QStringLiteral("Mute"));
            // Resting the pointer on "Mute" is what opens the submenu. The click must come after
            // it, since the durations have no place on the screen before that.
            moveTo(centreOf(*menu, muteEntry));
            LibUi::PopupMenu* durations = menu->currentSubmenu();
            QVERIFY(durations);
            click(centreOf(*durations, durations->actions().at(0)));
        });
        // Blocks until the menu is closed, so the counts below already include the choice made
        // inside it.
        Q_EMIT view->customContextMenuRequested(view->visualRect(view->currentIndex()).center());
        QCOMPARE(mute.count(), 1);
        QCOMPARE(mute.first().first().value<std::optional<int>>(), std::optional<int>(3600));
    }

    void conferenceEntries()
    {
        Chats chats;
        // The session is a copy, so the change takes effect only once it is set back into the
        // context.
        ChatV2::Session session = chats.account.context().session();
        session.setConferenceAvailable(true);
        chats.account.context().setSession(session);
        FakeConferences conferences;
        chats.list.setConferences(&conferences);
        const auto menuOf = [&](const QString& name) {
            chats.list.setCurrentChat(name);
            chats.list.lastMenu = chats.list.createContextMenu(chats.list.currentChatItem());
            // The first two entries are enough: a conference entry comes first with a separator
            // after it, and a menu without one starts with "Pin" and "Mute".
            return chats.list.entries().mid(0, 2);
        };
        QCOMPARE(menuOf(QStringLiteral("team")), (QStringList { "Create a conference", "-" }));
        chats.list.entry(QStringLiteral("Create a conference"))->trigger();
        QCOMPARE(conferences.calls, QStringList { "create team" });
        // An admin of a chat with no conference running gets no entry, while the owner of "team"
        // could create one. Once there are peers in it, "bobs" offers to join.
        QCOMPARE(menuOf(QStringLiteral("bobs")), (QStringList { "Pin", "Mute" }));

        ChatV2::ChatInfo running = chats.account.chats().chatItem(QStringLiteral("bobs")).info();
        running.setNPeers(2);
        chats.account.chats().chatItem(QStringLiteral("bobs")).setChat(running);
        QCOMPARE(menuOf(QStringLiteral("bobs")), (QStringList { "Join the conference", "-" }));
        // With a conference already active both entries stay in the menu but are disabled, which
        // entries() shows by the brackets.
        conferences.active = true;
        QCOMPARE(menuOf(QStringLiteral("bobs")), (QStringList { "[Join the conference]", "-" }));
        QCOMPARE(menuOf(QStringLiteral("team")), (QStringList { "[Create a conference]", "-" }));
    }

    void noMenuBesideTheRowsOrForAnInvitation()
    {
        Chats chats;
        chats.list.show();
        QListView* view = chats.list.ui().listViewChats;
        // The list is 600 high and its four rows end well above 590, so this point lies on the
        // empty part of the view.
        Q_EMIT view->customContextMenuRequested(QPoint(20, 590));
        QCOMPARE(chats.list.menus, 0);
        QVERIFY(chats.list.setCurrentChat(Bob));
        Q_EMIT view->customContextMenuRequested(view->visualRect(view->model()->index(0, 0)).center());
        QCOMPARE(chats.list.menus, 1);
        BridgeTest::LogCapture log;
        // Both refusals give null but are logged differently: the first for a chat that is still
        // an invitation, the second for no chat at all. Callers have to be ready for a null menu.
        QCOMPARE(chats.list.createContextMenu(&chats.account.chats().chatItem(QStringLiteral("club"))), nullptr);
        QCOMPARE(chats.list.createContextMenu(nullptr), nullptr);
        QVERIFY(!log.matching(QStringLiteral("Chat has invitation")).isEmpty());
        QVERIFY(!log.matching(QStringLiteral("Invalid chat passed!")).isEmpty());
    }

    void theSearchKeepsTheChosenChat()
    {
        Chats chats;
        QSignalSpy changed(&chats.list, &ChatListWidget::currentChatChanged);
        QVERIFY(chats.list.setCurrentChat(QStringLiteral("team")));
        QLineEdit* search = chats.list.ui().searchWidget->getLineEdit();
        // Capitals find "team" in any case, and the other three rows drop out.
        search->setText(QStringLiteral("TEA"));
        QCOMPARE(chats.rows(), QStringList { "team" });
        QCOMPARE(chats.current(), QStringLiteral("team"));
        // Now the chosen chat has no row either, so the view has nothing to keep selected. The
        // choice must survive in the list itself: once the text is cleared, team is current again,
        // and the count of 1 shows that nobody was told of a change meanwhile.
        search->setText(QStringLiteral("zzz"));
        QCOMPARE(chats.rows(), QStringList());
        search->setText(QString());
        QCOMPARE(chats.rows(), (QStringList { "bob", "team", "solo", "bobs" }));
        QCOMPARE(chats.current(), QStringLiteral("team"));
        QCOMPARE(changed.count(), 1);
    }

    void theCreateMenuOpensAGroupOrTheOneToOnePanel()
    {
        Chats chats;
        chats.list.show();
        QSignalSpy groups(&chats.list, &ChatListWidget::createGroup);
        QSignalSpy changed(&chats.list, &ChatListWidget::currentChatChanged);
        // The scripted runMenu() only keeps the menu, so the click returns at once and the entries
        // can be triggered from here.
        chats.list.ui().btnStartChat->click();
        QCOMPARE(chats.list.entries(), (QStringList { "Chat", "Group" }));
        QCOMPARE(chats.list.ui().btnStartChat->text(), QStringLiteral("Create"));
        chats.list.entry(QStringLiteral("Group"))->trigger();
        QCOMPARE(groups.count(), 1);

        chats.list.ui().btnStartChat->click();
        chats.list.entry(QStringLiteral("Chat"))->trigger();
        auto* panel = qobject_cast<CreateP2PWidget*>(chats.list.oneToOnePanel());
        QVERIFY(panel);
        // A contact whose address already names a chat: that chat opens, the panel closes.
        Q_EMIT panel->createChat(Carol, QStringLiteral("Carol"));
        // The panel may go only after control is back in the event loop, hence the waiting check.
        // Carol is a hidden chat, so opening her also switches to the Hidden tab.
        QTRY_VERIFY(chats.list.oneToOnePanel() == nullptr);
        QTRY_COMPARE(chats.current(), QStringLiteral("carol"));
        QVERIFY(chats.list.isTabActive(Tab::Hidden));
    }

    void theMenuActsOnTheServer()
    {
        m_server = std::make_unique<XimssTest::XimssTestServer>();
        // The fixture is loaded before the server listens, so the first client to connect already
        // meets the prepared answers.
        QVERIFY(m_server->loadFixtureJson(BridgeTest::fixture()));
        QVERIFY(m_server->listen());
        BridgeTest::Account alice(*m_server);
        alice.start();
        ScriptedChatList list;
        list.setBridge(alice.bridge.get());
        list.setContext(&alice.bridge->context());
        // Bridge and context are set before signing in, so the list starts with its skeleton and
        // has to leave it when the real sync arrives.
        QVERIFY(list.hasPlaceholder());
        QVERIFY(alice.signIn());
        QTRY_VERIFY(!list.hasPlaceholder());
        const QString bob = BridgeTest::user(QStringLiteral("bob"));
        const QString dave = BridgeTest::user(QStringLiteral("dave"));
        // Selects the chat, builds its menu and triggers one entry. The checks in here leave only
        // the lambda, so after a failed one the test function goes on with its next step.
        const auto act = [&](const QString& name, const QString& entry) {
            QVERIFY(list.setCurrentChat(name));
            list.lastMenu = list.createContextMenu(list.currentChatItem());
            QAction* action = list.entry(entry);
            QVERIFY2(action, qPrintable(entry));
            action->trigger();
        };

        act(bob, QStringLiteral("Pin"));
        // The action goes to the loopback server and the change comes back later, so results of
        // server calls are waited for and not checked at once.
        QTRY_VERIFY(alice.chat(bob).isPinned());

        act(bob, QStringLiteral("Hide"));
        // The selection is dropped as soon as Hide is triggered, without waiting for the server,
        // which is why this check does not wait while the next two do.
        QVERIFY(list.ui().listViewChats->selectionModel()->selectedIndexes().isEmpty());
        QTRY_VERIFY(alice.chat(bob).isHidden());
        QTRY_VERIFY(list.currentChatName() != bob);
        QVERIFY(list.setCurrentChat(bob));
        QVERIFY(list.isTabActive(Tab::Hidden));
        act(bob, QStringLiteral("Show"));
        QTRY_VERIFY(!alice.chat(bob).isHidden());
        // The reverse of hiding: the list moves from Hidden to All by itself and bob remains the
        // current chat.
        QTRY_VERIFY(list.isTabActive(Tab::All));
        QCOMPARE(list.currentChatName(), bob);

        // Goes on only when bob's chat has a last message, so there is some history to clear.
        QTRY_VERIFY(alice.chat(bob).lastMessage().isNull() == false);
        list.answer = false;
        act(bob, QStringLiteral("Clear History"));
        QCOMPARE(list.questions.last(),
            QStringLiteral("The whole content of this chat will be permanently deleted. Proceed?"));
        // After a refusal the question has been asked but no command was sent. With the answer
        // turned to yes the count must reach exactly 1, which also shows that the refused try did
        // not go out late.
        QCOMPARE(ChatManagerTest::sentCommands(*m_server, QStringLiteral("clearHistory")).size(), 0);
        list.answer = true;
        act(bob, QStringLiteral("Clear History"));
        QTRY_COMPARE(ChatManagerTest::sentCommands(*m_server, QStringLiteral("clearHistory")).size(), 1);

        list.answer = false;
        act(dave, QStringLiteral("Delete"));
        QCOMPARE(list.questions.last(), QStringLiteral("This chat will be deleted from your chat list. Proceed?"));
        QVERIFY(alice.chats().hasChatItem(dave));
        list.answer = true;
        act(dave, QStringLiteral("Delete"));
        // The chat leaves the account only after the server has agreed, so its absence is waited
        // for. The refused try above left it in place.
        QTRY_VERIFY(!alice.chats().hasChatItem(dave));
    }

    void thePickerOffersOnesOwnChatFirstAndNoInvitations()
    {
        Chats chats;
        ChatSelectorWidget picker(chats.account.context());
        QAbstractItemModel* model = picker.ui().listView->model();
        QStringList names;
        for (int row = 0; row < model->rowCount(); ++row) {
            names << model->index(row, 0).data(Qt::UserRole + 3).toString().section(QLatin1Char('@'), 0, 0);
        }
        // The account holds no chat with oneself, so the picker adds this row on its own.
        QCOMPARE(names.value(0), QStringLiteral("alice"));
        QCOMPARE(names.count(QStringLiteral("alice")), 1);
        QVERIFY(names.contains(QStringLiteral("carol")));
        QVERIFY(!names.contains(QStringLiteral("club")));
        // Alice, bob, carol, team, solo and bobs make six; the club is left out as an invitation.
        QCOMPARE(names.size(), 6);
        // The picker's list is a copy: the account's list does not grow.
        QVERIFY(!chats.account.chats().hasChatItem(QStringLiteral("alice@example.test")));

        // Now the account does hold the chat with oneself, and the picker must use it and not add
        // a second row beside it.
        chats.account.add(chat(QStringLiteral("alice@example.test")));
        ChatSelectorWidget again(chats.account.context());
        int selfRows = 0;
        for (int row = 0; row < again.ui().listView->model()->rowCount(); ++row) {
            selfRows += again.ui().listView->model()->index(row, 0).data(Qt::UserRole + 3).toString()
                == QLatin1String("alice@example.test");
        }
        QCOMPARE(selfRows, 1);
    }

    void thePickerFiltersAndNamesTheTarget()
    {
        Chats chats;
        // Created with new because closing the picker deletes it, as the guard shows at the end.
        // An object on the stack would be destroyed twice.
        auto* picker = new ChatSelectorWidget(chats.account.context());
        QPointer<ChatSelectorWidget> guard(picker);
        picker->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(picker));
        // QApplication::focusWidget() is null while no window of the application is active, so the
        // focus in the search field can be seen only after this.
        picker->activateWindow();
        QTRY_COMPARE(QApplication::focusWidget(), picker->ui().searchWidget->getLineEdit());
        QTest::keyClicks(picker->ui().searchWidget->getLineEdit(), QStringLiteral("TEA"));
        QAbstractItemModel* model = picker->ui().listView->model();
        QCOMPARE(model->rowCount(), 1);
        QSignalSpy selected(picker, &ChatSelectorWidget::userSelected);
        const QRect row = picker->ui().listView->visualRect(model->index(0, 0));
        QTest::mouseClick(picker->ui().listView->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(selected.count(), 1);
        // One click is enough to choose, and the signal carries the chat's name first and its
        // display name second.
        QCOMPARE(selected.first(), (QVariantList { QStringLiteral("team"), QStringLiteral("TEAM") }));
        picker->close();
        QTRY_VERIFY(guard.isNull());
    }

    void anAccountWithoutContactsOffersItsChatsOnly()
    {
        // The server-less account has no agent, so no contacts plug-in.
        Chats chats;
        TestSupport::AssertionRecorder recorder;
        // The reports are kept in one static list, so it is emptied first. What is found at the
        // end then belongs to this picker.
        TestSupport::AssertionRecorder::reports().clear();
        ChatSelectorWidget picker(chats.account.context());
        picker.show();
        QVERIFY(!picker.hasContacts());
        QVERIFY(!picker.ui().btnContacts->isVisible());
        // click() works on a button that is not visible as long as it is enabled, so this tries
        // the contacts page although nobody could reach it. The picker has to stay on the chats,
        // with its six rows and no assertion reported.
        picker.ui().btnContacts->click();
        QVERIFY(picker.ui().btnChats->isChecked());
        QCOMPARE(picker.ui().listView->model()->rowCount(), 6);
        QCOMPARE(TestSupport::AssertionRecorder::reports(), QStringList());
    }

    /// Pictures of the chat list (rows with previews, counters, a draft, an invitation, the
    /// selection), its context menu, the forward picker and a member list, light and dark,
    /// into $MAERLUNE_SCREENSHOT_DIR (scripts/screenshots-chat-list.sh); skipped without it.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        // An unset variable and an empty one both read as an empty string, and both skip the
        // pictures.
        if (folder.isEmpty()) {
            QSKIP("MAERLUNE_SCREENSHOT_DIR is not set");
        }
        for (const QString& theme : { QStringLiteral("Light"), QStringLiteral("Space") }) {
            // The theme is applied before any widget of this round is built, and account, list and
            // picker are made anew for each theme.
            ThemeTest::apply(theme);
            const QString prefix = folder + QLatin1Char('/') + theme.toLower() + QLatin1Char('-');
            Account account;
            // The return type is spelled out because a lambda would otherwise return a copy of the
            // item, and the messages added later must go into the account's own one.
            const auto dialog = [&](const QString& login, const QString& name, int minute, int unread) -> ChatItem& {
                ChatV2::ChatInfo info = chat(login + QStringLiteral("@example.test"), ChatV2::ChatType::Dialog, name);
                info.setLastActivity(now().addSecs(-minute * 60));
                info.setUnread(unread);
                return account.add(info);
            };
            const auto say = [&](ChatItem& item, qint64 id, const QString& from, const QString& text, int minute) {
                ChatV2::Message message = ChatModelsTest::message(item.chatName(), id, from, text);
                const QString login = from.section(QLatin1Char('@'), 0, 0);
                message.sender
                    = ChatV2::User(from, login.left(1).toUpper() + login.mid(1) + QStringLiteral(" Example"));
                message.date = now().addSecs(-minute * 60);
                return item.messageModel()->createItem(message);
            };
            ChatItem& bob = dialog(QStringLiteral("bob"), QStringLiteral("Bob Example"), 3, 2);
            // The body has a run of spaces and a line break, so the picture shows what the row
            // preview makes of them. The markup in carol's message further down is there to be
            // seen as plain characters.
            say(bob, 1, Bob, QStringLiteral("Are we still on for the review at   four?\nI moved the slides."), 3);
            ChatV2::ChatInfo teamInfo = group(QStringLiteral("team"), ChatV2::MemberRole::Owner, 3, 0);
            teamInfo.setDisplayName(QStringLiteral("Team"));
            teamInfo.setLastActivity(now().addSecs(-600));
            teamInfo.setPinned(true);
            ChatItem& team = account.add(teamInfo);
            ChatV2::Message files = ChatModelsTest::message(team.chatName(), 2, Carol, QStringLiteral("files"));
            files.sender = ChatV2::User(Carol, QStringLiteral("Carol Example"));
            files.files = { file(QStringLiteral("plan.pdf"), QStringLiteral("application/pdf"), 48000) };
            files.date = now().addSecs(-600);
            team.messageModel()->createItem(files);
            ChatItem& carol = dialog(QStringLiteral("carol"), QStringLiteral("Carol Example"), 90, 0);
            say(carol, 3, QStringLiteral("alice@example.test"), QStringLiteral("Thanks, <b>see</b> you tomorrow!"), 90);
            ChatV2::ChatInfo mutedInfo = group(QStringLiteral("news"), ChatV2::MemberRole::Member, 40, 0);
            mutedInfo.setDisplayName(QStringLiteral("Company news"));
            mutedInfo.setMuted(true);
            mutedInfo.setUnread(14);
            // 26 hours back, the same moment as the message below, whose 26 * 60 minutes are
            // turned into seconds by the helper.
            mutedInfo.setLastActivity(now().addSecs(-26 * 3600));
            ChatItem& news = account.add(mutedInfo);
            say(news, 4, QStringLiteral("dana@example.test"), QStringLiteral("The office is closed on Friday."),
                26 * 60);
            ChatV2::ChatInfo daveInfo = chat(Dave, ChatV2::ChatType::Dialog, QStringLiteral("Dave Example"));
            ChatV2::Draft draft;
            draft.body = QStringLiteral("I will send the numbers when");
            // The draft is three days old and the last activity four, so the draft is the newer of
            // the two.
            draft.date = now().addSecs(-3 * 86400);
            daveInfo.setDraft(draft);
            daveInfo.setLastActivity(now().addSecs(-4 * 86400));
            account.add(daveInfo);
            ChatV2::ChatInfo club = group(QStringLiteral("club"), ChatV2::MemberRole::Member, 6, 0);
            club.setDisplayName(QStringLiteral("Book club"));
            club.setInvitation({ ChatV2::User(Carol, QStringLiteral("Carol Example")), now().addSecs(-7200) });
            account.add(club);

            ScriptedChatList list;
            list.setBridge(account.bridge.get());
            list.setContext(&account.context());
            list.setTabCounter(Tab::Invitations, 1);
            // The counters are set by hand to match the chats above: 2 unread from bob and 14 from
            // the news make 16, the 14 are all in a group, and one invitation is open.
            list.setTabCounter(Tab::All, 16);
            list.setTabCounter(Tab::Groups, 14);
            list.resize(380, 560);
            list.show();
            QVERIFY(MaerluneTest::waitForWindowExposed(&list));
            QVERIFY(list.setCurrentChat(carol.chatName()));
            QCoreApplication::processEvents();
            QVERIFY(list.grab().save(prefix + QStringLiteral("chat-list.png")));

            list.setTabActive(Tab::Invitations);
            QCoreApplication::processEvents();
            QVERIFY(list.grab().save(prefix + QStringLiteral("chat-list-invitations.png")));

            // The skeleton of an account whose chats are not known yet.
            Account waiting;
            // A second list beside the first, on an account with no chats and no sync signal, so
            // it stays in its skeleton while it is grabbed.
            ScriptedChatList loading;
            loading.setBridge(waiting.bridge.get());
            loading.resize(380, 560);
            loading.show();
            QVERIFY(MaerluneTest::waitForWindowExposed(&loading));
            QVERIFY(loading.hasPlaceholder());
            QVERIFY(loading.grab().save(prefix + QStringLiteral("chat-list-skeleton.png")));
            list.setTabActive(Tab::All);

            LibUi::PopupMenu* menu = list.createContextMenu(&bob);
            // popup() returns at once, unlike a menu that is run modally, so the picture can be
            // taken from here. The menu is hidden again before the next window opens, as an open
            // popup would keep the mouse and keys to itself.
            menu->popup(list.mapToGlobal(QPoint(120, 100)));
            QVERIFY(MaerluneTest::waitForWindowExposed(menu));
            QVERIFY(menu->grab().save(prefix + QStringLiteral("chat-list-menu.png")));
            menu->hide();

            ChatSelectorWidget picker(account.context());
            picker.resize(620, 460);
            picker.show();
            QVERIFY(MaerluneTest::waitForWindowExposed(&picker));
            QCoreApplication::processEvents();
            QVERIFY(picker.grab().save(prefix + QStringLiteral("forward-picker.png")));

            ChatMemberItemModel members(account.context());
            members.setMembers({ ChatV2::Member(QStringLiteral("alice@example.test"), ChatV2::MemberRole::Owner),
                ChatV2::Member(Bob, ChatV2::MemberRole::Admin), ChatV2::Member(Carol, ChatV2::MemberRole::Member),
                ChatV2::Member(Dave, ChatV2::MemberRole::Member) });
            QListView memberView;
            UserMemberDelegate memberDelegate;
            // Both edit modes are switched on together, so the rows are drawn with whatever they
            // offer for removing members and for changing roles.
            memberDelegate.setEditMode(UserMemberDelegate::KickMembers | UserMemberDelegate::ChangeRoles);
            memberView.setItemDelegate(&memberDelegate);
            memberView.setModel(&members);
            memberView.resize(420, 230);
            ThemeTest::paintAsMailView(memberView);
            // palette() gives a copy, so the new base colour counts only after setPalette(). It is
            // done after paintAsMailView(), so this colour is the one that stays.
            QPalette base = memberView.palette();
            base.setColor(QPalette::Base, ThemeManager::instance()->color(ColorName::BgLight));
            memberView.setPalette(base);
            memberView.show();
            QVERIFY(MaerluneTest::waitForWindowExposed(&memberView));
            QVERIFY(memberView.grab().save(prefix + QStringLiteral("member-rows.png")));
        }
    }
};

// Supplies main() with a QApplication and runs the slots above. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestChatListWidget)
#include "tst_chatlistwidget.moc"
