/*
 * Builds a side panel in code and binds it to one chat at a time through setChat(). The chat's
 * member model feeds a captioning proxy, which feeds a list view sized to show its rows in full.
 * The chat's signals update the participant count, the Invite button and the member list. Copying
 * the link, mailing and creating an event run as QtPromise chains, so their later steps hold a
 * QPointer to the panel where they need it. Members, link and event texts come from the bound
 * chat, and the three actions do nothing while none is bound.
 */
#include "Conference/Panels/ConferenceMemberView.h"

#include "ChatV2/ChatManager.h"
#include "Forms/ChatV2/Capabilities.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatMemberItem.h"
#include "Forms/ChatV2/ChatMemberItemModel.h"
#include "Forms/ChatV2/ChatMemberItemProxyModel.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/SectionButton.h"
#include "Forms/ChatV2/Widgets/Utils/PlaceholderDelegates.h"
#include "Forms/ChatV2/Widgets/Utils/UserMemberDelegate.h"
#include "Forms/ChatV2/Widgets/Utils/ViewPlaceholderController.h"
#include "Forms/UtilityClasses/InfoPopup.h"
#include "Forms/UtilityClasses/QListViewExt.h"
#include "Forms/UtilityClasses/SearchWidgetBase.h"
#include "Forms/UtilityClasses/ToolBarButton.h"
#include "Forms/UtilityClasses/WidgetAnimations.h"
#include "Transactions/QtPromise/QPromise.h"
#include "Types/Mail/Address.h"

#include <ComposeSdk.h>

#include <QClipboard>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

using Glyph = LibFontAwesome::Glyph;

/// The member list's proxy naming each row by the conference's caption rule.
class CaptionedMemberProxy : public ChatMemberItemProxyModel
{
public:
    using ChatMemberItemProxyModel::ChatMemberItemProxyModel;

    // Captions are worked out in data() and not stored, so a new rule changes rows without a
    // change in the source model. The reset tells attached views to read the rows again. It is the
    // proxy's own reset, so the handler setChat() puts on the member model does not fire.
    void setRule(ConferenceMemberView::CaptionRule rule)
    {
        beginResetModel();
        m_rule = std::move(rule);
        endResetModel();
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Other roles pass straight to the base class. That also keeps the ItemRole lookup below
        // from recursing: it re-enters data() with a role this test lets through.
        if (m_rule && (role == Qt::DisplayRole || role == ChatMemberItemModel::DisplayNameRole)) {
            const auto* item = index.data(ChatMemberItemModel::ItemRole).value<ChatMemberItem*>();
            // A row without an item falls back to the base class's text, as does the whole list
            // while no rule is set.
            if (item) {
                return m_rule(item->userName(), item->member().user().realName());
            }
        }
        return ChatMemberItemProxyModel::data(index, role);
    }

private:
    // Empty until setRule() is called; data() tests it first because calling an empty
    // std::function throws.
    ConferenceMemberView::CaptionRule m_rule;
};

// The parent owns the button. Its width follows the row and its height is fixed, so the three
// buttons share the row's width.
ToolBarButton* bigButton(const QString& name, const QString& text, Glyph glyph, QWidget* parent)
{
    auto* button = new ToolBarButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFixedHeight(60);
    button->setIconSize(QSize(36, 30));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIcon(glyph);
    return button;
}

// Gives one address per member in list order, with nothing filtered or merged: three members give
// three addresses, and an empty list gives an empty collection.
Kestrune::Mail::AddressCollection addressesOf(const QList<ChatV2::Member>& members)
{
    Kestrune::Mail::AddressCollection addresses;
    for (const ChatV2::Member& member : members) {
        addresses.append(Kestrune::Mail::Address(member.userName(), member.realName()));
    }
    return addresses;
}

/// The chat's members: fetched when its list is marked dirty, else the cached ones.
QtPromise::QPromise<QList<ChatV2::Member>> membersOf(ChatItem* chat)
{
    // The manager is reached through the chat's context, and either link may be null; a null
    // manager here means that no fetch is possible.
    ChatV2::ChatManager* manager = chat && chat->context() ? chat->context()->manager() : nullptr;
    if (chat && chat->hasMembersDirty() && manager) {
        return QtPromise::resolve(manager->getGroupMembers(chat->chatName()));
    }
    // A dirty list with no manager also ends here and yields the cached members. A null chat
    // yields an empty list instead of a rejection, so the caller's next step still runs.
    return QtPromise::QPromise<QList<ChatV2::Member>>::resolve(chat ? chat->members() : QList<ChatV2::Member>());
}

} // namespace

// Creates the widgets first, then the proxy, the texts, the signal connections and the delegate.
// No chat is bound yet, so the list has a proxy without a source and the stack shows its
// placeholder page until setChat().
ConferenceMemberView::ConferenceMemberView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ConferenceMemberView"));
    setWindowTitle(QStringLiteral("Form"));
    resize(336, 497);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(8, 0, 8, 8);

    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("frHeader"));
    header->setFixedHeight(60);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    headerLayout->setSpacing(0);
    headerLayout->setContentsMargins(6, 0, 10, 0);
    m_participants = new QLabel(header);
    m_participants->setObjectName(QStringLiteral("lbParticipants"));
    headerLayout->addWidget(m_participants);
    headerLayout->addStretch();
    m_close = new ToolBarButton(header);
    m_close->setObjectName(QStringLiteral("tbClose"));
    m_close->setFixedSize(24, 24);
    m_close->setIconSize(QSize(24, 24));
    headerLayout->addWidget(m_close);
    layout->addWidget(header);

    auto* body = new QVBoxLayout;
    body->setObjectName(QStringLiteral("verticalLayout_2"));
    body->setSpacing(16);
    QMargins margins = body->contentsMargins();
    margins.setBottom(0);
    body->setContentsMargins(margins);
    auto* buttons = new QFrame(this);
    buttons->setObjectName(QStringLiteral("frButtons"));
    auto* buttonsLayout = new QHBoxLayout(buttons);
    buttonsLayout->setObjectName(QStringLiteral("horizontalLayout_3"));
    buttonsLayout->setSpacing(4);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    m_invite = bigButton(QStringLiteral("tbInvite"), tr("Invite"), Glyph(0xF234), buttons);
    m_mail = bigButton(QStringLiteral("tbMail"), tr("E-mail"), Glyph(0xF0E0), buttons);
    m_event = bigButton(QStringLiteral("tbEvent"), tr("Event"), Glyph(0xF271), buttons);
    buttonsLayout->addWidget(m_invite);
    buttonsLayout->addWidget(m_mail);
    buttonsLayout->addWidget(m_event);
    body->addWidget(buttons);
    m_inviteLink = new SectionButton(this);
    m_inviteLink->setObjectName(QStringLiteral("btnInviteLink"));
    m_inviteLink->setFixedHeight(56);
    body->addWidget(m_inviteLink);
    auto* members = new QFrame(this);
    members->setObjectName(QStringLiteral("frMembers"));
    auto* membersLayout = new QVBoxLayout(members);
    membersLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    membersLayout->setSpacing(11);
    membersLayout->setContentsMargins(4, 20, 4, 4);
    auto* searchRow = new QHBoxLayout;
    searchRow->setObjectName(QStringLiteral("horizontalLayout"));
    searchRow->setSpacing(0);
    searchRow->setContentsMargins(8, searchRow->contentsMargins().top(), 8, 0);
    m_search = new SearchWidgetBase(members);
    m_search->setObjectName(QStringLiteral("widgetSearch"));
    m_search->setFixedHeight(32);
    searchRow->addWidget(m_search);
    membersLayout->addLayout(searchRow);
    // Two pages share this place: a centred text for a search without hits, and the member list.
    // onSearchChanged() switches between them.
    m_stack = new QStackedWidget(members);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    m_pagePlaceholder = new QWidget(m_stack);
    m_pagePlaceholder->setObjectName(QStringLiteral("pgPlaceholder"));
    auto* placeholderLayout = new QVBoxLayout(m_pagePlaceholder);
    placeholderLayout->setObjectName(QStringLiteral("verticalLayout_21"));
    placeholderLayout->setSpacing(0);
    placeholderLayout->setContentsMargins(0, 0, 0, 0);
    auto* placeholder = new QLabel(m_pagePlaceholder);
    m_placeholderText = placeholder;
    placeholder->setObjectName(QStringLiteral("lbPlaceholder"));
    placeholder->setAlignment(Qt::AlignCenter);
    placeholderLayout->addWidget(placeholder);
    m_stack->addWidget(m_pagePlaceholder);
    m_pageList = new QWidget(m_stack);
    m_pageList->setObjectName(QStringLiteral("pgList"));
    auto* listLayout = new QVBoxLayout(m_pageList);
    listLayout->setObjectName(QStringLiteral("verticalLayout_22"));
    listLayout->setSpacing(0);
    listLayout->setContentsMargins(0, 0, 0, 0);
    m_list = new QListViewExt(m_pageList);
    m_list->setObjectName(QStringLiteral("listView"));
    m_list->setFrameShape(QFrame::NoFrame);
    listLayout->addWidget(m_list);
    m_stack->addWidget(m_pageList);
    membersLayout->addWidget(m_stack);
    body->addWidget(members);
    layout->addLayout(body);
    // The list has a fixed height, so this stretch takes the space left over and keeps the
    // contents at the top.
    layout->addStretch();
    m_stack->setCurrentWidget(m_pagePlaceholder);

    // The popup is a child of the panel but in no layout, which leaves showWidget() free to place
    // and animate it.
    m_linkPopup = new InfoPopup(this);
    m_linkPopup->hide();

    m_linkPopup->setIcon(Glyph(0xF00C));

    m_proxyModel = new CaptionedMemberProxy(this);
    // The list does not scroll by itself: the vertical bar is off and the height is fixed, so
    // updateListGeometry() has to run whenever the number of rows changes, or rows are cut off.
    m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_list->setResizeMode(QListView::Adjust);
    m_list->verticalScrollBar()->setEnabled(false);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setModel(m_proxyModel);
    // The sort order is set once, before there is a source model; setChat() only exchanges the
    // source.
    m_proxyModel->sort(0, Qt::AscendingOrder);

    m_close->setIcon(Glyph(0xF00D));
    connect(m_close, &QAbstractButton::clicked, this, &ConferenceMemberView::closeClicked);
    m_inviteLink->setContentsMargins(22, 0, 22, 0);
    m_inviteLink->setIconSize(QSize(20, 20));
    m_inviteLink->setIcon(Glyph(0xF0C1));
    m_inviteLink->setRightIconSize(QSize(20, 20));
    m_inviteLink->setRightIcon(Glyph(0xF0C5));
    // Must come after the labels, buttons and popup exist, because retranslate() uses them without
    // null checks.
    retranslate();
    connect(m_inviteLink, &SectionButton::clicked, this, &ConferenceMemberView::onCopyLinkClicked);
    connect(m_invite, &QAbstractButton::clicked, this, &ConferenceMemberView::inviteClicked);
    connect(m_mail, &QAbstractButton::clicked, this, &ConferenceMemberView::onEmailClicked);
    connect(m_event, &QAbstractButton::clicked, this, &ConferenceMemberView::onEventClicked);
    connect(m_search->getLineEdit(), &QLineEdit::textChanged, this, &ConferenceMemberView::onSearchChanged);

    // Kept in a member because setChat() has to put this delegate back once placeholder rows are
    // no longer needed.
    m_memberDelegate = new UserMemberDelegate(this);
    m_memberDelegate->setViewMode(UserMemberDelegate::ViewMode(0));
    m_list->setItemDelegate(m_memberDelegate);
}

// While a placeholder controller lives, the list may be showing a model and delegate other than
// the panel's own. Both are detached here, before QWidget's destructor deletes the child objects.
ConferenceMemberView::~ConferenceMemberView()
{
    if (m_placeholderController) {
        m_list->setItemDelegate(nullptr);
        m_list->setModel(nullptr);
    }
    clearConnections();
}

// Sets the list's height to that of its rows, taking row 0 as the measure for them all. Five rows
// with a hint of 48 and no frame give 5 * 48 + 2 * 0 = 240. With no model or no rows the height is
// 0.
void ConferenceMemberView::updateListGeometry()
{
    m_list->updateGeometry();
    m_list->doItemsLayout();
    // Counts the rows of the model now in the view, which need not be the proxy while members are
    // loading.
    const int rows = m_list->model() ? m_list->model()->rowCount() : 0;
    const int height = rows > 0 ? m_list->sizeHintForRow(0) * rows + 2 * m_list->frameWidth() : 0;
    m_list->setFixedHeight(qMax(height, 0));
}

void ConferenceMemberView::setCaptionRule(CaptionRule rule)
{
    // The cast holds because the constructor stores a CaptionedMemberProxy in m_proxyModel and
    // nothing here replaces it.
    static_cast<CaptionedMemberProxy*>(m_proxyModel)->setRule(std::move(rule));
    m_list->viewport()->update();
}

// Shows the chat's current capabilities and peer count at once, since the signals connected at the
// end report only later changes. Then it moves the proxy to the chat's member model and, if that
// model is still empty, shows placeholder rows until it is reset.
void ConferenceMemberView::setChat(ChatItem& chat)
{
    m_chat = &chat;
    onCapabilitiesChanged(chat.capabilities());
    onParticipantsChanged(chat.info().nPeers());
    ChatMemberItemModel* members = chat.memberModel();
    m_proxyModel->setSourceModel(members);
    if (members && members->rowCount() == 0) {
        if (m_placeholderController) {
            m_placeholderController->deleteLater();
        }
        auto* controller
            = new ViewPlaceholderController(m_list, new MemberPlaceholderDelegate(m_list, nullptr), m_list->viewport());
        // The chat's info can give a member count before the members themselves are loaded, so a
        // count of 12 asks for 12 placeholder rows.
        controller->setRowCount(int(chat.info().memberCount()));
        m_placeholderController = controller;
        // The handler has to disconnect itself, but its handle is known only after connect()
        // returns. The shared pointer lets the lambda hold a handle that is filled in afterwards.
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(members, &QAbstractItemModel::modelReset, this, [this, once]() {
            disconnect(*once);
            // The first reset of the member model ends the placeholder stage. The panel's own
            // delegate and proxy go back into the view before it is measured, so the height comes
            // from the real rows.
            m_list->setItemDelegate(m_memberDelegate);
            m_list->setModel(m_proxyModel);
            updateListGeometry();
            if (m_placeholderController) {
                m_placeholderController->deleteLater();
            }
            m_placeholderController = nullptr;
        });
    }
    m_stack->setCurrentWidget(m_pageList);
    updateListGeometry();
    // Dropping the old connections first keeps an earlier chat from updating this panel, and keeps
    // a second call with the same chat from running each slot twice.
    clearConnections();
    makeConnections();
}

// The handles are collected so that clearConnections() can undo exactly these three connections
// and leave the button and search connections alone.
void ConferenceMemberView::makeConnections()
{
    if (!m_chat) {
        return;
    }
    m_connections << connect(m_chat, &ChatItem::nMembersChanged, this, &ConferenceMemberView::onMembersChanged);
    m_connections << connect(m_chat, &ChatItem::nPeersChanged, this, &ConferenceMemberView::onParticipantsChanged);
    m_connections << connect(
        m_chat, &ChatItem::capabilitiesChanged, this, &ConferenceMemberView::onCapabilitiesChanged);
}

void ConferenceMemberView::clearConnections()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_connections)) {
        disconnect(connection);
    }
    m_connections.clear();
}

void ConferenceMemberView::setMuteStatus(QMap<QString, bool> microphones)
{
    // The delegate and the proxy each get the same map; the repaint then shows the new marks on
    // the visible rows.
    m_memberDelegate->setMuteStatus(microphones);
    m_proxyModel->setMuteStatus(microphones);
    m_list->viewport()->update();
}

void ConferenceMemberView::onSearchChanged(const QString& value)
{
    // While placeholder rows are shown the list is not on the proxy, so filtering would have no
    // visible rows to act on.
    if (m_list->model() != m_proxyModel) {
        return;
    }
    m_proxyModel->setFilter(value);
    // The filter changes the row count, so the height is set again before the page is chosen. No
    // remaining row brings up the "no results" page.
    updateListGeometry();
    m_stack->setCurrentWidget(m_proxyModel->rowCount() > 0 ? m_pageList : m_pagePlaceholder);
}

void ConferenceMemberView::onParticipantsChanged(qint64 count)
{
    // Kept so that retranslate() can rebuild the label in another language. The starting value of
    // -1 means no count yet and gives the plain "Participants", while 0 gives "Participants: 0".
    m_participantCount = count;
    m_participants->setText(tr("Participants: %1").arg(count));
}

void ConferenceMemberView::retranslate()
{
    if (m_participantCount >= 0)
        m_participants->setText(tr("Participants: %1").arg(m_participantCount));
    else
        m_participants->setText(tr("Participants"));
    m_invite->setText(tr("Invite"));
    m_mail->setText(tr("E-mail"));
    m_event->setText(tr("Event"));
    m_placeholderText->setText(tr("There are no results for your search"));
    m_linkPopup->setText(tr("Link Copied"));
    m_inviteLink->setText(tr("Link Invites"));
}

void ConferenceMemberView::changeEvent(QEvent* event)
{
    // Qt sends LanguageChange when a translator is installed or removed. The pointer test skips an
    // event that arrives before the widgets are built, and the base class gets the event in either
    // case.
    if (event->type() == QEvent::LanguageChange && m_inviteLink)
        retranslate();
    QWidget::changeEvent(event);
}

void ConferenceMemberView::onCapabilitiesChanged(const Capabilities& capabilities)
{
    // Only Invite depends on the capabilities here; E-mail and Event stay visible and test the
    // member count when clicked.
    m_invite->setVisible(capabilities.canInviteUsers());
}

void ConferenceMemberView::onMembersChanged()
{
    ChatV2::ChatManager* manager = m_chat && m_chat->context() ? m_chat->context()->manager() : nullptr;
    if (!manager) {
        return;
    }
    // The reply may come after the panel is destroyed. The QPointer then reads null, and m_chat
    // does the same for a chat that is gone.
    QPointer<ConferenceMemberView> self(this);
    QtPromise::resolve(manager->getGroupMembers(m_chat->chatName())).then([self](const QList<ChatV2::Member>& members) {
        if (!self || !self->m_chat) {
            return;
        }
        self->m_chat->setMembers(members);
        self->updateListGeometry();
    });
}

// Centres the widget and slides it in from the bottom edge. In a panel of 336 by 497, a widget of
// 120 by 40 gets x = 168 - 60 = 108 and moves from y = 496 to 496 - 39 - 5 = 452, which leaves 5
// pixels free below it. The resize must come first because both positions use the widget's size.
void ConferenceMemberView::showWidget(QWidget* widget, std::chrono::seconds duration)
{
    widget->raise();
    widget->resize(widget->sizeHint());
    const int x = int(width() * 0.5 - widget->width() * 0.5);
    const int bottom = rect().bottom();
    WidgetAnimations::SlideIn(widget, QPoint(x, bottom), QPoint(x, bottom - (widget->height() - 1) - 5),
        std::chrono::milliseconds(300), QEasingCurve::InOutQuad);
    WidgetAnimations::FadeOut(widget, std::chrono::duration_cast<std::chrono::milliseconds>(duration));
}

void ConferenceMemberView::onCopyLinkClicked()
{
    if (!m_chat) {
        return;
    }
    const QList<ChatV2::InviteLink> links = m_chat->settings().invites;
    // A link already in the chat's settings is copied at once, without a request; the first one is
    // taken if there are several.
    if (!links.isEmpty()) {
        QGuiApplication::clipboard()->setText(links.first().link(), QClipboard::Clipboard);
        showWidget(m_linkPopup, std::chrono::seconds(3));
        return;
    }
    ChatV2::ChatManager* manager = m_chat->context() ? m_chat->context()->manager() : nullptr;
    if (!manager) {
        return;
    }
    const QString name = m_chat->chatName();
    QPointer<ConferenceMemberView> self(this);
    // Creates an invitation and then reads the settings again to learn its link. The settings are
    // stored in the chat too, so a later click can take the short way above.
    QtPromise::resolve(manager->addGroupInvite(name))
        .then([manager, name]() { return QtPromise::resolve(manager->getSettings(name)); })
        .then([self](const ChatV2::Settings& settings) {
            if (self && self->m_chat) {
                self->m_chat->setSettings(settings);
            }
            return settings.invites;
        })
        .then([self](const QList<ChatV2::InviteLink>& links) {
            // A server that made no link leaves nothing to copy.
            if (!self || links.isEmpty()) {
                return;
            }
            QGuiApplication::clipboard()->setText(links.first().link(), QClipboard::Clipboard);
            self->showWidget(self->m_linkPopup, std::chrono::seconds(3));
        });
}

void ConferenceMemberView::onEmailClicked()
{
    // A chat of one has nobody else to write to: a count of 1 stops here, a count of 2 goes on.
    if (!m_chat || m_chat->info().memberCount() <= 1) {
        return;
    }
    // The step captures nothing from the panel, so the composer can open even if the panel has
    // closed in the meantime.
    membersOf(m_chat).then([](const QList<ChatV2::Member>& members) {
        EmailComposeSdk::Payload payload;
        payload.addresses = addressesOf(members);
        EmailComposeSdk::Compose(payload);
    });
}

void ConferenceMemberView::onEventClicked()
{
    if (!m_chat || m_chat->info().memberCount() <= 1) {
        return;
    }
    ChatV2::ChatManager* manager = m_chat->context() ? m_chat->context()->manager() : nullptr;
    const QString name = m_chat->chatName();
    // Subject and description are copied at the click, so later changes to the chat do not alter
    // the event being prepared.
    const QString subject = m_chat->displayName();
    const QString description = m_chat->description();
    // Filled by one step of the chain and read by a later one, after this function has returned;
    // the lambdas share ownership.
    auto link = std::make_shared<QString>();
    auto members = std::make_shared<QList<ChatV2::Member>>();
    const Capabilities capabilities = m_chat->capabilities();
    QPointer<ConferenceMemberView> self(this);

    QtPromise::QPromise<void> chain = QtPromise::QPromise<void>::resolve();
    // Without both capabilities and a manager this part is left out: the link stays empty and the
    // event gets an empty location.
    if (capabilities.canStartConference() && capabilities.canEditInviteLinks() && manager) {
        chain = chain.then([manager, name]() { return QtPromise::resolve(manager->getSettings(name)); })
                    .then([manager, name](const ChatV2::Settings& settings) {
                        // An existing invitation is reused; only an empty list leads to a new one
                        // and a second read of the settings.
                        if (!settings.invites.isEmpty()) {
                            return QtPromise::QPromise<ChatV2::Settings>::resolve(settings);
                        }
                        return QtPromise::resolve(manager->addGroupInvite(name)).then([manager, name]() {
                            return QtPromise::resolve(manager->getSettings(name));
                        });
                    })
                    .then([link](const ChatV2::Settings& settings) {
                        if (!settings.invites.isEmpty()) {
                            *link = settings.invites.first().link();
                        }
                    });
    }
    chain
        .then([self]() {
            // The panel's chat at the time the step runs; a panel that is gone stops the chain.
            if (!self) {
                // The exception rejects the chain, so the two steps that follow are skipped while
                // finally() still restores the cursor.
                throw QtPromise::QPromiseCanceledException();
            }
            return membersOf(self->m_chat);
        })
        .then([members](const QList<ChatV2::Member>& list) { *members = list; })
        .then([subject, description, link, members]() {
            EventComposeSdk::Payload payload;
            payload.subject = subject;
            payload.description = description;
            payload.location = *link;
            payload.addresses = addressesOf(*members);
            EventComposeSdk::Compose(payload);
        })
        .finally([]() { QGuiApplication::restoreOverrideCursor(); });
    // QtPromise runs its handlers later from the event loop, even on a resolved promise, so the
    // cursor is set before finally() can restore it. Each set is matched by one restore, whether
    // the chain succeeds or fails.
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
}
