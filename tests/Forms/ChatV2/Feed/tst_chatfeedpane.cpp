// The conversation pane offscreen with its real QML feed, over a real bridge on a real chat
// database (and the loopback server where the server has to answer): the empty pane, the
// pinned bar, the conference bar, jumps (window, gap, far back, not found), forwarding order and
// targets, the delete confirmation and what it sends, read marking only while the pane is seen,
// the delivery information, and the search column.

#include "../../../Support/WindowWaits.h"
#include "FeedPaneTestSupport.h"

#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatMessageItemProxyModel.h"
#include "Forms/ChatV2/MessageInfoModel.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatFeedWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatHeaderWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/ChatV2TextEdit.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/InputWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/MessageDeleteConfirmationWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/PinWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/ChatQmlConnector.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/FeedQmlView.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/ModelController.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/SearchResultsWidget.h"
#include "Forms/ChatV2/Widgets/Controllers/ReadTimeoutController.h"
#include "Forms/ChatV2/Widgets/Controllers/WebSnippetController.h"
#include "Forms/ChatV2/Widgets/Utils/ChatSelectorWidget.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/QFontIconButton.h"

#include "Forms/ChatV2/Widgets/ChatFeedWidget/MessageInfoWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/PinListWidget.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/Gui/Ui/ThemePalette.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/Checkbox.h>
#include <LibUi/ToolbarButton.h>

#include <QLabel>
#include <QMimeData>
#include <QQmlContext>
#include <QQuickWidget>
#include <QStackedWidget>

using namespace FeedPaneTest;
using ChatManagerTest::sentCommands;

namespace {

// Finds a descendant at any depth by type and object name. It returns null when nothing matches,
// and the tests dereference the result directly, so the names passed here must stay equal to the
// object names set in the widgets.
template <typename T>
T* child(QWidget& parent, const char* name)
{
    return parent.findChild<T*>(QLatin1String(name));
}

// Identifies a page by its object name instead of its index, so the order of the pages may change
// freely. The stack must exist and have a current page, because neither pointer is checked.
QString currentPage(QWidget& pane, const char* stack)
{
    return child<QStackedWidget>(pane, stack)->currentWidget()->objectName();
}

} // namespace

// Two setups feed these tests. showHistory writes messages through startOffline and shows them
// without a sign-in, for tests on the model and the panels. Tests that need answers sign an
// Account in and post messages through m_server. The tests then act by calling the pane or by
// emitting the signals of its parts, and they wait with the QTRY macros where the result comes
// later.
class TestChatFeedPane : public QObject
{
    Q_OBJECT

    std::unique_ptr<XimssTest::XimssTestServer> m_server;
    // Chats and senders are identified by the value that user() returns, while the calls on
    // m_server that post messages take the bare name, such as "bob".
    const QString m_bob = user(QStringLiteral("bob"));
    const QString m_carol = user(QStringLiteral("carol"));
    const QString m_alice = user(QStringLiteral("alice"));

    /// bob's chat with @p count stored messages and carol's with 30; the pane shows bob's.
    struct Shown
    {
        // The account is declared before the pane, so the pane is destroyed first, while the
        // bridge and the chats it points to still exist. Swapping the two members would leave the
        // pane with dangling pointers during its destruction.
        Account alice;
        ChatFeedWidget pane;
        explicit Shown(XimssTest::XimssTestServer& server)
            : alice(server)
        {
        }
    };

    // Stores the messages first and attaches the pane only when bob's model has rows. A null
    // result means that nothing arrived within ten seconds, which is why callers check it with
    // QVERIFY before they use it.
    std::unique_ptr<Shown> showHistory(int count)
    {
        auto shown = std::make_unique<Shown>(*m_server);
        QList<ChatV2::Message> messages;
        for (int id = 1; id <= count; ++id) {
            messages << message(m_bob, id);
        }
        // Carol's chat has the same ids 1 to 30 as the start of bob's, so an id alone does not
        // tell which chat a message belongs to.
        for (int id = 1; id <= 30; ++id) {
            messages << message(m_carol, id);
        }
        startOffline(shown->alice, { m_bob, m_carol }, messages);
        // One row is enough to go on, so the model may hold just a part of a long history at this
        // point. A test that depends on what is loaded reads the ids from the model or trims the
        // model itself.
        if (!MaerluneTest::waitFor(
                [&shown]() { return shown->alice.chat(user(QStringLiteral("bob"))).messageModel()->rowCount() > 0; },
                10000)) {
            return nullptr;
        }
        // The bridge and the context go in before the chat, because a chat set without them leaves
        // the pane on its empty page.
        shown->pane.setBridge(shown->alice.bridge.get());
        shown->pane.setContext(&shown->alice.bridge->context());
        shown->pane.setCurrentChat(&shown->alice.chat(m_bob));
        return shown;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The default locale is fixed before any widget exists, so that text formatted through
        // QLocale does not depend on the machine that runs the tests.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        initProcess();
        // The icon font and the theme are loaded just for the pictures; the other tests run
        // without them.
        if (!qEnvironmentVariableIsEmpty("MAERLUNE_SCREENSHOT_DIR")) {
            LibFontAwesome::InitializeResources();
            applyScreenshotTheme(); // scripts/screenshots-chat-pane.sh
        }
    }
    void init()
    {
        // Qt Test calls this before each test function and before each data row, so recorded
        // requests and refused commands do not carry over from one case to the next.
        m_server = std::make_unique<XimssTest::XimssTestServer>();
        QVERIFY(m_server->loadFixtureJson(fixture()));
        QVERIFY(m_server->listen());
    }
    // The test function has returned by now, so its local accounts and panes are already gone when
    // the server is destroyed.
    void cleanup() { m_server.reset(); }

    // In "clicks", D presses Delete and C presses Cancel, from left to right. The result is 0 for
    // nothing or Cancel, 1 for Delete with the box unchecked and 2 for Delete with it checked;
    // "finished" counts the signals.
    void deleteConfirmationResults_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("check");
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("finished");
        QTest::newRow("nothing pressed") << 1 << false << "" << 0 << 0;
        QTest::newRow("for me only: Delete") << 0 << false << "D" << 1 << 1;
        QTest::newRow("offered, unchecked: Delete") << 1 << false << "D" << 1 << 1;
        QTest::newRow("offered, checked: Delete") << 1 << true << "D" << 2 << 1;
        QTest::newRow("offered, checked: Cancel") << 1 << true << "C" << 0 << 1;
        // The panel does not lock after the first answer: Delete sets the result to 1 and emits,
        // then Cancel sets it back to 0 and emits again, which gives result 0 and two signals.
        QTest::newRow("Delete then Cancel") << 1 << false << "DC" << 0 << 2;
    }
    void deleteConfirmationResults()
    {
        QFETCH(int, type);
        QFETCH(bool, check);
        QFETCH(QString, clicks);
        QFETCH(int, result);
        QFETCH(int, finished);
        MessageDeleteConfirmationWidget panel { MessageDeleteConfirmationWidget::Type(type) };
        // isHidden reads the box's own state. The panel is not shown in this test, so isVisible
        // would be false for the box in every row and would prove nothing.
        QCOMPARE(panel.checkBox()->isHidden(), type == 0);
        QSignalSpy done(&panel, &MessageDeleteConfirmationWidget::finished);
        panel.checkBox()->setChecked(check);
        // One arm of the choice is cast to the common button base class so that both arms have one
        // type and a single click() call serves both buttons.
        for (const QChar c : clicks) {
            (c == QLatin1Char('D') ? static_cast<QAbstractButton*>(panel.confirmButton()) : panel.cancelButton())
                ->click();
        }
        QCOMPARE(panel.result(), result);
        QCOMPARE(done.size(), finished);
    }

    void withoutBridgeContextOrChatThePaneIsEmpty()
    {
        Account alice(*m_server);
        startOffline(alice, { m_bob }, { message(m_bob, 1) });
        ChatFeedWidget pane;
        // The spy is installed before the first chat is set, because last() needs at least one
        // recorded signal. The check after the first setCurrentChat therefore also proves that the
        // pane announces a null model when it stays empty.
        QSignalSpy models(pane.modelController(), &ModelController::modelChanged);
        QCOMPARE(currentPage(pane, "stackedWidgetFeed"), QStringLiteral("lblEmptyFeed"));
        QCOMPARE(currentPage(pane, "stackedWidgetHeader"), QStringLiteral("lblEmptyHeader"));
        // A chat without a bridge (and a context) still shows the empty pane.
        pane.setCurrentChat(&alice.chat(m_bob));
        QCOMPARE(currentPage(pane, "stackedWidgetFeed"), QStringLiteral("lblEmptyFeed"));
        QVERIFY(!pane.acceptDrops());
        QVERIFY(models.last().at(0).value<QAbstractItemModel*>() == nullptr);

        pane.setBridge(alice.bridge.get());
        pane.setContext(&alice.bridge->context());
        // The chat is passed again once the bridge and the context are there. The test relies on
        // this call to fill the pane, not on the two setters before it.
        pane.setCurrentChat(&alice.chat(m_bob));
        QCOMPARE(currentPage(pane, "stackedWidgetFeed"), QStringLiteral("pageFeed"));
        QCOMPARE(currentPage(pane, "stackedWidgetHeader"), QStringLiteral("chatHeaderWidget"));
        QVERIFY(pane.acceptDrops());
        QVERIFY(models.last().at(0).value<QAbstractItemModel*>() == alice.chat(m_bob).messageModel());
        QCOMPARE(pane.currentChatName(), m_bob);

        // A null chat must undo everything the chat brought: the page, the side panels, the drop
        // target, the model and the name. A model left behind would keep the feed on a chat that
        // may be deleted later.
        pane.setCurrentChat(nullptr);
        QCOMPARE(currentPage(pane, "stackedWidgetFeed"), QStringLiteral("lblEmptyFeed"));
        QVERIFY(child<PinWidget>(pane, "widgetPinnedMessages")->isHidden());
        QVERIFY(child<SearchResultsWidget>(pane, "widgetSearchResults")->isHidden());
        QVERIFY(!pane.acceptDrops());
        QVERIFY(models.last().at(0).value<QAbstractItemModel*>() == nullptr);
        QCOMPARE(pane.currentChatName(), QString());
    }

    void thePinnedBarFollowsThePinnedList()
    {
        auto shown = showHistory(30);
        QVERIFY(shown);
        ChatItem& bob = shown->alice.chat(m_bob);
        auto* bar = child<PinWidget>(shown->pane, "widgetPinnedMessages");
        QVERIFY(bar->isHidden());
        // Two pinned messages [a, b]: the bar shows a at 2/2, then b at 1/2, then a again.
        ChatV2::Message a = message(m_bob, 5, m_bob, QStringLiteral("first pin"));
        ChatV2::Message b = message(m_bob, 9, m_bob, QString());
        // The body is emptied explicitly, so this message has no text whatever the helper puts in
        // for an empty argument. The bar then has to show its replacement text for it.
        b.body.clear();
        a.pinned = b.pinned = true;
        // The bar needs two things for a pinned message: its row in the pinned model and its id in
        // the chat's pinned list. The rows go in first here, and the signal comes last, when both
        // can be read.
        bob.pinnedModel()->createItem(a);
        bob.pinnedModel()->createItem(b);
        ChatV2::ChatInfo info = bob.info();
        info.setPinnedMessages({ 5, 9 });
        bob.setChat(info);
        Q_EMIT bob.pinnedMessagesChanged({ 5, 9 });
        QVERIFY(!bar->isHidden());
        // The counter runs against the ids: with pins 5 and 9, the older message 5 stands at 2/2
        // and the newer 9 at 1/2. The step after 1/2 wraps round to 2/2.
        QCOMPARE(bar->counterText(), QStringLiteral("Pinned: 2/2"));
        QCOMPARE(bar->lineText(), QStringLiteral("first pin"));
        QSignalSpy jumps(bar, &PinWidget::jumpToMessage);
        bar->nextMessage();
        QCOMPARE(bar->counterText(), QStringLiteral("Pinned: 1/2"));
        QCOMPARE(bar->lineText(), QStringLiteral("(Message is empty)"));
        bar->nextMessage();
        QCOMPARE(bar->counterText(), QStringLiteral("Pinned: 2/2"));
        // Each step jumps to the message that the bar shows after the step: first to 9, shown at
        // 1/2, then to 5, shown at 2/2.
        QCOMPARE(jumps.size(), 2);
        QCOMPARE(jumps.at(0).at(0).toLongLong(), 9);
        QCOMPARE(jumps.at(1).at(0).toLongLong(), 5);

        // Only the list of ids is emptied; the test does not take the two rows out of the pinned
        // model. The bar must hide all the same, since a row without its id in the list does not
        // count as pinned.
        info.setPinnedMessages({});
        bob.setChat(info);
        Q_EMIT bob.pinnedMessagesChanged({});
        QVERIFY(bar->isHidden());
    }

    // The unread divider stands above the first unread message of a chat as it was shown; it
    // goes once nothing is unread any more: the chat read to its end (here or on a second
    // device), or the user's own message written below it.
    void theUnreadDividerGoesOnceNothingIsUnread()
    {
        auto shown = showHistory(30);
        QVERIFY(shown);
        ChatItem& bob = shown->alice.chat(m_bob);
        auto* search = child<SearchResultsWidget>(shown->pane, "widgetSearchResults");
        QQuickWidget* feed = nullptr;
        // The search column has a QML view of its own, so the first QQuickWidget found could be
        // the wrong one. The feed is the view that does not sit inside the search column.
        for (QQuickWidget* view : shown->pane.findChildren<QQuickWidget*>()) {
            if (!search->isAncestorOf(view)) {
                feed = view;
            }
        }
        QVERIFY(feed);
        // Reads the value that the QML feed itself sees. It is the id of the first unread message,
        // or -1 when no divider is shown.
        const auto divider = [&] {
            return ChatFeedQml::context(*feed)->contextProperty(QStringLiteral("$UnreadStartPosition")).toLongLong();
        };
        // Changes a copy of the chat's information and hands it back, so the other fields keep
        // their values and the chat can notice the new read position.
        const auto readUpTo = [&](qint64 id) {
            ChatV2::ChatInfo info = bob.info();
            info.setUserReadId(id);
            bob.setChat(info);
        };
        // With 30 messages read up to 25, the first unread one is 26. The position is set before
        // the chat is shown again, because the divider is placed at that moment and does not move
        // along with later reading.
        readUpTo(25);
        shown->pane.setCurrentChat(&bob);
        QCOMPARE(divider(), 26);
        readUpTo(28); // messages below it are still unread
        QCOMPARE(divider(), 26);
        readUpTo(30);
        QCOMPARE(divider(), -1);

        // The read position goes back to 25 and the chat is shown once more, which puts the
        // divider at 26 again for the second way of losing it.
        readUpTo(25);
        shown->pane.setCurrentChat(&bob);
        QCOMPARE(divider(), 26);
        // The read position is still 25 here, so it is alice's own message 31 that removes the
        // divider, not a change of the read id.
        bob.messageModel()->createItem(message(m_bob, 31, m_alice, QStringLiteral("my answer")));
        QCOMPARE(divider(), -1);
    }

    void theBarAndThePaneFollowThePinnedRows()
    {
        // Given the chat's pinned list [5, 9] before the pinned sync has brought their rows (the
        // first open after sign-in), and the pinned pane open on the chat.
        auto shown = showHistory(30);
        QVERIFY(shown);
        ChatItem& bob = shown->alice.chat(m_bob);
        auto* bar = child<PinWidget>(shown->pane, "widgetPinnedMessages");
        ChatV2::ChatInfo info = bob.info();
        info.setPinnedMessages({ 5, 9 });
        bob.setChat(info);
        // The chat is shown again so that the pane opens it with the pinned list already filled
        // and the rows still absent, which must leave the bar hidden.
        shown->pane.setCurrentChat(&bob);
        // This list is not part of the pane; it is a second view on the same pinned model.
        // Checking both after each change shows that they agree without knowing each other.
        PinListWidget pins;
        pins.setChat(bob);
        QSignalSpy closes(&pins, &PinListWidget::requestClose);
        QVERIFY(bar->isHidden());
        // Folds visibility, counter and text into one string, so each step needs a single
        // comparison and a failure prints the whole state of the bar.
        const auto barText = [bar]() {
            return bar->isHidden() ? QStringLiteral("hidden")
                                   : bar->counterText() + QStringLiteral(" ") + bar->lineText();
        };

        // When the rows arrive, the bar shows them with counter and text, and the pane counts them.
        ChatV2::Message a = message(m_bob, 5, m_bob, QStringLiteral("first pin"));
        ChatV2::Message b = message(m_bob, 9, m_bob, QStringLiteral("second pin"));
        a.pinned = b.pinned = true;
        bob.pinnedModel()->createItem(a);
        // The total counts the rows that have arrived, not the ids in the list: the list names 5
        // and 9, but with only row 5 present the bar says 1/1.
        QCOMPARE(barText(), QStringLiteral("Pinned: 1/1 first pin"));
        bob.pinnedModel()->createItem(b);
        // The bar stays on message 5 when row 9 arrives. Just its place changes, from 1/1 to 2/2,
        // because the newer message takes the first place.
        QCOMPARE(barText(), QStringLiteral("Pinned: 2/2 first pin"));
        QCOMPARE(pins.counterText(), QStringLiteral("2 Pinned Message(s)"));

        // An edit shows the new text on the same place.
        a.body = QStringLiteral("first pin, edited");
        bob.pinnedModel()->replaceItem(5, a);
        QCOMPARE(barText(), QStringLiteral("Pinned: 2/2 first pin, edited"));

        // A message deleted for everyone leaves the bar and the pane's count, even while the
        // pinned list still names it; the last one hides the bar and closes the pane.
        bob.pinnedModel()->removeMessage(5);
        QCOMPARE(barText(), QStringLiteral("Pinned: 1/1 second pin"));
        QCOMPARE(pins.counterText(), QStringLiteral("1 Pinned Message(s)"));
        // The close request must wait for the last row. Sent while message 9 is still pinned, it
        // would shut a list that has something to show.
        QCOMPARE(closes.size(), 0);
        bob.pinnedModel()->removeMessage(9);
        QCOMPARE(barText(), QStringLiteral("hidden"));
        QCOMPARE(closes.size(), 1);
    }

    // The create button needs an owner and no running conference; the join bar needs at least one
    // peer, whatever the role. The text names the conference by its subject and falls back to the
    // name of the chat when the subject is empty.
    void theConferenceBarFollowsRoleAndConference_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("peers");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<bool>("make");
        QTest::addColumn<bool>("join");
        QTest::addColumn<QString>("text");
        QTest::newRow("owner, no conference")
            << int(ChatV2::MemberRole::Owner) << 0 << QString() << true << false << "";
        QTest::newRow("owner, running elsewhere") << int(ChatV2::MemberRole::Owner) << 2 << "Weekly" << false << true
                                                  << QString::fromUtf8("Conference \u00ABWeekly\u00BB");
        QTest::newRow("member, no subject") << int(ChatV2::MemberRole::Member) << 1 << QString() << false << true
                                            << QString::fromUtf8("Conference \u00ABbob\u00BB");
        QTest::newRow("member, none") << int(ChatV2::MemberRole::Member) << 0 << QString() << false << false << "";
    }
    void theConferenceBarFollowsRoleAndConference()
    {
        QFETCH(int, role);
        QFETCH(int, peers);
        QFETCH(QString, subject);
        QFETCH(bool, make);
        QFETCH(bool, join);
        QFETCH(QString, text);
        auto shown = showHistory(5);
        QVERIFY(shown);
        ChatItem& bob = shown->alice.chat(m_bob);
        ChatV2::ChatInfo info = bob.info();
        info.setRole(ChatV2::MemberRole(role));
        info.setNPeers(peers);
        ChatV2::ConferenceData data;
        data.subject = subject;
        info.setConferenceData(data);
        bob.setChat(info);
        // The signal comes after setChat, so whoever handles it reads the new role, peers and
        // subject from the chat.
        Q_EMIT bob.nPeersChanged(peers);
        QCOMPARE(!child<LibUi::ToolbarButton>(shown->pane, "tbCreateConference")->isHidden(), make);
        QCOMPARE(!child<QFrame>(shown->pane, "frameJoinConference")->isHidden(), join);
        // The text is compared only where the bar is shown; the empty string in the other rows is
        // a filler and is not checked.
        if (join) {
            QCOMPARE(child<QLabel>(shown->pane, "lblConferenceText")->text(), text);
        }
    }

    // The window reaches 20 ids to either side of the target and is cut to 1 and 99, since message
    // 100 is already loaded. Target 15 gives 1-35 and leaves 36-99 as the gap; target 90 would
    // give 70-110, is cut to 70-99 and touches the loaded message, so no second read follows.
    void jumpsReadTheWindowAndThenTheGap_data()
    {
        QTest::addColumn<qint64>("target");
        QTest::addColumn<QString>("reads");
        QTest::newRow("id 15: window 1-35, one read for the gap") << qint64(15) << "1-35,36-99";
        QTest::newRow("id 90: window 70-99, no gap") << qint64(90) << "70-99";
        QTest::newRow("id 21: the window starts at 1") << qint64(21) << "1-41,42-99";
        QTest::newRow("id 20: the window starts at 1") << qint64(20) << "1-40,41-99";
    }
    void jumpsReadTheWindowAndThenTheGap()
    {
        QFETCH(qint64, target);
        QFETCH(QString, reads);
        auto shown = showHistory(100);
        QVERIFY(shown);
        MessageItemModel& model = *shown->alice.chat(m_bob).messageModel();
        // Leaves just message 100 in the model, so that every target in the table has to be read
        // in first.
        model.removeMessagesLess(100);
        QCOMPARE(ids(model), range(100, 100));
        QSignalSpy rows(shown->pane.connector(), &ChatQmlConnector::jumpToRow);
        shown->pane.jumpToMessage(target);
        QTRY_COMPARE(rows.size(), 1);
        // The gap lies below the target, so filling it does not move the target's row, and the
        // comparison holds whether or not the second read has finished. Target 15 sits at row 14
        // before and after.
        QCOMPARE(rows.at(0).at(0).toLongLong(), qlonglong(model.messageItemIndex(target)));
        // Waits for the last read to arrive. For target 90 the model ends with 70 to 100, which is
        // 100 - 70 + 1 = 31 rows, and the older messages stay out. The other targets end with all
        // 100.
        QTRY_COMPARE(ids(model).size(), target > 79 ? 100 - int(target - 20) + 1 : 100);
        QStringList asked;
        for (const auto& read : shown->pane.lastJumpReads()) {
            asked << QStringLiteral("%1-%2").arg(read.first).arg(read.second);
        }
        QCOMPARE(asked.join(QLatin1Char(',')), reads);
        // A loaded message: straight to its row, nothing read.
        shown->pane.jumpToMessage(100);
        // There is no waiting here: a jump to a loaded message has to emit its row before
        // jumpToMessage returns. Message 100 is the newest, so its row is the last one.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(1).at(0).toLongLong(), qlonglong(model.rowCount() - 1));
    }

    void aJumpToAMessageThatIsNowhereEndsAtTheEnd()
    {
        auto shown = showHistory(100);
        QVERIFY(shown);
        MessageItemModel& model = *shown->alice.chat(m_bob).messageModel();
        // The model now starts at 60, and the next step takes 95 out of the middle, which makes a
        // hole inside the loaded range.
        model.removeMessagesLess(60);
        model.removeMessage(95); // removed: above the first loaded id, but not in the model
        // From the first loaded id on: the feed's own opening may page older messages in (it
        // shows the first unread near the top), which is not the jump's doing.
        const auto loaded = [&model] { return idsFrom(model, 60); };
        const QList<qint64> before = loaded();
        QSignalSpy ends(shown->pane.connector(), &ChatQmlConnector::jumpToEnd);
        QSignalSpy rows(shown->pane.connector(), &ChatQmlConnector::jumpToRow);
        shown->pane.jumpToMessage(95);
        // The jump to the end is awaited first. Only then is the jump over, and the checks for no
        // row signal and unchanged ids mean something.
        QTRY_COMPARE(ends.size(), 1);
        QCOMPARE(rows.size(), 0);
        QCOMPARE(shown->pane.lastFloatingText(), QStringLiteral("Message is not found"));
        QCOMPARE(loaded(), before);
    }

    void aJumpFarBackFillsTheGapWithAFewLargeReads()
    {
        const int count = 20000;
        auto shown = showHistory(count);
        MessageItemModel& model = *shown->alice.chat(m_bob).messageModel();
        // Taken before the jump, because the jump puts older messages in front and would change
        // the first loaded id that the expected number of reads is worked out from.
        const qint64 first = ids(model).first();
        QSignalSpy rows(shown->pane.connector(), &ChatQmlConnector::jumpToRow);
        shown->pane.jumpToMessage(5);
        QTRY_COMPARE(rows.size(), 1);
        // The window for target 5 starts at 1, so id 5 is the fifth row, which is row 4 counted
        // from zero. The row is known before the gap is filled.
        QCOMPARE(rows.at(0).at(0).toLongLong(), 4LL);
        QTRY_COMPARE_WITH_TIMEOUT(model.rowCount(), count, 60000);
        QCOMPARE(ids(model), range(1, count));
        // One read for the window, then the gap in reads of GapReadSize ids each.
        const qint64 gap = first - 1 - 25;
        // Adding GapReadSize - 1 before the division rounds up, so a last, partly filled read
        // counts as one. The leading 1 is the read for the window.
        const int expected = 1 + int((gap + ChatFeedWidget::GapReadSize - 1) / ChatFeedWidget::GapReadSize);
        QCOMPARE(shown->pane.lastJumpReads().size(), expected);
        // This bounds the constant itself: at most 13 reads may go to the gap. A much smaller
        // GapReadSize would still match the count above but fail here.
        QVERIFY(expected < 15);
    }

    void forwardingSortsTheIdsAndGoesWhereTheUserChose()
    {
        auto shown = showHistory(40);
        QVERIFY(shown);
        QList<QPair<QString, QList<MessageItem>>> elsewhere;
        connect(&shown->pane, &ChatFeedWidget::forwardMessagesToChat, this,
            [&elsewhere](
                const QString& name, const QList<MessageItem>& items) { elsewhere << qMakePair(name, items); });
        // Into the chat that is shown: its composer's forward banner, in ascending order.
        shown->pane.forwardMessages({ 30, 10, 20 });
        QVERIFY(shown->pane.overlay());
        auto* picker = shown->pane.overlay()->findChild<ChatSelectorWidget*>();
        QVERIFY(picker);
        // The choice is made by emitting the picker's signal, so the test does not depend on how
        // the list of chats is filled or clicked.
        Q_EMIT picker->userSelected(m_bob, QStringLiteral("Bob"));
        // The overlay closes some time after the choice, so the test waits until it is gone before
        // it opens another one.
        QTRY_VERIFY(!shown->pane.overlay());
        auto* input = child<InputWidget>(shown->pane, "inputWidget");
        QCOMPARE(input->mode(), InputWidget::Mode::Normal); // a forward is a new message carrying them
        QList<qint64> forwarded;
        for (const MessageItem& item : input->forwardItems()) {
            forwarded << item.id();
        }
        QCOMPARE(forwarded, QList<qint64>({ 10, 20, 30 }));
        QCOMPARE(elsewhere.size(), 0);

        // Anywhere else: the page opens that chat.
        shown->pane.forwardMessages({ 3, 1 });
        // The first overlay has gone and its picker with it, so the pointer has to be fetched
        // again from the new overlay.
        picker = shown->pane.overlay()->findChild<ChatSelectorWidget*>();
        Q_EMIT picker->userSelected(m_carol, QStringLiteral("Carol"));
        // The pane does not switch chats itself. It hands out the name and the items, already
        // sorted from { 3, 1 } to 1, 3, and leaves the opening to the receiver.
        QCOMPARE(elsewhere.size(), 1);
        QCOMPARE(elsewhere.at(0).first, m_carol);
        const QList<MessageItem> items = elsewhere.at(0).second;
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.at(0).id(), 1);
        QCOMPARE(items.at(1).id(), 3);
    }

    void deletingOffersForEveryoneOnlyForOwnLiveMessages()
    {
        Account alice(*m_server);
        alice.start();
        QVERIFY(alice.signIn());
        const qint64 mine
            = m_server->postChatMessage(QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("mine"));
        const qint64 mine2
            = m_server->postChatMessage(QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("mine too"));
        const qint64 theirs
            = m_server->postChatMessage(QStringLiteral("bob"), QStringLiteral("alice"), QStringLiteral("theirs"));
        ChatItem& bob = alice.chat(m_bob);
        // Posted messages reach the chat model through the server, so the test waits for them; the
        // pane can only judge sender and state of a message it finds in the model.
        QTRY_VERIFY(!bob.message(theirs).isNull() && !bob.message(mine2).isNull());
        ChatFeedWidget pane;
        pane.setBridge(alice.bridge.get());
        pane.setContext(&alice.bridge->context());
        pane.setCurrentChat(&bob);
        // Looks the panel up on each call, because every deletion opens a new overlay with a new
        // panel. It yields null while no overlay is open.
        const auto confirmation = [&pane]() {
            return pane.overlay() ? pane.overlay()->findChild<MessageDeleteConfirmationWidget*>() : nullptr;
        };

        // Another sender's message in the selection removes the choice; cancelling sends nothing.
        pane.deleteMessages({ mine, theirs });
        QVERIFY(confirmation());
        QVERIFY(confirmation()->checkBox()->isHidden());
        // Clearing the record here makes the later count exact: the two confirmed deletions give
        // 2, and a command sent by the cancelled one would make it 3.
        m_server->clearRequests();
        confirmation()->cancelButton()->click();
        QTRY_VERIFY(!pane.overlay());

        // Own messages only: offered; checked, they go for everyone.
        pane.deleteMessages({ mine });
        QVERIFY(!confirmation()->checkBox()->isHidden());
        confirmation()->checkBox()->setChecked(true);
        confirmation()->confirmButton()->click();
        QTRY_VERIFY(!pane.overlay());
        // A message deleted for everyone keeps its row and is marked as deleted. One deleted only
        // for the user disappears from the model, which is how the two outcomes are told apart.
        QTRY_VERIFY_WITH_TIMEOUT(bob.message(mine).toMessage().deleted, 10000);

        // Unchecked: for the user only; the message leaves the model.
        pane.deleteMessages({ mine2 });
        confirmation()->confirmButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(bob.message(mine2).isNull(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(sentCommands(*m_server, QStringLiteral("deleteMessages")).size(), 2, 10000);

        // An already deleted message of one's own: no choice either.
        pane.deleteMessages({ mine });
        // Message "mine" can be selected again because its row stayed after the deletion for
        // everyone. It is alice's own but no longer live, so the box must be hidden.
        QVERIFY(confirmation()->checkBox()->isHidden());
        confirmation()->cancelButton()->click();
    }

    void deletingTheMessageBeingEditedAlwaysGoesForEveryone()
    {
        Account alice(*m_server);
        alice.start();
        QVERIFY(alice.signIn());
        const qint64 mine
            = m_server->postChatMessage(QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("typo"));
        ChatItem& bob = alice.chat(m_bob);
        QTRY_VERIFY(!bob.message(mine).isNull());
        ChatFeedWidget pane;
        pane.setBridge(alice.bridge.get());
        pane.setContext(&alice.bridge->context());
        pane.setCurrentChat(&bob);
        auto* input = child<InputWidget>(pane, "inputWidget");
        pane.editMessage(mine);
        QCOMPARE(input->mode(), InputWidget::Mode::Edit);
        input->textEdit()->clear();
        input->onSendClicked(); // an edit without text asks to delete instead
        QVERIFY(pane.overlay());
        auto* confirmation = pane.overlay()->findChild<MessageDeleteConfirmationWidget*>();
        // The box is hidden although the message is alice's own and live. There is no choice in
        // this case, and the deleted mark below shows that it went for everyone without the box
        // being checked.
        QVERIFY(confirmation->checkBox()->isHidden());
        confirmation->confirmButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(bob.message(mine).toMessage().deleted, 10000);
        // With the message gone there is nothing left to edit, so the composer must leave edit
        // mode; otherwise the next text would be tied to a deleted message.
        QCOMPARE(input->mode(), InputWidget::Mode::Normal);
    }

    void readMarkingOnlyWhileThePaneIsSeenButPreviewsAlways()
    {
        auto shown = showHistory(30);
        QVERIFY(shown);
        ChatFeedWidget& pane = shown->pane;
        pane.resize(800, 600);
        // The pane has to be a real, active window here, since a read mark counts only while the
        // user can see the messages.
        pane.show();
        pane.activateWindow();
        QVERIFY(MaerluneTest::waitForWindowActive(&pane));
        // Stands in for the feed, which reports through this connector the message that came into
        // view. The controller then holds 28 as the highest id seen, and the later attempts must
        // not raise it.
        Q_EMIT pane.connector()->markAsRead(28);
        QVERIFY(pane.readTimeoutController()->isArmed());
        QCOMPARE(pane.readTimeoutController()->highestSeenId(), 28);

        // An overlay over the centre of the pane: not read.
        pane.forwardMessages({ 1 });
        QVERIFY(pane.overlay());
        // The overlay must really be on screen before the next mark is sent, or 29 could still
        // count as seen.
        QTRY_VERIFY(pane.overlay()->isVisible());
        Q_EMIT pane.connector()->markAsRead(29);
        QCOMPARE(pane.readTimeoutController()->highestSeenId(), 28);

        // Another window is active: not read either.
        QWidget other;
        other.resize(100, 100);
        other.show();
        other.activateWindow();
        QVERIFY(MaerluneTest::waitForWindowActive(&other));
        Q_EMIT pane.connector()->markAsRead(30);
        QCOMPARE(pane.readTimeoutController()->highestSeenId(), 28);
    }

    void deliveryInformationOnlyForOwnSentMessages()
    {
        Account alice(*m_server);
        alice.start();
        QVERIFY(alice.signIn());
        const qint64 mine
            = m_server->postChatMessage(QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("read?"));
        const qint64 theirs
            = m_server->postChatMessage(QStringLiteral("bob"), QStringLiteral("alice"), QStringLiteral("yes"));
        ChatItem& bob = alice.chat(m_bob);
        QTRY_VERIFY(!bob.message(theirs).isNull() && !bob.message(mine).isNull());
        ChatFeedWidget pane;
        pane.setBridge(alice.bridge.get());
        pane.setContext(&alice.bridge->context());
        pane.setCurrentChat(&bob);
        QSignalSpy received(pane.connector(), &ChatQmlConnector::messageInfoReceived);
        m_server->clearRequests();
        Q_EMIT pane.connector()->getMessageInfo(theirs);
        // Gives queued work a chance to run, so that an answer or a request for bob's message
        // would show up before the checks that there is none.
        QCoreApplication::processEvents();
        QCOMPARE(received.size(), 0);
        QVERIFY(sentCommands(*m_server, QStringLiteral("getMessageInfo")).isEmpty());

        Q_EMIT pane.connector()->getMessageInfo(mine);
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 10000);
        QCOMPARE(sentCommands(*m_server, QStringLiteral("getMessageInfo")).size(), 1);
        // The number of records depends on the server's answer, so the test asks only that the
        // model shows exactly the records the pane holds.
        QCOMPARE(pane.messageInfoModel()->rowCount(), pane.messageInfoRecords().size());
        Q_EMIT pane.connector()->showMessageInfo(mine);
        QVERIFY(pane.overlay());

        // A refused request still tells the feed that the answer is in.
        m_server->refuseChatCommand(QStringLiteral("getMessageInfo"), QStringLiteral("no access"));
        Q_EMIT pane.connector()->getMessageInfo(mine);
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 2, 10000);
        // The refusal also empties the records of the earlier answer, so the feed does not show
        // old delivery data as the result of the new request.
        QCOMPARE(pane.messageInfoRecords().size(), 0);
    }

    // The search results open beside the feed at their own width: the feed keeps the rest and
    // never less than its own minimum (a window too narrow for both narrows around the pane).
    void theSearchResultsTakeTheirWidthBesideTheFeed()
    {
        auto shown = showHistory(10);
        QVERIFY(shown);
        shown->pane.resize(900, 700);
        // The widths are only meaningful once the window is shown and laid out, so this test
        // cannot work on a hidden pane as many others do.
        shown->pane.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&shown->pane));
        SearchResultsWidget* search = child<SearchResultsWidget>(shown->pane, "widgetSearchResults");
        ChatHeaderWidget* header = child<ChatHeaderWidget>(shown->pane, "chatHeaderWidget");
        QFrame* feed = child<QFrame>(shown->pane, "frameFeed");
        header->searchButton()->click();
        Q_EMIT header->searchStart(QStringLiteral("message 7"));
        QTRY_VERIFY(search->isVisible());
        QTRY_COMPARE(search->resultsText(), QStringLiteral("Results: 1"));
        QCoreApplication::processEvents();
        // The 40 pixels leave room for borders and spacing. A column at its minimum width m passes
        // up to m + 40, and the feed must then get at least 900 minus the column's width and
        // another 40.
        QVERIFY2(search->width() <= search->minimumWidth() + 40, qPrintable(QString::number(search->width())));
        QVERIFY2(feed->width() >= 900 - search->width() - 40, qPrintable(QString::number(feed->width())));
        QVERIFY(feed->minimumWidth() >= 320);
        // The pane's own minimum has to cover both parts together; a smaller hint would let the
        // window squeeze the feed or the column below its minimum.
        QVERIFY(shown->pane.minimumSizeHint().width() >= feed->minimumWidth() + search->minimumWidth());
    }

    void searchFindsSortsAndForgetsOnChatChange()
    {
        auto shown = showHistory(100);
        QVERIFY(shown);
        SearchResultsWidget* search = child<SearchResultsWidget>(shown->pane, "widgetSearchResults");
        ChatHeaderWidget* header = child<ChatHeaderWidget>(shown->pane, "chatHeaderWidget");
        header->searchButton()->click();
        QVERIFY(header->isSearchOpen());
        // The blanks around the text must be ignored. Among 100 messages "message 7" then matches
        // 7 and 70 to 79, which makes 11 results.
        Q_EMIT header->searchStart(QStringLiteral("  message 7  "));
        QVERIFY(!search->isHidden());
        QTRY_COMPARE(search->resultsText(), QStringLiteral("Results: 11"));
        QVERIFY(search->areSortControlsShown());
        // The order is read from the sort model that the view shows. Checking the direction button
        // turns it round, so the first id goes from 79 to 7 and back.
        QCOMPARE(ids(static_cast<const QAbstractItemModel&>(*search->sortModel())).first(), 79); // newest first
        search->sortDirectionButton()->setChecked(true);
        QCOMPARE(ids(static_cast<const QAbstractItemModel&>(*search->sortModel())).first(), 7);
        search->sortDirectionButton()->setChecked(false);
        QCOMPARE(ids(static_cast<const QAbstractItemModel&>(*search->sortModel())).first(), 79);

        // A newer search while an older one runs: only the newer one's results.
        search->search(QStringLiteral("message 1"));
        search->search(QStringLiteral("message 99"));
        QTRY_COMPARE(search->resultsText(), QStringLiteral("Results: 1"));
        // The pause lets late results of the first search arrive; without it the check could pass
        // before they are added by mistake.
        QTest::qWait(100);
        QCOMPARE(ids(*search->resultModel()), QList<qint64>({ 99 }));

        // A text of blanks counts as no search: the old result goes at once and the sort controls
        // with it.
        search->search(QStringLiteral("   "));
        QCOMPARE(search->resultsText(), QStringLiteral("No Results"));
        QVERIFY(!search->areSortControlsShown());

        QSignalSpy jumps(search, &SearchResultsWidget::jumpToMessage);
        // The results list has a connector of its own, and the column has to pass its jump on to
        // the outside.
        Q_EMIT search->connector()->jumpToMessage(42);
        QCOMPARE(jumps.size(), 1);

        // Another chat: the column closes and starts empty.
        search->search(QStringLiteral("message"));
        QTRY_VERIFY(search->resultModel()->rowCount() > 0);
        shown->pane.setCurrentChat(&shown->alice.chat(m_carol));
        QVERIFY(search->isHidden());
        QVERIFY(!header->isSearchOpen());
        QCOMPARE(search->resultModel()->rowCount(), 0);
    }

    // The results refer to the chat they were found in: a chat that ends while they are shown
    // (left, or removed by another device) takes them with it, and the next chat's column
    // closes and searches without them (the sanitizer found the ended chat used).
    void theSearchResultsOfAChatThatEndsGoWithIt()
    {
        auto shown = showHistory(20);
        QVERIFY(shown);
        SearchResultsWidget* search = child<SearchResultsWidget>(shown->pane, "widgetSearchResults");
        ChatHeaderWidget* header = child<ChatHeaderWidget>(shown->pane, "chatHeaderWidget");
        header->searchButton()->click();
        Q_EMIT header->searchStart(QStringLiteral("message 1"));
        QTRY_VERIFY(search->resultModel() && search->resultModel()->rowCount() > 0);

        // The guarded pointer turns null when the chat object is destroyed, so the test can wait
        // for the real end of the chat and not merely for the call that asks for it.
        QPointer<ChatItem> bob(&shown->alice.chat(m_bob));
        shown->alice.bridge->deleteLocalChat(m_bob);
        QTRY_VERIFY(!bob);
        // Here the model is null, not empty: the results belonged to the chat and ended with it.
        // Code that reads resultModel() has to allow for that.
        QVERIFY(!search->resultModel());
        header->closeSearch();
        // A search with no chat behind it must end quietly with no results and must not reach for
        // the chat that was destroyed.
        search->search(QStringLiteral("message 1"));
        QCOMPARE(search->resultsText(), QStringLiteral("No Results"));

        shown->pane.setCurrentChat(&shown->alice.chat(m_carol));
        QVERIFY(!header->isSearchOpen());
        header->searchButton()->click();
        Q_EMIT header->searchStart(QStringLiteral("message 2"));
        // Carol's 30 messages contain "message 2" in 2 and in 20 to 29, so 11 results show that
        // the search now runs in her chat.
        QTRY_COMPARE(search->resultsText(), QStringLiteral("Results: 11"));
    }

    void droppingAttachesOnlyExistingFiles()
    {
        Account alice(*m_server);
        alice.start();
        QVERIFY(alice.signIn());
        ChatFeedWidget pane;
        pane.setBridge(alice.bridge.get());
        pane.setContext(&alice.bridge->context());
        pane.setCurrentChat(&alice.chat(m_bob));
        // A precondition: in a chat that cannot send files every drag would be refused, and the
        // first half of the test would pass for the wrong reason.
        QVERIFY(alice.chat(m_bob).capabilities().canSendFiles());
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("a.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        QMimeData folders;
        // Neither entry is a local file: one is an existing folder, the other a web address. The
        // drag must be refused as a whole.
        folders.setUrls({ QUrl::fromLocalFile(dir.path()), QUrl(QStringLiteral("https://example.test/a.txt")) });
        QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &folders, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&pane, &refused);
        QVERIFY(!refused.isAccepted());

        QMimeData mixed;
        // One usable file is enough for the drag to be accepted. The drop then filters the list
        // again, so the folder is left out and only a.txt is attached.
        mixed.setUrls({ QUrl::fromLocalFile(dir.path()), QUrl::fromLocalFile(file.fileName()) });
        QDragEnterEvent accepted(QPoint(10, 10), Qt::CopyAction, &mixed, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&pane, &accepted);
        QVERIFY(accepted.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mixed, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&pane, &drop);
        QCOMPARE(child<InputWidget>(pane, "inputWidget")->attachments(), QStringList({ file.fileName() }));
    }

    /// Pictures of the pane and its panels, only when MAERLUNE_SCREENSHOT_DIR is set.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        if (folder.isEmpty()) {
            QSKIP("MAERLUNE_SCREENSHOT_DIR is not set");
        }
        // The name goes into the file names of the pictures; the colours were already applied in
        // initTestCase. Any value other than "dark" counts as light.
        const QString theme = qEnvironmentVariable("MAERLUNE_SCREENSHOT_THEME") == QLatin1String("dark")
            ? QStringLiteral("dark")
            : QStringLiteral("light");
        QList<ChatV2::Message> messages;
        const QStringList bodies { QStringLiteral("Morning! Are we still on for the review at ten?"),
            QStringLiteral("Yes, room 4. I'll bring the numbers."),
            QStringLiteral("<b>Bold?</b> No: names and text stay text."),
            QStringLiteral("Here is the plan: https://example.test/plan"), QStringLiteral("Great, see you there.") };
        for (int id = 1; id <= 40; ++id) {
            // Every third message is alice's, and the five texts repeat by id: message 1 takes the
            // second text and message 5 the first.
            messages << message(m_bob, id, id % 3 == 0 ? m_alice : m_bob, bodies.at(id % bodies.size()));
        }
        auto shown = std::make_unique<Shown>(*m_server);
        startOffline(shown->alice, { m_bob }, messages);
        ChatItem& bob = shown->alice.chat(m_bob);
        QTRY_VERIFY(bob.messageModel()->rowCount() > 0);
        // Index 3 is the message with id 4, because the ids start at 1.
        ChatV2::Message pinned = messages.at(3);
        pinned.pinned = true;
        bob.pinnedModel()->createItem(pinned);
        ChatV2::ChatInfo info = bob.info();
        info.setPinnedMessages({ pinned.id });
        // The owner role with no conference running brings the button for creating one into the
        // picture.
        info.setRole(ChatV2::MemberRole::Owner);
        bob.setChat(info);
        ChatFeedWidget& pane = shown->pane;
        pane.setBridge(shown->alice.bridge.get());
        pane.setContext(&shown->alice.bridge->context());
        pane.setCurrentChat(&bob);
        pane.resize(900, 640);
        pane.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&pane));
        QTest::qWait(600); // only lets the feed lay out and paint before the picture
        QVERIFY(pane.grab().save(QStringLiteral("%1/chat-pane-%2.png").arg(folder, theme)));

        auto* header = child<ChatHeaderWidget>(pane, "chatHeaderWidget");
        header->searchButton()->click();
        Q_EMIT header->searchStart(QStringLiteral("review"));
        // Waits for the end of the search instead of a fixed number of results, so the sample
        // texts can be changed freely.
        QTRY_VERIFY(!child<SearchResultsWidget>(pane, "widgetSearchResults")->isSearching());
        QTest::qWait(400);
        QVERIFY(pane.grab().save(QStringLiteral("%1/chat-pane-search-%2.png").arg(folder, theme)));
        header->closeSearch();

        // Message 3 is alice's own, so the picture shows the confirmation with the box for
        // deleting for everyone.
        pane.deleteMessages({ 3 });
        QTest::qWait(300);
        QVERIFY(pane.grab().save(QStringLiteral("%1/chat-pane-delete-%2.png").arg(folder, theme)));
        pane.overlay()->findChild<MessageDeleteConfirmationWidget*>()->cancelButton()->click();

        using A = ChatV2::MessageInfoAtom;
        // The records are built by hand because no server answers in this offline setup. The
        // second name contains markup, so the picture shows whether it stays plain text.
        A read;
        read.user = ChatV2::User(m_bob, QStringLiteral("Bob Example"));
        read.state = A::Read;
        A delivered;
        delivered.user = ChatV2::User(m_carol, QStringLiteral("Carol <i>Example</i>"));
        delivered.state = A::Delivered;
        MessageInfoWidget infoPanel({ read, delivered });
        infoPanel.resize(420, 420);
        infoPanel.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&infoPanel));
        QTest::qWait(200);
        QVERIFY(infoPanel.grab().save(QStringLiteral("%1/message-info-%2.png").arg(folder, theme)));

        PinListWidget pins;
        pins.setChat(bob);
        pins.resize(700, 400);
        pins.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&pins));
        QTest::qWait(600);
        QVERIFY(pins.grab().save(QStringLiteral("%1/pinned-pane-%2.png").arg(folder, theme)));
    }
};

// Supplies main() with an application object for the widgets. The generated moc file is included
// after it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestChatFeedPane)
#include "tst_chatfeedpane.moc"
