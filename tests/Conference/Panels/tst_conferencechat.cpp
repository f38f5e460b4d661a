// The conference window's chat panel offscreen with its real QML feed and composer, over
// alice's real bridge and chat database, on the group "project" of the loopback server while a
// conference runs in it: the header (name as text, photo, the participant count following the
// conference, the close button, a second chat replacing the first), reply and edit, delete
// with and without "for everyone", deleting the edited message, forwarding to oneself, to the
// conference's chat and elsewhere, delivery information, jumps (loaded, read from the database
// with the gap, not found, a chat gone meanwhile, a forward's source) and read marks.

#include "../../Forms/ChatV2/Feed/FeedPaneTestSupport.h"
#include "../../Support/WindowWaits.h"

#include "Conference/Panels/ConferenceChat.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/MessageInfoModel.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/ChatV2TextEdit.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/InputWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/MessageDeleteConfirmationWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/MessageInfoWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/ChatQmlConnector.h"
#include "Forms/ChatV2/Widgets/Controllers/ReadTimeoutController.h"
#include "Forms/ChatV2/Widgets/Controllers/WebSnippetController.h"
#include "Forms/ChatV2/Widgets/Utils/ChatSelectorWidget.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/ToolBarButton.h"

#include "Utils/Gui/ThemeManager.h"
#include "Utils/Gui/Ui/ThemePalette.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/Checkbox.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QQuickItem>
#include <QQuickWidget>

using namespace FeedPaneTest;
using ChatManagerTest::sentCommands;

namespace {

// Keeps the order of the items, because the forwarding test compares sequences and not just sets
// of ids.
QList<qint64> itemIds(const QList<MessageItem>& items)
{
    QList<qint64> result;
    for (const MessageItem& item : items) {
        result << item.id();
    }
    return result;
}

// Writes the reads of the last jump in the order they were asked for, as in "1-35,36-99". Both
// ends of a range belong to it. No reads give an empty string.
QString reads(const ConferenceChat& panel)
{
    QStringList asked;
    for (const auto& read : panel.lastJumpReads()) {
        asked << QStringLiteral("%1-%2").arg(read.first).arg(read.second);
    }
    return asked.join(QLatin1Char(','));
}

} // namespace

// init() gives every test function a server of its own, and online() or offline() builds the
// account and the panel on top of it. The first goes through a real sign-in, the second fills the
// database directly and trims what the model has loaded.
class tst_ConferenceChat : public QObject
{
    Q_OBJECT

    std::unique_ptr<XimssTest::XimssTestServer> m_server;
    // Full names, as the chat list and the panel's signals use them. The server's
    // postChatMessage() takes the short form "project" instead.
    const QString m_project = user(QStringLiteral("project"));
    const QString m_bob = user(QStringLiteral("bob"));
    const QString m_carol = user(QStringLiteral("carol"));
    const QString m_alice = user(QStringLiteral("alice"));

    /// alice signed in, the panel on "project" as the conference window binds it.
    struct Online
    {
        // Declared before the panel and so destroyed after it: the panel holds pointers to this
        // account's bridge and chat.
        Account alice;
        ConferenceChat panel;
        explicit Online(XimssTest::XimssTestServer& server)
            : alice(server)
        {
        }
        ChatItem& project() { return alice.chat(user(QStringLiteral("project"))); }
        MessageDeleteConfirmationWidget* confirmation() const
        {
            // Looked up anew on each call, since each dialog comes with its own overlay. Null when
            // there is no overlay or when it shows something else, such as the chat picker.
            return panel.overlay() ? panel.overlay()->findChild<MessageDeleteConfirmationWidget*>() : nullptr;
        }
        ChatSelectorWidget* picker() const
        {
            return panel.overlay() ? panel.overlay()->findChild<ChatSelectorWidget*>() : nullptr;
        }
    };

    // Gives null when the sign-in fails or "project" is missing from the list. Callers check that
    // with QVERIFY, which cannot be used in here because it expands to a plain return.
    std::unique_ptr<Online> online()
    {
        auto shown = std::make_unique<Online>(*m_server);
        shown->alice.start();
        if (!shown->alice.signIn() || !shown->alice.chats().hasChatItem(m_project)) {
            return nullptr;
        }
        shown->panel.setBridge(shown->alice.bridge.get());
        shown->panel.setCurrentChat(&shown->project());
        return shown;
    }

    /// A message posted on the server that alice's chat has received.
    qint64 post(Online& shown, const QString& from, const QString& body)
    {
        const qint64 id = m_server->postChatMessage(from, QStringLiteral("project"), body);
        // The server assigns the id at once, but the message reaches alice over her connection.
        // After ten seconds without it the result is -1, which callers catch by testing for an id
        // above zero.
        if (!MaerluneTest::waitFor([&shown, id]() { return !shown.project().message(id).isNull(); }, 10000)) {
            return -1;
        }
        return id;
    }

    /// The panel over "project" stored offline with @p count messages, of which the model keeps
    /// those from @p firstLoaded on (none when it is past the last).
    struct Offline
    {
        // Before the panel for the same reason as in Online: the panel must go first.
        Account alice;
        ConferenceChat panel;
        explicit Offline(XimssTest::XimssTestServer& server)
            : alice(server)
        {
        }
    };
    // Nobody signs in here. The messages get the ids 1 to count, so a test can work out which ids
    // lie in the database and not in the model.
    std::unique_ptr<Offline> offline(int count, qint64 firstLoaded)
    {
        auto shown = std::make_unique<Offline>(*m_server);
        QList<ChatV2::Message> messages;
        for (int id = 1; id <= count; ++id) {
            messages << message(m_project, id);
        }
        startOffline(shown->alice, { m_project, m_bob }, messages);
        ChatItem& project = shown->alice.chat(m_project);
        // The model fills after the start, not during it. Trimming has to wait for rows, or
        // messages loaded later would undo it.
        if (!MaerluneTest::waitFor([&project]() { return project.messageModel()->rowCount() > 0; }, 10000)) {
            return nullptr;
        }
        // Takes the older rows out of the model while the database keeps them: offline(100, 100)
        // leaves just id 100 loaded, offline(5, 1) removes nothing. Done before the panel gets the
        // chat, so that the panel starts with the gap in place.
        project.messageModel()->removeMessagesLess(firstLoaded);
        shown->panel.setBridge(shown->alice.bridge.get());
        shown->panel.setCurrentChat(&project);
        return shown;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Texts formatted with the default locale then do not depend on the machine that runs the
        // test.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        LibFontAwesome::InitializeResources();
        initProcess();
        // The theme is changed for a screenshot run alone; other runs keep the default one.
        if (!qEnvironmentVariableIsEmpty("MAERLUNE_SCREENSHOT_DIR")) {
            applyScreenshotTheme(); // scripts/screenshots-conference-chat.sh
        }
    }
    void init()
    {
        // A new server for each test, so that recorded requests, posted messages, changed rights
        // and refused commands do not carry over to the next one.
        m_server = std::make_unique<XimssTest::XimssTestServer>();
        QVERIFY(m_server->loadFixtureJson(fixture()));
        QVERIFY(m_server->listen());
    }
    // The accounts are locals of the test functions and refer to the server. They are gone when
    // this runs, so the server can be released.
    void cleanup() { m_server.reset(); }

    void theHeaderFollowsTheConferenceChat()
    {
        auto shown = online();
        QVERIFY(shown);
        ConferenceChat& panel = shown->panel;
        ChatItem& project = shown->project();
        QCOMPARE(panel.objectName(), QStringLiteral("ConferenceChat"));
        // A QQuickWidget has no root object when its QML could not be loaded, so this catches a
        // broken feed before the header is looked at.
        QVERIFY(panel.feedView()->rootObject());
        QCOMPARE(panel.subjectLabel()->text(), QStringLiteral("Project"));
        QCOMPARE(panel.subjectLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(panel.participantsLabel()->text(), QStringLiteral("Participants: 0"));
        // The group's photo at the label's size.
        QTRY_VERIFY_WITH_TIMEOUT(!panel.avatarLabel()->pixmap(Qt::ReturnByValue).isNull(), 10000);
        QCOMPARE(panel.avatarLabel()->pixmap(Qt::ReturnByValue).size(), QSize(36, 36));

        // alice starts the conference, bob joins: the count follows the server.
        QVERIFY(MaerluneTest::waitFor([future = shown->alice.run->manager->createConference(
                                           m_project, QStringLiteral("Standup"))]() { return future.isFinished(); },
            10000));
        // The finished request does not mean that the panel has heard of it: the count comes with
        // the server's own news of the conference, hence the second wait.
        QTRY_COMPARE_WITH_TIMEOUT(panel.participantsLabel()->text(), QStringLiteral("Participants: 1"), 10000);
        // Bob is a separate client with his own accounts database on the same server. His joining
        // is what raises the count in alice's panel from 1 to 2.
        AgentTest::AccountsDb bobAccounts(QStringLiteral("bob-accounts"));
        ChatManagerTest::ChatClientRun bob(*m_server, bobAccounts, QStringLiteral("bob"));
        QVERIFY(bob.signInToChat());
        QVERIFY(MaerluneTest::waitFor(
            [future = bob.manager->joinConference(m_project)]() { return future.isFinished(); }, 10000));
        QTRY_COMPARE_WITH_TIMEOUT(panel.participantsLabel()->text(), QStringLiteral("Participants: 2"), 10000);

        // A name with markup is shown as it is written; a new photo is scaled to the label.
        Q_EMIT project.displayNameChanged(QStringLiteral("<b>Plans</b> & more"));
        // The signal is emitted on this thread, so the label has changed when the emit returns and
        // no wait is needed.
        QCOMPARE(panel.subjectLabel()->text(), QStringLiteral("<b>Plans</b> & more"));
        // At three to one, this picture would become 36x12 if it were scaled with its proportions
        // to fit the label. The checks want the full 36x36 with red in the centre.
        QPixmap wide(120, 40);
        wide.fill(Qt::red);
        Q_EMIT project.avatarChanged(wide);
        QCOMPARE(panel.avatarLabel()->pixmap(Qt::ReturnByValue).size(), QSize(36, 36));
        QCOMPARE(panel.avatarLabel()->pixmap(Qt::ReturnByValue).toImage().pixelColor(18, 18), QColor(Qt::red));

        QSignalSpy closes(&panel, &ConferenceChat::closeClicked);
        panel.closeButton()->click();
        QCOMPARE(closes.size(), 1);

        // Another chat replaces the first: its signals no longer reach the header.
        ChatItem& bobChat = shown->alice.chat(m_bob);
        panel.setCurrentChat(&bobChat);
        QCOMPARE(panel.currentChat(), &bobChat);
        QCOMPARE(panel.subjectLabel()->text(), bobChat.displayName());
        // The old chat still emits. A connection left over from it would show 7 participants and
        // the name "stale" in the header of bob's chat.
        Q_EMIT project.nPeersChanged(7);
        Q_EMIT project.displayNameChanged(QStringLiteral("stale"));
        QCOMPARE(panel.participantsLabel()->text(), QStringLiteral("Participants: 0"));
        QCOMPARE(panel.subjectLabel()->text(), bobChat.displayName());
    }

    void replyAndEditPutTheComposerInTheirMode()
    {
        auto shown = online();
        QVERIFY(shown);
        const qint64 theirs = post(*shown, QStringLiteral("bob"), QStringLiteral("question"));
        const qint64 mine = post(*shown, QStringLiteral("alice"), QStringLiteral("answer"));
        QVERIFY(theirs > 0 && mine > 0);
        InputWidget* input = shown->panel.inputWidget();
        // Through the feed's menu, as the QML reports it.
        Q_EMIT shown->panel.connector()->messageReply(theirs);
        QCOMPARE(input->mode(), InputWidget::Mode::Reply);
        // Goes from reply to edit directly, without leaving the first mode before.
        Q_EMIT shown->panel.connector()->messageEdit(mine);
        QCOMPARE(input->mode(), InputWidget::Mode::Edit);
        // clear() empties the composer and also ends its mode, which the tests below use to get
        // back to a plain composer.
        input->clear();
        QCOMPARE(input->mode(), InputWidget::Mode::Normal);
        // Up in the empty composer edits the last own message.
        Q_EMIT input->editLastMessage();
        QCOMPARE(input->mode(), InputWidget::Mode::Edit);
        // The signal carries no id, so the panel has to find the message. The text shows that it
        // took alice's "answer" and not bob's "question".
        QCOMPARE(input->textEdit()->toPlainText(), QStringLiteral("answer"));
    }

    // The choice is offered when all three conditions hold: every selected message is alice's own,
    // none is deleted yet, and the chat allows deleting. The steps below break one of them at a
    // time.
    void deletingOffersForEveryoneOnlyForOwnLiveMessagesWhereAllowed()
    {
        auto shown = online();
        QVERIFY(shown);
        ConferenceChat& panel = shown->panel;
        ChatItem& project = shown->project();
        const qint64 mine = post(*shown, QStringLiteral("alice"), QStringLiteral("mine"));
        const qint64 mine2 = post(*shown, QStringLiteral("alice"), QStringLiteral("mine too"));
        const qint64 mine3 = post(*shown, QStringLiteral("alice"), QStringLiteral("third"));
        const qint64 theirs = post(*shown, QStringLiteral("bob"), QStringLiteral("theirs"));
        QVERIFY(mine > 0 && mine2 > 0 && mine3 > 0 && theirs > 0);

        // Another sender's message in the selection: for alice only; Cancel sends nothing.
        panel.deleteMessages({ mine, theirs });
        QVERIFY(shown->confirmation());
        // isHidden() and not isVisible(), because the panel is not shown in this test: a box
        // without a shown window is not visible even when it is offered.
        QVERIFY(shown->confirmation()->checkBox()->isHidden());
        // The command count starts from zero here, which the total at the end of the test relies
        // on.
        m_server->clearRequests();
        shown->confirmation()->cancelButton()->click();
        // The overlay goes away some time after the click, so its end is waited for before the
        // next dialog opens.
        QTRY_VERIFY(!panel.overlay());
        QVERIFY(sentCommands(*m_server, QStringLiteral("deleteMessages")).isEmpty());

        // Own messages: offered; checked, they go for everyone (through the feed's menu).
        Q_EMIT panel.connector()->messageRemove(mine);
        QVERIFY(!shown->confirmation()->checkBox()->isHidden());
        shown->confirmation()->checkBox()->setChecked(true);
        shown->confirmation()->confirmButton()->click();
        QTRY_VERIFY(!panel.overlay());
        // Deleted for everyone, the message stays in the chat, marked as deleted. Deleted for
        // alice alone, as in the next step, it is gone from her chat and the lookup gives a null
        // item.
        QTRY_VERIFY_WITH_TIMEOUT(project.message(mine).toMessage().deleted, 10000);

        // Unchecked: for alice only, the message leaves her feed.
        panel.deleteMessages({ mine2 });
        // The box is left as it comes up, which shows that it is unchecked by default.
        shown->confirmation()->confirmButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(project.message(mine2).isNull(), 10000);

        // One of them already deleted: no choice.
        panel.deleteMessages({ mine, mine3 });
        QVERIFY(shown->confirmation()->checkBox()->isHidden());
        shown->confirmation()->cancelButton()->click();
        QTRY_VERIFY(!panel.overlay());

        // The group forbids editing and deleting: no choice for own live messages either.
        QVERIFY(MaerluneTest::waitFor([future = shown->alice.run->manager->updateGroupRights(m_project,
                                           ChatV2::GroupRight::EditMessage, false)]() { return future.isFinished(); },
            10000));
        // The new right reaches alice's chat after the request has finished. Without this wait the
        // dialog could still be built from the old capabilities. The edit right decides about
        // deleting for everyone as well.
        QTRY_VERIFY_WITH_TIMEOUT(!project.capabilities().canDeleteMessage(), 10000);
        panel.deleteMessages({ mine3 });
        QVERIFY(shown->confirmation()->checkBox()->isHidden());
        shown->confirmation()->cancelButton()->click();
        // Two dialogs were confirmed, for mine and mine2, and three were cancelled. So exactly two
        // commands may have reached the server since the requests were cleared.
        QTRY_COMPARE_WITH_TIMEOUT(sentCommands(*m_server, QStringLiteral("deleteMessages")).size(), 2, 10000);
    }

    void deletingTheEditedMessageGoesForEveryoneAndClearsTheComposer()
    {
        auto shown = online();
        QVERIFY(shown);
        const qint64 mine = post(*shown, QStringLiteral("alice"), QStringLiteral("typo"));
        QVERIFY(mine > 0);
        InputWidget* input = shown->panel.inputWidget();
        shown->panel.editMessage(mine);
        QCOMPARE(input->mode(), InputWidget::Mode::Edit);
        // Clears the text alone. input->clear() would also leave the edit mode, and sending would
        // then no longer concern this message.
        input->textEdit()->clear();
        input->onSendClicked(); // an emptied edit asks to delete instead
        QVERIFY(shown->confirmation());
        // No choice although the message is alice's own: deleting by way of an emptied edit goes
        // for everyone, as the deleted mark below confirms.
        QVERIFY(shown->confirmation()->checkBox()->isHidden());
        shown->confirmation()->confirmButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(shown->project().message(mine).toMessage().deleted, 10000);
        // The message being edited no longer exists as a live one, so the composer must not keep
        // its id for the next send.
        QCOMPARE(input->mode(), InputWidget::Mode::Normal);
        QVERIFY(!shown->panel.overlay());
    }

    void forwardingGoesOldestFirstWhereTheUserChose()
    {
        auto shown = online();
        QVERIFY(shown);
        ConferenceChat& panel = shown->panel;
        const qint64 a = post(*shown, QStringLiteral("bob"), QStringLiteral("a"));
        const qint64 b = post(*shown, QStringLiteral("bob"), QStringLiteral("b"));
        const qint64 c = post(*shown, QStringLiteral("alice"), QStringLiteral("c"));
        QVERIFY(a > 0 && b > 0 && c > 0);
        // Collects what the panel hands to the conference window, with the items in the order of
        // the signal.
        QList<QPair<QString, QList<MessageItem>>> elsewhere;
        connect(&panel, &ConferenceChat::forwardMessagesToChat, this,
            [&elsewhere](
                const QString& name, const QList<MessageItem>& items) { elsewhere << qMakePair(name, items); });

        // Into the conference's own chat: the composer carries them, nothing is sent yet.
        m_server->clearRequests();
        // Selected as c, a, b on purpose. The ids grow with the time of posting, so oldest first
        // means a, b, c.
        panel.forwardMessages({ c, a, b });
        QVERIFY(shown->picker());
        // Emitting the picker's signal takes the place of a click on a chat in its list.
        Q_EMIT shown->picker()->userSelected(m_project, QStringLiteral("Project"));
        QTRY_VERIFY(!panel.overlay());
        QCOMPARE(itemIds(panel.inputWidget()->forwardItems()), QList<qint64>({ a, b, c }));
        QVERIFY(sentCommands(*m_server, QStringLiteral("forwardMessages")).isEmpty());
        QVERIFY(elsewhere.isEmpty());
        // Takes the carried messages out again. Otherwise the later check that the composer holds
        // no forward would fail on these.
        panel.inputWidget()->clear();

        // Anywhere else: the window is asked to take them there, oldest first.
        Q_EMIT panel.connector()->messageForward(b);
        Q_EMIT shown->picker()->userSelected(m_carol, QStringLiteral("Carol"));
        // Selected newest first once more; the window must get a before b.
        panel.forwardMessages({ b, a });
        Q_EMIT shown->picker()->userSelected(m_carol, QStringLiteral("Carol"));
        QCOMPARE(elsewhere.size(), 2);
        QCOMPARE(elsewhere.at(0).first, m_carol);
        QCOMPARE(itemIds(elsewhere.at(0).second), QList<qint64>({ b }));
        QCOMPARE(itemIds(elsewhere.at(1).second), QList<qint64>({ a, b }));

        // The chat with oneself: one forward each, at once, oldest first; the composer is left alone.
        panel.forwardMessages({ c, a });
        // Alice's own name leads to the third way: the panel sends by itself, without the composer
        // and without asking the window.
        Q_EMIT shown->picker()->userSelected(m_alice, QStringLiteral("Saved Messages"));
        // Two messages make two commands. None was sent since the requests were cleared at the
        // start of the test, so both stem from this choice.
        QTRY_COMPARE_WITH_TIMEOUT(sentCommands(*m_server, QStringLiteral("forwardMessages")).size(), 2, 10000);
        QVERIFY(panel.inputWidget()->forwardItems().isEmpty());
        QCOMPARE(elsewhere.size(), 2);
        QJsonArray forwarded;
        // The commands travel inside taskSendEvent elements, with a JSON body as text. Their ids
        // are put in one list in the order of the requests, so the comparison below covers the
        // order of sending as well as the ids.
        for (const auto& request : m_server->requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == QLatin1String("taskSendEvent")
                    && element.attribute(QStringLiteral("eventName")) == QLatin1String("forwardMessages")) {
                    const QJsonObject body = QJsonDocument::fromJson(element.text().toUtf8()).object();
                    for (const QJsonValue& id : body.value(QStringLiteral("msgIDs")).toArray()) {
                        forwarded << id;
                    }
                }
            }
        }
        QCOMPARE(forwarded, QJsonArray({ a, c }));
    }

    void deliveryInformationOnlyForOwnSentMessages()
    {
        auto shown = online();
        QVERIFY(shown);
        ConferenceChat& panel = shown->panel;
        const qint64 mine = post(*shown, QStringLiteral("alice"), QStringLiteral("read?"));
        const qint64 theirs = post(*shown, QStringLiteral("bob"), QStringLiteral("yes"));
        QVERIFY(mine > 0 && theirs > 0);
        QSignalSpy received(panel.connector(), &ChatQmlConnector::messageInfoReceived);
        m_server->clearRequests();
        // Another user's message, an unknown one: no request.
        Q_EMIT panel.connector()->getMessageInfo(theirs);
        // An id far above the last one posted, so no message in the chat has it.
        Q_EMIT panel.connector()->getMessageInfo(mine + 1000);
        QCoreApplication::processEvents();
        QCOMPARE(received.size(), 0);
        QVERIFY(sentCommands(*m_server, QStringLiteral("getMessageInfo")).isEmpty());

        // Alice's own message is asked about on the server. The signal to the feed comes with the
        // answer, after which the records can be read.
        Q_EMIT panel.connector()->getMessageInfo(mine);
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 10000);
        QCOMPARE(sentCommands(*m_server, QStringLiteral("getMessageInfo")).size(), 1);
        // The model behind the QML and the panel's list of records must agree on their size.
        QCOMPARE(panel.messageInfoModel()->rowCount(), panel.messageInfoRecords().size());
        Q_EMIT panel.connector()->showMessageInfo(mine);
        QVERIFY(panel.overlay());
        QVERIFY(panel.overlay()->findChild<MessageInfoWidget*>());

        // A refused request still tells the feed that the answer is in, with no records.
        m_server->refuseChatCommand(QStringLiteral("getMessageInfo"), QStringLiteral("no access"));
        Q_EMIT panel.connector()->getMessageInfo(mine);
        // The spy counts over the whole test, so the second entry belongs to the refused request.
        // The feed waits for this signal and would go on waiting without it.
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 2, 10000);
        // The records of the earlier answer must be gone, or the feed would show them as the
        // result of the refused request.
        QCOMPARE(panel.messageInfoRecords().size(), 0);
    }

    // The window reaches 20 ids to each side of the target, within 1 and the last id before the
    // loaded ones. For 15 that is 1 to 35, and the gap 36 to 99 follows because 100 is loaded. For
    // 90 the upper end 110 is cut to 99, so no gap is left.
    void jumpsReadTheWindowThenTheGap_data()
    {
        QTest::addColumn<qint64>("target");
        QTest::addColumn<QString>("expected");
        QTest::newRow("id 15 below a feed from 100") << qint64(15) << "1-35,36-99";
        QTest::newRow("id 90: window up to 99, no gap") << qint64(90) << "70-99";
        QTest::newRow("id 1: the window starts at 1") << qint64(1) << "1-21,22-99";
    }
    void jumpsReadTheWindowThenTheGap()
    {
        QFETCH(qint64, target);
        QFETCH(QString, expected);
        // Leaves only id 100 in the model, so every target of the table has to be read from the
        // database.
        auto shown = offline(100, 100);
        QVERIFY(shown);
        MessageItemModel& model = *shown->alice.chat(m_project).messageModel();
        QCOMPARE(ids(model), range(100, 100));
        QSignalSpy rows(shown->panel.connector(), &ChatQmlConnector::jumpToRow);
        Q_EMIT shown->panel.connector()->requestJumpToMessage(target);
        QTRY_COMPARE(rows.size(), 1);
        // The rows of the gap come after the target, so its index is the same before and after
        // they are inserted.
        QCOMPARE(rows.at(0).at(0).toLongLong(), qlonglong(model.messageItemIndex(target)));
        // The model must end up without holes: from the lower end of the window to 100, which is
        // 70 to 100 for target 90.
        QTRY_COMPARE(ids(model), range(qMax<qint64>(1, target - 20), 100));
        QCOMPARE(reads(shown->panel), expected);
        // A loaded message: straight to its row, nothing read.
        Q_EMIT shown->panel.connector()->jumpToMessage(100);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(1).at(0).toLongLong(), qlonglong(model.rowCount() - 1));
        // Unchanged reads show that the second jump did not go to the database.
        QCOMPARE(reads(shown->panel), expected);
    }

    void aJumpToAMessageThatIsNowhereEndsAtTheEnd()
    {
        auto shown = offline(100, 60);
        QVERIFY(shown);
        MessageItemModel& model = *shown->alice.chat(m_project).messageModel();
        model.removeMessage(95); // newer than the first loaded message, yet not in the model
        // From the first loaded id on: the feed's own opening may page older messages in (it
        // shows the first unread near the top), which is not the jump's doing.
        const auto loaded = [&model] { return idsFrom(model, 60); };
        const QList<qint64> before = loaded();
        QSignalSpy ends(shown->panel.connector(), &ChatQmlConnector::jumpToEnd);
        QSignalSpy rows(shown->panel.connector(), &ChatQmlConnector::jumpToRow);
        // 95 lies within the loaded ids 60 to 100, so there are no older messages to fetch for it.
        // The feed goes to its end and the user is told.
        shown->panel.jumpToMessage(95);
        QTRY_COMPARE(ends.size(), 1);
        QCOMPARE(rows.size(), 0);
        QCOMPARE(shown->panel.lastFloatingText(), QStringLiteral("Message is not found"));
        QCOMPARE(loaded(), before);
    }

    void aJumpWhoseChatGoesMeanwhileTouchesNothing()
    {
        auto shown = offline(3000, 2900);
        QVERIFY(shown);
        QSignalSpy rows(shown->panel.connector(), &ChatQmlConnector::jumpToRow);
        QSignalSpy ends(shown->panel.connector(), &ChatQmlConnector::jumpToEnd);
        // Id 10 is far below the first loaded id 2900, so this jump depends on a database read and
        // cannot finish inside the call.
        shown->panel.jumpToMessage(10);
        // The chat leaves the account's list before the read comes back.
        shown->alice.chats().removeChat(m_project);
        // Carries out pending deleteLater() calls at once, so that a chat item released that way
        // is gone before the result of the read is handled.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // First the pool finishes its reads, then the wait below runs the event loop, in which
        // their results are delivered. In the other order a late result could be missed.
        shown->alice.pool->waitForDone();
        QTest::qWait(200); // only proves that nothing more happens
        QCOMPARE(rows.size(), 0);
        QCOMPARE(ends.size(), 0);
    }

    void aForwardsSourceOpensOnlyInAChatTheAccountHas()
    {
        auto shown = offline(5, 1);
        QVERIFY(shown);
        QStringList jumps;
        connect(&shown->panel, &ConferenceChat::jumpToOriginalMessage, this,
            [&jumps](const ChatV2::ChatName& name, ChatV2::MessageId id) {
                jumps << QStringLiteral("%1 %2").arg(name).arg(id);
            });
        // Bob's chat is in the list but has no message 7 here. The request is passed on all the
        // same, since the panel checks for the chat and leaves the message to the receiver.
        Q_EMIT shown->panel.connector()->jumpToOriginalMessage(m_bob, 7);
        QCOMPARE(jumps, QStringList({ m_bob + QStringLiteral(" 7") }));
        Q_EMIT shown->panel.connector()->jumpToOriginalMessage(user(QStringLiteral("nobody")), 7);
        // Still the one jump from before: for an unknown chat the user gets a notice and the
        // window hears nothing.
        QCOMPARE(jumps.size(), 1);
        QCOMPARE(shown->panel.lastFloatingText(), QStringLiteral("Chat is not found"));
    }

    void readMarksOnlyForOthersWhileThePanelIsSeen()
    {
        auto shown = online();
        QVERIFY(shown);
        ConferenceChat& panel = shown->panel;
        const qint64 mine = post(*shown, QStringLiteral("alice"), QStringLiteral("mine"));
        const qint64 theirs = post(*shown, QStringLiteral("bob"), QStringLiteral("one"));
        const qint64 later = post(*shown, QStringLiteral("bob"), QStringLiteral("two"));
        QVERIFY(mine > 0 && theirs > 0 && later > 0);
        panel.resize(500, 700);
        panel.show();
        panel.activateWindow();
        // Read marks count while the panel is seen, so the window has to be active before the
        // first one is sent.
        QVERIFY(MaerluneTest::waitForWindowActive(&panel));

        // Her own message never starts the read timer.
        Q_EMIT panel.connector()->markAsRead(mine);
        QVERIFY(!panel.readTimeoutController()->isArmed());

        Q_EMIT panel.connector()->markAsRead(theirs);
        QVERIFY(panel.readTimeoutController()->isArmed());
        QCOMPARE(panel.readTimeoutController()->highestSeenId(), theirs);

        // Covered by an overlay: not read.
        panel.forwardMessages({ theirs });
        QTRY_VERIFY(panel.overlay() && panel.overlay()->isVisible());
        Q_EMIT panel.connector()->markAsRead(later);
        // later is the higher id, so accepting the mark would have raised this value.
        QCOMPARE(panel.readTimeoutController()->highestSeenId(), theirs);
    }

    void withoutABridgeTheActionsDoNothing()
    {
        // Built by hand, because online() and offline() both set the bridge.
        Account alice(*m_server);
        startOffline(alice, { m_project }, { message(m_project, 1, m_alice) });
        ConferenceChat panel;
        panel.setCurrentChat(&alice.chat(m_project));
        panel.deleteMessages({ 1 });
        panel.forwardMessages({ 1 });
        QVERIFY(!panel.overlay());
        panel.setBridge(alice.bridge.get());
        // The same call as above now opens the dialog, so it was the missing bridge that held it
        // back.
        panel.deleteMessages({ 1 });
        QVERIFY(panel.overlay());
    }

    void screenshots()
    {
        const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        // Without a folder the test is skipped, so an ordinary run writes no pictures.
        if (folder.isEmpty()) {
            QSKIP("MAERLUNE_SCREENSHOT_DIR is not set");
        }
        // Any value other than "dark", also none at all, gives the light file name.
        const QString theme = qEnvironmentVariable("MAERLUNE_SCREENSHOT_THEME") == QLatin1String("dark")
            ? QStringLiteral("dark")
            : QStringLiteral("light");
        auto shown = online();
        QVERIFY(shown);
        QVERIFY(post(*shown, QStringLiteral("bob"), QStringLiteral("Can everyone hear me?")) > 0);
        QVERIFY(post(*shown, QStringLiteral("alice"), QStringLiteral("Loud and clear. Slides in a minute.")) > 0);
        QVERIFY(post(*shown, QStringLiteral("bob"), QStringLiteral("<b>Bold?</b> No: names and text stay text.")) > 0);
        QVERIFY(MaerluneTest::waitFor([future = shown->alice.run->manager->createConference(
                                           m_project, QStringLiteral("Standup"))]() { return future.isFinished(); },
            10000));
        ConferenceChat& panel = shown->panel;
        QTRY_COMPARE_WITH_TIMEOUT(panel.participantsLabel()->text(), QStringLiteral("Participants: 1"), 10000);
        // Count and photo arrive after the panel is bound. Both are waited for, so that the
        // pictures show a complete header.
        QTRY_VERIFY_WITH_TIMEOUT(!panel.avatarLabel()->pixmap(Qt::ReturnByValue).isNull(), 10000);
        panel.resize(380, 640);
        panel.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&panel));
        QTest::qWait(800); // only lets the feed lay out and paint before the picture
        QVERIFY(panel.grab().save(QStringLiteral("%1/conference-chat-%2.png").arg(folder, theme)));
        const QList<qint64> loaded = ids(*shown->project().messageModel());
        // The last id belongs to bob's message with the markup, so the reply picture also shows
        // such text quoted.
        panel.replyToMessage(loaded.last());
        QTest::qWait(300);
        QVERIFY(panel.grab().save(QStringLiteral("%1/conference-chat-reply-%2.png").arg(folder, theme)));
        // Ends the reply, so that the next picture does not show it behind the dialog.
        panel.inputWidget()->clear();
        // The panel has no parent here, so window() is the panel itself, made wider for the
        // dialog.
        panel.window()->resize(900, 640);
        panel.deleteMessages({ loaded.last() });
        QTest::qWait(300);
        QVERIFY(panel.window()->grab().save(QStringLiteral("%1/conference-chat-delete-%2.png").arg(folder, theme)));
    }
};

// The panel is a widget, so this test needs a full application object and not the one without a
// GUI.
QTEST_MAIN(tst_ConferenceChat)
#include "tst_conferencechat.moc"
