/*
 * Puts the chat list beside a stack that shows the conversation, the invitation page or the docked
 * conference, and keeps them all on the bridge of the current account. An account change gives the
 * widgets the new bridge, recounts the tabs and renews the connections held in m_connections. A
 * choice in the list reaches onChatChanged() through a queued call, which picks the page of the
 * stack. Requests to open a chat with a message, text or forwarded messages first select the chat,
 * then leave the value in a member for applyPendingValues().
 */
#include "ChatV2Widget.h"

#include "Ui_ChatV2Widget.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "ChatV2/ChatManager.h"
#include "ChatV2/Manager/ResponseException.h"
#include "Conference/Window/ConferenceWidget.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatFeedWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/ChatViewController.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/ChatV2TextEdit.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/InputWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/PinListWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/FeedQmlView.h"
#include "Forms/ChatV2/Widgets/ChatListWidget/ChatListWidget.h"
#include "Forms/ChatV2/Widgets/ChatV2Bridges.h"
#include "Forms/ChatV2/Widgets/CreateChatWidget/CreateGroupController.h"
#include "Forms/ChatV2/Widgets/DraftController.h"
#include "Forms/ChatV2/Widgets/InvitationTabWidget.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "Forms/UtilityClasses/WidgetAnimations.h"
#include "Forms/UtilityClasses/WidgetGeometryMatcher.h"
#include "LibAssertion/Assert.h"
#include "Transactions/QtPromise/QPromise.h"

#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStackedWidget>

#include <algorithm>
#include <chrono>

using Kestrune::Environment::XIMSSAgent;

/// The chat list's view of the page's conference widget.
class ChatV2Widget::ListConferences : public ChatListConferences
{
public:
    // Keeps a guarded pointer and does not own the widget; the page deletes it. Once the widget is
    // gone, hasActiveConference() answers false and the two requests do nothing.
    explicit ListConferences(ConferenceWidget* widget)
        : m_widget(widget)
    {
    }
    bool hasActiveConference() const override { return m_widget && m_widget->hasActiveConference(); }
    void createConference(ChatItem* chat) override
    {
        if (m_widget) {
            m_widget->createConference(chat);
        }
    }
    void joinToConference(ChatItem* chat) override
    {
        if (m_widget) {
            m_widget->joinToConference(chat);
        }
    }

private:
    QPointer<ConferenceWidget> m_widget;
};

// With a null @p bridges the page makes its own and deletes them in the destructor; bridges passed
// in are borrowed and must outlive the page, because the destructor still calls them. The first
// onAgentChanged() comes near the end, since it needs the conference widget and the widgets that
// setupUi() makes.
ChatV2Widget::ChatV2Widget(QWidget* parent, ChatV2Bridges* bridges)
    : ModuleWidget(parent)
    , m_ui(new Ui_ChatV2Widget)
    , m_pinList(nullptr)
    , m_bridges(bridges ? bridges : new ChatV2Bridges(this))
    , m_ownsBridges(!bridges)
{
    // The page's feed views (conversation, pinned, search) share one QML engine.
    ChatFeedQml::shareEngineBelow(this);
    m_pinList = new PinListWidget(this);
    m_ui->setupUi(this);
    ChatListWidget* list = m_ui->chatListWidget;
    ChatFeedWidget* feed = m_ui->pageFeed;

    setUndockButton(feed->undockButton());
    // The page tells the count its bridges keep.
    connect(m_bridges, &ChatV2Bridges::unreadCountChanged, this, &ChatV2Widget::unreadCountChanged);

    // Made without a parent because it can live outside the page: while undocked it is not in the
    // stack and would not go with the page's children, so the destructor deletes it explicitly.
    m_conferenceWidget = new ConferenceWidget(nullptr);
    if (!m_conferenceWidget->isUndocked()) {
        m_ui->stackedWidget->addWidget(m_conferenceWidget);
    }
    m_listConferences = std::make_unique<ListConferences>(m_conferenceWidget);
    list->setConferences(m_listConferences.get());
    connect(m_conferenceWidget, &ConferenceWidget::undocked, this, [this](bool undocked) {
        if (undocked) {
            // Dropping the parent takes the widget out of the stack and makes it a window of its
            // own. The conversation is then chosen explicitly, so the stack does not settle on
            // some other page. Docking again goes through addWidget(), which gives the widget its
            // parent back.
            m_conferenceWidget->setParent(nullptr);
            m_ui->stackedWidget->setCurrentWidget(m_ui->pageFeed);
        } else {
            m_ui->stackedWidget->addWidget(m_conferenceWidget);
        }
        m_conferenceWidget->activateConference();
    });
    // Runs the chat change again for the chat still selected, so that the stack leaves the
    // conference page for the conversation or the invitation.
    connect(m_conferenceWidget, &ConferenceWidget::conferenceFinished, this,
        [this]() { onChatChanged(m_ui->chatListWidget->currentChatItem()); });
    connect(
        m_conferenceWidget, &ConferenceWidget::jumpToOriginalMessage, this, &ChatV2Widget::openChatAndSelectMessage);
    connect(
        m_conferenceWidget, &ConferenceWidget::forwardMessagesToChat, this, &ChatV2Widget::openChatAndForwardMessages);

    connect(list, &ChatListWidget::createGroup, this, [this]() { onCreateGroup({}); });
    connect(list, qOverload<std::optional<int>>(&ChatListWidget::toggleMute), this,
        [this](std::optional<int> duration) { toggleMute(duration); });
    connect(feed, &ChatFeedWidget::showChatInfo, this, &ChatV2Widget::onShowChatInfo);
    connect(feed, &ChatFeedWidget::startChat, this,
        [this](const QString& userName, const QString& text) { openChatAndSendText(userName, text); });
    connect(feed, &ChatFeedWidget::jumpToOriginalMessage, this, &ChatV2Widget::openChatAndSelectMessage);
    connect(feed, &ChatFeedWidget::forwardMessagesToChat, this, &ChatV2Widget::openChatAndForwardMessages);
    connect(feed, &ChatFeedWidget::showPinnedMessages, this, &ChatV2Widget::showPinnedMessages);
    connect(feed, &ChatFeedWidget::openChat, this,
        [this](const QString& name) { m_ui->chatListWidget->setCurrentChat(name); });

    m_pinList->hide();
    connect(m_pinList, &PinListWidget::replyToMessage, this, &ChatV2Widget::onReplyToMessage);
    connect(m_pinList, &PinListWidget::forwardMessages, this, &ChatV2Widget::onForwardMessages);
    connect(m_pinList, &PinListWidget::editMessage, this, &ChatV2Widget::onEditMessage);
    connect(m_pinList, &PinListWidget::removeMessages, this, &ChatV2Widget::onRemoveMessage);
    connect(m_pinList, &PinListWidget::jumpToMessage, this, &ChatV2Widget::onJumpToMessage);
    connect(m_pinList, &PinListWidget::requestClose, this, &ChatV2Widget::hidePinnedMessages);
    new WidgetGeometryMatcher(m_pinList, m_ui->stackedWidget, this);

    connect(m_ui->pageInvitation, &InvitationTabWidget::accept, this, &ChatV2Widget::acceptInvite);
    connect(m_ui->pageInvitation, &InvitationTabWidget::decline, this, &ChatV2Widget::declineInvite);

    // The bridges' notifications of new messages leave out the chat the user looks at here.
    m_bridges->setLookedAt(
        [self = QPointer<ChatV2Widget>(this)](const QString& chatName) { return self && self->isLookedAt(chatName); });
    connect(m_bridges, &ChatV2Bridges::notification, this, &ChatV2Widget::notification);
    connect(m_bridges, &ChatV2Bridges::bridgeAboutToBeRemoved, this, &ChatV2Widget::onBridgeAboutToBeRemoved);
    // These two signals change the selection, and a link also asks for the page to be shown. The
    // page answers them itself only when the bridges are its own; with borrowed bridges it leaves
    // them unconnected.
    if (m_ownsBridges) {
        connect(m_bridges, &ChatV2Bridges::notifiedChatClicked, this, &ChatV2Widget::openNotifiedChat);
        connect(m_bridges, &ChatV2Bridges::invitationLinkOpened, this, &ChatV2Widget::openLinkedChat);
    }

    m_draftController = new DraftController(this, feed->findChild<InputWidget*>());
    m_draftController->setParent(this);

    m_ui->stackedWidget->setMinimumWidth(526);
    // The page needs no more than the conversation's width: in a narrower window the
    // splitter collapses the list (the only collapsible child) instead of widening the window.
    m_ui->splitter->setMinimumWidth(526);
    m_ui->stackedWidget->setCurrentWidget(feed);
    m_ui->splitter->setCollapsible(0, true);
    m_ui->splitter->setCollapsible(1, false);
    m_ui->splitter->setStretchFactor(0, 0);
    // With factors 0 and 100, extra width goes to the conversation when the window grows, and the
    // list keeps its width.
    m_ui->splitter->setStretchFactor(1, 100);
    connect(feed, &ChatFeedWidget::buttonCollapseToggled, this, &ChatV2Widget::onCollapseList);
    connect(feed, &ChatFeedWidget::widthWanted, this, &ChatV2Widget::makeRoomForConversation);
    connect(m_ui->splitter, &QSplitter::splitterMoved, this, &ChatV2Widget::onSplitterMoved);

    AgentManager* agents = AgentManager::instance();
    connect(agents, &AgentManager::currentAgentChanged, this, &ChatV2Widget::onAgentChanged);
    // The signal tells of later changes only, so the account that is current already is taken up
    // by a direct call.
    onAgentChanged();
    // Comes after the splitter is set up and the collapse button connected, because it restores
    // the splitter's sizes and sets the button from them.
    loadSettings();
    // The page filters its own events: key presses that a focused child leaves unhandled travel up
    // to the page and are seen in eventFilter().
    installEventFilter(this);
}

// The order matters. The looked-at callback is withdrawn while the bridges exist, the list loses
// its conference interface before the widget behind it is deleted, and the splitter is saved while
// it still stands. Disconnecting from the bridges keeps signals sent during their deletion from
// reaching a half-destroyed page. Deleting m_ui frees only the structure of pointers; the widgets
// themselves go later, as children of the page.
ChatV2Widget::~ChatV2Widget()
{
    clearConnections();
    deleteControllers();
    m_bridges->setLookedAt({});
    m_ui->chatListWidget->setConferences(nullptr);
    delete m_conferenceWidget;
    saveSettings();
    disconnect(m_bridges, nullptr, this, nullptr);
    if (m_ownsBridges) {
        // The bridges' database work ends before the page's widgets go.
        delete m_bridges;
        m_bridges = nullptr;
    }
    delete m_ui;
}

ChatViewController* ChatV2Widget::chatViewController() const
{
    return m_chatViewController.data();
}

CreateGroupController* ChatV2Widget::createGroupController() const
{
    return m_createGroupController.data();
}

ChatManagerBridge* ChatV2Widget::currentBridge() const
{
    return m_bridges->currentBridge();
}

ChatManagerBridge* ChatV2Widget::bridge(const QString& peer) const
{
    return m_bridges->bridge(peer);
}

int ChatV2Widget::bridgeCount() const
{
    return m_bridges->bridgeCount();
}

QThreadPool* ChatV2Widget::threadPool() const
{
    return m_bridges->threadPool();
}

int ChatV2Widget::unreadCount() const
{
    return m_bridges->unreadCount();
}

// True only when the page is visible, the application is active and the name is that of the list's
// current chat. The page shown in the stack is not considered, so a selected chat counts as looked
// at even while the conference covers its conversation.
bool ChatV2Widget::isLookedAt(const QString& chatName) const
{
    return isVisible() && QGuiApplication::applicationState() == Qt::ApplicationActive
        && chatName == m_ui->chatListWidget->currentChat().chatName();
}

void ChatV2Widget::openNotifiedChat(const QString& chatName)
{
    m_ui->chatListWidget->setTabActive(ChatListWidget::Tab::All);
    m_ui->chatListWidget->setCurrentChat(chatName);
}

// The request to be shown is sent whether or not the list has the group.
void ChatV2Widget::openLinkedChat(const QString& chatName)
{
    // A link opened anywhere (a mail, an event) brings the page forward with the group chosen.
    m_ui->chatListWidget->setCurrentChat(chatName);
    Q_EMIT requestVisibility();
}

// Drops what belongs to the previous account before anything new is connected. The counts are made
// by hand here because the connected signals report later changes only. Without a bridge the list,
// the feed and the conference widget keep the one they had; onBridgeAboutToBeRemoved() is what
// takes it from them.
void ChatV2Widget::onAgentChanged()
{
    clearConnections();
    deleteControllers();
    XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    ChatManagerBridge* bridge = currentBridge();
    if (agent && !bridge) {
        qWarning() << "Bridge doesn't exist!";
    }
    if (bridge) {
        m_shownBridge = bridge;
        m_ui->chatListWidget->setBridge(bridge);
        m_ui->chatListWidget->setContext(&bridge->context());
        m_ui->pageFeed->setBridge(bridge);
        m_ui->pageFeed->setContext(&bridge->context());
        m_conferenceWidget->setBridge(bridge);
        calculateUnreadChats();
        calculateInvitations();
        makeConnections();
    }
}

// Compares with the bridge last given to the widgets and not with currentBridge(), because the
// registry's current account may already be another one. The chat is cleared before the bridges
// are set to null, so no widget still shows a chat whose bridge it has lost. A bridge that is not
// shown only loses its connections to the page.
void ChatV2Widget::onBridgeAboutToBeRemoved(ChatManagerBridge* bridge)
{
    if (m_shownBridge == bridge) {
        // The list and the conversation let go of the account's models before they go.
        clearConnections();
        deleteControllers();
        onChatChanged(nullptr);
        m_ui->chatListWidget->setBridge(nullptr);
        m_ui->pageFeed->setBridge(nullptr);
        m_conferenceWidget->setBridge(nullptr);
        m_shownBridge = nullptr;
    }
    disconnect(bridge, nullptr, this, nullptr);
}

// Every connection made here is kept in m_connections, so that clearConnections() can end them all
// when the account changes. A second call without clearing would connect the slots twice.
void ChatV2Widget::makeConnections()
{
    ChatManagerBridge* bridge = currentBridge();
    if (!bridge) {
        return;
    }
    // Queued on purpose: the openChatAnd... methods select the chat first and store the pending
    // value after. With a direct call onChatChanged() would run inside setCurrentChat(), find
    // nothing pending, and the value would wait for the next chat chosen.
    m_connections << connect(m_ui->chatListWidget, &ChatListWidget::currentChatChanged, this,
        &ChatV2Widget::onChatChanged, Qt::QueuedConnection);
    m_connections << connect(bridge, &ChatManagerBridge::messageAdded, this, &ChatV2Widget::calculateUnreadChats);
    m_connections << connect(bridge, &ChatManagerBridge::chatUpdated, this, &ChatV2Widget::calculateUnreadChats);
    m_connections << connect(bridge, &ChatManagerBridge::syncStateChanged, this, &ChatV2Widget::calculateUnreadChats);
    m_connections << connect(bridge, &ChatManagerBridge::chatAdded, this, &ChatV2Widget::calculateInvitations);
    m_connections << connect(bridge, &ChatManagerBridge::chatRemoved, this, &ChatV2Widget::calculateInvitations);
    m_connections << connect(bridge, &ChatManagerBridge::chatUpdated, this, &ChatV2Widget::calculateInvitations);
    // Chats read from the database at an offline start come without chatAdded: the invitations are
    // counted again when the stored chats are in.
    m_connections << connect(bridge, &ChatManagerBridge::syncStateChanged, this, &ChatV2Widget::calculateInvitations);
}

void ChatV2Widget::clearConnections()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_connections)) {
        disconnect(connection);
    }
    m_connections.clear();
}

// deleteLater() lets a controller finish if the call began in one of its own signals. The pointers
// are cleared at once, so a new controller can be made before the old one is really deleted.
void ChatV2Widget::deleteControllers()
{
    if (m_createGroupController) {
        m_createGroupController->deleteLater();
        m_createGroupController.clear();
    }
    if (m_chatViewController) {
        m_chatViewController->deleteLater();
        m_chatViewController.clear();
    }
}

// Handles three cases: an invitation shows its own page and puts the draft away, an ordinary chat
// fills the conversation, and null empties everything and shows the blank conversation. Open info
// and group creation controllers go in each case, as they belong to the earlier selection.
void ChatV2Widget::onChatChanged(ChatItem* chat)
{
    deleteControllers();
    ChatManagerBridge* bridge = currentBridge();
    if (chat) {
        m_pinList->hide();
        m_pinList->setChat(*chat);
        if (chat->hasInvitation()) {
            m_draftController->saveAndClear();
            m_ui->stackedWidget->setCurrentWidget(m_ui->pageInvitation);
            m_ui->pageInvitation->setChat(*chat);
        } else {
            m_draftController->setChat(*chat);
            // The context learns of the chat before the feed is switched to it.
            if (bridge) {
                bridge->context().setChat(chat);
            }
            m_ui->pageFeed->setCurrentChat(chat);
            m_ui->stackedWidget->setCurrentWidget(m_ui->pageFeed);
            m_ui->pageInvitation->clear();
            // Must follow setCurrentChat(): the pending values act on the chat the feed holds at
            // that moment.
            applyPendingValues();
            // A docked conference covers the conversation only when it belongs to this very chat.
            // For any other chat the conversation stays in front while the conference goes on.
            if (!m_conferenceWidget->isUndocked() && m_conferenceWidget->hasActiveConference()
                && m_conferenceWidget->chatName() == chat->chatName()) {
                m_ui->stackedWidget->setCurrentWidget(m_conferenceWidget);
            }
        }
    } else {
        m_draftController->clear();
        m_pinList->clear();
        m_ui->pageInvitation->clear();
        m_ui->stackedWidget->setCurrentWidget(m_ui->pageFeed);
        m_ui->pageFeed->setCurrentChat(nullptr);
        if (bridge) {
            bridge->context().setChat(nullptr);
        }
    }
    // An ordinary chat has used these up already. The reset matters for an invitation or no chat,
    // where values left over would otherwise be applied to the next chat opened.
    m_forwardMessages.reset();
    m_selectMessageId.reset();
    m_inputText.reset();
}

// Gives the feed the forwarded messages and the text first, then scrolls: to the wanted message if
// there is one, otherwise to the end. The values are cleared afterwards, so each is applied once.
void ChatV2Widget::applyPendingValues()
{
    ChatFeedWidget* feed = m_ui->pageFeed;
    if (m_forwardMessages) {
        feed->setForwardMessages(*m_forwardMessages);
    }
    if (m_inputText) {
        feed->setInputText(*m_inputText);
    }
    if (m_selectMessageId) {
        feed->jumpToMessage(*m_selectMessageId);
    } else {
        feed->jumpToEnd();
    }
    m_forwardMessages.reset();
    m_selectMessageId.reset();
    m_inputText.reset();
}

// A chat that is still an invitation does not count, because the invitation page is shown for it
// and the feed does not hold it.
bool ChatV2Widget::isCurrentChat(const QString& name) const
{
    const ChatItem* current = m_ui->chatListWidget->currentChatItem();
    return current && current->chatName() == name && !current->hasInvitation();
}

void ChatV2Widget::openChatAndSelectMessage(const ChatV2::ChatName& name, ChatV2::MessageId id)
{
    // Read before the selection, because afterwards the chat would count as current in either
    // case. If it was shown already, no change of chat needs to be waited for and the value is
    // applied right here; otherwise the queued onChatChanged() does it.
    const bool already = isCurrentChat(name);
    // Without such a chat in the list nothing is stored, so no value is left pending for a
    // different chat.
    if (!m_ui->chatListWidget->setCurrentChat(name)) {
        return;
    }
    m_selectMessageId = id;
    if (already) {
        applyPendingValues();
    }
}

// Works like openChatAndSelectMessage(). The text is handed to the feed as input; nothing here
// sends it.
void ChatV2Widget::openChatAndSendText(const ChatV2::ChatName& name, const QString& text)
{
    const bool already = isCurrentChat(name);
    if (!m_ui->chatListWidget->setCurrentChat(name)) {
        return;
    }
    m_inputText = text;
    if (already) {
        applyPendingValues();
    }
}

void ChatV2Widget::openChatAndForwardMessages(const ChatV2::ChatName& name, const QList<MessageItem>& messages)
{
    const bool already = isCurrentChat(name);
    if (m_ui->chatListWidget->setCurrentChat(name)) {
        m_forwardMessages = messages;
        if (already) {
            applyPendingValues();
        }
        return;
    }
    // The chat is not listed yet, so it is created. The messages stay pending until the new chat
    // is listed, selected by selectWhenListed() and taken up by onChatChanged(). Without a bridge
    // startChat() returns false and nothing is kept.
    if (startChat(name)) {
        m_forwardMessages = messages;
    }
}

// Returns true once the creation has been requested, not once the chat exists; a failure reported
// later leaves the page as it is.
bool ChatV2Widget::startChat(const QString& userName)
{
    ChatManagerBridge* bridge = currentBridge();
    if (!bridge) {
        return false;
    }
    QString address = userName;
    // A bare name gets the domain of the session: "sales" becomes "sales", "@" and that domain. A
    // name that already has "@" is used unchanged.
    if (!address.contains(QLatin1Char('@'))) {
        address += QLatin1Char('@') + bridge->context().session().domain();
    }
    // The answer may come after the page or the account's bridge is gone, so both are held by
    // guarded pointers.
    QPointer<ChatV2Widget> self(this);
    QPointer<ChatManagerBridge> guardedBridge(bridge);
    QtPromise::resolve(bridge->createChat(address))
        .then([self, guardedBridge, address]() {
            if (self) {
                self->selectWhenListed(guardedBridge, address);
            }
        })
        .fail([]() {});
    return true;
}

// Selects the chat at once if the list has it, otherwise waits for it to be added. The connection
// sits in a shared pointer because the lambda has to end the very connection it runs from, whose
// handle exists only after connect() returns.
void ChatV2Widget::selectWhenListed(ChatManagerBridge* bridge, const QString& chatName)
{
    if (m_ui->chatListWidget->setCurrentChat(chatName) || !bridge || bridge != currentBridge()) {
        return;
    }
    // The server answers a creation before its event lists the new chat: the chat is opened
    // once it is listed (at most once, and only while the account stays the current one).
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection
        = connect(bridge, &ChatManagerBridge::chatAddedV2, this, [this, bridge, chatName, connection](ChatItem& item) {
              if (item.chatName() != chatName) {
                  return;
              }
              disconnect(*connection);
              if (bridge == currentBridge()) {
                  m_ui->chatListWidget->setCurrentChat(chatName);
              }
          });
    // Kept with the account's connections, so a change of account also ends the waiting.
    m_connections << *connection;
}

void ChatV2Widget::startGroup(const QList<QPair<QString, QString>>& users)
{
    if (!currentBridge()) {
        return;
    }
    QList<QString> names;
    for (const auto& user : users) {
        // Only the first string of each pair is passed on as the member; the second is not used.
        names << user.first;
    }
    onCreateGroup(names);
}

void ChatV2Widget::onCreateGroup(const QList<QString>& userNames)
{
    ChatManagerBridge* bridge = currentBridge();
    // One creation at a time: a request made while a controller exists is ignored. When the
    // controller has finished and been deleted, the guarded pointer turns null and the next
    // request is accepted.
    if (m_createGroupController || !bridge) {
        return;
    }
    m_createGroupController = new CreateGroupController(bridge, m_ui->stackedWidget, userNames, this);
    CreateGroupController* controller = m_createGroupController;
    connect(controller, &BasePageController::finished, controller, &QObject::deleteLater);
    QPointer<ChatV2Widget> self(this);
    // The file at photoPath is this handler's to dispose of: it is removed when there is no
    // manager, when the bridge has gone by the time the group exists, and when the creation fails.
    // Otherwise setChatPhoto() takes it over with RemoveAfterUpload. An empty path means there is
    // no photo. A new way out of this handler has to deal with the file too.
    connect(controller, &CreateGroupController::createGroup, this,
        [self](const QString& subject, const QList<QString>& members, const QString& photoPath,
            std::optional<QString> description) {
            ChatManagerBridge* current = self ? self->currentBridge() : nullptr;
            if (!current || !current->context().manager()) {
                if (!photoPath.isEmpty()) {
                    QFile::remove(photoPath);
                }
                return;
            }
            QPointer<ChatManagerBridge> guardedBridge(current);
            QtPromise::resolve(current->context().manager()->createGroup(subject, members, description))
                .then([self, guardedBridge, photoPath](const QString& chatName) {
                    if (!photoPath.isEmpty()) {
                        // The cropped photo is a private temporary file: it goes once uploaded.
                        if (guardedBridge) {
                            guardedBridge->setChatPhoto(
                                chatName, photoPath, ChatManagerBridge::PhotoFile::RemoveAfterUpload);
                        } else {
                            QFile::remove(photoPath);
                        }
                    }
                    // Outside the photo's branch, so the group is selected with or without a
                    // photo; if the page has gone, the photo is still dealt with above.
                    if (self) {
                        self->selectWhenListed(guardedBridge, chatName);
                    }
                })
                .fail([photoPath]() {
                    if (!photoPath.isEmpty()) {
                        QFile::remove(photoPath);
                    }
                });
        });
}

// Shows one info controller at a time and ignores a null chat. After finished() the pointer turns
// null only when the event loop deletes the controller, and a request before that is ignored as
// well.
void ChatV2Widget::onShowChatInfo(ChatItem* chat)
{
    if (m_chatViewController || !chat) {
        return;
    }
    m_chatViewController = new ChatViewController(chat, m_ui->stackedWidget, this);
    ChatViewController* controller = m_chatViewController;
    connect(controller, &ChatViewController::goToMessage, this, [this](ChatV2::MessageId id) {
        // The info goes before the jump. The pointer is cleared by hand because deleteLater()
        // alone would leave it set until the event loop runs.
        if (m_chatViewController) {
            m_chatViewController->deleteLater();
            m_chatViewController.clear();
        }
        m_ui->pageFeed->jumpToMessage(id);
    });
    connect(controller, &ChatViewController::call, this, &ChatV2Widget::startCall);
    connect(controller, qOverload<QString, QString>(&ChatViewController::chat), this,
        [this](const QString& userName, const QString&) { startChat(userName); });
    connect(controller, &ChatViewController::callNumber, this, &ChatV2Widget::callNumber);
    connect(controller, &ChatViewController::invite, this, &ChatV2Widget::inviteToChat);
    connect(
        controller, &ChatViewController::notify, this, [this](std::optional<int> duration) { toggleMute(duration); });
    connect(controller, &ChatViewController::leave, this, &ChatV2Widget::leaveCurrentChat);
    connect(controller, &ChatViewController::sendInviteLink, m_ui->pageFeed, &ChatFeedWidget::onForwardLink);
    connect(controller, &BasePageController::finished, controller, &QObject::deleteLater);
}

void ChatV2Widget::leaveCurrentChat()
{
    const int answer = StyledMessageBox::question(this, QStringLiteral("Maerlune"),
        tr("This chat will be deleted from your chat list. Proceed?"), QMessageBox::Yes | QMessageBox::No,
        QMessageBox::NoButton);
    if (answer != QMessageBox::Yes) {
        return;
    }
    // The chat and the bridge are looked up after the answer, since either may have gone while the
    // question was open.
    ChatItem* chat = m_ui->chatListWidget->currentChatItem();
    ChatManagerBridge* bridge = currentBridge();
    if (!chat || !bridge) {
        return;
    }
    bridge->deleteChat(chat->chatName());
}

void ChatV2Widget::onJumpToMessage(ChatV2::MessageId id)
{
    // The pinned list lies over the stack, so it slides away before the conversation shows the
    // result. Jumping, editing and replying do this; forwarding and removing leave the list open.
    hidePinnedMessages();
    m_ui->pageFeed->jumpToMessage(id);
}

void ChatV2Widget::onEditMessage(ChatV2::MessageId id)
{
    hidePinnedMessages();
    m_ui->pageFeed->editMessage(id);
}

void ChatV2Widget::onReplyToMessage(ChatV2::MessageId id)
{
    hidePinnedMessages();
    m_ui->pageFeed->replyToMessage(id);
}

void ChatV2Widget::onForwardMessages(const ChatV2::MessageIds& ids)
{
    m_ui->pageFeed->forwardMessages(ids);
}

void ChatV2Widget::onRemoveMessage(const ChatV2::MessageIds& ids)
{
    m_ui->pageFeed->deleteMessages(ids);
}

void ChatV2Widget::showPinnedMessages()
{
    // The list takes the size of the stack and slides in from its right edge. For a stack at x 300
    // with width 600, topRight() is 899 (left + width - 1), so the list travels from 899 to 300 in
    // 300 ms.
    const QRect area = m_ui->stackedWidget->geometry();
    // The list was made before setupUi() added the page's other children and therefore lies
    // beneath them until it is raised.
    m_pinList->raise();
    m_pinList->resize(area.size());
    WidgetAnimations::SlideIn(
        m_pinList, area.topRight(), area.topLeft(), std::chrono::milliseconds(300), QEasingCurve::InOutQuad);
}

void ChatV2Widget::hidePinnedMessages()
{
    // A list that is already hidden is left alone; otherwise it would be raised and animated for
    // nothing.
    if (!m_pinList->isVisible()) {
        return;
    }
    const QRect area = m_ui->stackedWidget->geometry();
    m_pinList->raise();
    m_pinList->resize(area.size());
    WidgetAnimations::SlideOut(
        m_pinList, area.topLeft(), area.topRight(), std::chrono::milliseconds(300), QEasingCurve::InCubic);
}

// Counts chats, not messages, for two tabs. Take four unread chats: a visible group, a hidden
// group, a visible personal chat and a hidden personal chat. Groups gets 1 and Hidden gets 2; the
// visible personal chat is in neither. Muted chats are counted here, unlike in unreadCount().
void ChatV2Widget::calculateUnreadChats()
{
    ChatManagerBridge* bridge = currentBridge();
    if (!bridge) {
        return;
    }
    // The page's own count (the sidebar's) is the bridges': they count on these same changes.
    qint64 groups = 0;
    qint64 hidden = 0;
    for (const ChatItem* chat : bridge->chatModel()->chatItems()) {
        if (!chat->hasUnread()) {
            continue;
        }
        if (chat->isGroupChat() && !chat->isHidden()) {
            ++groups;
        }
        if (chat->isHidden()) {
            ++hidden;
        }
    }
    m_ui->chatListWidget->setTabCounter(ChatListWidget::Tab::Groups, groups);
    m_ui->chatListWidget->setTabCounter(ChatListWidget::Tab::Hidden, hidden);
}

// Checked means collapsed. The list's present size is compared first because the button is also
// set from code to match the splitter; when both agree already, nothing is resized. Opening again
// gives the list its minimum hint width, not the width it had before.
void ChatV2Widget::onCollapseList(bool checked)
{
    const QList<int> sizes = m_ui->splitter->sizes();
    const int listSize = sizes.isEmpty() ? 0 : sizes.first();
    if (checked && listSize != 0) {
        m_ui->splitter->setSizes({ 0 });
    } else if (!checked && listSize == 0) {
        m_ui->splitter->setSizes({ m_ui->chatListWidget->minimumSizeHint().width() });
    }
}

// A positive @p width asks for at least that much for the conversation; zero or less gives the
// room back. With sizes 300 and 500 and a wish for 700, the total of 800 is split into 100 and
// 700. A wish above the total, such as 900, gives 0 and 800.
void ChatV2Widget::makeRoomForConversation(int width)
{
    QSplitter* splitter = m_ui->splitter;
    const QList<int> sizes = splitter->sizes();
    if (sizes.size() != 2) {
        return;
    }
    if (width <= 0) {
        // The old sizes return only if the splitter still stands as this method left it. If it was
        // moved since, the newer sizes stay and the remembered ones are just forgotten.
        if (!m_sizesBeforeRoom.isEmpty() && sizes == m_sizesForRoom) {
            splitter->setSizes(m_sizesBeforeRoom);
            m_ui->pageFeed->setButtonCollapseChecked(splitter->sizes().value(0) == 0);
        }
        m_sizesBeforeRoom.clear();
        m_sizesForRoom.clear();
        return;
    }
    if (sizes.at(1) >= width) {
        return;
    }
    const int total = sizes.at(0) + sizes.at(1);
    m_sizesBeforeRoom = sizes;
    // A list narrower than its least width collapses (the splitter's rule for it).
    splitter->setSizes({ std::max(0, total - width), std::min(total, width) });
    // Read back from the splitter instead of reusing the requested numbers, because it may have
    // collapsed the list or adjusted the sizes, and the later comparison needs the real ones.
    m_sizesForRoom = splitter->sizes();
    m_ui->pageFeed->setButtonCollapseChecked(m_sizesForRoom.value(0) == 0);
}

void ChatV2Widget::onSplitterMoved(int pos, int)
{
    // Position 0 puts the handle at the left edge, which means the list is collapsed.
    m_ui->pageFeed->setButtonCollapseChecked(pos == 0);
}

void ChatV2Widget::loadSettings()
{
    GuiApplicationSettings::instance()->loadSettings(
        QList<QObject*> { m_ui->splitter }, QStringLiteral("ChatV2"), false);
    const QList<int> sizes = m_ui->splitter->sizes();
    // The button is brought in line with the restored sizes by hand; an empty size list is treated
    // as collapsed.
    if (sizes.isEmpty() || sizes.first() == 0) {
        m_ui->pageFeed->setButtonCollapseChecked(true);
    }
}

void ChatV2Widget::saveSettings()
{
    GuiApplicationSettings::instance()->saveSettings(QList<QObject*> { m_ui->splitter }, false);
}

// Lets the user start typing without clicking into the composer: a printable key that reaches the
// page goes to the text editor. Enter, combinations with Ctrl and keys without text, such as the
// arrows, take their usual way.
bool ChatV2Widget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) {
        return ModuleWidget::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->modifiers().testFlag(Qt::ControlModifier)) {
        return ModuleWidget::eventFilter(watched, event);
    }
    const QString text = key->text();
    if (text.isEmpty()) {
        return ModuleWidget::eventFilter(watched, event);
    }
    const QChar first = text.at(0);
    // Keys such as Backspace and Escape do carry text, but a control character; this test keeps
    // them out of the editor. Only the first character is examined, though the whole text is
    // inserted.
    if (!first.isLetterOrNumber() && !first.isPunct() && !first.isSpace()) {
        return ModuleWidget::eventFilter(watched, event);
    }
    // The editor may be replaced with the composer: a pointer that went null is looked up again,
    // in the conversation pane (the conference window in the page's stack has a composer too).
    if (!m_textEdit) {
        m_textEdit = m_ui->pageFeed->findChild<ChatV2TextEdit*>();
    }
    auto* editor = qobject_cast<ChatV2TextEdit*>(m_textEdit.data());
    // While an invitation or the conference is in front of the stack, the conversation's editor is
    // not visible and the key is not taken.
    if (!editor || !editor->isVisible()) {
        return ModuleWidget::eventFilter(watched, event);
    }
    editor->setFocus(Qt::OtherFocusReason);
    // The key press was already delivered to the page, so moving the focus alone would lose this
    // first character. It is inserted by hand, and returning true ends the event; later keys go
    // straight to the editor.
    editor->insertPlainText(text);
    return true;
}
