#include "ChatFeedWidget.h"

#include "ChatHeaderWidget.h"
#include "Conference/Access/ConferenceAccess.h"
#include "FeedChecks.h"
#include "FeedTimeZone.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/DragDropTipWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/InputWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/LocalFiles.h"
#include "MessageDeleteConfirmationWidget.h"
#include "MessageInfoWidget.h"
#include "PinWidget.h"
#include "SearchResultsWidget.h"
#include "Ui_ChatFeedWidget.h"

#include "ChatV2/ChatManager.h"
#include "ChatV2/Manager/ResponseException.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/Database/AsyncMessageDbProvider.h"
#include "Forms/ChatV2/Database/DatabaseService.h"
#include "Forms/ChatV2/MessageInfoModel.h"
#include "Forms/ChatV2/MessageInfoProxyModel.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Forms/ChatV2/Widgets/BasicComponentWidgets/MediaViewerWindowChatV2.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/AudioPlayerHelper.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/ChatQmlConnector.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/FeedQmlView.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/ModelController.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/WidgetMouseTracker.h"
#include "Forms/ChatV2/Widgets/Controllers/PagingController.h"
#include "Forms/ChatV2/Widgets/Controllers/ReadTimeoutController.h"
#include "Forms/ChatV2/Widgets/Controllers/WebSnippetController.h"
#include "Forms/ChatV2/Widgets/Utils/ChatSelectorWidget.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/OverlayWidget.h"
#include "Forms/UtilityClasses/TextBubbleWidget.h"
#include "Forms/UtilityClasses/WidgetAnimations.h"
#include "Forms/UtilityClasses/WidgetFocusHandler.h"
#include "Logging/LoggerRegistry.h"
#include "Transactions/QtPromise/QPromise.h"

#include <LibUi/ToolbarButton.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMediaPlayer>
#include <QMimeData>
#include <QPainter>
#include <QQuickWidget>
#include <QStackedWidget>
#include <QStyleOption>
#include <QUrl>

#include <algorithm>
#include <chrono>

namespace {

Kestrune::Logger feedLog()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

/// The local files among the drag's addresses, in the drag's order.
QStringList droppedFiles(const QMimeData* mime)
{
    QStringList files;
    if (!mime) {
        return files;
    }
    for (const QUrl& url : mime->urls()) {
        if (!url.isLocalFile()) {
            continue;
        }
        // Regular files only: folders, sockets, pipes and devices are refused.
        const QFileInfo info(url.toLocalFile());
        if (ComposerFiles::isRegularFile(info.filePath())) {
            files << info.filePath();
        }
    }
    return files;
}

} // namespace

ChatFeedWidget::ChatFeedWidget(QWidget* parent)
    : LibUi::Widget(parent)
    , m_ui(new Ui_ChatFeedWidget)
{
    // Steps in the order the pane needs them: the controllers first, then the form and the feed.
    m_player = new QMediaPlayer(this);
    AudioPlayerHelper::SetPlayer(m_player);
    m_connector = new ChatQmlConnector(this);
    m_infoModel = new MessageInfoModel(this);
    m_infoProxy = new MessageInfoProxyModel(this);
    m_infoProxy->setSourceModel(m_infoModel);
    m_snippets = new WebSnippetController(this);
    m_readTimer = new ReadTimeoutController(this);
    m_paging = new PagingController(this);
    m_modelController = new ModelController(this);
    m_ui->setupUi(this);

    auto* tip = new DragDropTipWidget(this);
    tip->setObjectName(QStringLiteral("dropTip"));
    tip->setText(tr("Drag-n-drop your files to this area"), QString());
    tip->hide();
    m_dropTip = tip;

    m_ui->btnCollapseList->setCheckable(true);
    // Without a glyph the button would be an empty patch at the toolbar's start.
    m_ui->btnCollapseList->setFontAwesomeIcon(LibFontAwesome::Glyph(0xF0C9));
    connect(m_ui->btnCollapseList, &LibUi::ToolbarButton::toggled, this, &ChatFeedWidget::buttonCollapseToggled);
    connect(m_ui->chatHeaderWidget, &ChatHeaderWidget::clicked, this, &ChatFeedWidget::onHeaderClicked);
    connect(m_ui->chatHeaderWidget, &ChatHeaderWidget::searchStart, this, [this](const QString& text) {
        m_ui->widgetSearchResults->show();
        m_ui->widgetSearchResults->search(text);
    });
    connect(m_ui->chatHeaderWidget, &ChatHeaderWidget::searchClosed, this, [this]() {
        m_ui->widgetSearchResults->hide();
        m_ui->widgetSearchResults->clear();
    });
    connect(m_ui->widgetSearchResults, &SearchResultsWidget::jumpToMessage, this,
        &ChatFeedWidget::onJumpToMessageRequested);
    connect(m_ui->widgetPinnedMessages, &PinWidget::jumpToMessage, this, &ChatFeedWidget::onJumpToMessageRequested);
    connect(m_ui->widgetPinnedMessages, &PinWidget::showMessages, this, &ChatFeedWidget::showPinnedMessages);
    connect(m_ui->tbCreateConference, &LibUi::ToolbarButton::clicked, this, &ChatFeedWidget::onCreateConference);
    connect(m_ui->btnJoinConference, &QAbstractButton::clicked, this, &ChatFeedWidget::onJoinConference);
    connect(m_ui->inputWidget, &InputWidget::error, this, &ChatFeedWidget::showFloatingText);
    connect(m_ui->inputWidget, &InputWidget::openChat, this, &ChatFeedWidget::openChat);
    connect(m_connector, &ChatQmlConnector::imagePreviewRequested, this,
        [this](const MessageItem& message, const ChatV2::AttachmentId& fileId) {
            if (!m_chat) {
                return;
            }
            auto* viewer = new MediaViewerWindowChatV2(*m_chat, message, fileId);
            viewer->show();
        });
    connect(m_connector, &ChatQmlConnector::linkRefused, this, [this](const QString& link, const QString& text) {
        Q_UNUSED(link)
        showFloatingText(text);
    });
    m_ui->inputWidget->setQmlConnector(m_connector);

    setQmlProperties();
    makeInputConnections();
    makeQmlConnections();
    showPlaceholders(true);
    setAcceptDrops(false);
}

ChatFeedWidget::~ChatFeedWidget()
{
    // The QML reads "$QmlConnector" while it is torn down: the view goes before the connector.
    delete m_ui->quickWidget;
    if (AudioPlayerHelper::Player() == m_player) {
        AudioPlayerHelper::SetPlayer(nullptr);
    }
    delete m_ui;
}

void ChatFeedWidget::setQmlProperties()
{
    ChatFeedQml::ViewSetup setup;
    setup.connector = m_connector;
    setup.modelController = m_modelController;
    setup.pagingController = m_paging;
    setup.messageInfoModel = m_infoProxy;
    setup.focusHandler = m_focusHandler = new WidgetFocusHandler(m_ui->quickWidget, this);
    setup.isPinnedFeed = false;
    setup.timeZone = feedTimeZone();
    m_mouseTracker = ChatFeedQml::setUp(*m_ui->quickWidget, setup, m_context);
    ChatFeedQml::load(*m_ui->quickWidget, ChatFeedQml::conversationFeedUrl());
}

void ChatFeedWidget::setQmlImageProviders()
{
    ChatFeedQml::setAccount(*m_ui->quickWidget, m_context);
}

void ChatFeedWidget::makeInputConnections()
{
    InputWidget* input = m_ui->inputWidget;
    connect(input, &InputWidget::forwardMessages, this, &ChatFeedWidget::forwardMessages);
    connect(input, &InputWidget::deleteMessages, this, &ChatFeedWidget::deleteMessages);
    connect(input, &InputWidget::deleteEditMessage, this, &ChatFeedWidget::onDeleteEditMessage);
    connect(input, &InputWidget::editLastMessage, this, &ChatFeedWidget::onEditLastMessage);
}

void ChatFeedWidget::makeQmlConnections()
{
    connect(m_connector, &ChatQmlConnector::messageReply, this, &ChatFeedWidget::replyToMessage);
    connect(m_connector, &ChatQmlConnector::messageForward, this,
        [this](ChatV2::MessageId id) { forwardMessages({ id }); });
    connect(
        m_connector, &ChatQmlConnector::messageRemove, this, [this](ChatV2::MessageId id) { deleteMessages({ id }); });
    connect(m_connector, &ChatQmlConnector::messageEdit, this, &ChatFeedWidget::editMessage);
    connect(m_connector, &ChatQmlConnector::markAsRead, this, &ChatFeedWidget::onMessageEnteredView);
    connect(m_connector, &ChatQmlConnector::jumpToMessage, this, &ChatFeedWidget::jumpToMessage);
    connect(
        m_connector, &ChatQmlConnector::jumpToOriginalMessage, this, &ChatFeedWidget::onJumpToOriginalMessageRquested);
    connect(m_connector, &ChatQmlConnector::getMessageInfo, this, &ChatFeedWidget::getMessageInfo);
    connect(m_connector, &ChatQmlConnector::showMessageInfo, this, &ChatFeedWidget::showMessageInfo);
    connect(m_connector, &ChatQmlConnector::requestJumpToMessage, this, &ChatFeedWidget::onJumpToMessageRequested);
}

void ChatFeedWidget::setContext(ChatGlobalContext* context)
{
    if (!FEED_CHECK(context != nullptr, "context", "Context must be valid!")) {
        return;
    }
    m_context = context;
    m_ui->inputWidget->setContext(context);
    m_ui->chatHeaderWidget->setContext(context);
    showPlaceholders(true);
    setQmlImageProviders();
}

void ChatFeedWidget::setBridge(ChatManagerBridge* bridge)
{
    if (!FEED_CHECK(bridge != nullptr, "bridge", "Bridge must be valid!")) {
        return;
    }
    m_bridge = bridge;
    if (!bridge->hasConferences()) {
        m_ui->tbCreateConference->hide();
        m_ui->frameJoinConference->hide();
    }
    m_ui->widgetSearchResults->hide();
    m_ui->widgetSearchResults->clear();
    disconnect(m_bridgeConnection);
    m_bridgeConnection
        = connect(bridge, &ChatManagerBridge::syncStateChanged, this, &ChatFeedWidget::onConferenceChanged);
}

void ChatFeedWidget::showPlaceholders(bool show)
{
    if (show) {
        m_ui->stackedWidgetHeader->setCurrentWidget(m_ui->lblEmptyHeader);
        m_ui->stackedWidgetFeed->setCurrentWidget(m_ui->lblEmptyFeed);
        m_ui->widgetPinnedMessages->hide();
    } else {
        m_ui->stackedWidgetHeader->setCurrentWidget(m_ui->chatHeaderWidget);
        m_ui->stackedWidgetFeed->setCurrentWidget(m_ui->pageFeed);
    }
}

void ChatFeedWidget::setCurrentChat(ChatItem* chat)
{
    m_connector->clearMessages();
    disconnect(m_pinnedConnection);
    m_chat = chat;
    m_readTimer->setChat(chat);
    // Without a bridge and a context there is nothing a chat could be shown with.
    const bool shown = chat && m_context && m_bridge;
    showPlaceholders(!shown);
    setAcceptDrops(shown);
    m_ui->widgetPinnedMessages->setVisible(shown && chat->hasPinnedMessages());
    m_ui->widgetSearchResults->hide();
    m_ui->chatHeaderWidget->closeSearch();
    if (!shown) {
        m_paging->clear();
        m_modelController->setModel(nullptr);
        onConferenceChanged();
        return;
    }
    m_paging->setChat(*chat);
    m_ui->widgetSearchResults->setChat(*chat);
    m_ui->widgetSearchResults->setBridge(m_bridge);
    m_pinnedConnection
        = connect(chat, &ChatItem::pinnedMessagesChanged, this, &ChatFeedWidget::onPinnedMessagesChanged);
    m_ui->widgetPinnedMessages->setChat(chat->hasPinnedMessages() ? chat : nullptr);
    m_ui->inputWidget->setChat(chat);
    m_ui->chatHeaderWidget->setChat(chat);
    m_connector->setChat(*chat);
    ChatFeedQml::setChatProperties(*m_ui->quickWidget, chat->messageModel()->firstUnreadId(), chat->isSelf());
    m_modelController->setModel(chat->messageModel());
    disconnect(m_peersConnection);
    m_peersConnection = connect(chat, &ChatItem::nPeersChanged, this, &ChatFeedWidget::onConferenceChanged);
    onConferenceChanged();
}

QString ChatFeedWidget::currentChatName() const
{
    return m_chat ? m_chat->chatName() : QString();
}

void ChatFeedWidget::onPinnedMessagesChanged(const ChatV2::MessageIds& ids)
{
    m_ui->widgetPinnedMessages->setChat(ids.isEmpty() ? nullptr : m_chat.data());
    m_ui->widgetPinnedMessages->setVisible(!ids.isEmpty());
}

void ChatFeedWidget::onConferenceChanged()
{
    m_ui->tbCreateConference->hide();
    m_ui->frameJoinConference->hide();
    if (!m_chat) {
        return;
    }
    const ChatV2::ChatInfo info = m_chat->info();
    const ConferenceAccess* conference = ConferenceAccess::instance();
    const bool active = conference && conference->hasActiveConference();
    const bool ours = conference && conference->chatName() == m_chat->chatName();
    if (info.role() == ChatV2::MemberRole::Owner && (!info.hasConference() || ours)) {
        m_ui->tbCreateConference->show();
        m_ui->tbCreateConference->setEnabled(!active);
    } else if (info.hasConference()) {
        m_ui->frameJoinConference->show();
        m_ui->btnJoinConference->setEnabled(!active);
        const QString subject = info.conferenceData().subject;
        m_ui->lblConferenceText->setText(tr("Conference") + QStringLiteral(" \u00AB")
            + (subject.isNull() ? m_chat->displayName() : subject) + QStringLiteral("\u00BB"));
    }
}

void ChatFeedWidget::onCreateConference()
{
    if (ConferenceAccess* conference = ConferenceAccess::instance(); conference && m_chat) {
        conference->createConference(m_chat);
    }
}

void ChatFeedWidget::onJoinConference()
{
    if (ConferenceAccess* conference = ConferenceAccess::instance(); conference && m_chat) {
        conference->joinToConference(m_chat);
    }
}

void ChatFeedWidget::jumpToEnd()
{
    Q_EMIT m_connector->jumpToEnd();
}

void ChatFeedWidget::setForwardMessages(const QList<MessageItem>& messages)
{
    m_ui->inputWidget->setForward(messages);
}

void ChatFeedWidget::setInputText(const QString& text)
{
    m_ui->inputWidget->setText(text);
}

void ChatFeedWidget::setButtonCollapseChecked(bool checked)
{
    m_ui->btnCollapseList->setChecked(checked);
}

LibUi::ToolbarButton* ChatFeedWidget::undockButton() const
{
    return m_ui->btnUndock;
}

void ChatFeedWidget::onHeaderClicked()
{
    Q_EMIT showChatInfo(m_chat);
}

void ChatFeedWidget::showFloatingText(const QString& text)
{
    m_lastFloatingText = text;
    SpawnMessageBubble(m_ui->quickWidget, text);
}

// Drag and drop of files.

bool ChatFeedWidget::canDropFiles(const QMimeData* mime)
{
    return !droppedFiles(mime).isEmpty();
}

void ChatFeedWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_chat && m_chat->capabilities().canSendFiles() && canDropFiles(event->mimeData())) {
        m_dropTip->setGeometry(m_ui->stackedWidgetFeed->geometry());
        m_dropTip->raise();
        WidgetAnimations::FadeIn(m_dropTip, std::chrono::milliseconds(250));
        event->acceptProposedAction();
        return;
    }
    event->ignore();
}

void ChatFeedWidget::dragLeaveEvent(QDragLeaveEvent* event)
{
    Q_UNUSED(event)
    WidgetAnimations::FadeOut(m_dropTip, std::chrono::milliseconds(250));
}

void ChatFeedWidget::dropEvent(QDropEvent* event)
{
    m_dropTip->hide();
    event->acceptProposedAction();
    for (const QString& path : droppedFiles(event->mimeData())) {
        m_ui->inputWidget->addAttachment(path);
    }
}

// Overlays.

void ChatFeedWidget::showOverlay(QWidget* content, bool stretchWidth)
{
    closeOverlay();
    auto* overlay = new OverlayWidget(content, this);
    overlay->setStretchWidth(stretchWidth);
    m_overlay = overlay;
    overlay->show();
}

void ChatFeedWidget::closeOverlay()
{
    if (m_overlay) {
        m_overlay->close();
        m_overlay = nullptr;
    }
}

void ChatFeedWidget::openForwardPicker(std::function<void(const QString&, const QString&)> chosen)
{
    auto* picker = new ChatSelectorWidget(*m_context);
    connect(picker, &ChatSelectorWidget::userSelected, this,
        [this, chosen](const QString& userName, const QString& displayName) {
            chosen(userName, displayName);
            closeOverlay();
        });
    showOverlay(picker, true);
}

// Message actions.

void ChatFeedWidget::forwardMessages(const QList<long long>& ids)
{
    if (!FEED_CHECK(m_bridge, "_bridge", "Bridge must be initialized!")
        || !FEED_CHECK(m_context, "_context", "Context must be initialized!") || !m_chat) {
        return;
    }
    QList<long long> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    QList<MessageItem> items;
    for (long long id : qAsConst(sorted)) {
        items << m_chat->messageModel()->messageItem(id);
    }
    const QString current = m_chat->chatName();
    openForwardPicker([this, items, current](const QString& userName, const QString& displayName) {
        m_connector->clearMessages();
        if (userName == m_context->session().userName()) {
            for (const MessageItem& item : items) {
                ForwardActionPayload payload;
                payload.targetChatName = userName;
                payload.displayName = displayName;
                payload.fromChatName = item.chatName();
                payload.messageId = item.id();
                if (m_bridge) {
                    m_bridge->forwardMessages(payload);
                }
            }
        } else if (userName == current) {
            setForwardMessages(items);
        } else {
            Q_EMIT forwardMessagesToChat(userName, items);
        }
    });
}

void ChatFeedWidget::deleteMessages(const QList<long long>& ids)
{
    if (!FEED_CHECK(m_bridge, "_bridge", "Bridge must be initialized!")
        || !FEED_CHECK(m_context, "_context", "Context must be initialized!") || !m_chat || ids.isEmpty()) {
        return;
    }
    const QString own = m_context->session().userName();
    bool forEveryone = m_chat->capabilities().canDeleteMessage();
    QString chatName;
    for (long long id : ids) {
        const ChatV2::Message message = m_chat->message(id).toMessage();
        if (chatName.isEmpty()) {
            chatName = message.chatName;
        }
        if (message.sender.userName() != own || message.deleted) {
            forEveryone = false;
        }
    }
    if (chatName.isEmpty()) {
        chatName = m_chat->chatName();
    }
    auto* confirmation = new MessageDeleteConfirmationWidget(
        forEveryone ? MessageDeleteConfirmationWidget::ForEveryone : MessageDeleteConfirmationWidget::ForMe);
    connect(confirmation, &MessageDeleteConfirmationWidget::finished, this, [this, confirmation, chatName, ids]() {
        const int result = confirmation->result();
        if (result != 0) {
            ChatManagerBridge::DeleteMessagesPayload payload;
            payload.chatName = chatName;
            payload.ids = ids;
            payload.globally = result == 2;
            if (ChatManagerBridge* bridge = m_context ? m_context->bridge() : m_bridge.data()) {
                bridge->deleteMessages(payload);
            }
            m_connector->clearMessages();
        }
        closeOverlay();
    });
    showOverlay(confirmation, false);
}

void ChatFeedWidget::onDeleteEditMessage(qlonglong messageId)
{
    if (!FEED_CHECK(m_bridge, "_bridge", "Bridge must be initialized!")
        || !FEED_CHECK(m_context, "_context", "Context must be initialized!") || !m_chat) {
        return;
    }
    const MessageItem item = m_chat->message(messageId);
    auto* confirmation = new MessageDeleteConfirmationWidget(MessageDeleteConfirmationWidget::ForMe);
    connect(confirmation, &MessageDeleteConfirmationWidget::finished, this, [this, confirmation, item]() {
        if (confirmation->result() != 0) {
            ChatManagerBridge::DeleteMessagesPayload payload;
            payload.chatName = item.chatName();
            payload.ids = { item.id() };
            payload.globally = true;
            if (ChatManagerBridge* bridge = m_context ? m_context->bridge() : m_bridge.data()) {
                bridge->deleteMessages(payload);
            }
            m_connector->clearMessages();
            m_ui->inputWidget->clear();
        }
        closeOverlay();
    });
    showOverlay(confirmation, false);
}

void ChatFeedWidget::replyToMessage(ChatV2::MessageId id)
{
    if (m_chat) {
        m_ui->inputWidget->setReply(m_chat->messageModel()->messageItem(id));
    }
}

void ChatFeedWidget::editMessage(ChatV2::MessageId id)
{
    if (m_chat) {
        m_ui->inputWidget->setEdit(m_chat->messageModel()->messageItem(id));
    }
}

void ChatFeedWidget::onEditLastMessage()
{
    if (!m_chat) {
        return;
    }
    const MessageItem item = m_chat->messageModel()->lastEditableItem();
    if (!item.isNull() && !item.isLocal()) {
        editMessage(item.id());
    }
}

void ChatFeedWidget::jumpToMessage(ChatV2::MessageId id)
{
    onJumpToMessageRequested(id);
}

void ChatFeedWidget::onJumpToMessageRequested(ChatV2::MessageId id)
{
    if (!m_chat || !m_bridge) {
        return;
    }
    MessageItemModel* model = m_chat->messageModel();
    const int row = model->messageItemIndex(id);
    if (row >= 0) {
        KLOG_DEBUG(feedLog(), "Jumping to Message id={}, row={}", id, row);
        Q_EMIT m_connector->jumpToRow(row);
        return;
    }
    const MessageItem first = model->firstMessageItem();
    const qint64 firstId = first.isNull() ? id + 21 : first.id();
    const qint64 lower = id - 20 <= 0 ? 1 : id - 20;
    const qint64 upper = qMin(id + 20, firstId - 1);
    KLOG_DEBUG(feedLog(), "Reading messages from {} to {}...", lower, upper);
    m_jumpReads.clear();
    m_jumpReads << qMakePair(lower, upper);
    AsyncMessageDbProvider* provider = m_bridge->database().messageProvider(m_chat->chatName());
    if (!provider) {
        return;
    }
    const QPointer<ChatItem> chat(m_chat);
    const QPointer<ChatFeedWidget> self(this);
    const auto lookUp = [self, chat, id, upper, firstId]() {
        if (!self || !chat) {
            return;
        }
        const int found = chat->messageModel()->messageItemIndex(id);
        if (found >= 0) {
            KLOG_DEBUG(feedLog(), "Jumping to Message id={}, row={}", id, found);
            Q_EMIT self->m_connector->jumpToRow(found);
        } else {
            KLOG_DEBUG(feedLog(), "Failed to find Message with id={}", id);
            Q_EMIT self->m_connector->jumpToEnd();
            self->showFloatingText(tr("Message is not found"));
        }
        // Then the gap between the window and what was loaded already.
        self->fillGap(chat, upper + 1, firstId - 1);
    };
    QtPromise::resolve(provider->selectBetween(lower, upper))
        .each([chat](const ChatV2::Message& message) {
            if (chat) {
                chat->messageModel()->createItem(message);
            }
        })
        .finally(lookUp);
}

void ChatFeedWidget::fillGap(QPointer<ChatItem> chat, qint64 from, qint64 to)
{
    // A jump far back would otherwise ask for thousands of small ranges at once; a few large
    // reads, one after the other, fill the same gap and keep the feed responsive in between.
    if (!chat || from > to || !m_bridge) {
        return;
    }
    AsyncMessageDbProvider* provider = m_bridge->database().messageProvider(chat->chatName());
    if (!provider) {
        return;
    }
    const qint64 end = qMin(from + GapReadSize - 1, to);
    m_jumpReads << qMakePair(from, end);
    const QPointer<ChatFeedWidget> self(this);
    QtPromise::resolve(provider->selectBetween(from, end))
        .each([chat](const ChatV2::Message& message) {
            if (chat) {
                chat->messageModel()->createItem(message);
            }
        })
        .finally([self, chat, end, to]() {
            if (self) {
                self->fillGap(chat, end + 1, to);
            }
        });
}

void ChatFeedWidget::onJumpToOriginalMessageRquested(const ChatV2::ChatName& name, ChatV2::MessageId id)
{
    if (m_bridge && m_bridge->chatModel() && m_bridge->chatModel()->hasChatItem(name)) {
        Q_EMIT jumpToOriginalMessage(name, id);
    } else {
        showFloatingText(tr("Chat is not found"));
    }
}

void ChatFeedWidget::getMessageInfo(ChatV2::MessageId id)
{
    if (!m_chat) {
        return;
    }
    const MessageItem item = m_chat->message(id);
    if (item.isNull()) {
        KLOG_WARNING(feedLog(), "{}: null message {}", m_chat->chatName().toStdString(), id);
        return;
    }
    if (item.isLocal() || !item.isFromMe()) {
        return;
    }
    m_infoModel->clearData();
    m_infoRecords.clear();
    const ChatGlobalContext* context = m_chat->context();
    ChatV2::ChatManager* manager = context ? context->manager() : nullptr;
    if (!manager) {
        Q_EMIT m_connector->messageInfoReceived();
        return;
    }
    const QPointer<ChatFeedWidget> self(this);
    QtPromise::resolve(manager->getMessageInfo(m_chat->chatName(), id))
        .then([self](const QList<ChatV2::MessageInfoAtom>& records) {
            if (self) {
                self->m_infoRecords = records;
                self->m_infoModel->addData(records);
            }
        })
        .fail([](const ChatV2::ResponseException& error) { KLOG_DEBUG(feedLog(), "{}", error.text().toStdString()); })
        .finally([self]() {
            if (self) {
                Q_EMIT self->m_connector->messageInfoReceived();
            }
        });
}

void ChatFeedWidget::showMessageInfo(ChatV2::MessageId id)
{
    Q_UNUSED(id) // the records are those of the last getMessageInfo
    showOverlay(new MessageInfoWidget(m_infoRecords), true);
}

void ChatFeedWidget::onForwardLink(const QString& link)
{
    if (!FEED_CHECK(!link.isEmpty(), "!link.isEmpty()", "Link is empty!") || !m_context) {
        return;
    }
    openForwardPicker([this, link](const QString& userName, const QString& displayName) {
        Q_UNUSED(displayName)
        Q_EMIT startChat(userName, link);
        m_connector->clearMessages();
    });
}

void ChatFeedWidget::onMessageEnteredView(ChatV2::MessageId id)
{
    if (!m_chat) {
        return;
    }
    const MessageItem item = m_chat->message(id);
    if (item.isNull()) {
        return;
    }
    if (!item.isFromMe() && window()->isActiveWindow()) {
        // Nothing is read while an overlay or another window covers the middle of the pane.
        const QPoint centre = mapToGlobal(rect().center());
        const QWidget* onTop = QApplication::widgetAt(centre);
        // The overlays of the pane are its children, yet they cover the feed.
        const bool covered = m_overlay && (onTop == m_overlay || m_overlay->isAncestorOf(onTop));
        if (onTop && !covered && (onTop == this || isAncestorOf(onTop))) {
            m_readTimer->setMessageId(id);
        }
    }
    m_snippets->enqueue(item);
}
