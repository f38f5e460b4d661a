/*
 * Builds the chat panel from a QML feed, a composer and a header, and passes message operations on
 * to one FeedMessageActions object, with the panel as its host. The constructor makes the helper
 * objects, then the widgets, then the actions object that ties them together, and loads the feed's
 * QML last. After that the account arrives through setBridge or setContext, and the chat through
 * setCurrentChat, which rebinds every helper and the header. The actions object, the composer and
 * the feed share one ChatQmlConnector, so it has to outlive the QML view.
 */
#include "ConferenceChat.h"

#include "Ui_ConferenceChat.h"

#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/MessageInfoModel.h"
#include "Forms/ChatV2/MessageInfoProxyModel.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/InputWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/FeedMessageActions.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/FeedTimeZone.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/ChatQmlConnector.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/FeedQmlView.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/ModelController.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/WidgetMouseTracker.h"
#include "Forms/ChatV2/Widgets/Controllers/PagingController.h"
#include "Forms/ChatV2/Widgets/Controllers/ReadTimeoutController.h"
#include "Forms/ChatV2/Widgets/Controllers/WebSnippetController.h"
#include "Forms/UtilityClasses/ToolBarButton.h"
#include "Forms/UtilityClasses/WidgetFocusHandler.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QLabel>
#include <QQuickWidget>

ConferenceChat::ConferenceChat(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui_ConferenceChat)
{
    // The helpers are children of the panel, so Qt deletes them in the QWidget base destructor,
    // after the body of ~ConferenceChat has run. The connector must exist before the composer is
    // given it below.
    m_connector = new ChatQmlConnector(this);
    m_infoModel = new MessageInfoModel(this);
    m_infoProxy = new MessageInfoProxyModel(this);
    m_snippets = new WebSnippetController(this);
    m_readTimer = new ReadTimeoutController(this);
    m_paging = new PagingController(this);
    m_modelController = new ModelController(this);
    m_ui->setupUi(this);
    m_ui->inputWidget->setQmlConnector(m_connector);

    m_ui->tbClose->setIcon(LibFontAwesome::Glyph(0xF00D));
    connect(m_ui->tbClose, &QAbstractButton::clicked, this, &ConferenceChat::closeClicked);

    // The feed's menu shows the readers of the last fetched message, by name.
    m_infoProxy->setSourceModel(m_infoModel);
    m_infoProxy->setFilter(MessageInfoProxyModel::Read);
    m_infoProxy->sort(0, Qt::AscendingOrder);

    m_focusHandler = new WidgetFocusHandler(m_ui->quickWidget, this);
    // Files go to the conference chat through the composer only.
    m_ui->quickWidget->setAcceptDrops(false);
    // Qt offers a drop that a child does not take to its parent, so refusing it on the feed alone
    // would still let the panel receive it.
    setAcceptDrops(false);

    // Filled only after setupUi, because the feed and composer pointers do not exist before it.
    // The actions object gets the unfiltered m_infoModel, while the view further down gets
    // m_infoProxy over the same records.
    FeedMessageActions::Parts parts;
    parts.host = this;
    parts.feed = m_ui->quickWidget;
    parts.connector = m_connector;
    parts.input = m_ui->inputWidget;
    parts.readTimer = m_readTimer;
    parts.snippets = m_snippets;
    parts.infoModel = m_infoModel;
    m_actions = new FeedMessageActions(parts, this);
    // Signal to signal: the panel does not act on these requests itself but re-emits them for its
    // owner.
    connect(m_actions, &FeedMessageActions::originalMessageRequested, this, &ConferenceChat::jumpToOriginalMessage);
    connect(m_actions, &FeedMessageActions::forwardMessagesToChat, this, &ConferenceChat::forwardMessagesToChat);
    connect(m_ui->inputWidget, &InputWidget::error, this, &ConferenceChat::showFloatingText);

    m_actions->connectComposerAndFeed();
    ChatFeedQml::ViewSetup setup;
    setup.connector = m_connector;
    setup.modelController = m_modelController;
    setup.pagingController = m_paging;
    setup.messageInfoModel = m_infoProxy;
    setup.focusHandler = m_focusHandler;
    setup.isPinnedFeed = false;
    setup.timeZone = feedTimeZone();
    // The image providers follow the account: setContext installs them.
    m_mouseTracker = ChatFeedQml::setUp(*m_ui->quickWidget, setup, nullptr);
    // Loaded after setUp, so the objects the QML looks up by name, such as the connector, are in
    // place when its bindings are first evaluated.
    ChatFeedQml::load(*m_ui->quickWidget, ChatFeedQml::conversationFeedUrl());
}

ConferenceChat::~ConferenceChat()
{
    // The QML reads "$QmlConnector" while it is torn down: the view goes before the connector.
    delete m_ui->quickWidget;
    // Frees only the struct of pointers. The other widgets made by setupUi belong to the panel and
    // go with the QWidget base; the feed, deleted above, has already removed itself from the
    // panel's children.
    delete m_ui;
}

// Passes the bridge to the actions object before the context that comes from it. With a null
// bridge the context set earlier stays in place.
void ConferenceChat::setBridge(ChatManagerBridge* bridge)
{
    m_bridge = bridge;
    m_actions->setBridge(bridge);
    if (bridge) {
        setContext(&bridge->context());
    }
}

void ConferenceChat::setContext(ChatGlobalContext* context)
{
    m_context = context;
    m_actions->setContext(context);
    m_ui->inputWidget->setContext(context);
    // Completes the view setup, which the constructor ran with a null account.
    ChatFeedQml::setAccount(*m_ui->quickWidget, context);
}

void ConferenceChat::setCurrentChat(ChatItem* chat)
{
    if (!chat) {
        return; // the window always names the conference's chat
    }
    // Drops only the header connections made at the end of this method. Without this, a chat shown
    // earlier would keep rewriting the header, and binding the same chat twice would run each slot
    // twice per change. The stored handles can be disconnected even if the old chat has been
    // destroyed.
    for (const QMetaObject::Connection& connection : qAsConst(m_chatConnections)) {
        disconnect(connection);
    }
    m_chatConnections.clear();
    m_chat = chat;
    m_actions->setChat(chat);
    m_readTimer->setChat(chat);
    // The old chat's messages leave the connector before it is pointed at the new chat.
    m_connector->clearMessages();
    m_connector->setChat(*chat);
    m_paging->setChat(*chat);
    m_ui->inputWidget->setChat(chat);
    // The first unread id and the self flag reach the view before the model does, so they already
    // belong to this chat when its rows appear.
    ChatFeedQml::setChatProperties(*m_ui->quickWidget, chat->messageModel()->firstUnreadId(), chat->isSelf());
    m_modelController->setModel(chat->messageModel());

    // The signals connected below report only later changes, so the header is filled once by hand
    // with the current values.
    onAvatarChanged(chat->avatar());
    onDisplayNameChanged(chat->displayName());
    onParticipantsChanged(chat->info().nPeers());

    m_chatConnections << connect(chat, &ChatItem::avatarChanged, this, &ConferenceChat::onAvatarChanged)
                      << connect(chat, &ChatItem::displayNameChanged, this, &ConferenceChat::onDisplayNameChanged)
                      << connect(chat, &ChatItem::nPeersChanged, this, &ConferenceChat::onParticipantsChanged);
}

ChatItem* ConferenceChat::currentChat() const
{
    // Null until the first setCurrentChat, and null again once the chat is destroyed, since m_chat
    // is a QPointer.
    return m_chat;
}

// Header.

void ConferenceChat::onAvatarChanged(const QPixmap& avatar)
{
    QLabel* label = m_ui->lbAvatar;
    // A null avatar clears the label instead of being scaled. Otherwise the picture is stretched
    // to the label's size at the time of the call: 200x100 in a 40x40 label becomes 40x40, with
    // its proportions lost.
    label->setPixmap(
        avatar.isNull() ? QPixmap() : avatar.scaled(label->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void ConferenceChat::onDisplayNameChanged(const QString& displayName)
{
    m_ui->lbSubject->setText(displayName);
}

void ConferenceChat::onParticipantsChanged(qint64 value)
{
    m_ui->lbParticipants->setText(QStringLiteral("Participants: %1").arg(value));
}

// Message actions: the feed's shared actions, with the panel as their host.

void ConferenceChat::replyToMessage(ChatV2::MessageId id)
{
    m_actions->replyToMessage(id);
}

void ConferenceChat::editMessage(ChatV2::MessageId id)
{
    m_actions->editMessage(id);
}

void ConferenceChat::onEditLastMessage()
{
    // Takes no id: the actions object itself determines which message is the last one to edit.
    m_actions->editLastMessage();
}

void ConferenceChat::deleteMessages(const QList<qint64>& ids)
{
    m_actions->deleteMessages(ids);
}

void ConferenceChat::onDeleteEditMessage(qint64 messageId)
{
    m_actions->deleteEditMessage(messageId);
}

void ConferenceChat::forwardMessages(const QList<qint64>& ids)
{
    m_actions->forwardMessages(ids);
}

void ConferenceChat::jumpToMessage(ChatV2::MessageId id)
{
    // Shares the slot's path, so a jump asked for by the window and one requested through the slot
    // behave the same.
    onJumpToMessageRequested(id);
}

void ConferenceChat::onJumpToMessageRequested(ChatV2::MessageId id)
{
    m_actions->jumpToMessage(id);
}

void ConferenceChat::onJumpToOriginalMessageRquested(const ChatV2::ChatName& name, ChatV2::MessageId id)
{
    // Needs the chat's name as well as the id, unlike a jump within the current chat.
    m_actions->jumpToOriginalMessage(name, id);
}

void ConferenceChat::getMessageInfo(ChatV2::MessageId id)
{
    m_actions->getMessageInfo(id);
}

void ConferenceChat::showMessageInfo(ChatV2::MessageId id)
{
    m_actions->showMessageInfo(id);
}

void ConferenceChat::onMessageEnteredView(ChatV2::MessageId id)
{
    m_actions->messageEnteredView(id);
}

void ConferenceChat::showFloatingText(const QString& text)
{
    // Also the target of the composer's error signal, so its errors appear the same way as the
    // panel's own texts.
    m_actions->showFloatingText(text);
}

// What the panel owns.

InputWidget* ConferenceChat::inputWidget() const
{
    return m_ui->inputWidget;
}

QQuickWidget* ConferenceChat::feedView() const
{
    // The panel keeps ownership, and its destructor deletes this view ahead of the other widgets,
    // so a caller must not hold the pointer beyond the panel's life.
    return m_ui->quickWidget;
}

QLabel* ConferenceChat::subjectLabel() const
{
    return m_ui->lbSubject;
}

QLabel* ConferenceChat::participantsLabel() const
{
    return m_ui->lbParticipants;
}

QLabel* ConferenceChat::avatarLabel() const
{
    return m_ui->lbAvatar;
}

ToolBarButton* ConferenceChat::closeButton() const
{
    return m_ui->tbClose;
}

QWidget* ConferenceChat::overlay() const
{
    return m_actions->overlay();
}

QString ConferenceChat::lastFloatingText() const
{
    return m_actions->lastFloatingText();
}

QList<QPair<qint64, qint64>> ConferenceChat::lastJumpReads() const
{
    return m_actions->lastJumpReads();
}

QList<ChatV2::MessageInfoAtom> ConferenceChat::messageInfoRecords() const
{
    return m_actions->messageInfoRecords();
}
