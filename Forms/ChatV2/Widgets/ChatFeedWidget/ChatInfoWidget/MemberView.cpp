/*
 * Shows a chat's members in a searchable list and reports a wish to remove one by signal. Members
 * pass from the chat's member model through a filter proxy to the list, which shows a limited
 * number of rows that "Show More" raises. While the member model is empty, the list is lent to a
 * placeholder controller until the model is reset. Search and context menu do nothing while the
 * list's model is not the proxy. When the chat announces a change, the members are fetched from
 * the manager again, and page, list height and button are then brought up to date.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/MemberView.h"

#include "ChatV2/ChatManager.h"
#include "ChatV2/MemberRole.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatMemberItemModel.h"
#include "Forms/ChatV2/ChatMemberItemProxyModel.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/InfoPanelParts.h"
#include "Forms/ChatV2/Widgets/Utils/PlaceholderDelegates.h"
#include "Forms/ChatV2/Widgets/Utils/TextStyle.h"
#include "Forms/ChatV2/Widgets/Utils/UserMemberDelegate.h"
#include "Forms/ChatV2/Widgets/Utils/ViewPlaceholderController.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QListViewExt.h"
#include "Forms/UtilityClasses/QStackedWidgetExt.h"
#include "Forms/UtilityClasses/SearchWidgetBase.h"
#include "Transactions/QtPromise/QPromise.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibUi/PopupMenu.h>
#include <QtGui/QCursor>
#include <QtWidgets/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

MemberView::MemberView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MemberView"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout_3"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* searchContainer = new QFrame(this);
    searchContainer->setObjectName(QStringLiteral("widgetSearch_container"));
    auto* searchLayout = new QVBoxLayout(searchContainer);
    searchLayout->setSpacing(0);
    searchLayout->setContentsMargins(20, 12, 20, 12);
    m_search = new SearchWidgetBase(searchContainer);
    m_search->setObjectName(QStringLiteral("widgetSearch"));
    m_search->setFixedHeight(32);
    searchLayout->addWidget(m_search);
    layout->addWidget(searchContainer);
    m_searchContainer = searchContainer;

    m_stack = new QStackedWidgetExt(this);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    m_pageContent = new QWidget(m_stack);
    m_pageContent->setObjectName(QStringLiteral("pageContent"));
    auto* contentLayout = new QVBoxLayout(m_pageContent);
    contentLayout->setSpacing(0);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    auto* listLayout = new QVBoxLayout();
    listLayout->setObjectName(QStringLiteral("listViewLayout"));
    listLayout->setSpacing(16);
    listLayout->setContentsMargins(16, -1, 16, 8);
    m_list = new QListViewExt(m_pageContent);
    m_list->setObjectName(QStringLiteral("listView"));
    listLayout->addWidget(m_list);
    auto* buttonContainer = new QFrame(m_pageContent);
    buttonContainer->setObjectName(QStringLiteral("buttonContainer"));
    auto* buttonLayout = new QVBoxLayout(buttonContainer);
    buttonLayout->setSpacing(0);
    buttonLayout->setContentsMargins(0, 0, 0, 8);
    m_showMore = new QFontIconButton(buttonContainer);
    m_showMore->setObjectName(QStringLiteral("btnShowMore"));
    buttonLayout->addWidget(m_showMore, 0, Qt::AlignHCenter);
    listLayout->addWidget(buttonContainer);
    m_buttonContainer = buttonContainer;
    contentLayout->addLayout(listLayout);
    m_stack->addWidget(m_pageContent);

    m_pagePlaceholder = new QWidget(m_stack);
    m_pagePlaceholder->setObjectName(QStringLiteral("pagePlaceholder"));
    m_pagePlaceholder->setFixedHeight(52);
    auto* placeholderLayout = new QVBoxLayout(m_pagePlaceholder);
    placeholderLayout->setSpacing(0);
    placeholderLayout->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(m_pagePlaceholder);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setText(tr("There are no results for your search"));
    placeholderLayout->addWidget(m_label, 0, Qt::AlignCenter);
    m_stack->addWidget(m_pagePlaceholder);
    layout->addWidget(m_stack);

    m_proxy = new ChatMemberItemProxyModel(this);
    // With a fixed vertical policy the list is as high as its size hint. Whatever changes the
    // number of rows or the limit has to be followed by updateGeometry(), or the old height stays.
    m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list's own bar is both hidden and disabled, as the list is meant to grow with its rows
    // and not to scroll within itself.
    m_list->verticalScrollBar()->setEnabled(false);
    m_list->setMaxRowCountEnabled(true);
    // InitialCount is the first limit and also the step by which onMoreMembersClicked raises it.
    m_list->setMaxRowCount(InitialCount);
    m_list->setModel(m_proxy);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, &MemberView::onContextMenuRequested);
    connect(m_proxy, &QAbstractItemModel::modelReset, m_list, &QWidget::updateGeometry);

    // A view does not own its delegate. It is kept as a member so that setChat can put it back
    // once the placeholder rows are done.
    m_delegate = new UserMemberDelegate(this);
    m_list->setItemDelegate(m_delegate);
    connect(m_delegate, &UserMemberDelegate::showInfo, this, &MemberView::showMemberInfo);

    InfoPanelParts::styleShowMoreButton(m_showMore, tr("Show More"));
    connect(m_showMore, &QAbstractButton::clicked, this, &MemberView::onMoreMembersClicked);
    connect(m_search->getLineEdit(), &QLineEdit::textChanged, this, &MemberView::onTextChanged);
    m_stack->setCurrentWidget(m_pageContent);

    QFont font(QStringLiteral("Open Sans"));
    font.setPixelSize(14);
    new TextStyle(font, ThemeManager::instance()->color(ColorName::TxtAlt), m_label);
}

MemberView::~MemberView()
{
    // A controller still present means the members never arrived. The list lets go of delegate and
    // model first, so that it does not refer to them while the children are being destroyed.
    if (m_placeholder) {
        m_list->setItemDelegate(nullptr);
        m_list->setModel(nullptr);
    }
    clearConnections();
}

void MemberView::setChat(ChatItem& chat)
{
    m_chat = &chat;
    ChatMemberItemModel* members = chat.memberModel();
    // The proxy gets its source first: the page is chosen from what the proxy shows.
    m_proxy->setSourceModel(members);
    // While the chat's members are marked dirty the choice is left out. With an empty model it
    // would already announce that the member list is not available.
    if (!chat.hasMembersDirty()) {
        showPlaceHolder();
    }
    if (members->rowCount() == 0) {
        auto* controller = new ViewPlaceholderControllerT<MemberPlaceholderDelegate>(m_list, m_list->viewport());
        // The chat's member count can be known before the members themselves, so the placeholder
        // has as many rows as members are expected.
        controller->setRowCount(int(chat.memberCount()));
        m_placeholder = controller;
        // The handler has to cut its own connection, but the handle exists only once connect has
        // returned. The shared pointer lets the handler see the value assigned afterwards.
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(members, &QAbstractItemModel::modelReset, this, [this, once]() {
            // Only the first reset ends the placeholder. Later ones must not repeat the exchange.
            QObject::disconnect(*once);
            // Delegate and model are put back before the controller is released, so the list no
            // longer depends on it. updateButton comes last because it counts the rows of the
            // model the list has by then.
            m_list->setItemDelegate(m_delegate);
            m_list->setModel(m_proxy);
            m_list->updateGeometry();
            if (m_placeholder) {
                m_placeholder->deleteLater();
                m_placeholder = nullptr;
            }
            showPlaceHolder();
            updateButton();
        });
    }
    m_list->updateGeometry();
    updateButton();
    makeConnections();
}

void MemberView::updateButton()
{
    const QAbstractItemModel* model = m_list->model();
    // The count is that of the list's current model, so during a search it covers the matches
    // only. With a limit of 20, 21 rows show the button and 20 hide it.
    m_buttonContainer->setVisible(model && model->rowCount() > m_list->maxRowCount());
}

void MemberView::showPlaceHolder()
{
    // The unfiltered model decides here. With 12 members and no match the search field stays and
    // the page reports no results. With no members at all the search field disappears too.
    const bool any = m_chat && m_chat->memberModel()->rowCount() > 0;
    m_searchContainer->setVisible(any);
    if (any) {
        m_stack->setCurrentWidget(m_proxy->rowCount() > 0 ? m_pageContent : m_pagePlaceholder);
        m_label->setText(tr("There are no results for your search"));
    } else {
        m_stack->setCurrentWidget(m_pagePlaceholder);
        m_label->setText(tr("Member list is not available"));
    }
}

void MemberView::onTextChanged(const QString& value)
{
    // Until the members are there the list shows placeholder rows, and switching pages would hide
    // them.
    if (m_list->model() != m_proxy) {
        return;
    }
    // The filter has to be set first: height, page and button all follow from the rows it leaves.
    m_proxy->setFilter(value);
    m_list->updateGeometry();
    m_stack->setCurrentWidget(m_proxy->rowCount() > 0 ? m_pageContent : m_pagePlaceholder);
    updateButton();
}

void MemberView::onMoreMembersClicked()
{
    // The raised limit stays, also for later searches. If the step were 10, a list of 25 rows
    // would go from 10 to 20 and then to 30, and the second click would hide the button.
    m_list->setMaxRowCount(m_list->maxRowCount() + InitialCount);
    m_list->updateGeometry();
    if (!m_list->model() || m_list->maxRowCount() >= m_list->model()->rowCount()) {
        m_buttonContainer->hide();
    }
}

void MemberView::onContextMenuRequested(const QPoint& position)
{
    if (!m_chat || m_list->model() != m_proxy) {
        return;
    }
    // The action is about the member under the cursor, and only about one the own user may
    // remove: the same rule the server applies.
    const QModelIndex index = m_list->viewport()->rect().contains(position) ? m_list->indexAt(position) : QModelIndex();
    if (!index.isValid()) {
        return;
    }
    const auto target = index.data(ChatMemberItemModel::MemberRoleRole).value<ChatV2::MemberRole>();
    // The menu appears only if the own role may remove the role of the member under the cursor.
    // Otherwise the request ends here without a menu.
    if (!ChatV2::MemberRoleHelper::CanKick(m_chat->userRole(), target)) {
        return;
    }
    // The name is copied before the menu opens. The model can be reset while the menu is up, and
    // the index would then no longer be valid.
    const QString userName = index.data(ChatMemberItemModel::UserNameRole).toString();
    auto* menu = new LibUi::PopupMenu(this);
    QAction* remove = menu->createAction(tr("Delete"));
    QPointer<MemberView> self(this);
    connect(remove, &QAction::triggered, this, [self, userName]() {
        if (self) {
            // The view only reports the wish and leaves its rows alone. They change when the
            // chat's members do.
            Q_EMIT self->kickUser(userName);
        }
    });
    menu->exec(m_list->viewport()->mapToGlobal(position));
    // The view can be destroyed while the menu is open. The menu is its child and is then gone as
    // well, so it may be touched only while the view still exists.
    if (self) {
        menu->deleteLater();
    }
}

void MemberView::onMembersChanged()
{
    if (!m_chat || !m_chat->context() || !m_chat->context()->manager()) {
        return;
    }
    // The answer arrives later, and either object can be gone by then. If one is missing, the
    // answer is dropped.
    QPointer<MemberView> self(this);
    QPointer<ChatItem> chat(m_chat);
    QtPromise::resolve(m_chat->context()->manager()->getGroupMembers(m_chat->chatName()))
        .then([self, chat](const QList<ChatV2::Member>& members) {
            if (!self || !chat) {
                return;
            }
            // The members are stored first, because the page, the height and the button are all
            // worked out from the new rows.
            chat->setMembers(members);
            self->showPlaceHolder();
            self->m_list->updateGeometry();
            self->updateButton();
        });
}

void MemberView::makeConnections()
{
    // The handle is kept so that clearConnections can undo just these connections and leave those
    // made in the constructor.
    m_connections << connect(m_chat, &ChatItem::nMembersChanged, this, &MemberView::onMembersChanged);
}

void MemberView::clearConnections()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_connections)) {
        disconnect(connection);
    }
    // The handles are spent after disconnecting, and emptying the list makes a second call
    // harmless.
    m_connections.clear();
}
