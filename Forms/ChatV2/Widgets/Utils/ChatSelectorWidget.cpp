/*
 * Shows a picker with two lists, chats and contacts, that share one list view and one search
 * field. The constructor builds a model chain for each list, and the tab handlers swap the chain's
 * proxy and its matching delegate into the view. Typed text goes only to the list whose tab is
 * checked, so a handler applies the current text again when it brings its list in. A click on a
 * row ends in userSelected with the two names read from the model. Either chain may be missing;
 * its pointers then stay null and the handlers check for that.
 */
#include "Forms/ChatV2/Widgets/Utils/ChatSelectorWidget.h"

#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Models/ContactsPeerModelCompleter.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/ChatItemProxyModel.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/Widgets/Utils/ImageHelpers.h"
#include "Forms/ChatV2/Widgets/Utils/UserDelegates.h"
#include "Forms/UtilityClasses/SearchWidgetBase.h"
#include "Forms/UtilityClasses/UnderlinedButton.h"
#include "Utils/Gui/ThemeManager.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

void Ui_ChatSelectorWidget::setupUi(QWidget* widget)
{
    widget->setObjectName(QStringLiteral("ChatSelectorWidget"));
    widget->resize(691, 477);
    widget->setMinimumWidth(616);
    widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* verticalLayout = new QVBoxLayout(widget);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    frameControls = new QFrame(widget);
    frameControls->setObjectName(QStringLiteral("frameControls"));
    auto* headerLayout = new QVBoxLayout(frameControls);
    headerLayout->setObjectName(QStringLiteral("headerLayout"));
    headerLayout->setSpacing(16);
    headerLayout->setContentsMargins(24, 24, 24, 0);
    lblHeader = new QLabel(frameControls);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    lblHeader->setText(QCoreApplication::translate("ChatSelectorWidget", "Forward"));
    headerLayout->addWidget(lblHeader);
    auto* buttonsLayout = new QHBoxLayout;
    buttonsLayout->setObjectName(QStringLiteral("buttonsLayout"));
    buttonsLayout->setSpacing(16);
    btnChats = new UnderlinedButton(frameControls);
    btnChats->setObjectName(QStringLiteral("btnChats"));
    btnChats->setCheckable(true);
    // Starts checked to match the constructor, which opens the chat list; onFilterChanged reads
    // this state to choose its target.
    btnChats->setChecked(true);
    btnChats->setText(QCoreApplication::translate("ChatSelectorWidget", "Chats"));
    buttonsLayout->addWidget(btnChats);
    btnContacts = new UnderlinedButton(frameControls);
    btnContacts->setObjectName(QStringLiteral("btnContacts"));
    btnContacts->setCheckable(true);
    btnContacts->setText(QCoreApplication::translate("ChatSelectorWidget", "Contacts"));
    buttonsLayout->addWidget(btnContacts);
    buttonsLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    headerLayout->addLayout(buttonsLayout);
    buttonGroup = new QButtonGroup(widget);
    buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
    // With exactly one tab checked, testing btnChats alone tells which list is shown.
    buttonGroup->setExclusive(true);
    buttonGroup->addButton(btnChats);
    buttonGroup->addButton(btnContacts);
    verticalLayout->addWidget(frameControls);

    auto* contentLayout = new QVBoxLayout;
    contentLayout->setObjectName(QStringLiteral("contentLayout"));
    contentLayout->setSpacing(18);
    contentLayout->setContentsMargins(24, 12, 24, 0);
    searchWidget = new SearchWidgetBase(widget);
    searchWidget->setObjectName(QStringLiteral("searchWidget"));
    searchWidget->setFixedHeight(32);
    contentLayout->addWidget(searchWidget);
    listView = new QListView(widget);
    listView->setObjectName(QStringLiteral("listView"));
    listView->setFrameShape(QFrame::NoFrame);
    listView->setLineWidth(0);
    listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    contentLayout->addWidget(listView);
    verticalLayout->addLayout(contentLayout);
}

ChatSelectorWidget::ChatSelectorWidget(const ChatGlobalContext& context, QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui_ChatSelectorWidget)
    , m_context(context)
{
    ImageHelpers::ensureResources();
    // close() deletes the widget, so it has to be created with new and not touched after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    m_chatDelegate = new GenericUserChatDelegate(this);
    m_contactDelegate = new GenericUserContactDelegate(this);
    m_ui->setupUi(this);

    m_ui->listView->setMouseTracking(true);
    m_ui->listView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    Palette palette;
    const ThemeManager* theme = ThemeManager::instance();
    palette.addColor(0, 0, theme->color(ColorName::TxtMain));
    palette.addColor(1, 0, theme->color(ColorName::TxtAltSecondary));
    for (UnderlinedButton* button : findChildren<UnderlinedButton*>()) {
        button->setPalette(palette);
    }

    connect(m_ui->btnChats, &QAbstractButton::clicked, this, &ChatSelectorWidget::onChatsClicked);
    connect(m_ui->btnContacts, &QAbstractButton::clicked, this, &ChatSelectorWidget::onContactsClicked);
    connect(m_ui->searchWidget->getLineEdit(), &QLineEdit::textChanged, this, &ChatSelectorWidget::onFilterChanged);
    connect(m_ui->listView, &QAbstractItemView::clicked, this, &ChatSelectorWidget::onPeerClicked);

    // The picker's own copy of the chat list, with the chat with oneself.
    const ChatManagerBridge* bridge = m_context.bridge();
    // Working on a clone keeps the entry added below out of the bridge's own model. Without a
    // bridge or a model, both the copy and its proxy stay null and the chat list is empty.
    m_chatModel = bridge && bridge->chatModel() ? bridge->chatModel()->clone() : nullptr;
    if (m_chatModel) {
        ChatV2::ChatInfo self;
        self.setChatName(m_context.session().userName());
        // Without a user name no entry is added, as it would have an empty chat name.
        if (!self.chatName().isEmpty()) {
            m_chatModel->createItem(self);
        }
        m_chatProxy = new ChatItemProxyModel(nullptr);
        m_chatProxy->setSourceModel(m_chatModel);
        m_chatProxy->setFilter(ChatItemProxyModel::Any);
        m_chatProxy->setSavedMessagesOnTop(true);
        m_chatProxy->sort(0, Qt::AscendingOrder);
    }

    // An account without a contacts plug-in offers its chats only.
    auto* agent = const_cast<Kestrune::Environment::XIMSSAgent*>(m_context.agent());
    if (agent && agent->getPlugin<ContactsManager>()) {
        m_completer = ContactsPeerModelCompleter::createContactsPeerModelComleter(agent, false, nullptr);
        m_contactProxy = new DistinctContactsPeerProxyModel(nullptr);
        m_contactProxy->setSourceModel(m_completer);
    } else {
        // m_completer and m_contactProxy stay null in this case, so hasContacts() returns false.
        m_ui->btnContacts->hide();
    }

    onChatsClicked();
}

ChatSelectorWidget::~ChatSelectorWidget()
{
    // The view lets go of the delegate and the model first, because it outlives both: as a child
    // widget it is destroyed only by the QWidget destructor. Each proxy is deleted before its
    // source model. Deleting a child object early also removes it from its parent, so the
    // delegates are not deleted twice.
    m_ui->listView->setItemDelegate(nullptr);
    m_ui->listView->setModel(nullptr);
    delete m_chatDelegate;
    delete m_chatProxy;
    delete m_chatModel;
    delete m_contactDelegate;
    delete m_contactProxy;
    delete m_completer;
    delete m_ui;
}

void ChatSelectorWidget::onChatsClicked()
{
    if (!m_chatProxy) {
        m_ui->listView->setModel(nullptr);
        return;
    }
    // The text may have changed while the contacts were shown, and such changes do not reach this
    // proxy. Filtering before setModel spares the view an update with the old filter.
    m_chatProxy->setStringFilter(m_ui->searchWidget->getLineEdit()->text());
    m_ui->listView->setModel(m_chatProxy);
    m_ui->listView->setItemDelegate(m_chatDelegate);
}

void ChatSelectorWidget::onContactsClicked()
{
    if (!m_contactProxy) {
        return;
    }
    m_ui->listView->setModel(m_contactProxy);
    m_ui->listView->setItemDelegate(m_contactDelegate);
    // clicked is emitted after the check state has changed, so btnChats is already unchecked and
    // the text goes to the completer.
    onFilterChanged(m_ui->searchWidget->getLineEdit()->text());
}

void ChatSelectorWidget::onFilterChanged(const QString& text)
{
    if (m_ui->btnChats->isChecked()) {
        if (m_chatProxy) {
            m_chatProxy->setStringFilter(text);
        }
        return;
    }
    if (!m_completer) {
        return;
    }
    // Typing ann with Contacts checked runs selectFindString with ann; clearing the field runs
    // select() instead of a search for an empty string.
    if (text.isEmpty()) {
        m_completer->select();
    } else {
        m_completer->selectFindString(text);
    }
}

void ChatSelectorWidget::onPeerClicked(const QModelIndex& index)
{
    // Both proxies have to supply the user name under UserRole + 3 and the display name under
    // UserRole + 2; a model without these roles would give empty strings.
    Q_EMIT userSelected(index.data(Qt::UserRole + 3).toString(), index.data(Qt::UserRole + 2).toString());
}

void ChatSelectorWidget::showEvent(QShowEvent* event)
{
    // Lets the user type a search at once whenever the picker is shown.
    m_ui->searchWidget->getLineEdit()->setFocus();
    QWidget::showEvent(event);
}

void ChatSelectorWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QStyleOption option;
    // A QWidget subclass draws no style sheet background by itself; painting PE_Widget does it.
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
