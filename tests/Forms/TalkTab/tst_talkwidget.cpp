// The talk page with real account agents against the loopback server: the dialog list with
// its tabs, search and unread count, ActivateDialog, the conversation pane's header, composer
// and QML feed, incoming typing, the dialog actions and the "xmpp:" links.

#include "../../Support/ThemeTestSupport.h"
#include "../../Support/TrustedTlsServer.h"
#include "../../Support/WindowWaits.h"
#include "PrivatePulseAudio.h"

#include "Application/Shell/ApplicationCustomStyle.h"
#include "CallsGui/FileTransfer/FileTransferHistoryWidget.h"
#include "CallsGui/FileTransfer/FileTransferWidget.h"
#include "Forms/Common/TransferStrip/ShortAttachmentContainerWidget.h"
#include "Forms/TalkTab/AudioLinkPlayer.h"
#include "Forms/TalkTab/ChatContainer.h"
#include "Forms/TalkTab/ChatTextEdit.h"
#include "Forms/TalkTab/MultichatServerListForm.h"
#include "Forms/TalkTab/ParticipantsWidget.h"
#include "Forms/TalkTab/SearchInsideChatWidget.h"
#include "Forms/TalkTab/TalkWidget.h"
#include "Forms/TalkTab/Ui_ChatContainer.h"
#include "Forms/TalkTab/Ui_TalkWidget.h"
#include "Forms/TalkTab/VoiceMessageWidget.h"
#include "Forms/UtilityClasses/LoadingWidget.h"

#include "Agent/AgentManager.h"
#include "Agent/Connection/AgentConnectionDbProvider.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Chat/AudioRecorder.h"
#include "Chat/ChatHelpers.h"
#include "Chat/ChatHistoryModel.h"
#include "Chat/Dialog.h"
#include "Chat/DialogItem.h"
#include "Chat/DialogListModel.h"
#include "Chat/DialogProxyModel.h"
#include "Chat/DialogsManager.h"
#include "Chat/Multichat.h"
#include "Chat/MultichatItemModel.h"
#include "Chat/MultichatsManager.h"
#include "Contacts/Avatars/AvatarStorage.h"
#include "Contacts/Books/AddressBook.h"
#include "Contacts/Books/RosterManager.h"
#include "Contacts/ContactsDatabase.h"
#include "Forms/TalkTab/FeedText.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QStackedWidgetExt.h"
#include "Forms/UtilityClasses/SearchWidgetBase.h"
#include "Forms/UtilityClasses/ShortAttachmentWidget.h"
#include "Forms/UtilityClasses/ToolBarButton.h"
#include "Forms/UtilityClasses/UnderlinedButton.h"
#include "Settings/ApplicationSettings.h"
#include "SpellcheckBackend.h"
#include "SpellcheckManager.h"
#include "Storage/FileUploadManager.h"
#include "Storage/StorageManager.h"
#include "Utils/FileSystemUtils.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/ToolbarButton.h>

#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QAudioRecorder>
#include <QBuffer>
#include <QDesktopServices>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyleOptionViewItem>
#include <QTextCursor>
#include <QToolTip>
#include <QTreeView>
#include <QtTest>
#include <functional>

#include <memory>

using Kestrune::Environment::XIMSSAgent;
using Kestrune::Messenger::Dialog;
using Pulse = TestSupport::PrivatePulseAudio;

namespace {

QString address(const QString& login)
{
    return login + QStringLiteral("@example.test");
}

/// A dictionary in which "Helo" is wrong, with two suggestions.
class OneWrongWord : public SpellcheckBackend
{
public:
    bool hasSuggestions(QString word) override { return word == QLatin1String("Helo") && !m_added; }
    QStringList makeSuggestions(QString word) override
    {
        return hasSuggestions(word) ? QStringList { "Hello", "Halo" } : QStringList();
    }
    void addToDictionary(QString) override { m_added = true; }

private:
    bool m_added = false;
};

/// The items named @p name under @p item, through the visual tree (delegates included).
QList<QQuickItem*> itemsNamed(QQuickItem* item, const QString& name)
{
    QList<QQuickItem*> found;
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == name) {
            found << child;
        }
        found += itemsNamed(child, name);
    }
    return found;
}

} // namespace

class TestTalkWidget : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    // The desktop's "open" for file: URLs, while a test records them.
    void openedByDesktop(const QUrl& url) { m_openedByDesktop.append(url); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<XimssTest::XimssTestServer> m_server;
    XIMSSAgent* m_alice = nullptr;
    XIMSSAgent* m_bob = nullptr;
    std::unique_ptr<TalkWidget> m_page;
    QStringList m_asked;
    bool m_answer = true;
    Pulse m_pulse;
    std::unique_ptr<QProcess> m_tone;
    QList<QUrl> m_openedByDesktop;
    /// A window that takes the activation from the page's.
    std::unique_ptr<QWidget> m_otherWindow;

    DialogsManager* dialogs(XIMSSAgent* agent) const { return agent->getPlugin<DialogsManager>(); }

    /// The list of the shown pane's QML feed (null before the feed has loaded).
    QQuickItem* feedList() const
    {
        QQuickItem* root = pane().quickWidget->rootObject();
        return root ? root->findChild<QQuickItem*>(QStringLiteral("listView")) : nullptr;
    }
    /// How many unread lines the shown pane's feed shows.
    int shownUnreadLines() const
    {
        QQuickItem* root = pane().quickWidget->rootObject();
        int shown = 0;
        for (QQuickItem* line : root ? itemsNamed(root, QStringLiteral("unreadLine")) : QList<QQuickItem*>()) {
            shown += line->isVisible() ? 1 : 0;
        }
        return shown;
    }

    /// The names the shown pane's feed heads bob's notes with.
    QStringList shownSenderNames() const
    {
        QStringList names;
        QQuickItem* root = pane().quickWidget->rootObject();
        for (QQuickItem* name : root ? itemsNamed(root, QStringLiteral("senderName")) : QList<QQuickItem*>()) {
            if (name->isVisible()) {
                names << name->property("text").toString();
            }
        }
        names.removeDuplicates();
        return names;
    }

    /// Alice's roster names bob @p name (empty: bob leaves it); her client reads it again.
    void aliceNamesBob(const QString& name)
    {
        m_server->withState([&](XimssTest::ServerState& state) {
            auto& roster = state.findAccount(QStringLiteral("alice"))->roster;
            if (name.isEmpty()) {
                roster.remove(address("bob"));
                return;
            }
            XimssTest::RosterEntry entry;
            entry.subscription = QStringLiteral("both");
            entry.name = name;
            roster.insert(address("bob"), entry);
        });
        RosterManager* roster = m_alice->getPlugin<ContactsManager>()->getRosterManager();
        QVERIFY(roster);
        QSignalSpy read(roster, &RosterManager::finishingRead);
        roster->onConnected();
        QVERIFY(read.count() > 0 || read.wait(10000));
    }

    /// Another top-level window becomes the active one (the page's window no longer is).
    bool anotherWindowIsActive()
    {
        m_otherWindow = std::make_unique<QWidget>();
        m_otherWindow->resize(200, 100);
        m_otherWindow->show();
        m_otherWindow->activateWindow();
        return MaerluneTest::waitForWindowActive(m_otherWindow.get());
    }

    /// What alice's client sent as "sendIM" to @p peer: the text, or the typing state's name.
    QStringList sentTo(const QString& peer) const
    {
        QStringList sent;
        for (const auto& request : m_server->requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() != QLatin1String("sendIM") || element.attribute(QStringLiteral("peer")) != peer) {
                    continue;
                }
                for (const auto& child : element.children()) {
                    sent << (child.name() == QLatin1String("body") ? child.text() : child.name());
                }
            }
        }
        return sent;
    }

    /// Bob writes to alice and waits until alice's list has the dialog.
    QSharedPointer<Dialog> bobWrites(const QString& text)
    {
        const auto toAlice = dialogs(m_bob)->startDialog(address("alice"), QString());
        dialogs(m_bob)->sendIM(toAlice, text);
        QSharedPointer<Dialog> dialog;
        (void)MaerluneTest::waitFor(
            [&]() {
                dialog = dialogs(m_alice)->dialog(address("bob"));
                return dialog && dialog->getLastNote() && dialog->getLastNote()->getText() == text
                    && m_page->listModel()->dialogItem(address("bob"));
            },
            10000);
        // The messenger may list a dialog that an incoming message started as hidden; the
        // tests that need it on the "Active" tab make it active.
        if (dialog && !dialogs(m_alice)->isDialogActive(dialog)) {
            dialogs(m_alice)->setChatHidden(dialog, false);
            (void)MaerluneTest::waitFor(
                [&]() { return m_page->listModel()->dialogItem(address("bob"))->isActive(); }, 5000);
        }
        return dialog;
    }

    const Ui_TalkWidget& ui() const { return m_page->form(); }

    /// The speaker as the settings tab stores it.
    static void setSpeaker(const QString& device)
    {
        ApplicationSettings* settings = ApplicationSettings::instance();
        settings->beginGroup(QStringLiteral("MediaDevices"));
        settings->setValue(QStringLiteral("Speaker"), device);
        settings->endGroup();
    }
    const Ui_ChatContainer& pane() const { return m_page->chatContainer()->form(); }

    /// The proxy row of @p member in the participants panel; invalid when not listed.
    static QModelIndex participantRow(const ParticipantsWidget& panel, const QString& member)
    {
        for (int row = 0; row < panel.proxy()->rowCount(); ++row) {
            const QModelIndex index = panel.proxy()->index(row, 0);
            if (index.data(ChatParticipantsModel::AddressRole).toString() == member) {
                return index;
            }
        }
        return {};
    }

    /// Where the kick glyph of @p member's row stands in the list's viewport; null when that
    /// row shows none (or is not listed).
    static QRect kickRect(const ParticipantsWidget& panel, const QString& member)
    {
        const QModelIndex index = participantRow(panel, member);
        if (!index.isValid()) {
            return {};
        }
        QStyleOptionViewItem option;
        option.initFrom(panel.listView());
        option.rect = panel.listView()->visualRect(index);
        if (option.rect.isEmpty()) {
            option.rect = QRect(0, 0, panel.listView()->viewport()->width(), ChatParticipantDelegate::RowHeight);
        }
        return panel.delegate()->rowLayout(option, index).kick;
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("MAERLUNE_NO_SOUNDS", "1");
        // A settings file of the test's own, for the configured speaker.
        ApplicationSettings::instance()->installApplicationSettings(
            QSharedPointer<QSettings>::create(m_dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat));
        // A microphone of alice's own that hears a steady tone, for the voice messages.
        QVERIFY(m_pulse.start({ QStringLiteral("alice") }));
        m_pulse.useInThisProcess();
        QVERIFY(m_pulse.pactl({ QStringLiteral("set-default-source"), Pulse::microphone(QStringLiteral("alice")) }));
        const QString tone = m_pulse.tone(QStringLiteral("tone.wav"), 600);
        QVERIFY(!tone.isEmpty());
        m_tone = m_pulse.play(Pulse::microphoneSink(QStringLiteral("alice")), tone);
        ApplicationSettings::instance()->setValue(
            QStringLiteral("MediaDevices/Microphone"), Pulse::microphone(QStringLiteral("alice")));
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
        // The client's own widget style, as the main window sets it.
        QApplication::setStyle(new ApplicationCustomStyle(ThemeManager::instance()));
        StorageManager::registerPlugin();
        // The contact books with the roster, for the presence on the pane's information line.
        ContactsDatabase::registerAccountPreparation();
        AddressBook::registerBooks();
        RosterManager::registerRoster();
        m_server = std::make_unique<XimssTest::XimssTestServer>();
        QVERIFY(m_server->loadFixtureJson(R"({ "server": { "domain": "example.test" },
            "accounts": [ { "login": "alice", "password": "alice-password", "realName": "Alice Example" },
                          { "login": "bob", "password": "bob-password", "realName": "Bob Example" },
                          { "login": "carol", "password": "carol-password", "realName": "Carol Example" } ] })"));
        QVERIFY(m_server->listen());
        AgentManager* agents = AgentManager::instance();
        QVERIFY(agents->init(m_dir.filePath(QStringLiteral("data")), false));
        for (const QString& login : { QStringLiteral("alice"), QStringLiteral("bob") }) {
            auto info = QSharedPointer<XIMSSConnectionInfo>::create();
            info->setAuthData(
                QStringLiteral("127.0.0.1"), login, login + QStringLiteral("-password"), m_server->port());
            info->setSSL(false);
            info->setUserName(address(login));
            QVERIFY(AgentConnectionDbProvider(agents->dbEngine()).insert(info));
        }
        QVERIFY(agents->init(agents->databaseFolder(), true));
        m_alice = agents->getAgent(address("alice"));
        m_bob = agents->getAgent(address("bob"));
        QVERIFY(m_alice && m_bob);
        QTRY_COMPARE_WITH_TIMEOUT(m_alice->state(), XIMSSAgent::Authorized, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m_bob->state(), XIMSSAgent::Authorized, 10000);
        QVERIFY(dialogs(m_alice) && dialogs(m_bob));
        // Both sessions read instant messages before anyone writes.
        for (XIMSSAgent* agent : { m_alice, m_bob }) {
            const QString id = agent->getConnectionInfo()->getSessionId();
            QVERIFY(MaerluneTest::waitFor(
                [&]() {
                    bool bound = false;
                    m_server->withState([&](XimssTest::ServerState& state) {
                        const XimssTest::Session* session = state.findLiveSession(id);
                        bound = session
                            && session->options.value(QStringLiteral("messengerReadIM")) == QLatin1String("yes");
                    });
                    return bound;
                },
                10000));
        }
        agents->setCurrentAgentPeer(m_alice->peer());
    }

    void cleanupTestCase()
    {
        m_page.reset();
        AgentManager::instance()->init(m_dir.filePath(QStringLiteral("after")), false);
        m_server.reset();
    }

    void init()
    {
        m_page = std::make_unique<TalkWidget>();
        m_page->resize(1200, 800);
        m_page->setAskFunction([this](QWidget*, TalkWidget::Box, const QString& title, const QString& text) {
            m_asked << title + QStringLiteral(": ") + text;
            return m_answer;
        });
        m_asked.clear();
        m_answer = true;
        m_page->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(m_page.get()));
    }

    void cleanup()
    {
        m_page.reset();
        m_otherWindow.reset();
    }

    void aPageWithoutDialogsSaysSoAndASearchFindsNothing()
    {
        // Alice has no dialogs yet: the list says so, and a search that finds nothing says that.
        QCOMPARE(ui().stackedWidgetDialogs->currentIndex(), dialogs(m_alice)->dialogs().isEmpty() ? 2 : 0);
        ui().searchWidget->getLineEdit()->setText(QStringLiteral("no such dialog at all"));
        QCOMPARE(ui().stackedWidgetDialogs->currentWidget(), ui().lblNotFound);
        ui().searchWidget->getLineEdit()->clear();
        QVERIFY(ui().stackedWidgetDialogs->currentWidget() != ui().lblNotFound);
        QCOMPARE(ui().stackedWidget->currentIndex(), 0);
        QVERIFY(!ui().btnWriteEmail->isEnabled() && !ui().btnInvite->isEnabled());
    }

    void aNewMessageIsListedWithItsUnreadCountAndOpensFromAnyTab()
    {
        QSignalSpy badge(m_page.get(), &ModuleWidget::unreadCountChanged);
        const auto dialog = bobWrites(QStringLiteral("Hello Alice"));
        QVERIFY(dialog);
        // A message into the listed dialog counts as unread while the dialog is not open.
        const unsigned before = dialog->unreadMessages();
        bobWrites(QStringLiteral("Hello again"));
        QTRY_COMPARE(dialogs(m_alice)->dialog(address("bob"))->unreadMessages(), before + 1);
        QCOMPARE(ui().stackedWidgetDialogs->currentIndex(), 0);
        QTRY_VERIFY(m_page->unreadCount() >= 1);
        QVERIFY(!badge.isEmpty());

        // From the "Hidden" tab with a search that hides bob, ActivateDialog switches to
        // "Active", clears the search and opens the dialog.
        ui().btnFilterHiddenChats->setChecked(true);
        ui().searchWidget->getLineEdit()->setText(QStringLiteral("nobody"));
        m_page->ActivateDialog(address("bob"));
        QVERIFY(ui().btnFilterActiveChats->isChecked());
        QVERIFY(ui().searchWidget->getLineEdit()->text().isEmpty());
        QCOMPARE(m_page->getSelectedDialogPeer(), address("bob"));
        QCOMPARE(ui().stackedWidget->currentIndex(), 1);
        QVERIFY(ui().btnWriteEmail->isEnabled() && ui().btnInvite->isEnabled());
        QCOMPARE(pane().lblDisplayName->text(), m_page->chatContainer()->dialogItem()->displayName());
        QCOMPARE(pane().swInput->currentWidget(), pane().frameTextInput);

        // The feed lists the dialog's notes.
        QQuickItem* root = pane().quickWidget->rootObject();
        QVERIFY(root);
        auto* list = root->findChild<QQuickItem*>(QStringLiteral("listView"));
        QVERIFY(list);
        QTRY_VERIFY(list->property("count").toInt() >= 1);
        QCOMPARE(list->property("count").toInt(), m_page->chatContainer()->historyModel()->rowCount());

        // An address that is not listed changes nothing.
        m_page->ActivateDialog(QStringLiteral("nobody@example.test"));
        QCOMPARE(m_page->getSelectedDialogPeer(), address("bob"));

        // Escape closes the pane and is consumed.
        QTest::keyClick(m_page.get(), Qt::Key_Escape);
        QVERIFY(m_page->getSelectedDialogPeer().isEmpty());
        QCOMPARE(ui().stackedWidget->currentIndex(), 0);
        QVERIFY(!ui().btnInvite->isEnabled());
    }

    void theComposerSendsOnReturnAndTypesOneComposingPerBurst()
    {
        bobWrites(QStringLiteral("Are you there?"));
        m_page->ActivateDialog(address("bob"));
        QCOMPARE(m_page->getSelectedDialogPeer(), address("bob"));
        ChatTextEdit* input = pane().textEdit;
        input->setFocus();
        m_server->clearRequests();

        QTest::keyClicks(input, QStringLiteral("first"));
        QTest::keyClick(input, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(input, QStringLiteral("second"));
        QCOMPARE(input->toPlainText(), QStringLiteral("first\nsecond"));
        QTRY_COMPARE(sentTo(address("bob")).count(QStringLiteral("composing")), 1);
        QTest::keyClick(input, Qt::Key_Return);
        QTRY_VERIFY2(sentTo(address("bob")).contains(QStringLiteral("first\nsecond")),
            qPrintable(sentTo(address("bob")).join(QLatin1Char('|'))));
        QVERIFY(input->toPlainText().isEmpty());
        QTRY_COMPARE(sentTo(address("bob")).count(QStringLiteral("paused")), 1);
        QCOMPARE(sentTo(address("bob")).count(QStringLiteral("composing")), 1);

        // Spaces and newlines only: nothing is sent and the input keeps them.
        m_server->clearRequests();
        QTest::keyClicks(input, QStringLiteral("   "));
        QTest::keyClick(input, Qt::Key_Return);
        QCOMPARE(input->toPlainText(), QStringLiteral("   "));
        input->clear();

        // A reply puts the quote in front; two replies keep both, the older first.
        ChatContainer* container = m_page->chatContainer();
        container->setReplyText(QStringLiteral("Bob Example (30.12.2026 10:00:05): Are you there?"));
        container->setReplyText(QStringLiteral("Bob Example (30.12.2026 10:00:06): two\nlines"));
        QVERIFY(pane().labelReplySender->isVisibleTo(container));
        QCOMPARE(pane().labelReplySender->text(), QStringLiteral("Bob Example"));
        // A reply text whose sender part is empty is refused (and logged).
        const QString quoteBefore = container->replyQuote();
        container->setReplyText(QStringLiteral(" (30.12.2026 10:00:05): no sender"));
        QCOMPARE(container->replyQuote(), quoteBefore);
        QTest::keyClicks(input, QStringLiteral("yes :-)"));
        QTest::keyClick(input, Qt::Key_Enter);
        const QString expected = QStringLiteral(">Bob Example (30.12.2026 10:00:05): Are you there?\n"
                                                ">Bob Example (30.12.2026 10:00:06): two\n>lines\n\nyes :-)");
        QTRY_VERIFY(sentTo(address("bob")).contains(expected));
        QVERIFY(container->replyQuote().isEmpty());
        QVERIFY(!pane().labelReplySender->isVisibleTo(container));
        // Bob receives it as it was written.
        QTRY_VERIFY(dialogs(m_bob)->dialog(address("alice"))
            && dialogs(m_bob)->dialog(address("alice"))->getLastNote()->getText() == expected);
    }

    void aNoteOffersReplyAndCopyOnARightClick()
    {
        bobWrites(QStringLiteral("Right-click me"));
        m_page->ActivateDialog(address("bob"));
        QQuickItem* root = pane().quickWidget->rootObject();
        QVERIFY(root);
        auto* list = root->findChild<QQuickItem*>(QStringLiteral("listView"));
        QVERIFY(list);
        QTRY_VERIFY(list->property("count").toInt() >= 1);
        const int last = list->property("count").toInt() - 1;
        // The rows are items of the list's content item; a menu is the item of a row's loader.
        const std::function<void(QQuickItem*, QList<QQuickItem*>&)> collect
            = [&collect](QQuickItem* item, QList<QQuickItem*>& into) {
                  into << item;
                  for (QQuickItem* child : item->childItems())
                      collect(child, into);
              };
        const auto items = [&collect, list]() {
            QList<QQuickItem*> all;
            collect(list->property("contentItem").value<QQuickItem*>(), all);
            return all;
        };
        const auto menus = [&items]() {
            QList<QObject*> found;
            for (QQuickItem* item : items()) {
                if (QObject* loaded = item->property("item").value<QObject*>();
                    loaded && loaded->inherits("QQuickMenu"))
                    found << loaded;
            }
            return found;
        };
        QQuickItem* note = nullptr;
        QTRY_VERIFY([&]() {
            for (QQuickItem* item : items()) {
                if (item->objectName() == QStringLiteral("messageDelegateItem%1").arg(last))
                    note = item;
            }
            return note != nullptr;
        }());
        // No row has made a menu before it is asked for.
        QVERIFY(menus().isEmpty());
        // The note's bubble takes the clicks (its handlers, not an item of their own).
        QQuickItem* bubbleArea = itemsNamed(note, QStringLiteral("bubble")).value(0);
        QVERIFY(bubbleArea);
        const QPointF centre = bubbleArea->mapToScene(QPointF(bubbleArea->width() / 2, bubbleArea->height() / 2));
        QTest::mouseClick(pane().quickWidget, Qt::RightButton, Qt::NoModifier, centre.toPoint());
        QTRY_COMPARE(menus().size(), 1);
        QObject* menu = menus().first();
        QTRY_VERIFY(menu->property("opened").toBool());
        QQuickItem* reply = nullptr;
        QVERIFY(QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, reply), Q_ARG(int, 0)));
        QVERIFY(reply);
        QCOMPARE(reply->property("text").toString(), QStringLiteral("Reply"));
        QVERIFY(QMetaObject::invokeMethod(reply, "triggered"));
        QTRY_VERIFY(m_page->chatContainer()->replyQuote().contains(QStringLiteral("Right-click me")));
        QVERIFY(pane().labelReplySender->isVisibleTo(m_page->chatContainer()));
        pane().toolButtonRemoveReply->click();
    }

    void theHeaderShowsTheIncomingTyping()
    {
        bobWrites(QStringLiteral("typing test"));
        m_page->ActivateDialog(address("bob"));
        QVERIFY(!pane().labelTypingAnimation->isVisibleTo(m_page->chatContainer()));
        dialogs(m_bob)->sendIMState(dialogs(m_bob)->dialog(address("alice")), ImState::Composing);
        QTRY_COMPARE(pane().lblChatInfo->text(), QStringLiteral("typing"));
        QVERIFY(pane().labelTypingAnimation->isVisibleTo(m_page->chatContainer()));
        dialogs(m_bob)->sendIMState(dialogs(m_bob)->dialog(address("alice")), ImState::Paused);
        QTRY_VERIFY(!pane().labelTypingAnimation->isVisibleTo(m_page->chatContainer()));
        QVERIFY(pane().lblChatInfo->text() != QStringLiteral("typing"));
        // Bob is in no roster of alice's: "Offline" (in the interface language).
        QCOMPARE(pane().lblChatInfo->text(), QStringLiteral("Offline"));

        // The pane lays its parts side by side above 1000 pixels only.
        ChatContainer* container = m_page->chatContainer();
        container->resize(1000, 600);
        QCOMPARE(pane().splitterCall->orientation(), Qt::Vertical);
        container->resize(1001, 600);
        QCOMPARE(pane().splitterCall->orientation(), Qt::Horizontal);

        // Showing the item already shown changes nothing (no "paused" goes out, no reload).
        m_server->clearRequests();
        QSignalSpy reloads(container->historyModel(), &ChatHistoryModel::resetData);
        container->setChat(container->dialogItem());
        QCOMPARE(reloads.count(), 0);
        QVERIFY(sentTo(address("bob")).isEmpty());
    }

    // A message into the dialog the user is reading (its pane in the active window, the feed at
    // its end) is read as it comes: it never counts as unread and gets no unread line. (The
    // count rose right after the row came, before the feed placed the line, so the line stood
    // above a message the user was reading.) Scrolled up, or with the window inactive, the
    // message is counted and marked.
    void theUsersScrollAfterARowThatLeftTheEndInPlaceIsNotUndone()
    {
        // Given a short dialog read at its end: its notes, and the one to come, fit in the feed
        // (in the page's usual size the dialog's notes, with those of the tests before, filled
        // it: the row did not fit, and the feed left its end whenever it was laid out before
        // the deferred follow ran, as on a busy machine)
        const auto dialog = bobWrites(QStringLiteral("a short dialog"));
        QVERIFY(dialog);
        const QSize pageSize = m_page->size();
        const auto restorePage = qScopeGuard([this, pageSize] { m_page->resize(pageSize); });
        m_page->resize(pageSize.width(), 1600);
        dialogs(m_alice)->changeUnreadMessage(dialog, 0);
        m_page->ActivateDialog(address("bob"));
        m_page->activateWindow();
        QVERIFY(MaerluneTest::waitForWindowActive(m_page.get()));
        QQuickItem* list = feedList();
        QVERIFY(list);
        QTRY_VERIFY(list->height() > list->property("contentHeight").toReal() + 200);
        QTRY_VERIFY(list->property("atYEnd").toBool());
        QTRY_VERIFY(m_page->chatContainer()->readsLive());

        // When a row comes that still fits, so the feed never leaves its end
        QSignalSpy leftTheEnd(list, SIGNAL(atYEndChanged()));
        const int count = list->property("count").toInt();
        dialogs(m_bob)->sendIM(dialogs(m_bob)->dialog(address("alice")), QStringLiteral("still fits"));
        QTRY_COMPARE(list->property("count").toInt(), count + 1);
        // (the feed tells its new count, and asks for its deferred follow, only once it lays the
        // row out: the follow may still be pending when she scrolls)
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(leftTheEnd.count(), 0);
        // and the feed is made so short that the notes no longer fit (it keeps to its end)
        QWidget* feed = pane().quickWidget;
        feed->setFixedHeight(60);
        QTRY_VERIFY(list->property("contentHeight").toReal() > list->height());
        QTRY_VERIFY(list->property("atYEnd").toBool());
        // and the user then scrolls up
        QVERIFY(QMetaObject::invokeMethod(list, "positionViewAtBeginning"));

        // Then the feed stays where she scrolled it and no longer reads along
        QTRY_VERIFY(!m_page->chatContainer()->readsLive());
        QCoreApplication::processEvents();
        QVERIFY(!list->property("atYEnd").toBool());
        feed->setMinimumHeight(0);
        feed->setMaximumHeight(QWIDGETSIZE_MAX);
    }

    void aMessageIntoTheDialogBeingReadIsNotMarkedUnread()
    {
        const auto dialog = bobWrites(QStringLiteral("before reading along"));
        QVERIFY(dialog);
        for (int i = 0; i < 40; ++i) {
            dialogs(m_bob)->sendIM(dialogs(m_bob)->dialog(address("alice")), QStringLiteral("filler %1").arg(i));
        }
        QTRY_COMPARE_WITH_TIMEOUT(dialog->getLastNote()->getText(), QStringLiteral("filler 39"), 20000);
        // Read before: the dialog opens at its end.
        dialogs(m_alice)->changeUnreadMessage(dialog, 0);
        m_page->ActivateDialog(address("bob"));
        m_page->activateWindow();
        QVERIFY(MaerluneTest::waitForWindowActive(m_page.get()));
        QQuickItem* list = feedList();
        QVERIFY(list);
        const auto shownLines = [this]() { return shownUnreadLines(); };
        QTRY_COMPARE_WITH_TIMEOUT(shownLines(), 0, 10000);
        QTRY_COMPARE(dialog->unreadMessages(), 0u);
        QTRY_VERIFY(list->property("atYEnd").toBool());
        QTRY_VERIFY(m_page->chatContainer()->readsLive());

        // Read along: the row comes, the count never moves and no line shows.
        QSignalSpy counts(dialogs(m_alice), &DialogsManager::changedUnreadMessages);
        int rows = list->property("count").toInt();
        dialogs(m_bob)->sendIM(dialogs(m_bob)->dialog(address("alice")), QStringLiteral("read as it comes"));
        QTRY_COMPARE(list->property("count").toInt(), rows + 1);
        QTRY_VERIFY(list->property("atYEnd").toBool());
        QCOMPARE(dialog->unreadMessages(), 0u);
        QCOMPARE(list->property("unreadRow").toInt(), -1);
        QCOMPARE(shownLines(), 0);
        QCOMPARE(counts.count(), 0);

        // Scrolled up: not read along; the message counts and its line is placed above it.
        QVERIFY(QMetaObject::invokeMethod(list, "positionViewAtBeginning"));
        QTRY_VERIFY(!m_page->chatContainer()->readsLive());
        // The follow of the end that the last row asked for, run only now (its call is
        // deferred), leaves the feed where the user scrolled it: it brought the feed back to
        // its end under him, and the next message counted as read.
        QVERIFY(QMetaObject::invokeMethod(list, "toEnd"));
        QVERIFY(!list->property("atYEnd").toBool());
        QVERIFY(!m_page->chatContainer()->readsLive());
        rows = list->property("count").toInt();
        dialogs(m_bob)->sendIM(dialogs(m_bob)->dialog(address("alice")), QStringLiteral("while scrolled up"));
        QTRY_COMPARE(list->property("count").toInt(), rows + 1);
        QCOMPARE(dialog->unreadMessages(), 1u);
        QCOMPARE(list->property("unreadRow").toInt(), rows);

        // Back at the end the dialog is read along again; then another window is active: the
        // next message counts.
        QVERIFY(QMetaObject::invokeMethod(list, "positionViewAtEnd"));
        QTRY_VERIFY(m_page->chatContainer()->readsLive());
        dialogs(m_alice)->changeUnreadMessage(dialog, 0);
        QVERIFY(anotherWindowIsActive());
        QTRY_VERIFY(!m_page->chatContainer()->readsLive());
        rows = list->property("count").toInt();
        dialogs(m_bob)->sendIM(dialogs(m_bob)->dialog(address("alice")), QStringLiteral("while away"));
        QTRY_COMPARE(list->property("count").toInt(), rows + 1);
        QCOMPARE(dialog->unreadMessages(), 1u);
        QCOMPARE(list->property("unreadRow").toInt(), rows);
    }

    // A message into the open dialog of an inactive window is marked by the unread line and
    // counted until the user has seen it: while the window is inactive the line stays and so
    // does the count (the line's five seconds cleared the count of a message nobody had seen).
    // Back in the window with the feed at its end, the line shows its time and the message then
    // counts as read (a feed too short to scroll never moves, so nothing else would clear it:
    // the walk's room kept "2" while all three read it).
    void aMessageIntoTheOpenDialogIsReadOnlyOnceTheUserHasSeenItsLine()
    {
        bobWrites(QStringLiteral("before the open dialog"));
        // A pane tall enough for the whole feed: its content never scrolls.
        m_page->resize(1200, 4000);
        m_page->ActivateDialog(address("bob"));
        m_page->activateWindow();
        QVERIFY(MaerluneTest::waitForWindowActive(m_page.get()));
        ChatContainer* container = m_page->chatContainer();
        QTRY_VERIFY(container->userReads());
        const auto dialog = dialogs(m_alice)->dialog(address("bob"));
        QQuickItem* list = feedList();
        QVERIFY(list);
        const auto shownLines = [this]() { return shownUnreadLines(); };
        QTRY_COMPARE_WITH_TIMEOUT(shownLines(), 0, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(dialog->unreadMessages(), 0u, 10000);
        QVERIFY(list->property("atYEnd").toBool());
        QVERIFY2(list->property("contentHeight").toDouble() + 200 < list->height(), "the feed fits");

        // Given another window is active
        QVERIFY(anotherWindowIsActive());
        QTRY_VERIFY(!container->userReads());
        // When bob writes
        const int rows = list->property("count").toInt();
        dialogs(m_bob)->sendIM(dialogs(m_bob)->dialog(address("alice")), QStringLiteral("into the open dialog"));
        QTRY_COMPARE(list->property("count").toInt(), rows + 1);
        QTRY_COMPARE(dialog->unreadMessages(), 1u);
        QTRY_COMPARE(shownLines(), 1);
        // Then, longer than the line's time, nothing is read while nobody reads
        QTest::qWait(6500);
        QCOMPARE(dialog->unreadMessages(), 1u);
        QCOMPARE(shownLines(), 1);
        QVERIFY(m_page->unreadCount() >= 1);

        // When the user comes back, the line shows its time, then the message is read
        m_page->activateWindow();
        QVERIFY(MaerluneTest::waitForWindowActive(m_page.get()));
        QTRY_VERIFY(container->userReads());
        QCOMPARE(shownLines(), 1);
        QCOMPARE(dialog->unreadMessages(), 1u);
        QTRY_COMPARE_WITH_TIMEOUT(dialog->unreadMessages(), 0u, 10000);
        QTRY_COMPARE(shownLines(), 0);
        QTRY_COMPARE(m_page->unreadCount(), 0);
    }

    void aLongMessageShowsItsFirstPartAndTheWholeTextOnDemand()
    {
        // 100,000 lines of a peer's message: the bubble lays out its first lines only.
        const QString text = QStringLiteral("line of a long message\n").repeated(100000) + QStringLiteral("the end");
        bobWrites(text);
        m_page->ActivateDialog(address("bob"));
        ChatContainer* container = m_page->chatContainer();
        QQuickItem* root = pane().quickWidget->rootObject();
        QVERIFY(root);
        QQuickItem* shown = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&]() {
                for (QQuickItem* item : itemsNamed(root, QStringLiteral("messageText"))) {
                    if (item->property("text").toString().contains(QStringLiteral("line of a long message"))) {
                        shown = item;
                    }
                }
                return shown != nullptr;
            }(),
            20000);
        QVERIFY(shown->property("lineCount").toInt() <= 2 * Chat::Helpers::ShownLines);
        QVERIFY(!shown->property("text").toString().contains(QStringLiteral("the end")));
        QQuickItem* more = nullptr;
        for (QQuickItem* item : itemsNamed(root, QStringLiteral("showMore"))) {
            more = item->isVisible() ? item : more;
        }
        QVERIFY(more);
        // "Show more" opens the whole text, plain and selectable.
        const int row = container->historyModel()->rowCount() - 1;
        QWidget* window = container->showWholeText(row);
        QVERIFY(window);
        auto* view = window->findChild<QPlainTextEdit*>(QStringLiteral("wholeMessageText"));
        QVERIFY(view);
        QCOMPARE(view->toPlainText(), text);
        QVERIFY(view->isReadOnly());
        window->close();
        // Alice answers, so that bob's next message starts a run of his own with his name.
        const int rows = container->historyModel()->rowCount();
        dialogs(m_alice)->sendIM(container->dialogItem()->dialog(), QStringLiteral("read it all"));
        QTRY_COMPARE(container->historyModel()->rowCount(), rows + 1);
    }

    // A sender has one name in the feed, whether his note came live (it carries "Bob Example
    // <bob@example.test>", the server's name for him) or was read from the history file (his
    // address alone): the contact's name as the user knows him. Live notes were headed with
    // the server's "Bob Example" while the same notes, read again after a restart, were
    // headed with alice's "Bob".
    void theFeedNamesASenderAsTheUserKnowsHimLiveAndFromHistory()
    {
        // Bob in no book of alice's: the name the talk began with, the server's, for both.
        bobWrites(QStringLiteral("whose name is this"));
        m_page->ActivateDialog(address("bob"));
        ChatContainer* container = m_page->chatContainer();
        QCOMPARE(container->dialogItem()->dialog()->getDisplayName(), QStringLiteral("Bob Example"));
        QCOMPARE(container->senderDisplayName(QStringLiteral("Bob Example <bob@example.test>")),
            QStringLiteral("Bob Example"));
        QCOMPARE(container->senderDisplayName(address("bob")), QStringLiteral("Bob Example"));
        QCOMPARE(container->senderDisplayName(QStringLiteral("bob@example.test <bob@example.test>")),
            QStringLiteral("Bob Example"));
        QTRY_COMPARE(shownSenderNames(), QStringList { QStringLiteral("Bob Example") });
        // Someone else's bare address stays as it is.
        QCOMPARE(container->senderDisplayName(address("carol")), address("carol"));

        // Alice's roster names him "Bob": every note of his reads "Bob", the live ones too.
        aliceNamesBob(QStringLiteral("Bob"));
        auto forget = qScopeGuard([this]() { aliceNamesBob(QString()); });
        m_page = std::make_unique<TalkWidget>();
        m_page->resize(1200, 800);
        m_page->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(m_page.get()));
        m_page->ActivateDialog(address("bob"));
        container = m_page->chatContainer();
        QCOMPARE(container->dialogItem()->displayName(), QStringLiteral("Bob"));
        const int rows = container->historyModel()->rowCount();
        dialogs(m_bob)->sendIM(dialogs(m_bob)->dialog(address("alice")), QStringLiteral("said live"));
        QTRY_COMPARE(container->historyModel()->rowCount(), rows + 1);
        const QVariantMap live = container->historyModel()->get(rows);
        QCOMPARE(live.value(QStringLiteral("sender")).toString(), QStringLiteral("Bob Example <bob@example.test>"));
        QCOMPARE(container->senderDisplayName(live.value(QStringLiteral("sender")).toString()), QStringLiteral("Bob"));
        QCOMPARE(container->senderDisplayName(address("bob")), QStringLiteral("Bob"));
        QTRY_COMPARE(shownSenderNames(), QStringList { QStringLiteral("Bob") });
        // Opened again, the feed reads the stored rows: the same name.
        QTest::keyClick(m_page.get(), Qt::Key_Escape);
        m_page->ActivateDialog(address("bob"));
        QTRY_COMPARE(m_page->chatContainer()->historyModel()->rowCount(), rows + 1);
        QTRY_COMPARE(shownSenderNames(), QStringList { QStringLiteral("Bob") });
    }

    void dialogActionsHideActivateAndRemove()
    {
        bobWrites(QStringLiteral("actions"));
        m_page->ActivateDialog(address("bob"));
        DialogItem* item = m_page->chatContainer()->dialogItem();
        QVERIFY(item);
        QStringList entries = m_page->contextMenuEntries();
        QVERIFY(entries.contains(QStringLiteral("Hide chat")));
        QVERIFY(!entries.contains(QStringLiteral("Activate chat")));
        QVERIFY(!entries.contains(QStringLiteral("Leave chat")));
        QVERIFY(entries.contains(QStringLiteral("Remove chat")));

        // A running transfer locks the dialog: remove is greyed out and explains itself.
        item->setDisableClosing(true);
        QVERIFY(m_page->contextMenuEntries().contains(QStringLiteral("[Remove chat]")));
        QVERIFY(QMetaObject::invokeMethod(m_page.get(), "onChatRemoveHistory"));
        QCOMPARE(m_asked, QStringList { QStringLiteral("Removing chat: Unable to close chat") });
        QVERIFY(QMetaObject::invokeMethod(m_page.get(), "onChatHidden"));
        QCOMPARE(m_page->getSelectedDialogPeer(), address("bob"));
        item->setDisableClosing(false);

        // Hiding closes the pane and moves the dialog to the "Hidden" tab.
        QVERIFY(QMetaObject::invokeMethod(m_page.get(), "onChatHidden"));
        QVERIFY(m_page->getSelectedDialogPeer().isEmpty());
        QTRY_VERIFY(!dialogs(m_alice)->isDialogActive(dialogs(m_alice)->dialog(address("bob"))));
        m_page->ActivateDialog(address("bob"));
        QVERIFY(ui().btnFilterHiddenChats->isChecked());
        QVERIFY(m_page->contextMenuEntries().contains(QStringLiteral("Activate chat")));
        QVERIFY(QMetaObject::invokeMethod(m_page.get(), "onChatActivated"));
        QTRY_VERIFY(dialogs(m_alice)->isDialogActive(dialogs(m_alice)->dialog(address("bob"))));

        // Removing asks first; "Cancel" keeps the dialog, "Delete" removes it and the pane closes.
        m_page->ActivateDialog(address("bob"));
        QCOMPARE(m_page->getSelectedDialogPeer(), address("bob"));
        m_asked.clear();
        m_answer = false;
        QVERIFY(QMetaObject::invokeMethod(m_page.get(), "onChatRemoveHistory"));
        QCOMPARE(m_asked.size(), 1);
        QVERIFY(m_asked.first().startsWith(QStringLiteral("Removing chat: Are you want remove chat?")));
        QVERIFY(dialogs(m_alice)->isDialogActive(dialogs(m_alice)->dialog(address("bob"))));
        m_answer = true;
        QVERIFY(QMetaObject::invokeMethod(m_page.get(), "onChatRemoveHistory"));
        QTRY_VERIFY(m_page->getSelectedDialogPeer().isEmpty());
        QCOMPARE(ui().stackedWidget->currentIndex(), 0);
    }

    void xmppLinksOpenAndPrefillButJoinOnlyKnownRoomsWithConsent()
    {
        // A bare address opens (or creates) the dialog.
        m_page->handleXmpp(QStringLiteral("xmpp:carol@example.test"));
        QTRY_COMPARE(m_page->getSelectedDialogPeer(), address("carol"));
        QVERIFY(pane().textEdit->toPlainText().isEmpty());

        // A message link prefills the body; nothing is sent.
        m_server->clearRequests();
        m_page->handleXmpp(QStringLiteral("xmpp:bob@example.test?message;subject=x;body=Hi"));
        QTRY_COMPARE(m_page->getSelectedDialogPeer(), address("bob"));
        QCOMPARE(pane().textEdit->toPlainText(), QStringLiteral("Hi"));
        QVERIFY(!sentTo(address("bob")).contains(QStringLiteral("Hi")));

        // With "type=chat" the dialog opens and nothing is placed.
        pane().textEdit->clear();
        m_page->handleXmpp(QStringLiteral("xmpp:carol@example.test?message;type=chat;subject=x;body=No"));
        QTRY_COMPARE(m_page->getSelectedDialogPeer(), address("carol"));
        QVERIFY(pane().textEdit->toPlainText().isEmpty());

        // A join link for an unknown conference server opens no dialog with the room's address
        // and asks nothing.
        m_page->handleXmpp(QStringLiteral("xmpp:team@conference.example.test?join"));
        QVERIFY(!dialogs(m_alice)->dialog(QStringLiteral("team@conference.example.test")));
        QVERIFY(m_asked.isEmpty());

        // Not a link: nothing changes.
        m_page->handleXmpp(QStringLiteral("mailto:bob@example.test"));
        QCOMPARE(m_page->getSelectedDialogPeer(), address("carol"));
    }

    void theSearchInsideTheChatStepsFromTheNewestHit()
    {
        bobWrites(QStringLiteral("an apple a day"));
        bobWrites(QStringLiteral("banana"));
        bobWrites(QStringLiteral("Apple pie"));
        m_page->ActivateDialog(address("bob"));
        ChatContainer* container = m_page->chatContainer();
        ChatHistoryModel* model = container->historyModel();
        QTRY_VERIFY(model->rowCount() >= 3);
        pane().toolButtonSearch->click();
        QCOMPARE(pane().swToolbar->currentWidget(), pane().frameSearch);
        QSignalSpy hits(container, &ChatContainer::selectSearchResult);
        auto textOf = [&](int row) { return model->get(row).value(QStringLiteral("text")).toString(); };
        // Typing finds the newest hit at once.
        QTest::keyClicks(pane().searchLine, QStringLiteral("apple"));
        QVERIFY(!hits.isEmpty());
        QCOMPARE(textOf(hits.last().at(0).toInt()), QStringLiteral("Apple pie"));
        QCOMPARE(hits.last().at(1).toInt(), 0);
        QCOMPARE(hits.last().at(2).toInt(), 5);
        // Enter steps to the older one, Shift+Enter back.
        QTest::keyClick(pane().searchLine, Qt::Key_Return);
        QCOMPARE(textOf(hits.last().at(0).toInt()), QStringLiteral("an apple a day"));
        QCOMPARE(hits.last().at(1).toInt(), 3);
        QVERIFY(container->searchStep(false));
        QCOMPARE(textOf(hits.last().at(0).toInt()), QStringLiteral("Apple pie"));

        // A new text starts over; closing the search clears it.
        pane().searchLine->setText(QStringLiteral("banana"));
        QCOMPARE(textOf(hits.last().at(0).toInt()), QStringLiteral("banana"));
        pane().toolButtonSearch->click();
        QCOMPARE(pane().swToolbar->currentWidget(), pane().frameContactInfo);
        QVERIFY(pane().searchLine->text().isEmpty());
    }

    // The search bar tells what it found: a text found nowhere says "Nothing found" with both
    // buttons off, and once the history is searched through "Completed search"; its buttons
    // step through the matches as far as there are any; emptying the text clears it all.
    void theSearchBarTellsWhatItFoundAndStepsWithItsButtons()
    {
        {
            // Before any dialog there is nothing to search.
            SearchInsideChatWidget alone;
            QTest::keyClicks(alone.lineEdit(), QStringLiteral("x"));
            QCOMPARE(alone.statusLabel()->text(), QStringLiteral("Search error"));
        }
        bobWrites(QStringLiteral("kiwi one"));
        bobWrites(QStringLiteral("kiwi two"));
        m_page->ActivateDialog(address("bob"));
        ChatContainer* container = m_page->chatContainer();
        QTRY_VERIFY(container->historyModel()->rowCount() >= 2);
        pane().toolButtonSearch->click();
        SearchInsideChatWidget* bar = pane().searchInsideChat;
        QVERIFY(bar->isVisible());
        QVERIFY(bar->busyAnimation()->isHidden());
        QSignalSpy hits(bar, &SearchInsideChatWidget::selectSearchResult);

        QTest::keyClicks(pane().searchLine, QStringLiteral("zzq"));
        QCOMPARE(bar->statusLabel()->text(), QStringLiteral("Nothing found"));
        QVERIFY(!bar->upButton()->isEnabled());
        QVERIFY(!bar->downButton()->isEnabled());
        QCOMPARE(hits.last(), (QList<QVariant> { -1, -1, -1 }));
        const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            QVERIFY(m_page->grab().save(folder + QStringLiteral("/talk-search-nothing.png")));
        const int told = hits.size();
        QTest::keyClick(pane().searchLine, Qt::Key_Return);
        QCOMPARE(hits.size(), told);
        QCOMPARE(bar->statusLabel()->text(), QStringLiteral("Completed search"));
        QVERIFY(!bar->upButton()->isEnabled());
        QVERIFY(!bar->downButton()->isEnabled());

        // Emptying the text clears the status and the highlight.
        pane().searchLine->clear();
        QCOMPARE(bar->statusLabel()->text(), QString());
        QCOMPARE(hits.last(), (QList<QVariant> { -1, -1, -1 }));

        QTest::keyClicks(pane().searchLine, QStringLiteral("kiwi"));
        const int first = hits.last().at(0).toInt();
        QVERIFY(first != -1);
        QVERIFY(bar->upButton()->isEnabled());
        QVERIFY(!bar->downButton()->isEnabled());
        QTest::mouseClick(bar->upButton(), Qt::LeftButton);
        QVERIFY(hits.last().at(0).toInt() != first);
        QVERIFY(bar->downButton()->isEnabled());
        // On to the end of the history: the last match stays, the up button goes off.
        for (int i = 0; i < 5 && bar->upButton()->isEnabled(); ++i)
            QTest::mouseClick(bar->upButton(), Qt::LeftButton);
        QVERIFY(!bar->upButton()->isEnabled());
        QCOMPARE(bar->statusLabel()->text(), QStringLiteral("Completed search"));
        QTest::mouseClick(bar->downButton(), Qt::LeftButton);
        QVERIFY(bar->upButton()->isEnabled());
        if (!folder.isEmpty())
            QVERIFY(m_page->grab().save(folder + QStringLiteral("/talk-search-found.png")));
        pane().toolButtonSearch->click();
    }

    void theServerListAddsServersJoinsRoomsAndEscapesTypedNames()
    {
        // Bob opens a room on the conference service; alice finds it through the server list.
        const QString room = QStringLiteral("team@conference.example.test");
        dialogs(m_bob)->startMultiChat(room, QStringLiteral("Team"));
        QTRY_VERIFY_WITH_TIMEOUT(qSharedPointerDynamicCast<Kestrune::Messenger::Multichat>(dialogs(m_bob)->dialog(room))
                && qSharedPointerDynamicCast<Kestrune::Messenger::Multichat>(dialogs(m_bob)->dialog(room))
                        ->isConnected()
                    == Kestrune::Messenger::ConnectionState::Connected,
            10000);

        QStringList errors;
        auto* form = new MultichatServerListForm(m_page.get());
        form->setTalkWidget(m_page.get());
        form->setErrorFunction(
            [&](QWidget*, const QString& title, const QString& text) { errors << title + ": " + text; });
        form->show();
        QPointer<MultichatServerListForm> guard(form);
        MultichatsManager* rooms = dialogs(m_alice)->multichatManager();
        if (!rooms->server(QStringLiteral("conference.example.test"))) {
            form->serverEdit()->setText(QStringLiteral("conference.example.test"));
            form->createButton()->click();
            QVERIFY(form->serverEdit()->text().isEmpty());
        }
        QVERIFY(rooms->server(QStringLiteral("conference.example.test")));
        // An existing name is refused; a typed name never becomes markup.
        form->serverEdit()->setText(QStringLiteral("conference.example.test"));
        form->createButton()->click();
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().startsWith(QStringLiteral("Error: Server")));
        form->serverEdit()->setText(QStringLiteral("<b>nowhere</b>"));
        form->deleteButton()->click();
        QCOMPARE(errors.size(), 2);
        QVERIFY2(errors.last().contains(QStringLiteral("&lt;b&gt;nowhere&lt;/b&gt;")), qPrintable(errors.last()));
        QVERIFY(!errors.last().contains(QStringLiteral("<b>")));

        // The room shows up under its server; selecting it offers the join row with alice's name.
        MultichatItemModel* model = rooms->multichatModel();
        QModelIndex serverRow;
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->index(r, 0).data().toString() == QLatin1String("conference.example.test")) {
                serverRow = model->index(r, 0);
            }
        }
        QVERIFY(serverRow.isValid());
        QTRY_VERIFY_WITH_TIMEOUT(model->rowCount(serverRow) > 0, 10000);
        form->tree()->setCurrentIndex(serverRow);
        QVERIFY(form->serverFrame()->isVisibleTo(form));
        QCOMPARE(form->serverEdit()->text(), QStringLiteral("conference.example.test"));
        form->tree()->setCurrentIndex(model->index(0, 0, serverRow));
        QVERIFY(form->connectionFrame()->isVisibleTo(form));
        QVERIFY(!form->serverFrame()->isVisibleTo(form));
        // The profile's display name, or the account's address when the profile has none.
        const auto profile = m_alice->getPlugin<ContactsManager>()->getProfile();
        QCOMPARE(form->nicknameEdit()->text(),
            profile->getDisplayName().isEmpty() ? address("alice") : profile->getDisplayName());

        // Joining opens the room in the page, the pop-up closes, and the pane follows the room.
        const QString listedName = model->index(0, 0, serverRow).data().toString();
        form->joinButton()->click();
        QTRY_VERIFY(guard.isNull());
        QTRY_COMPARE(m_page->getSelectedDialogPeer(), room);
        // The room's dialog is named as the room is listed, not after the user.
        QVERIFY(dialogs(m_alice)->dialog(room));
        QCOMPARE(
            dialogs(m_alice)->dialog(room)->getDisplayName(), listedName == room ? QStringLiteral("team") : listedName);
        QVERIFY(dialogs(m_alice)->dialog(room)->getDisplayName() != profile->getDisplayName());
        QTRY_VERIFY_WITH_TIMEOUT(pane().lblChatInfo->text().contains(QStringLiteral("participant")), 10000);
        QCOMPARE(pane().swInput->currentWidget(), pane().frameTextInput);
        QVERIFY(pane().swInput->isVisibleTo(m_page->chatContainer()));
        QVERIFY(m_page->contextMenuEntries().contains(QStringLiteral("Leave chat")));

        // A message into the room reaches bob.
        pane().textEdit->setFocus();
        QTest::keyClicks(pane().textEdit, QStringLiteral("hello room"));
        QTest::keyClick(pane().textEdit, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(dialogs(m_bob)->dialog(room)->getLastNote()
                && dialogs(m_bob)->dialog(room)->getLastNote()->getText() == QLatin1String("hello room"),
            10000);

        // A new subject renames the header, its picture drawn from the new name as the list's is.
        dialogs(m_bob)->updateDialogSubject(dialogs(m_bob)->dialog(room), QStringLiteral("Renamed <i>"));
        QTRY_COMPARE_WITH_TIMEOUT(pane().lblDisplayName->text(), QStringLiteral("Renamed <i>"), 10000);
        const QSize avatarSize = pane().lblAvatar->size();
        QCOMPARE(pane().lblAvatar->pixmap(Qt::ReturnByValue).toImage(),
            AvatarStorage::instance()->userAvatar(room, QStringLiteral("Renamed <i>"), avatarSize).toImage());
        QStringList listedNames;
        for (int row = 0; row < m_page->listModel()->rowCount(); ++row) {
            const QModelIndex listed = m_page->listModel()->index(row);
            if (listed.data(DialogListModel::PeerRole).toString() == room) {
                listedNames << listed.data(DialogListModel::NameRole).toString();
            }
        }
        QCOMPARE(listedNames, QStringList { "Renamed <i>" });

        // An xmpp: join link for the known room asks first; declined, nothing is joined again.
        m_asked.clear();
        m_answer = false;
        m_page->handleXmpp(QStringLiteral("xmpp:team@conference.example.test?invite;jid=carol@example.test"));
        QCOMPARE(m_asked.size(), 1);
        QVERIFY(m_asked.first().contains(QStringLiteral("carol@example.test")));
    }

    // The selected server and room rows of the server list are readable in both themes: the
    // client's style paints no selection under a tree's items, and the selected text alone drew
    // white on the light panel.
    void theServerListsSelectedRowsAreReadableLightAndDark()
    {
        MultichatsManager* rooms = dialogs(m_alice)->multichatManager();
        const QString name = QStringLiteral("conference.example.test");
        if (!rooms->server(name)) {
            rooms->refresh(rooms->add(name));
        }
        for (const QString& theme : { QStringLiteral("Light"), QStringLiteral("Space") }) {
            ThemeTest::apply(theme);
            auto* form = new MultichatServerListForm(m_page.get());
            QPointer<MultichatServerListForm> guard(form);
            form->show();
            QVERIFY(MaerluneTest::waitForWindowExposed(form));
            QAbstractItemModel* model = form->tree()->model();
            QVERIFY(model);
            QModelIndex server;
            for (int r = 0; r < model->rowCount(); ++r) {
                if (model->index(r, 0).data().toString() == name) {
                    server = model->index(r, 0);
                }
            }
            QVERIFY(server.isValid());
            form->tree()->expandAll();
            QList<QModelIndex> rows { server };
            if (model->rowCount(server) > 0) {
                rows << model->index(0, 0, server);
            }
            for (const QModelIndex& row : rows) {
                form->tree()->setCurrentIndex(row);
                const QRect rect = form->tree()->visualRect(row);
                const QImage drawn = form->tree()->viewport()->grab(rect).toImage();
                // The row's own colour (most of its pixels) and its text's (the farthest from it).
                QHash<QRgb, int> counts;
                for (int y = 0; y < drawn.height(); ++y) {
                    for (int x = 0; x < drawn.width(); ++x) {
                        ++counts[drawn.pixel(x, y)];
                    }
                }
                QRgb ground = 0;
                for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
                    if (it.value() > counts.value(ground)) {
                        ground = it.key();
                    }
                }
                int contrast = 0;
                for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
                    contrast = qMax(contrast, qAbs(QColor(it.key()).lightness() - QColor(ground).lightness()));
                }
                QVERIFY2(contrast > 100,
                    qPrintable(QStringLiteral("%1, %2: text on %3, contrast %4")
                                   .arg(theme, row.data().toString(), QColor(ground).name())
                                   .arg(contrast)));
                // The row is marked, not left on the panel's colour.
                QVERIFY2(QColor(ground) != ThemeManager::instance()->color(ColorName::BgMedium),
                    qPrintable(QColor(ground).name()));
            }
            form->close();
            QTRY_VERIFY(guard.isNull());
        }
        ThemeTest::apply(QStringLiteral("Light"));
    }

    // The owner of a room edits its subject; once applied (or given up) the edit button is
    // there again (it stayed hidden after the first edit in the walk).
    void theRoomsOwnerEditsItsSubjectAgainAndAgain()
    {
        using Kestrune::Messenger::ConnectionState;
        using Kestrune::Messenger::Multichat;
        const QString room = QStringLiteral("alices@conference.example.test");
        dialogs(m_alice)->startMultiChat(room, QStringLiteral("Alice's room"));
        m_page->ActivateDialog(room);
        QCOMPARE(m_page->getSelectedDialogPeer(), room);
        QTRY_VERIFY_WITH_TIMEOUT(pane().toolButtonEditSubject->isVisibleTo(m_page->chatContainer()), 10000);
        for (const QString& subject : { QStringLiteral("First subject"), QStringLiteral("Second subject") }) {
            pane().toolButtonEditSubject->click();
            QVERIFY(pane().frameEditDisplayName->isVisibleTo(m_page->chatContainer()));
            QVERIFY(!pane().toolButtonEditSubject->isVisibleTo(m_page->chatContainer()));
            pane().lineEditDisplayName->setText(subject);
            pane().toolButtonDisplayNameApply->click();
            QVERIFY(!pane().frameEditDisplayName->isVisibleTo(m_page->chatContainer()));
            QVERIFY(pane().toolButtonEditSubject->isVisibleTo(m_page->chatContainer()));
            QTRY_COMPARE_WITH_TIMEOUT(dialogs(m_alice)->dialog(room)->getDisplayName(), subject, 10000);
        }
        pane().toolButtonEditSubject->click();
        pane().toolButtonDisplayNameReject->click();
        QVERIFY(pane().toolButtonEditSubject->isVisibleTo(m_page->chatContainer()));
        QCOMPARE(pane().lblDisplayName->text(), QStringLiteral("Second subject"));
    }

    void aFileIsSentAsAStorageLinkAndShownByItsName()
    {
        bobWrites(QStringLiteral("send me the report"));
        m_page->ActivateDialog(address("bob"));
        ChatContainer* container = m_page->chatContainer();
        DialogItem* item = container->dialogItem();
        QVERIFY(item && container->canAttach());
        QTemporaryDir local;
        const QString path = local.filePath(QStringLiteral("report.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();

        // A folder is not sent.
        QSignalSpy sent(container, &ChatContainer::uploadSent);
        container->uploadFile(local.path());
        QVERIFY(!item->closeDisabled());
        container->uploadFile(path);
        QVERIFY(item->closeDisabled());
        QVERIFY(sent.wait(20000));
        const QString link = sent.first().first().toString();
        QVERIFY(link.contains(QStringLiteral("/pwd/")));
        QVERIFY(container->isStorageFileLink(link));
        QCOMPARE(FeedText::fileLinkName(link), QStringLiteral("report.pdf"));
        // The dialog is unlocked; bob receives the link as the message.
        QVERIFY(!item->closeDisabled());
        QTRY_VERIFY_WITH_TIMEOUT(dialogs(m_bob)->dialog(address("alice"))->getLastNote()
                && dialogs(m_bob)->dialog(address("alice"))->getLastNote()->getText() == link,
            10000);
    }

    // A finished upload keeps its row on the strip, which still opens the file's folder; the row
    // goes (and the upload object with it) when the strip is cleared. Clearing the strip while an
    // upload runs only hides it: the upload goes on and its link is still sent.
    void theStripKeepsAFinishedUploadAndClearingItLetsARunningOneGoOn()
    {
        bobWrites(QStringLiteral("send me two files"));
        m_page->ActivateDialog(address("bob"));
        ChatContainer* container = m_page->chatContainer();
        DialogItem* item = container->dialogItem();
        QVERIFY(item && container->canAttach());
        ShortAttachmentContainerWidget* strip = pane().frameAttachments;
        QTemporaryDir local;
        auto makeFile = [&](const QString& name) {
            QFile file(local.filePath(name));
            if (file.open(QIODevice::WriteOnly)) {
                file.write(QByteArray(4096, 'y'));
            }
            return file.fileName();
        };
        auto uploaders = [container] {
            QList<QPointer<FileUploadManager>> found;
            for (FileUploadManager* uploader : container->findChildren<FileUploadManager*>()) {
                found.append(uploader);
            }
            return found;
        };
        const int before = uploaders().size();

        QSignalSpy sent(container, &ChatContainer::uploadSent);
        container->uploadFile(makeFile(QStringLiteral("first.txt")));
        QVERIFY(sent.wait(20000));
        QVERIFY(!item->closeDisabled());
        QVERIFY(strip->isVisibleTo(container));
        QCOMPARE(strip->items().size(), 1);
        ShortAttachmentWidget* row = strip->items().first();
        const QList<QPointer<FileUploadManager>> kept = uploaders();
        QCOMPARE(kept.size(), before + 1);
        QCoreApplication::processEvents(); // a freed upload object would go now
        QVERIFY(!kept.last().isNull());
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openedByDesktop");
        m_openedByDesktop.clear();
        Q_EMIT row->openFolderClicked();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(m_openedByDesktop, QList<QUrl> { QUrl::fromLocalFile(local.path()) });
        // Clearing the strip takes the finished row and frees its upload.
        strip->form().btnClose->click();
        QVERIFY(!strip->isVisibleTo(container));
        QTRY_VERIFY(kept.last().isNull());

        // Cleared while running: the upload continues, its link is sent, the dialog unlocked after.
        sent.clear();
        container->uploadFile(makeFile(QStringLiteral("second.txt")));
        QVERIFY(item->closeDisabled());
        strip->form().btnClose->click();
        QVERIFY(strip->items().isEmpty());
        QVERIFY(item->closeDisabled());
        QVERIFY(sent.wait(20000));
        QCOMPARE(FeedText::fileLinkName(sent.first().first().toString()), QStringLiteral("second.txt"));
        QVERIFY(!item->closeDisabled());
        QTRY_COMPARE(uploaders().size(), before);
    }

    void aVoiceMessageIsRecordedSentAsAFileOrCancelled()
    {
        bobWrites(QStringLiteral("say something"));
        m_page->ActivateDialog(address("bob"));
        ChatContainer* container = m_page->chatContainer();
        VoiceMessageWidget* strip = pane().voiceInputWidget;
        QVERIFY(container->canAttach());
        // The record button stands in for the send button while the input is empty.
        QVERIFY(pane().buttonRecord->isVisibleTo(container) && !pane().buttonSend->isVisibleTo(container));
        container->setText(QStringLiteral("x"));
        QVERIFY(!pane().buttonRecord->isVisibleTo(container) && pane().buttonSend->isVisibleTo(container));
        container->setText(QString());
        QVERIFY(pane().buttonRecord->isVisibleTo(container));

        pane().buttonRecord->click();
        QCOMPARE(pane().swInput->currentWidget(), static_cast<QWidget*>(strip));
        QTRY_VERIFY(strip->isRecording());
        QVERIFY(strip->sendButton()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(strip->durationLabel()->text() != QStringLiteral("00:00"), 15000);
        const QString recorded = strip->recorder()->temporaryFilePath();
        QCOMPARE(QFileInfo(recorded).absolutePath(),
            QFileInfo(AppUtils::FileSystem::getTemporaryDirectory()).absoluteFilePath());
        QSignalSpy sent(container, &ChatContainer::uploadSent);
        strip->sendButton()->click();
        QCOMPARE(pane().swInput->currentWidget(), pane().frameTextInput);
        QVERIFY(!strip->sendButton()->isEnabled());
        QVERIFY(sent.wait(20000));
        const QString link = sent.first().first().toString();
        QVERIFY(link.contains(QStringLiteral("/pwd/")));
        QVERIFY(FeedText::fileLinkName(link).startsWith(QStringLiteral("voice-message-")));
        QVERIFY(FeedText::fileLinkName(link).endsWith(QStringLiteral(".oga"))); // Opus in Ogg
        QTRY_VERIFY_WITH_TIMEOUT(dialogs(m_bob)->dialog(address("alice"))->getLastNote()
                && dialogs(m_bob)->dialog(address("alice"))->getLastNote()->getText() == link,
            10000);

        // Cancelled: the file goes, nothing is sent, the composer is back.
        pane().buttonRecord->click();
        QTRY_VERIFY(strip->isRecording());
        const QString cancelled = strip->recorder()->temporaryFilePath();
        QVERIFY(QFile::exists(cancelled));
        // The next recording has removed the file sent before.
        QVERIFY(!QFile::exists(recorded));
        QSignalSpy cancels(strip, &VoiceMessageWidget::recordCanceled);
        strip->cancelButton()->click();
        QCOMPARE(cancels.count(), 1);
        QCOMPARE(pane().swInput->currentWidget(), pane().frameTextInput);
        QVERIFY(!QFile::exists(cancelled));

        // Switching dialogs ends a running recording without sending it.
        pane().buttonRecord->click();
        QTRY_VERIFY(strip->isRecording());
        const QString dropped = strip->recorder()->temporaryFilePath();
        sent.clear();
        container->stopRecord();
        QVERIFY(!strip->isRecording());
        QCOMPARE(pane().swInput->currentWidget(), pane().frameTextInput);
        QVERIFY(!QFile::exists(dropped));
        QCOMPARE(sent.count(), 0);
    }

    // The input's height follows the pane's: a text change while the pane was tiny (before its
    // first layout) left the input a few pixels high, its line cut, until the next keystroke.
    // The recorder finishes its file after Stop returns; the strip hands the file over only
    // then, so that the upload holds what was heard up to Stop and nothing written later. (It
    // was handed over at once: one message went on for seconds after Stop.)
    void aVoiceMessageIsHandedOverOnlyOnceItsFileIsFinished()
    {
        bobWrites(QStringLiteral("speak"));
        m_page->ActivateDialog(address("bob"));
        VoiceMessageWidget* strip = pane().voiceInputWidget;
        pane().buttonRecord->click();
        QTRY_VERIFY(strip->isRecording());
        QTRY_VERIFY_WITH_TIMEOUT(strip->durationLabel()->text() != QStringLiteral("00:00"), 15000);
        QString handedOver;
        bool finishedThen = false;
        qint64 sizeThen = -1;
        connect(strip, &VoiceMessageWidget::startUploadFile, this, [&](const QString& path) {
            handedOver = path;
            const QMediaRecorder::Status status = strip->recorder()->mediaRecorder()->status();
            finishedThen = strip->recorder()->isStopped() && status != QMediaRecorder::FinalizingStatus
                && status != QMediaRecorder::RecordingStatus;
            sizeThen = QFileInfo(path).size();
        });
        QSignalSpy sent(m_page->chatContainer(), &ChatContainer::uploadSent);
        strip->sendButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!handedOver.isEmpty(), 10000);
        QVERIFY(finishedThen);
        QVERIFY(sent.count() > 0 || sent.wait(20000));
        // The tone goes on: the file the upload read does not grow afterwards.
        QCOMPARE(QFileInfo(handedOver).size(), sizeThen);
    }

    void theInputKeepsItsLineWhenThePaneGrows()
    {
        bobWrites(QStringLiteral("size check"));
        // A page not shown yet: its pane has a child's first size (a few pixels high).
        TalkWidget page;
        ChatContainer* container = page.chatContainer();
        ChatTextEdit* input = container->form().textEdit;
        const QFontMetrics metrics(input->font());
        const QMargins margins = input->contentsMargins();
        const int oneLine = margins.top() + metrics.lineSpacing() + margins.bottom() + 10;
        QVERIFY(container->height() * 0.55 < oneLine);
        container->setText(QString());
        QVERIFY(input->height() < oneLine);
        page.resize(1200, 800);
        page.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&page));
        QTRY_VERIFY(page.listModel()->dialogItem(address("bob")));
        page.ActivateDialog(address("bob"));
        QTRY_VERIFY(container->height() > 300);
        QTRY_COMPARE(input->height(), oneLine);
    }

    // A voice message in the feed plays through the speaker the settings name, not the system's
    // default output. Its upload has a row on the pane's strip and one in the transfer history;
    // the feed's row is an audio player titled "Audio record" that fetches the file only when
    // played, plays it to its end and returns to its start.
    void aVoiceMessagePlaysInTheFeedOnTheConfiguredSpeaker()
    {
        bobWrites(QStringLiteral("send me a voice message"));
        m_page->ActivateDialog(address("bob"));
        ChatContainer* container = m_page->chatContainer();
        QVERIFY(m_pulse.pactl({ QStringLiteral("set-default-sink"), Pulse::microphoneSink(QStringLiteral("alice")) }));
        setSpeaker(Pulse::speaker(QStringLiteral("alice")));
        const QString tone = m_pulse.tone(QStringLiteral("voice-message-test.wav"), 1, 880);
        QVERIFY(!tone.isEmpty());
        FileTransferHistoryWidget* history = FileTransferHistoryWidget::instance();
        const int before = history->rows().size();
        QVERIFY(!pane().frameAttachments->isVisibleTo(container));
        QSignalSpy sent(container, &ChatContainer::uploadSent);
        container->uploadFile(tone);
        QVERIFY(pane().frameAttachments->isVisibleTo(container));
        QCOMPARE(pane().frameAttachments->items().size(), 1);
        QCOMPARE(history->rows().size(), before + 1);
        FileTransferWidget* listed = history->rows().first();
        QCOMPARE(listed->direction(), Upload);
        QCOMPARE(listed->info()->filePath(), tone);
        QVERIFY(sent.wait(20000));
        QTRY_COMPARE(listed->status(), Completed);
        const QString link = sent.first().first().toString();

        QQuickItem* audio = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&]() {
                for (QQuickItem* item : itemsNamed(pane().quickWidget->rootObject(), QStringLiteral("audioContent"))) {
                    if (item->property("messageText").toString() == link) {
                        audio = item;
                    }
                }
                return audio != nullptr;
            }(),
            10000);
        QCOMPARE(itemsNamed(audio, QStringLiteral("audioTitle")).value(0)->property("text").toString(),
            QStringLiteral("Audio record"));
        auto* player = qvariant_cast<QObject*>(audio->property("player"));
        QVERIFY(player);
        QCOMPARE(player->property("status").toInt(), int(AudioLinkPlayer::NoMedia));
        QCOMPARE(itemsNamed(audio, QStringLiteral("audioTime")).value(0)->property("text").toString(),
            QStringLiteral("00:00"));

        auto recorder = m_pulse.record(Pulse::speakerMonitor(QStringLiteral("alice")), m_pulse.filePath("heard.wav"));
        // The recording runs before the sound starts.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(m_pulse.filePath("heard.wav")).size() > 48000, 10000);
        QQuickItem* button = itemsNamed(audio, QStringLiteral("playButton")).value(0);
        QVERIFY(button);
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(pane().quickWidget, Qt::LeftButton, {}, centre.toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(player->property("playing").toBool(), 10000);
        QVERIFY(qAbs(player->property("duration").toLongLong() - 1000) < 20);
        QCOMPARE(itemsNamed(audio, QStringLiteral("playGlyph")).value(0)->property("text").toString(),
            QStringLiteral("\uf04c"));
        QTRY_VERIFY(player->property("position").toLongLong() > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!player->property("playing").toBool(), 10000);
        QCOMPARE(player->property("position").toLongLong(), 0);
        QCOMPARE(itemsNamed(audio, QStringLiteral("playGlyph")).value(0)->property("text").toString(),
            QStringLiteral("\uf04b"));
        // The recorder writes in blocks: the whole second is in the file before it ends.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(m_pulse.filePath("heard.wav")).size() > 48000 * 2 * 3, 10000);
        Pulse::finish(*recorder);
        const auto heard = Pulse::measure(m_pulse.filePath("heard.wav"));
        QVERIFY(heard);
        QVERIFY2(heard->rmsAmplitude > 0.05, qPrintable(QString::number(heard->rmsAmplitude)));
        QVERIFY2(heard->voicedSeconds > 0.9, qPrintable(QString::number(heard->voicedSeconds)));
    }

    // Starting one player pauses the one that plays; a paused player seeks within its sound; a
    // link that fails, a file over the size bound and a sound that cannot be decoded say
    // "loading ERROR!" and play nothing.
    void playersPauseEachOtherSeekAndRefuseWhatTheyCannotPlay()
    {
        QString error;
        TestSupport::TrustedTlsServer server;
        QVERIFY2(server.start(&error), qPrintable(error));
        setSpeaker(Pulse::speaker(QStringLiteral("alice")));
        const QByteArray wav = AppUtils::FileSystem::rawFileContent(m_pulse.tone(QStringLiteral("long.wav"), 3));
        QVERIFY(!wav.isEmpty());
        const QString first = server.share(QStringLiteral("first.wav"), wav);
        const QString second = server.share(QStringLiteral("second.wav"), wav);
        const QString oversized
            = server.share(QStringLiteral("big.wav"), QByteArray(AudioLinkPlayer::MaxBytes + 1, 'x'));
        const QString noise = server.share(QStringLiteral("noise.mp3"), QByteArray(4000, 'n'));
        QQmlComponent component(pane().quickWidget->engine());
        component.setData(QStringLiteral("import QtQuick 2.15\nimport Maerlune.TalkAudio 1.0\nItem {\n"
                                         "property var players: [a, b, c, d, e]\n"
                                         "AudioLinkPlayer { id: a; source: \"%1\" }\n"
                                         "AudioLinkPlayer { id: b; source: \"%2\" }\n"
                                         "AudioLinkPlayer { id: c; source: \"%3\" }\n"
                                         "AudioLinkPlayer { id: d; source: \"%4\" }\n"
                                         "AudioLinkPlayer { id: e; source: \"%1.missing\" } }")
                              .arg(first, second, oversized, noise)
                              .toUtf8(),
            QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        QList<AudioLinkPlayer*> players;
        for (const QVariant& value : root->property("players").toList()) {
            players << qobject_cast<AudioLinkPlayer*>(qvariant_cast<QObject*>(value));
        }
        QCOMPARE(players.size(), 5);
        AudioLinkPlayer* a = players[0];
        AudioLinkPlayer* b = players[1];
        a->play();
        QTRY_VERIFY_WITH_TIMEOUT(a->isPlaying(), 10000);
        QCOMPARE(a->duration(), 3000);
        QTRY_VERIFY(a->position() > 0);
        b->play();
        QVERIFY(!a->isPlaying());
        const qint64 pausedAt = a->position();
        QVERIFY(pausedAt > 0 && pausedAt < 3000);
        QTRY_VERIFY_WITH_TIMEOUT(b->isPlaying(), 10000);
        a->seek(1500);
        QCOMPARE(a->position(), 1500);
        a->seek(99999);
        QCOMPARE(a->position(), 3000);
        a->seek(-5);
        QCOMPARE(a->position(), 0);
        b->pause();

        for (AudioLinkPlayer* refused : { players[2], players[3], players[4] }) {
            refused->play();
            QTRY_COMPARE_WITH_TIMEOUT(refused->status(), AudioLinkPlayer::Invalid, 10000);
            QVERIFY(!refused->isPlaying());
            QCOMPARE(refused->duration(), 0);
        }
    }

    // The time of an audio row: its length while at the start, else the position; hours from a
    // length of one hour on, with a wider field.
    void theAudioTimeShowsHoursFromOneHourOn_data()
    {
        QTest::addColumn<qint64>("position");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::newRow("at the start, the length") << qint64(0) << qint64(75000) << "01:15" << 40;
        QTest::newRow("playing, the position") << qint64(5400) << qint64(75000) << "00:05" << 40;
        QTest::newRow("nothing loaded") << qint64(0) << qint64(0) << "00:00" << 40;
        QTest::newRow("just under an hour") << qint64(0) << qint64(3599000) << "59:59" << 40;
        QTest::newRow("exactly one hour") << qint64(0) << qint64(3600000) << "01:00:00" << 60;
        QTest::newRow("an hour, early position") << qint64(61000) << qint64(3600000) << "00:01:01" << 60;
    }
    void theAudioTimeShowsHoursFromOneHourOn()
    {
        QFETCH(qint64, position);
        QFETCH(qint64, duration);
        QFETCH(QString, text);
        QFETCH(int, width);
        QQmlComponent component(pane().quickWidget->engine());
        component.setData(QStringLiteral("import \"qrc:/QmlResources/ChatView/MessageContents\"\n"
                                         "TimeText { position: %1; duration: %2 }")
                              .arg(position)
                              .arg(duration)
                              .toUtf8(),
            QUrl());
        std::unique_ptr<QObject> time(component.create());
        QVERIFY2(time, qPrintable(component.errorString()));
        QCOMPARE(time->property("text").toString(), text);
        QCOMPARE(time->property("width").toInt(), width);
    }

    // On a demo start the account's server is a loopback server speaking TLS with a throwaway
    // authority trusted for its port: the feed's picture previews of its storage load with that
    // trust (the engine's own network failed the handshake and showed the broken picture).
    void aStoragePictureLoadsFromTheTrustedLoopbackServer()
    {
        QString error;
        TestSupport::TrustedTlsServer server;
        QVERIFY2(server.start(&error), qPrintable(error));
        QByteArray png;
        QBuffer buffer(&png);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(&buffer, "PNG"));
        const QString link = server.share(QStringLiteral("photo.png"), png);
        QQmlComponent component(pane().quickWidget->engine());
        component.setData(QStringLiteral("import QtQuick 2.15\nImage { source: \"%1\" }").arg(link).toUtf8(), QUrl());
        std::unique_ptr<QObject> image(component.create());
        QVERIFY2(image, qPrintable(component.errorString()));
        // Image.Null 0, Ready 1, Loading 2, Error 3.
        QTRY_VERIFY_WITH_TIMEOUT(
            image->property("status").toInt() == 1 || image->property("status").toInt() == 3, 10000);
        QCOMPARE(image->property("status").toInt(), 1);

        // The feed's picture content over the same link: the loading ring goes once it is shown.
        QQmlComponent content(pane().quickWidget->engine());
        content.setData(QStringLiteral("import \"qrc:/QmlResources/ChatView/MessageContents\"\n"
                                       "ContentImage { messageText: \"%1\" }")
                            .arg(link)
                            .toUtf8(),
            QUrl());
        std::unique_ptr<QObject> preview(content.create());
        QVERIFY2(preview, qPrintable(content.errorString()));
        auto* ring = preview->findChild<QQuickItem*>(QStringLiteral("loadingRing"));
        QVERIFY(ring);
        QTRY_VERIFY_WITH_TIMEOUT(!ring->isVisible(), 10000);
        QCOMPARE(ring->property("text").toString(), QStringLiteral("100%"));
    }

    void theInputsMenuOffersSuggestionsForAMisspeltWord()
    {
        bobWrites(QStringLiteral("spell it"));
        m_page->ActivateDialog(address("bob"));
        ChatContainer* container = m_page->chatContainer();
        SpellcheckManager spelling(std::make_unique<OneWrongWord>());
        container->setSpellcheckManager(&spelling);
        pane().textEdit->setPlainText(QStringLiteral("Helo there"));
        const auto at = [&](int position) {
            QTextCursor cursor(pane().textEdit->document());
            cursor.setPosition(position);
            return pane().textEdit->cursorRect(cursor).center();
        };
        QList<QAction*> suggestions;
        std::unique_ptr<QMenu> menu(container->textEditContextMenu(at(2), suggestions));
        // The word under the click is selected; its suggestions and "Add to dictionary" come first.
        QCOMPARE(pane().textEdit->textCursor().selectedText(), QStringLiteral("Helo"));
        QStringList texts;
        for (QAction* action : suggestions) {
            texts << action->text();
        }
        QCOMPARE(texts, (QStringList { "Hello", "Halo" }));
        QStringList entries;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                entries << action->text();
            }
        }
        QCOMPARE(entries.mid(0, 4), (QStringList { "Spelling suggestions", "Hello", "Halo", "Add to dictionary" }));
        suggestions.first()->trigger();
        QCOMPARE(pane().textEdit->toPlainText(), QStringLiteral("Hello there"));

        // A correct word offers the standard entries only.
        suggestions.clear();
        menu.reset(container->textEditContextMenu(at(8), suggestions));
        QVERIFY(suggestions.isEmpty());
        container->setSpellcheckManager(SpellcheckManager::instance());
        pane().textEdit->clear();
    }

    void participantsKickRightsFollowTheUsersOwnMembership()
    {
        using Kestrune::Environment::MultichatAffiliation;
        using Kestrune::Environment::MultichatRole;
        using Kestrune::Messenger::MultichatPeer;
        const QSharedPointer<Peer> profile = m_alice->getPlugin<ContactsManager>()->getProfile();
        auto member = [](const QString& nick, QSharedPointer<Peer> real, int affiliation, int role) {
            auto peer = QSharedPointer<MultichatPeer>::create(nick, real);
            peer->setAffiliation(MultichatAffiliation(affiliation));
            peer->setRole(MultichatRole(role));
            return peer;
        };
        const auto me = member(QStringLiteral("Alice <alice@example.test>"), profile, 2, 1);
        const auto bob = member(QStringLiteral("Bob <bob@example.test>"),
            QSharedPointer<Peer>::create(address("bob"), QStringLiteral("Bob Example")), 1, 1);
        const auto moderator = member(QStringLiteral("Mod <carol@example.test>"),
            QSharedPointer<Peer>::create(address("carol"), QStringLiteral("Carol Example")), 1, 2);
        const auto invited = member(QStringLiteral("[?]dana"),
            QSharedPointer<Peer>::create(QStringLiteral("dana@example.test"), QStringLiteral("Dana")), 0, 0);

        ParticipantsWidget panel;
        ChatParticipantsModel owned;
        for (const auto& peer : { me, bob, moderator, invited }) {
            owned.addParticipant(peer);
        }
        panel.setModel(&owned);
        // An owner who is only a participant still kicks, but never a moderator or herself.
        QVERIFY(panel.canKick());
        QVERIFY(panel.mayKick(bob) && panel.mayKick(invited));
        QVERIFY(!panel.mayKick(moderator) && !panel.mayKick(me));
        QCOMPARE(panel.countLabel()->text(), QStringLiteral("4 user(s)"));
        // Sorted by address; the filter looks at nickname, name and address.
        QCOMPARE(panel.proxy()->index(0, 0).data(ChatParticipantsModel::AddressRole).toString(), address("alice"));
        panel.searchLine()->setText(QStringLiteral("CAROL"));
        QCOMPARE(panel.proxy()->rowCount(), 1);
        panel.searchLine()->clear();

        // Another room that does not list the user gives no kick right (nothing carried over).
        ChatParticipantsModel foreign;
        foreign.addParticipant(bob);
        panel.setModel(&foreign);
        QVERIFY(!panel.canKick());
        QVERIFY(!panel.mayKick(bob));
        QVERIFY(kickRect(panel, address("bob")).isNull());
        // A room where the user is a plain participant: no kicks either.
        ChatParticipantsModel plain;
        plain.addParticipant(member(QStringLiteral("Alice"), profile, 1, 1));
        plain.addParticipant(bob);
        panel.setModel(&plain);
        QVERIFY(!panel.canKick());

        // A room opened while joining has no members yet: the right and the count follow the
        // members as they come and go (the walk's owner saw "0 user(s)" and no kick beside three).
        ChatParticipantsModel joining;
        panel.setModel(&joining);
        QVERIFY(!panel.canKick());
        QCOMPARE(panel.countLabel()->text(), QStringLiteral("0 user(s)"));
        joining.addParticipant(bob);
        joining.addParticipant(me);
        QVERIFY(panel.canKick());
        QVERIFY(!kickRect(panel, address("bob")).isNull());
        QVERIFY(kickRect(panel, address("alice")).isNull());
        QCOMPARE(panel.countLabel()->text(), QStringLiteral("2 user(s)"));
        joining.removeParticipant(address("alice"));
        QVERIFY(!panel.canKick());
        QCOMPARE(panel.countLabel()->text(), QStringLiteral("1 user(s)"));

        // Kicking removes the row at once and asks the server: a member by nickname, an
        // invited user by the invitation's withdrawal.
        panel.setModel(&owned);
        panel.setMultichat(QSharedPointer<Kestrune::Messenger::Multichat>::create(
            ChatType::MultiChat, QStringLiteral("own@conference.example.test"), QStringLiteral("Own")));
        m_server->clearRequests();
        panel.onUserKicked(bob);
        panel.onUserKicked(invited);
        panel.onUserKicked(moderator);
        QCOMPARE(owned.rowCount(), 2);
        auto kickSent = [this]() {
            for (const auto& request : m_server->requests()) {
                for (const auto& element : request.ximssRequests()) {
                    const QByteArray xml = element.toXml();
                    if (xml.contains("own@conference.example.test") && xml.contains("bob@example.test")
                        && xml.contains("none")) {
                        return true;
                    }
                }
            }
            return false;
        };
        QTRY_VERIFY(kickSent());
        QTRY_VERIFY(sentTo(QStringLiteral("own@conference.example.test"))
                        .join(QLatin1Char('|'))
                        .contains(QStringLiteral("dana@example.test")));
    }

    // The room's panel through the real pane: the owner (a moderator) sees a kick glyph on each
    // other member's row, red under the mouse, and a click on it takes that member out of the
    // room; in a room where the user is a plain participant no row shows one, and a click where
    // it would stand sends nothing.
    void aModeratorKicksFromTheRowAndAParticipantSeesNoKick()
    {
        using Kestrune::Messenger::ConnectionState;
        using Kestrune::Messenger::Multichat;
        const auto joined = [this](XIMSSAgent* agent, const QString& room) {
            const auto dialog = dialogs(agent)->dialog(room).dynamicCast<Multichat>();
            return dialog && dialog->isConnected() == ConnectionState::Connected;
        };
        // The members the pane's panel lists, in its order.
        const auto occupants = [this]() {
            const ChatParticipantProxyModel* listed = m_page->chatContainer()->participantsPanel()->proxy();
            QStringList peers;
            for (int row = 0; row < listed->rowCount(); ++row) {
                peers << listed->index(row, 0).data(ChatParticipantsModel::AddressRole).toString();
            }
            return peers;
        };
        const auto kicksSent = [this]() {
            int kicks = 0;
            for (const auto& request : m_server->requests()) {
                for (const auto& element : request.ximssRequests()) {
                    kicks += element.toXml().contains("muc#admin") ? 1 : 0;
                }
            }
            return kicks;
        };

        const QString own = QStringLiteral("kicks@conference.example.test");
        dialogs(m_alice)->startMultiChat(own, QStringLiteral("Kicks"));
        QTRY_VERIFY_WITH_TIMEOUT(joined(m_alice, own), 10000);
        dialogs(m_bob)->startMultiChat(own, QString());
        QTRY_VERIFY_WITH_TIMEOUT(joined(m_bob, own), 10000);
        m_page->ActivateDialog(own);
        QCOMPARE(m_page->getSelectedDialogPeer(), own);
        ParticipantsWidget* panel = m_page->chatContainer()->participantsPanel();
        QTRY_COMPARE_WITH_TIMEOUT(occupants(), (QStringList { address("alice"), address("bob") }), 10000);
        QVERIFY(m_page->chatContainer()->showParticipants());
        QVERIFY(MaerluneTest::waitForWindowExposed(panel));
        QListView* list = panel->listView();
        QTRY_VERIFY(list->visualRect(participantRow(*panel, address("bob"))).isValid());
        // Her own row shows none (she is a moderator, and never kicks herself); bob's does.
        QVERIFY(kickRect(*panel, address("alice")).isNull());
        const QRect kick = kickRect(*panel, address("bob"));
        QVERIFY(!kick.isNull());
        QVERIFY(list->visualRect(participantRow(*panel, address("bob"))).contains(kick));

        // Under the mouse the glyph turns red.
        auto reddest = [&]() {
            const QImage drawn = list->viewport()->grab().toImage();
            int red = 0;
            for (int x = kick.left(); x <= kick.right(); ++x) {
                for (int y = kick.top(); y <= kick.bottom(); ++y) {
                    const QColor pixel = drawn.pixelColor(x, y);
                    red = qMax(red, pixel.red() - qMax(pixel.green(), pixel.blue()));
                }
            }
            return red;
        };
        QVERIFY(reddest() < 60);
        QMouseEvent move(QEvent::MouseMove, kick.center(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &move);
        QCOMPARE(panel->delegate()->hoveredKick(), participantRow(*panel, address("bob")));
        QVERIFY2(reddest() > 150, qPrintable(QString::number(reddest())));
        QHelpEvent tip(QEvent::ToolTip, kick.center(), list->viewport()->mapToGlobal(kick.center()));
        QApplication::sendEvent(list->viewport(), &tip);
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("Kick"));
        QToolTip::hideText();
        // A click beside the glyph kicks nobody; on it, bob's row goes at once and the server
        // takes him out of the room.
        m_server->clearRequests();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, kick.topLeft() - QPoint(6, 0));
        QCOMPARE(occupants(), (QStringList { address("alice"), address("bob") }));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, kick.center());
        QCOMPARE(occupants(), QStringList { address("alice") });
        QTRY_VERIFY_WITH_TIMEOUT(!joined(m_bob, own), 10000);
        QCOMPARE(kicksSent(), 1);
        QVERIFY(!panel->delegate()->hoveredKick().isValid());
        panel->hide();

        // Carol's room, where alice and bob are plain participants: no kick glyph on any row.
        QVERIFY(m_server->loadFixtureJson(R"({ "messengerRooms": [
            { "room": "carols", "owner": "carol@example.test", "subject": "Carols board" } ] })"));
        const QString foreign = QStringLiteral("carols@conference.example.test");
        dialogs(m_bob)->startMultiChat(foreign, QString());
        QTRY_VERIFY_WITH_TIMEOUT(joined(m_bob, foreign), 10000);
        dialogs(m_alice)->startMultiChat(foreign, QString());
        QTRY_VERIFY_WITH_TIMEOUT(joined(m_alice, foreign), 10000);
        m_page->ActivateDialog(foreign);
        QCOMPARE(m_page->getSelectedDialogPeer(), foreign);
        QTRY_COMPARE_WITH_TIMEOUT(occupants(), (QStringList { address("alice"), address("bob") }), 10000);
        QVERIFY(m_page->chatContainer()->showParticipants());
        QVERIFY(MaerluneTest::waitForWindowExposed(panel));
        QTRY_VERIFY(list->visualRect(participantRow(*panel, address("bob"))).isValid());
        QVERIFY(!panel->canKick());
        for (const QString& member : { address("alice"), address("bob") }) {
            QVERIFY2(kickRect(*panel, member).isNull(), qPrintable(member));
        }
        // A click where the glyph would stand (the row's right edge) is an ordinary click.
        m_server->clearRequests();
        const QRect bobRow = list->visualRect(participantRow(*panel, address("bob")));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
            QPoint(bobRow.right() - 4 - ChatParticipantDelegate::KickSize / 2, bobRow.center().y()));
        QCOMPARE(list->currentIndex(), participantRow(*panel, address("bob")));
        QTest::qWait(300); // nothing more may come
        QCOMPARE(kicksSent(), 0);
        QCOMPARE(occupants(), (QStringList { address("alice"), address("bob") }));
        QVERIFY(joined(m_bob, foreign));
        panel->hide();
    }

    // A member's row fits the panel: long names and addresses are cut with an ellipsis, the marks
    // stay at the right, and the list never scrolls sideways (the last walk showed a horizontal
    // scroll bar under lines wider than the panel), light and dark.
    void theParticipantsRowsFitThePanelLightAndDark()
    {
        using Kestrune::Messenger::MultichatPeer;
        const QString longName
            = QStringLiteral("Bartholomew Maximilian Fitzgerald-Oyelaran the Third of Northumberland");
        const QString longAddress
            = QStringLiteral("bartholomew.maximilian.fitzgerald-oyelaran@departments.research.example.test");
        auto longOne
            = QSharedPointer<MultichatPeer>::create(longName, QSharedPointer<Peer>::create(longAddress, longName));
        longOne->setAffiliation(Kestrune::Environment::MultichatAffiliation(2));
        longOne->setRole(Kestrune::Environment::MultichatRole(2));
        auto shortOne = QSharedPointer<MultichatPeer>::create(
            QStringLiteral("Bob"), QSharedPointer<Peer>::create(address("bob"), QStringLiteral("Bob")));
        const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        for (const QString& theme : { QStringLiteral("Light"), QStringLiteral("Space") }) {
            ThemeTest::apply(theme);
            // As the pane does: the model is handed over first, the members come as they join.
            ChatParticipantsModel members;
            ParticipantsWidget panel;
            panel.setModel(&members);
            panel.show();
            QVERIFY(MaerluneTest::waitForWindowExposed(&panel));
            members.addParticipant(shortOne);
            members.addParticipant(longOne);
            QListView* list = panel.listView();
            QTRY_VERIFY(list->visualRect(panel.proxy()->index(1, 0)).isValid());
            for (int row = 0; row < panel.proxy()->rowCount(); ++row) {
                QStyleOptionViewItem option;
                option.initFrom(list);
                const QSize hint = list->itemDelegate()->sizeHint(option, panel.proxy()->index(row, 0));
                QVERIFY2(hint.width() <= list->viewport()->width(),
                    qPrintable(theme + QStringLiteral(" row ") + QString::number(row) + QStringLiteral(": ")
                        + QString::number(hint.width())));
            }
            QVERIFY2(!list->horizontalScrollBar()->isVisible(), qPrintable(theme));
            QCOMPARE(list->horizontalScrollBar()->maximum(), 0);

            const QImage drawn = list->viewport()->grab().toImage();
            const QColor surface = ThemeManager::instance()->color(ColorName::BgMedium);
            for (int row = 0; row < panel.proxy()->rowCount(); ++row) {
                const QModelIndex index = panel.proxy()->index(row, 0);
                const QRect shown = list->visualRect(index);
                QVERIFY(shown.left() >= 0 && shown.right() < list->viewport()->width());
                QStyleOptionViewItem option;
                option.initFrom(list);
                option.rect = shown;
                const ChatParticipantDelegate::RowLayout parts = panel.delegate()->rowLayout(option, index);
                for (const QRect& part : { parts.avatar, parts.name, parts.address }) {
                    QVERIFY(shown.contains(part));
                }
                // The name's line is drawn readable on the panel's surface.
                bool readable = false;
                for (int x = parts.name.left(); x <= parts.name.right() && !readable; ++x) {
                    for (int y = parts.name.top(); y <= parts.name.bottom() && !readable; ++y) {
                        readable = qAbs(drawn.pixelColor(x, y).lightness() - surface.lightness()) > 100;
                    }
                }
                QVERIFY2(readable, qPrintable(theme + QStringLiteral(" row ") + QString::number(row)));
            }
            // Sorted by address ("bartholomew…" before "bob@"): the long one is cut, its marks beside it.
            QCOMPARE(panel.proxy()->index(0, 0).data(ChatParticipantsModel::AddressRole).toString(), longAddress);
            const QModelIndex longIndex = panel.proxy()->index(0, 0);
            QStyleOptionViewItem option;
            option.initFrom(list);
            option.rect = list->visualRect(longIndex);
            const ChatParticipantDelegate::RowLayout parts = panel.delegate()->rowLayout(option, longIndex);
            QVERIFY2(parts.nameText.endsWith(QChar(0x2026)) && parts.nameText.size() < longName.size(),
                qPrintable(parts.nameText));
            QVERIFY2(parts.addressText.endsWith(QChar(0x2026)), qPrintable(parts.addressText));
            QCOMPARE(parts.affiliationText, QStringLiteral("Owner"));
            QCOMPARE(parts.roleText, QStringLiteral("Moderator"));
            QVERIFY(parts.name.right() < parts.affiliation.left() && parts.address.right() < parts.role.left());
            QVERIFY(option.rect.contains(parts.affiliation) && option.rect.contains(parts.role));
            // A short name is drawn whole and without marks.
            option.rect = list->visualRect(panel.proxy()->index(1, 0));
            const ChatParticipantDelegate::RowLayout plain
                = panel.delegate()->rowLayout(option, panel.proxy()->index(1, 0));
            QCOMPARE(plain.nameText, QStringLiteral("Bob"));
            QVERIFY(plain.affiliationText.isEmpty() && plain.roleText.isEmpty());
            if (!folder.isEmpty()) {
                QVERIFY(panel.grab().save(
                    QDir(folder).filePath(theme.toLower() + QStringLiteral("-participants-fit.png"))));
            }
        }
        ThemeTest::apply(QStringLiteral("Light"));
    }

    // The talk page's QML colours are the current theme's as its file gives them (a colour's
    // opacity as its alpha), in both looks, and follow a change of theme (announced by name
    // before the theme is current).
    void theQmlStyleTakesTheCurrentThemesColours()
    {
        const QList<QPair<const char*, QString>> roles = { { "backgroundLight", QStringLiteral("bg-light") },
            { "backgroundMedium", QStringLiteral("bg-medium") }, { "textMain", QStringLiteral("txt-main") },
            { "textMain50", QStringLiteral("txt-main-50") }, { "textAlt", QStringLiteral("txt-alt") },
            { "textAltSecondary", QStringLiteral("txt-alt-secondary") }, { "textAlt20", QStringLiteral("txt-alt-20") },
            { "textAlt10", QStringLiteral("txt-alt-10") }, { "foregroundLine", QStringLiteral("fg-line") },
            { "foregroundSelected", QStringLiteral("fg-selected") }, { "accent", QStringLiteral("accent") },
            { "accent50", QStringLiteral("accent-50") }, { "accent30", QStringLiteral("accent-30") },
            { "accent20", QStringLiteral("accent-20") }, { "link", QStringLiteral("link") } };
        // The theme file's colours of @p theme by role.
        const auto fileColours = [](const QString& theme) {
            QHash<QString, QColor> colours;
            const QJsonArray themes
                = QJsonDocument::fromJson(ThemeManager::instance()->readColorsJson().toUtf8()).array();
            for (const QJsonValue& entry : themes) {
                if (entry[QLatin1String("name")].toString() != theme) {
                    continue;
                }
                for (const QJsonValue& colour : entry[QLatin1String("colors")].toArray()) {
                    QColor value(colour[QLatin1String("color")].toString());
                    const QJsonValue opacity = colour[QLatin1String("opacity")];
                    if (opacity.isDouble() && opacity.toDouble() >= 0 && opacity.toDouble() <= 1) {
                        value.setAlpha(qRound(opacity.toDouble() * 255));
                    }
                    colours.insert(colour[QLatin1String("name")].toString(), value);
                }
            }
            return colours;
        };
        QQmlComponent component(pane().quickWidget->engine());
        component.setData("import QtQuick 2.15\nimport \"qrc:/QmlResources/Styles\"\n"
                          "QtObject { property QtObject style: Style }",
            QUrl());
        std::unique_ptr<QObject> probe(component.create());
        QVERIFY2(probe, qPrintable(component.errorString()));
        QObject* style = qvariant_cast<QObject*>(probe->property("style"));
        QVERIFY(style);
        for (const QString& theme : { QStringLiteral("Space"), QStringLiteral("Light") }) {
            ThemeTest::apply(theme);
            const QHash<QString, QColor> expected = fileColours(theme);
            QCOMPARE(expected.size() > roles.size(), true);
            for (const auto& role : roles) {
                QVERIFY2(expected.contains(role.second), qPrintable(role.second));
                QTRY_COMPARE(style->property(role.first).value<QColor>().rgba(), expected.value(role.second).rgba());
            }
        }
    }

    // The header's small buttons are flat glyphs on the dark theme too (the subject's edit
    // button drew as a white box in the dark walk).
    void theHeaderButtonsAreFlatOnTheDarkTheme()
    {
        bobWrites(QStringLiteral("a dark header"));
        ThemeTest::apply(QStringLiteral("Space"));
        m_page = std::make_unique<TalkWidget>();
        m_page->resize(1200, 720);
        m_page->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(m_page.get()));
        m_page->ActivateDialog(address("bob"));
        QCOMPARE(m_page->getSelectedDialogPeer(), address("bob"));
        pane().toolButtonEditSubject->show();
        pane().frameEditDisplayName->show();
        const QColor header = ThemeManager::instance()->color(ColorName::BgLight);
        for (QWidget* button : std::initializer_list<QWidget*> { pane().toolButtonEditSubject,
                 pane().toolButtonDisplayNameApply, pane().toolButtonDisplayNameReject }) {
            QVERIFY(button->isVisibleTo(m_page.get()));
            const QImage page = m_page->grab().toImage();
            const QPoint corner = button->mapTo(m_page.get(), QPoint(2, 2));
            const QColor shown = page.pixelColor(corner);
            QVERIFY2(qAbs(shown.lightness() - header.lightness()) < 40,
                qPrintable(button->objectName() + QStringLiteral(": ") + shown.name()));
        }
        // The participants panel's kick glyph is drawn on the panel's own surface in the row's
        // text colour: readable, not a box of another colour.
        {
            ChatParticipantsModel members;
            ParticipantsWidget panel;
            auto own = QSharedPointer<Kestrune::Messenger::MultichatPeer>::create(
                QStringLiteral("Alice <alice@example.test>"), m_alice->getPlugin<ContactsManager>()->getProfile());
            own->setAffiliation(Kestrune::Environment::MultichatAffiliation(2));
            members.addParticipant(own);
            members.addParticipant(QSharedPointer<Kestrune::Messenger::MultichatPeer>::create(
                QStringLiteral("Bob"), QSharedPointer<Peer>::create(address("bob"), QStringLiteral("Bob"))));
            panel.setModel(&members);
            panel.show();
            QVERIFY(MaerluneTest::waitForWindowExposed(&panel));
            const QRect kick = kickRect(panel, address("bob"));
            QVERIFY(!kick.isNull());
            const QImage drawn = panel.listView()->viewport()->grab().toImage();
            const QColor surface = ThemeManager::instance()->color(ColorName::BgMedium);
            QVERIFY2(qAbs(drawn.pixelColor(kick.topLeft() + QPoint(1, 1)).lightness() - surface.lightness()) < 40,
                qPrintable(drawn.pixelColor(kick.topLeft()).name()));
            int brightest = 0;
            for (int x = kick.left(); x <= kick.right(); ++x) {
                for (int y = kick.top(); y <= kick.bottom(); ++y) {
                    brightest = qMax(brightest, drawn.pixelColor(x, y).lightness() - surface.lightness());
                }
            }
            QVERIFY2(brightest > 100, qPrintable(QString::number(brightest)));
        }
        ThemeTest::apply(QStringLiteral("Light"));
    }

    // Pictures of the page for looking at (scripts/screenshots-talk.sh), light and dark: the
    // list, a one-to-one chat with a reply, search, the room with its members and the server list.
    // Two signed-in users in each other's roster see each other "Online" on their talk pages
    // while they exchange notes: their sessions, bound for presence, publish the presence
    // they saved (none here). It read "Offline" on both sides while the chat page had them
    // online.
    void bothSidesSeeEachOtherOnlineWhileTheyTalk()
    {
        m_server->withState([](XimssTest::ServerState& state) {
            XimssTest::RosterEntry entry;
            entry.subscription = QStringLiteral("both");
            entry.name = QStringLiteral("Bob Example");
            state.findAccount(QStringLiteral("alice"))->roster.insert(address("bob"), entry);
            entry.name = QStringLiteral("Alice Example");
            state.findAccount(QStringLiteral("bob"))->roster.insert(address("alice"), entry);
        });
        for (XIMSSAgent* agent : { m_alice, m_bob }) {
            RosterManager* roster = agent->getPlugin<ContactsManager>()->getRosterManager();
            QVERIFY(roster);
            QSignalSpy read(roster, &RosterManager::finishingRead);
            roster->onConnected();
            QVERIFY(read.count() > 0 || read.wait(10000));
        }
        bobWrites(QStringLiteral("are you there?"));
        m_page->ActivateDialog(address("bob"));
        QTRY_COMPARE_WITH_TIMEOUT(pane().lblChatInfo->text(), QStringLiteral("Online"), 10000);

        AgentManager::instance()->setCurrentAgentPeer(m_bob->peer());
        TalkWidget bobsPage;
        bobsPage.resize(1200, 800);
        bobsPage.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&bobsPage));
        bobsPage.ActivateDialog(address("alice"));
        QTRY_COMPARE_WITH_TIMEOUT(
            bobsPage.chatContainer()->form().lblChatInfo->text(), QStringLiteral("Online"), 10000);
        const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        if (!folder.isEmpty()) {
            QVERIFY(m_page->grab().save(QDir(folder).filePath(QStringLiteral("presence-alice.png"))));
            QVERIFY(bobsPage.grab().save(QDir(folder).filePath(QStringLiteral("presence-bob.png"))));
        }
        AgentManager::instance()->setCurrentAgentPeer(m_alice->peer());
    }

    void screenshots()
    {
        const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        if (folder.isEmpty()) {
            QSKIP("MAERLUNE_SCREENSHOT_DIR is not set");
        }
        LibFontAwesome::InitializeResources();
        bobWrites(QStringLiteral("Hi Alice, the <b>report</b> is ready: http://example.test/report :-)"));
        bobWrites(QStringLiteral(">Alice Example (30.12.2026 10:00:00): Is it?\n\nYes, it is ;-)"));
        const QString room = QStringLiteral("team@conference.example.test");
        for (const QString& theme : { QStringLiteral("Light"), QStringLiteral("Space") }) {
            // The QML feed takes the theme's colours when it is made: the page comes after the theme.
            ThemeTest::apply(theme);
            m_page = std::make_unique<TalkWidget>();
            m_page->resize(1200, 720);
            // On the surface the main window (and the undocked window) gives the page: a bare
            // top-level page shows the kit's unthemed window colour where its own parts paint
            // nothing, as under the composer (the light row of the dark pictures).
            ThemeTest::paintAsMailView(*m_page);
            m_page->show();
            QVERIFY(MaerluneTest::waitForWindowExposed(m_page.get()));
            const QString prefix = QDir(folder).filePath(theme == QLatin1String("Light") ? "light-" : "dark-");
            ui().btnFilterActiveChats->setChecked(true);
            QTest::qWait(300);
            QVERIFY(m_page->grab().save(prefix + QStringLiteral("list.png")));
            m_page->ActivateDialog(address("bob"));
            QTest::qWait(800);
            QVERIFY(m_page->grab().save(prefix + QStringLiteral("chat.png")));
            // A voice message sent: its row on the pane's strip and its player in the feed.
            QSignalSpy uploaded(m_page->chatContainer(), &ChatContainer::uploadSent);
            m_page->chatContainer()->uploadFile(m_pulse.tone(QStringLiteral("voice-message-%1.wav").arg(theme), 2));
            QVERIFY(uploaded.wait(20000));
            QTest::qWait(800);
            QVERIFY(m_page->grab().save(prefix + QStringLiteral("voice-message.png")));
            // The voice strip while it records, at the small screen's width.
            m_page->resize(1024, 720);
            pane().buttonRecord->click();
            QTest::qWait(1500);
            QVERIFY(m_page->grab().save(prefix + QStringLiteral("voice.png")));
            m_page->chatContainer()->stopRecord();
            m_page->resize(1200, 720);
            pane().toolButtonSearch->click();
            pane().searchLine->setText(QStringLiteral("report"));
            QTest::qWait(500);
            QVERIFY(m_page->grab().save(prefix + QStringLiteral("search.png")));
            pane().toolButtonSearch->click();
            if (dialogs(m_alice)->dialog(room)) {
                m_page->ActivateDialog(room);
                QTest::qWait(800);
                QVERIFY(m_page->grab().save(prefix + QStringLiteral("room.png")));
                if (m_page->chatContainer()->showParticipants()) {
                    QTest::qWait(300);
                    QVERIFY(m_page->chatContainer()->participantsPanel()->grab().save(
                        prefix + QStringLiteral("participants.png")));
                    m_page->chatContainer()->participantsPanel()->hide();
                }
            }
            auto* form = new MultichatServerListForm(m_page.get());
            form->setTalkWidget(m_page.get());
            form->show();
            if (form->tree()->model()) {
                form->tree()->expandAll();
                // The server selected (the row that was hard to read), then its room.
                form->tree()->setFocus();
                form->tree()->setCurrentIndex(form->tree()->model()->index(0, 0));
            }
            QTest::qWait(300);
            QVERIFY(form->grab().save(prefix + QStringLiteral("server-list.png")));
            if (form->tree()->model() && form->tree()->model()->rowCount(form->tree()->currentIndex()) > 0) {
                form->tree()->setCurrentIndex(form->tree()->model()->index(0, 0, form->tree()->currentIndex()));
                QTest::qWait(100);
                QVERIFY(form->grab().save(prefix + QStringLiteral("server-list-room.png")));
                QApplication::setActiveWindow(m_page.get());
                form->tree()->setCurrentIndex(form->tree()->model()->index(0, 0));
                QTest::qWait(100);
                QVERIFY(form->grab().save(prefix + QStringLiteral("server-list-inactive.png")));
            }
            form->close();
        }
    }

    // With the server gone the client cannot know bob's presence: the pane's line shows none
    // (as the chat page), rather than the last presence heard ("Online" here; after a restart
    // with the server down, the one stored in an earlier run). The last test: the server stays
    // closed.
    void aPresenceTheClientCannotKnowIsNotShown()
    {
        m_page->ActivateDialog(address("bob"));
        QVERIFY(pane().lblChatInfo->text() != QString());
        m_server->close();
        QTRY_VERIFY_WITH_TIMEOUT(m_alice->state() != XIMSSAgent::Authorized, 30000);
        QTRY_COMPARE(pane().lblChatInfo->text(), QString());
        // A dialog shown anew while offline shows none either.
        m_page->ActivateDialog(address("bob"));
        QCOMPARE(pane().lblChatInfo->text(), QString());
    }
};

QTEST_MAIN(TestTalkWidget)
#include "tst_talkwidget.moc"
