/*
 * Builds the conversation pane and joins its parts: header, search results, pinned bar, QML feed,
 * composer and conference controls. The constructor makes the controllers and loads the feed;
 * setContext() and setBridge() then have to come before setCurrentChat(), because a chat is shown
 * only when all three are there. setCurrentChat() hands the chat to each part and replaces the
 * connections to the previous one. Message actions are passed on to m_actions, and
 * onConferenceChanged() works out the conference controls anew from the current state each time.
 */
#include "ChatFeedWidget.h"

#include "ChatHeaderWidget.h"
#include "Conference/Access/ConferenceAccess.h"
#include "FeedChecks.h"
#include "FeedTimeZone.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/DragDropTipWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/InputWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/LocalFiles.h"
#include "PinWidget.h"
#include "SearchResultsWidget.h"
#include "Ui_ChatFeedWidget.h"

#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItemModel.h"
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
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/WidgetAnimations.h"
#include "Forms/UtilityClasses/WidgetFocusHandler.h"

#include <LibUi/ToolbarButton.h>

#include <QDragEnterEvent>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMediaPlayer>
#include <QMimeData>
#include <QPainter>
#include <QQuickWidget>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyleOption>
#include <QUrl>

#include <algorithm>
#include <chrono>

namespace {
/// The least width of the feed while the search results stand beside it.
constexpr int FeedWidthBesideSearch = 320;
} // namespace

namespace {

/// The local files among the drag's addresses, in the drag's order.
QStringList droppedFiles(const QMimeData* mime)
{
    // Both the test while dragging (canDropFiles) and the drop itself use this list, so they agree
    // on what counts as a file. Two files dragged together with a folder give two paths; a drag
    // without data gives none.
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
    // The player is registered in a place shared beyond this pane, which is why the destructor has
    // to withdraw it.
    AudioPlayerHelper::SetPlayer(m_player);
    m_connector = new ChatQmlConnector(this);
    m_infoModel = new MessageInfoModel(this);
    m_infoProxy = new MessageInfoProxyModel(this);
    // The feed's QML is given the proxy, while the message actions get the source model beneath
    // it.
    m_infoProxy->setSourceModel(m_infoModel);
    m_snippets = new WebSnippetController(this);
    m_readTimer = new ReadTimeoutController(this);
    m_paging = new PagingController(this);
    m_modelController = new ModelController(this);
    // The form's widgets exist only after this call. The parts handed to the message actions below
    // include the feed view and the composer, so this order must stay.
    m_ui->setupUi(this);
    FeedMessageActions::Parts parts;
    parts.host = this;
    parts.feed = m_ui->quickWidget;
    parts.connector = m_connector;
    parts.input = m_ui->inputWidget;
    parts.readTimer = m_readTimer;
    parts.snippets = m_snippets;
    parts.infoModel = m_infoModel;
    m_actions = new FeedMessageActions(parts, this);
    connect(m_actions, &FeedMessageActions::originalMessageRequested, this, &ChatFeedWidget::jumpToOriginalMessage);
    connect(m_actions, &FeedMessageActions::forwardMessagesToChat, this, &ChatFeedWidget::forwardMessagesToChat);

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
        // isHidden() asks whether the results were hidden explicitly. isVisible() would also be
        // false while a parent is not on screen. The widths are thus set up only when the search
        // opens, and further searches just run.
        if (m_ui->widgetSearchResults->isHidden()) {
            // The results take their own width beside the feed, and the feed keeps a readable
            // width: the page asks for both, so that what stands beside it (the chat list)
            // narrows instead of the feed.
            m_ui->frameFeed->setMinimumWidth(FeedWidthBesideSearch);
            m_ui->widgetSearchResults->show();
            // The room first (the page narrows the chat list), then the share of the results.
            const int margins = width() - m_ui->frameFeedAndSearch->width();
            // For example, with a pane 700 wide, a splitter of 680 in it, a handle of 5 and
            // results of at least 250, the width asked for is 20 + 320 + 5 + 250 = 595.
            Q_EMIT widthWanted(margins + FeedWidthBesideSearch + m_ui->frameFeedAndSearch->handleWidth()
                + m_ui->widgetSearchResults->minimumWidth());
            const int total = m_ui->frameFeedAndSearch->width();
            const int results = m_ui->widgetSearchResults->minimumWidth();
            // The results get their least width and the feed the rest, but not under 320: a total
            // of 680 with results of 250 gives 430 and 250, while a total of 500 gives 320 and
            // 250, which the splitter then fits to the room it has.
            m_ui->frameFeedAndSearch->setSizes({ std::max(total - results, FeedWidthBesideSearch), results });
        }
        m_ui->widgetSearchResults->search(text);
    });
    connect(m_ui->chatHeaderWidget, &ChatHeaderWidget::searchClosed, this, [this]() {
        m_ui->widgetSearchResults->hide();
        m_ui->widgetSearchResults->clear();
        // Lifted again, otherwise the feed would go on refusing to be narrower than 320 with no
        // results beside it.
        m_ui->frameFeed->setMinimumWidth(0);
        Q_EMIT widthWanted(0);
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
            // The request comes from the QML feed and may find no chat set; the viewer needs one
            // by reference.
            if (!m_chat) {
                return;
            }
            // The viewer is a top-level window without a parent, so it stays open when the pane
            // goes on to another chat.
            auto* viewer = new MediaViewerWindowChatV2(*m_chat, message, fileId);
            viewer->show();
        });
    connect(m_connector, &ChatQmlConnector::linkRefused, this, [this](const QString& link, const QString& text) {
        Q_UNUSED(link)
        showFloatingText(text);
    });
    m_ui->inputWidget->setQmlConnector(m_connector);

    setQmlProperties();
    m_actions->connectComposerAndFeed();
    showPlaceholders(true);
    // Files are refused until setCurrentChat() has a chat to show.
    setAcceptDrops(false);
}

ChatFeedWidget::~ChatFeedWidget()
{
    // The QML reads "$QmlConnector" while it is torn down: the view goes before the connector.
    delete m_ui->quickWidget;
    // Only this pane's own player is withdrawn: if another one has been registered since, it must
    // stay.
    if (AudioPlayerHelper::Player() == m_player) {
        AudioPlayerHelper::SetPlayer(nullptr);
    }
    // The form object is not a QObject and has no parent to free it. The widgets it points to are
    // children of the pane and go with it.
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
    // The constructor calls this before setContext(), so the account is supplied later through
    // setQmlImageProviders(). The view is set up before the QML is loaded, so that the QML finds
    // its objects from the start.
    m_mouseTracker = ChatFeedQml::setUp(*m_ui->quickWidget, setup, m_context);
    ChatFeedQml::load(*m_ui->quickWidget, ChatFeedQml::conversationFeedUrl());
}

void ChatFeedWidget::setQmlImageProviders()
{
    ChatFeedQml::setAccount(*m_ui->quickWidget, m_context);
}

void ChatFeedWidget::setContext(ChatGlobalContext* context)
{
    if (!FEED_CHECK(context != nullptr, "context", "Context must be valid!")) {
        return;
    }
    m_context = context;
    m_actions->setContext(context);
    m_ui->inputWidget->setContext(context);
    m_ui->chatHeaderWidget->setContext(context);
    // A new context takes the pane back to its empty state, even if a chat was shown;
    // setCurrentChat() has to be called again to bring one up.
    showPlaceholders(true);
    setQmlImageProviders();
}

void ChatFeedWidget::setBridge(ChatManagerBridge* bridge)
{
    if (!FEED_CHECK(bridge != nullptr, "bridge", "Bridge must be valid!")) {
        return;
    }
    m_bridge = bridge;
    m_actions->setBridge(bridge);
    m_ui->widgetSearchResults->hide();
    m_ui->widgetSearchResults->clear();
    // Ends only the link to the previous bridge, so that its changes no longer reach this pane. On
    // the first call the handle is empty and nothing happens.
    disconnect(m_bridgeConnection);
    m_bridgeConnection
        = connect(bridge, &ChatManagerBridge::syncStateChanged, this, &ChatFeedWidget::onConferenceChanged);
    // The bar and the button follow the chat shown now: a bridge that has synchronised already
    // tells no change of its sync state.
    onConferenceChanged();
}

void ChatFeedWidget::showPlaceholders(bool show)
{
    if (show) {
        m_ui->stackedWidgetHeader->setCurrentWidget(m_ui->lblEmptyHeader);
        m_ui->stackedWidgetFeed->setCurrentWidget(m_ui->lblEmptyFeed);
        // The bar is hidden here but not shown again in the other branch: whether it belongs there
        // depends on the chat's pinned messages, which setCurrentChat() looks at.
        m_ui->widgetPinnedMessages->hide();
    } else {
        m_ui->stackedWidgetHeader->setCurrentWidget(m_ui->chatHeaderWidget);
        m_ui->stackedWidgetFeed->setCurrentWidget(m_ui->pageFeed);
    }
}

// Switches the whole pane to a chat, or to the placeholders when the chat is null or the context
// or bridge is not set yet. Connections to the previous chat are cut first, the parts get the new
// chat next, and the feed's model comes last.
void ChatFeedWidget::setCurrentChat(ChatItem* chat)
{
    m_connector->clearMessages();
    // Cut before m_chat changes, so that a late signal of the previous chat cannot refresh the bar
    // or the divider of the new one.
    for (const QMetaObject::Connection& connection : qAsConst(m_pinnedConnections)) {
        disconnect(connection);
    }
    m_pinnedConnections.clear();
    m_chat = chat;
    m_actions->setChat(chat);
    m_readTimer->setChat(chat, m_bridge);
    // Without a bridge and a context there is nothing a chat could be shown with.
    const bool shown = chat && m_context && m_bridge;
    showPlaceholders(!shown);
    setAcceptDrops(shown);
    // "shown" implies a chat, so the right side is not evaluated for a null one.
    m_ui->widgetPinnedMessages->setVisible(shown && chat->hasPinnedMessages());
    m_ui->widgetSearchResults->hide();
    m_ui->chatHeaderWidget->closeSearch();
    if (!shown) {
        // Paging and feed let go of the previous chat's data, and with no chat set the call to
        // onConferenceChanged() just hides its controls.
        m_paging->clear();
        m_modelController->setModel(nullptr);
        onConferenceChanged();
        return;
    }
    m_paging->setChat(*chat);
    m_ui->widgetSearchResults->setChat(*chat);
    m_ui->widgetSearchResults->setBridge(m_bridge);
    m_pinnedConnections << connect(chat, &ChatItem::pinnedMessagesChanged, this, &ChatFeedWidget::refreshPinnedBar)
                        << connect(chat, &ChatItem::pinnedRowsChanged, this, &ChatFeedWidget::refreshPinnedBar);
    m_ui->widgetPinnedMessages->setChat(chat->hasPinnedMessages() ? chat : nullptr);
    // What the bar really holds decides in the end, not the chat's flag. If the pinned rows come
    // later, pinnedRowsChanged leads to refreshPinnedBar(), which looks again.
    m_ui->widgetPinnedMessages->setVisible(m_ui->widgetPinnedMessages->hasMessages());
    m_ui->inputWidget->setChat(chat);
    m_ui->chatHeaderWidget->setChat(chat);
    m_connector->setChat(*chat);
    // Taken once, when the chat is opened, and kept: the divider stays where the unread messages
    // began while they are being read. -1 means there are none.
    m_unreadStart = chat->messageModel()->firstUnreadId();
    ChatFeedQml::setChatProperties(*m_ui->quickWidget, m_unreadStart, chat->isSelf());
    if (m_unreadStart != -1) {
        MessageItemModel* messages = chat->messageModel();
        // Needed only while there is a divider to remove. They share the list with the pinned
        // bar's connections, so the next change of chat cuts them too.
        m_pinnedConnections
            << connect(messages, &QAbstractItemModel::dataChanged, this, &ChatFeedWidget::refreshUnreadDivider)
            << connect(messages, &QAbstractItemModel::rowsInserted, this, &ChatFeedWidget::refreshUnreadDivider)
            << connect(chat, &ChatItem::capabilitiesChanged, this, &ChatFeedWidget::refreshUnreadDivider);
    }
    // Given to the feed only after the unread start and the chat's properties are set, so the rows
    // appear with the divider's place already known.
    m_modelController->setModel(chat->messageModel());
    // This handle is kept apart from the list above, so the previous chat's connection has to be
    // cut here, before it is overwritten.
    disconnect(m_peersConnection);
    m_peersConnection = connect(chat, &ChatItem::nPeersChanged, this, &ChatFeedWidget::onConferenceChanged);
    onConferenceChanged();
}

QString ChatFeedWidget::currentChatName() const
{
    return m_chat ? m_chat->chatName() : QString();
}

void ChatFeedWidget::refreshPinnedBar()
{
    // There are three cases: no pinned messages left, so the bar lets go of the chat; messages
    // already in the bar, so it is only refreshed; or an empty bar that has to be given the chat
    // first. Its visibility then follows what it holds.
    PinWidget* bar = m_ui->widgetPinnedMessages;
    if (!m_chat || !m_chat->hasPinnedMessages()) {
        bar->setChat(nullptr);
    } else if (bar->hasMessages()) {
        bar->refresh();
    } else {
        bar->setChat(m_chat.data());
    }
    bar->setVisible(bar->hasMessages());
}

void ChatFeedWidget::refreshUnreadDivider()
{
    // Nothing to do when the divider is already gone, no chat is set, or some message is still
    // unread. For a chat opened with 120 as its first unread id, the divider stays at 120 until
    // firstUnreadId() gives -1.
    if (m_unreadStart == -1 || !m_chat || m_chat->messageModel()->firstUnreadId() != -1) {
        return;
    }
    // The divider goes for good: messages that arrive later do not bring it back before the chat
    // is set again.
    m_unreadStart = -1;
    ChatFeedQml::setChatProperties(*m_ui->quickWidget, -1, m_chat->isSelf());
}

// Hides both controls first and then shows at most one, so each way out leaves them matching the
// chat. It must run after every change of chat, bridge, sync state or peers, as nothing is
// remembered between calls.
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
    // An owner may create a conference unless the chat has one that is not the conference joined
    // here. An owner whose chat has none, but who is in a conference elsewhere, sees the button
    // disabled: "active" is true, "ours" is false.
    if (info.role() == ChatV2::MemberRole::Owner && (!info.hasConference() || ours)) {
        m_ui->tbCreateConference->show();
        // One conference at a time: while any is active, neither creating nor joining is offered.
        m_ui->tbCreateConference->setEnabled(!active);
    } else if (info.hasConference()) {
        m_ui->frameJoinConference->show();
        m_ui->btnJoinConference->setEnabled(!active);
        const QString subject = info.conferenceData().subject;
        // Only a null subject is replaced by the chat's name.
        m_ui->lblConferenceText->setText(tr("Conference") + QStringLiteral(" \u00AB")
            + (subject.isNull() ? m_chat->displayName() : subject) + QStringLiteral("\u00BB"));
    }
}

void ChatFeedWidget::onCreateConference()
{
    // instance() may give null, and the chat may be gone by the time of the click; in both cases
    // the click does nothing. onJoinConference() keeps the same rule.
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
    m_actions->showFloatingText(text);
}

// Drag and drop of files.

bool ChatFeedWidget::canDropFiles(const QMimeData* mime)
{
    return !droppedFiles(mime).isEmpty();
}

void ChatFeedWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && m_ui) {
        m_ui->retranslateUi(this);
        // retranslateUi() covers only the form's own texts. The tip was made by hand in the
        // constructor, so its text has to be set again here.
        if (auto* tip = qobject_cast<DragDropTipWidget*>(m_dropTip))
            tip->setText(tr("Drag-n-drop your files to this area"), QString());
    }
    QWidget::changeEvent(event);
}

void ChatFeedWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // Accepted only if the chat allows sending files and at least one regular file is in the drag;
    // one folder among the files does not spoil it.
    if (m_chat && m_chat->capabilities().canSendFiles() && canDropFiles(event->mimeData())) {
        m_dropTip->setGeometry(m_ui->stackedWidgetFeed->geometry());
        m_dropTip->raise();
        WidgetAnimations::FadeIn(m_dropTip, std::chrono::milliseconds(250));
        event->acceptProposedAction();
        return;
    }
    // Refused drags are left for a parent widget to take.
    event->ignore();
}

void ChatFeedWidget::dragLeaveEvent(QDragLeaveEvent* event)
{
    Q_UNUSED(event)
    WidgetAnimations::FadeOut(m_dropTip, std::chrono::milliseconds(250));
}

void ChatFeedWidget::dropEvent(QDropEvent* event)
{
    // Hidden at once, since a drop is not followed by a leave event that would fade the tip out.
    m_dropTip->hide();
    event->acceptProposedAction();
    // The list is filtered again here, so a mixed drop attaches its regular files one by one, in
    // their order, and passes over the rest.
    for (const QString& path : droppedFiles(event->mimeData())) {
        m_ui->inputWidget->addAttachment(path);
    }
}

// Message actions: the shared feed actions, with the pane as their host.

QList<ChatV2::MessageInfoAtom> ChatFeedWidget::messageInfoRecords() const
{
    return m_actions->messageInfoRecords();
}

QString ChatFeedWidget::lastFloatingText() const
{
    return m_actions->lastFloatingText();
}

QWidget* ChatFeedWidget::overlay() const
{
    return m_actions->overlay();
}

QList<QPair<qint64, qint64>> ChatFeedWidget::lastJumpReads() const
{
    return m_actions->lastJumpReads();
}

void ChatFeedWidget::forwardMessages(const QList<long long>& ids)
{
    m_actions->forwardMessages(ids);
}

void ChatFeedWidget::deleteMessages(const QList<long long>& ids)
{
    m_actions->deleteMessages(ids);
}

void ChatFeedWidget::onDeleteEditMessage(qlonglong messageId)
{
    m_actions->deleteEditMessage(messageId);
}

void ChatFeedWidget::replyToMessage(ChatV2::MessageId id)
{
    m_actions->replyToMessage(id);
}

void ChatFeedWidget::editMessage(ChatV2::MessageId id)
{
    m_actions->editMessage(id);
}

void ChatFeedWidget::onEditLastMessage()
{
    m_actions->editLastMessage();
}

void ChatFeedWidget::jumpToMessage(ChatV2::MessageId id)
{
    onJumpToMessageRequested(id);
}

// Jumps from the search results, the pinned bar and the public jumpToMessage() all come together
// here, so they behave alike.
void ChatFeedWidget::onJumpToMessageRequested(ChatV2::MessageId id)
{
    m_actions->jumpToMessage(id);
}

void ChatFeedWidget::onJumpToOriginalMessageRquested(const ChatV2::ChatName& name, ChatV2::MessageId id)
{
    m_actions->jumpToOriginalMessage(name, id);
}

void ChatFeedWidget::getMessageInfo(ChatV2::MessageId id)
{
    m_actions->getMessageInfo(id);
}

void ChatFeedWidget::showMessageInfo(ChatV2::MessageId id)
{
    m_actions->showMessageInfo(id);
}

void ChatFeedWidget::onForwardLink(const QString& link)
{
    // The link is tested first, so an empty one is reported even when no context is set; a missing
    // context alone ends the call silently.
    if (!FEED_CHECK(!link.isEmpty(), "!link.isEmpty()", "Link is empty!") || !m_context) {
        return;
    }
    // The link is captured by value: the picker may answer after this method has returned, when
    // the caller's string may no longer exist.
    m_actions->openForwardPicker([this, link](const QString& userName, const QString& displayName) {
        Q_UNUSED(displayName)
        Q_EMIT startChat(userName, link);
        m_connector->clearMessages();
    });
}

void ChatFeedWidget::onMessageEnteredView(ChatV2::MessageId id)
{
    m_actions->messageEnteredView(id);
}
