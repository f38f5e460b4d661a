/*
 * Shows a chat's pinned messages in a QML feed, with a counter in the header and an action bar for
 * selected messages. The constructor creates the objects the QML works with, builds the widgets,
 * wires the signals and loads the feed, all before a chat is known. setChat() then points these
 * parts at a chat and listens to its changes. Requests from the feed's rows and from the action
 * bar leave through the same signals of this widget, so the owner handles both alike. When no
 * pinned message remains to be shown, the widget asks to be closed through requestClose() and
 * leaves the closing to its owner.
 */
#include "PinListWidget.h"

#include "FeedTimeZone.h"

#include "Forms/ChatV2/Capabilities.h"
#include "Forms/ChatV2/MessageInfoModel.h"
#include "Forms/ChatV2/MessageInfoProxyModel.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/ChatQmlConnector.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/FeedQmlView.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/ModelController.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/SelectionBar/MessageActionsWidget.h"
#include "Forms/ChatV2/Widgets/Controllers/PagingController.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/WidgetFocusHandler.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibUi/TranslatedTexts.h>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QQuickWidget>
#include <QStyleOption>
#include <QVBoxLayout>

// Holds plain pointers to the child widgets. The pane owns the widgets through Qt's parent links,
// so deleting this object frees none of them.
class Ui_PinListWidget
{
public:
    QFrame* frameHeader = nullptr;
    QFontIconButton* btnBack = nullptr;
    QLabel* lblPinCounter = nullptr;
    QFontIconButton* btnSearch = nullptr;
    QQuickWidget* quickWidget = nullptr;
    MessageActionsWidget* messageActions = nullptr;

    void setupUi(QWidget* pane)
    {
        pane->setObjectName(QStringLiteral("PinListWidget"));
        pane->resize(829, 581);
        auto* layout = new QVBoxLayout(pane);
        layout->setObjectName(QStringLiteral("verticalLayout"));
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
        frameHeader = new QFrame(pane);
        frameHeader->setObjectName(QStringLiteral("frameHeader"));
        frameHeader->setMinimumHeight(60);
        frameHeader->setMaximumHeight(60);
        auto* header = new QHBoxLayout(frameHeader);
        header->setObjectName(QStringLiteral("horizontalLayout"));
        header->setSpacing(16);
        header->setContentsMargins(24, 0, 24, 0);
        btnBack = new QFontIconButton(frameHeader);
        btnBack->setObjectName(QStringLiteral("btnBack"));
        btnBack->setFixedSize(32, 32);
        btnBack->setIconSize(QSize(20, 20));
        header->addWidget(btnBack);
        lblPinCounter = new QLabel(frameHeader);
        lblPinCounter->setObjectName(QStringLiteral("lblPinCounter"));
        lblPinCounter->setTextFormat(Qt::PlainText);
        header->addWidget(lblPinCounter);
        header->addStretch();
        btnSearch = new QFontIconButton(frameHeader);
        btnSearch->setObjectName(QStringLiteral("btnSearch"));
        btnSearch->setFixedSize(32, 32);
        btnSearch->setIconSize(QSize(20, 20));
        header->addWidget(btnSearch);
        layout->addWidget(frameHeader);
        quickWidget = ChatFeedQml::makeView(pane);
        quickWidget->setObjectName(QStringLiteral("quickWidget"));
        quickWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
        quickWidget->setResizeMode(QQuickWidget::SizeRootObjectToView);
        layout->addWidget(quickWidget);
        messageActions = new MessageActionsWidget(pane);
        messageActions->setObjectName(QStringLiteral("messageActions"));
        layout->addWidget(messageActions);
    }
};

PinListWidget::PinListWidget(QWidget* parent)
    : LibUi::Widget(parent)
    , m_ui(new Ui_PinListWidget)
{
    (new LibUi::TranslatedTexts(this, "PinListWidget"))->follow([this] { updatePinCounter(); });
    // The connector, controllers and models are created before setupUi() and setQmlProperties(),
    // because the latter hands their pointers to the QML view.
    m_connector = new ChatQmlConnector(this);
    m_paging = new NullPagingController(this);
    m_modelController = new ModelController(this);
    // The pinned feed shows no delivery records of its own; its message-information item reads
    // this empty model instead of an unset property.
    m_infoModel = new MessageInfoModel(this);
    m_infoProxy = new MessageInfoProxyModel(this);
    m_infoProxy->setSourceModel(m_infoModel);
    m_ui->setupUi(this);
    m_ui->btnBack->setIcon(LibFontAwesome::Glyph(0xF053), ThemeManager::instance()->color(ColorName::Accent),
        LibFontAwesome::Style::Light);
    m_ui->btnSearch->setIcon(LibFontAwesome::Glyph(0xF002));
    m_ui->btnSearch->hide();
    m_ui->messageActions->hide();

    connect(m_ui->btnBack, &QAbstractButton::clicked, this, &PinListWidget::requestClose);
    connect(m_connector, &ChatQmlConnector::messageEdit, this, &PinListWidget::editMessage);
    connect(m_connector, &ChatQmlConnector::messageReply, this, &PinListWidget::replyToMessage);
    // Wraps the single id in a list, so that a request from one row and one from the action bar
    // use the same signal.
    connect(m_connector, &ChatQmlConnector::messageForward, this,
        [this](ChatV2::MessageId id) { Q_EMIT forwardMessages({ id }); });
    connect(m_connector, &ChatQmlConnector::messageRemove, this,
        [this](ChatV2::MessageId id) { Q_EMIT removeMessages({ id }); });
    connect(m_connector, &ChatQmlConnector::selectionChanged, this, &PinListWidget::onSelectionChanged);
    connect(m_connector, &ChatQmlConnector::jumpToMessage, this, &PinListWidget::jumpToMessage);
    connect(m_connector, &ChatQmlConnector::requestJumpToMessage, this, &PinListWidget::jumpToMessage);
    // Nobody fetches delivery records here: answer at once so the item leaves its waiting state.
    connect(m_connector, &ChatQmlConnector::getMessageInfo, m_connector, &ChatQmlConnector::messageInfoReceived);
    // The bar does not drop the selection itself: the request goes to the connector, whose
    // selectionChanged then reaches onSelectionChanged().
    connect(m_ui->messageActions, &MessageActionsWidget::clear, m_connector, &ChatQmlConnector::clearMessages);
    connect(m_ui->messageActions, &MessageActionsWidget::replyToMessage, this, &PinListWidget::replyToMessage);
    connect(m_ui->messageActions, &MessageActionsWidget::deleteMessages, this, &PinListWidget::removeMessages);
    connect(m_ui->messageActions, &MessageActionsWidget::forwardMessages, this, &PinListWidget::forwardMessages);
    makeQmlConnections();
    // Comes last, as it needs the view from setupUi() and loads the feed, which can then find its
    // signals already connected.
    setQmlProperties();
}

// The chat's connections go first, so no signal from it can reach a half-destroyed widget. The
// view is deleted by hand because QWidget would otherwise delete its children in its own
// destructor, where the connector, created earlier, could go before the view.
PinListWidget::~PinListWidget()
{
    clearChatConnections();
    delete m_ui->quickWidget; // before the connector that the QML reads

    // Frees the holder alone; the remaining child widgets are deleted by their parent.
    delete m_ui;
}

// Runs once, from the constructor, before any chat is set. The account is therefore supplied later
// by setQmlImageProviders(), which setChat() calls. The setup is passed in before load(), so the
// document has its objects when it starts.
void PinListWidget::setQmlProperties()
{
    ChatFeedQml::ViewSetup setup;
    setup.connector = m_connector;
    setup.modelController = m_modelController;
    setup.pagingController = m_paging;
    setup.messageInfoModel = m_infoProxy;
    setup.focusHandler = new WidgetFocusHandler(m_ui->quickWidget, this);
    setup.isPinnedFeed = true;
    setup.timeZone = feedTimeZone();
    ChatFeedQml::setUp(*m_ui->quickWidget, setup, m_context);
    ChatFeedQml::load(*m_ui->quickWidget, ChatFeedQml::conversationFeedUrl());
}

void PinListWidget::setQmlImageProviders()
{
    ChatFeedQml::setAccount(*m_ui->quickWidget, m_context);
}

void PinListWidget::makeQmlConnections()
{
}

// The order matters. The old chat is disconnected while its handles are still listed, and m_chat
// and m_context are set before the calls that read them. The chat is kept as a pointer and not
// deleted here.
void PinListWidget::setChat(ChatItem& chat)
{
    clearChatConnections();
    m_chat = &chat;
    m_context = chat.context();
    m_connector->setChat(chat);
    makeChatConnections();
    setQmlImageProviders();
    m_modelController->setModel(chat.pinnedModel());
    ChatFeedQml::setChatProperties(*m_ui->quickWidget, -1, chat.isSelf());
    // For a chat with nothing to show this emits requestClose(), so a directly connected slot runs
    // before setChat() has returned.
    updatePinCounter();
    // The signal reports later changes; the current capabilities have to be fetched once by hand.
    onCapabilitiesChanged(chat.capabilities());
}

void PinListWidget::clear()
{
    clearChatConnections();
    m_chat = nullptr;
    m_context = nullptr;
}

// Runs on a new chat, on changes to the pinned list or its rows, and when the texts are to be
// translated again. The last case can occur with no chat set, hence the early return.
void PinListWidget::updatePinCounter()
{
    if (!m_chat) {
        return;
    }
    // What the list shows: the pinned messages whose rows the pinned model holds (a message
    // deleted for everyone leaves the model before, or without, a new pinned list).
    int count = 0;
    // If 5, 7 and 9 are pinned but the model has no row for 7, the count is 2. Without a pinned
    // model it stays 0.
    for (const ChatV2::MessageId id : m_chat->info().pinnedMessages()) {
        count += m_chat->pinnedModel() && m_chat->pinnedModel()->hasMessageItem(id) ? 1 : 0;
    }
    // The label keeps its old text here, since the widget is expected to be closed instead of
    // showing a zero.
    if (count == 0) {
        Q_EMIT requestClose();
        return;
    }
    // The count passed to tr() replaces %n and selects the plural form in the loaded translation.
    m_ui->lblPinCounter->setText(tr("%n Pinned Message(s)", "", count));
}

QString PinListWidget::counterText() const
{
    return m_ui->lblPinCounter->text();
}

// Unlike isActionBarShown(), this is also false while the widget itself is not on screen.
bool PinListWidget::isSearchButtonVisible() const
{
    return m_ui->btnSearch->isVisible();
}

// Tells whether the bar was hidden explicitly, whatever the visibility of the widget around it.
bool PinListWidget::isActionBarShown() const
{
    return !m_ui->messageActions->isHidden();
}

MessageActionsWidget* PinListWidget::actionBar() const
{
    return m_ui->messageActions;
}

QQuickWidget* PinListWidget::feedView() const
{
    return m_ui->quickWidget;
}

// Resolves the ids to messages of the pinned model, in the order given. Visibility depends on the
// ids alone, and setMessages() is called for an empty selection too, so the bar does not hold on
// to the previous messages.
void PinListWidget::onSelectionChanged(const ChatV2::MessageIds& ids)
{
    QList<MessageItem> items;
    if (m_chat && m_chat->pinnedModel()) {
        for (ChatV2::MessageId id : ids) {
            items << m_chat->pinnedModel()->messageItem(id);
        }
    }
    m_ui->messageActions->setVisible(!ids.isEmpty());
    m_ui->messageActions->setMessages(items);
}

void PinListWidget::onCapabilitiesChanged(const Capabilities& capabilities)
{
    m_ui->messageActions->setCapabilities(capabilities);
}

// Needs m_chat to be set. The handles are kept so that clearChatConnections() can remove exactly
// these connections.
void PinListWidget::makeChatConnections()
{
    m_chatConnections << connect(m_chat, &ChatItem::pinnedMessagesChanged, this, &PinListWidget::updatePinCounter)
                      << connect(m_chat, &ChatItem::pinnedRowsChanged, this, &PinListWidget::updatePinCounter)
                      << connect(m_chat, &ChatItem::capabilitiesChanged, this, &PinListWidget::onCapabilitiesChanged);
}

// Can be called repeatedly: the list is emptied afterwards, and disconnecting a handle whose
// connection is already gone, for example because the chat was destroyed, merely returns false.
void PinListWidget::clearChatConnections()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_chatConnections)) {
        disconnect(connection);
    }
    m_chatConnections.clear();
}
