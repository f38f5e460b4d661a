/*
 * Shows a group as a card with one table row per member and action buttons placed over the last
 * cells. setGroup() empties the model and refills it through addPeers(), which only appends and
 * can therefore also add members on its own. The buttons are chosen for the account in force while
 * the rows are built, so setAgent() belongs before setGroup(). A delete request is only passed on
 * as groupDelete(); nothing is deleted here.
 */
#include "Forms/ContactsWidget/GroupViewForm.h"

#include "Forms/ContactsWidget/ContactAvatar.h"
#include "Forms/UtilityClasses/ContactActions.h"
#include "Forms/UtilityClasses/QFontIconButton.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Types/Agent/AgentModules.h"

#include "ComposeSdk.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/Glyph.h>
#include <LibUi/TranslatedTexts.h>

#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QShortcut>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

GroupViewForm::GroupViewForm(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("groupView"));
    auto* top = new QHBoxLayout(this);
    top->setSpacing(16);
    top->setContentsMargins(16, 16, 16, 16);
    auto* avatarColumn = new QVBoxLayout;
    m_avatar = new QLabel(this);
    m_avatar->setObjectName(QStringLiteral("lblAvatar"));
    m_avatar->setFixedSize(112, 112);
    avatarColumn->addWidget(m_avatar);
    avatarColumn->addStretch();
    top->addLayout(avatarColumn);

    auto* column = new QVBoxLayout;
    column->setSpacing(16);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("title"));
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("subtitle"));
    for (QLabel* label : { m_name, m_note }) {
        // Names and notes come from other people's cards: text, never markup.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    // Stays hidden until setGroup() finds a note, so an empty label takes no space.
    m_note->hide();
    m_delete = new QPushButton(this);
    (new LibUi::TranslatedTexts(this, "GroupViewForm"))->set(m_delete, "text", QT_TR_NOOP("Delete Group"));
    m_delete->setObjectName(QStringLiteral("btnGroupDelete"));
    m_delete->setMinimumHeight(32);
    auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Delete")), this);
    connect(shortcut, &QShortcut::activated, this, &GroupViewForm::groupDelete);
    connect(m_delete, &QPushButton::clicked, this, &GroupViewForm::groupDelete);
    auto* info = new QVBoxLayout;
    info->setSpacing(4);
    info->addWidget(m_name);
    info->addWidget(m_note);
    info->addWidget(m_delete, 0, Qt::AlignLeft);
    column->addLayout(info);

    // Column 0 holds the picture, 1 the name, 2 the address, and 3 and 4 the buttons. addPeers()
    // relies on these numbers.
    m_model = new QStandardItemModel(0, 5, this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("tableViewPeers"));
    m_table->setModel(m_model);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setIconSize(QSize(32, 32));
    m_table->setShowGrid(false);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(52);
    column->addWidget(m_table, 1);
    top->addLayout(column, 1);
}

void GroupViewForm::setGroup(QSharedPointer<AddressGroupPeer> group)
{
    m_group = std::move(group);
    // The buttons set on the old rows are removed along with them.
    m_model->removeRows(0, m_model->rowCount());
    if (!m_group)
        return;
    m_name->setText(m_group->getDisplayOrPeerName());
    m_note->setText(m_group->note());
    m_note->setVisible(!m_group->note().isEmpty());
    m_avatar->setPixmap(ContactAvatar::placeholder(m_group->getPeer(), m_group->getDisplayName(), m_avatar->size()));
    addPeers(m_group);
}

void GroupViewForm::addPeers(QSharedPointer<AddressGroupPeer> group)
{
    // This is a public slot, so it can be reached without the null check in setGroup().
    if (!group)
        return;
    for (const QSharedPointer<Peer>& member : group->members()) {
        if (!member)
            continue;
        auto* avatar = new QStandardItem;
        avatar->setIcon(QIcon(ContactAvatar::pixmap(*member, QSize(32, 32))));
        auto* name = new QStandardItem(member->getDisplayOrPeerName());
        auto* address = new QStandardItem(member->getPeer());
        // The model takes ownership of the items. The two blank ones provide the cells that the
        // buttons cover.
        m_model->appendRow({ avatar, name, address, new QStandardItem, new QStandardItem });
        // Both buttons need an address to act on, so a member without one shows just a picture and
        // a name.
        if (member->getPeer().isEmpty())
            continue;
        // The row just appended is the last one; earlier calls may have left rows above it.
        const int row = m_model->rowCount() - 1;
        // A user of the server's domain is offered a chat beside the mail.
        Kestrune::Environment::XIMSSAgent* agent
            = m_agent ? m_agent.data() : AgentManager::instance()->getCurrentAgent();
        // Without an account or its contacts module the member does not count as a domain user and
        // is offered mail only.
        auto* contacts = agent ? agent->getPlugin<ContactsManager>() : nullptr;
        const bool domainUser = contacts && contacts->findPeer(member->getPeer(), ContactPeerItem::PeerType::Domain);
        const auto makeButton = [this](const char* name, const QString& tip, int glyph) {
            // The table is the parent from the start, and setIndexWidget() later hands the button
            // to the view for its cell.
            auto* button = new QFontIconButton(m_table);
            button->setObjectName(QLatin1String(name));
            button->setToolTip(tip);
            button->setIcon(LibFontAwesome::Glyph(glyph));
            button->setIconSize(QSize(28, 28));
            button->setMaximumWidth(36);
            button->setAutoRaise(true);
            button->setIconColor(ThemeManager::instance()->color(ColorName::TxtMain));
            return button;
        };
        // The order of the tests matters: domainUser can be true only with a non-null agent, so
        // agent->modules() is never reached through a null pointer.
        if (domainUser && AgentModules(agent->modules()).hasChats()) {
            auto* chat = makeButton("memberChat", tr("Start chat"), 0xF075);
            const QString peer = member->getPeer();
            // The button may outlive the account. The QPointer then reads as null, where a
            // captured raw pointer would dangle.
            QPointer<Kestrune::Environment::XIMSSAgent> account(agent);
            // The handler is looked up at the click, not when the row is built, so one installed
            // later is still used; with none installed the click does nothing.
            connect(chat, &QAbstractButton::clicked, this, [account, peer] {
                if (const auto& start = ContactActions::instance().startChat)
                    start(account.data(), peer);
            });
            m_table->setIndexWidget(m_model->index(row, 4), chat);
        }
        // A new message to the member, from its row.
        auto* mail = makeButton("memberMail", tr("Send email"), 0xF0E0);
        // Built now and captured by the click handler, so the button does not depend on the member
        // object later.
        const auto recipient = Kestrune::Mail::Address::create(member->getPeer(), member->getDisplayName());
        connect(mail, &QAbstractButton::clicked, this, [recipient] {
            EmailComposePayload payload;
            payload.addresses << recipient;
            EmailComposeSdk::Compose(payload);
        });
        // For a domain user mail takes column 3 and leaves 4 to the chat button; for anyone else
        // it takes 4, at the right edge.
        m_table->setIndexWidget(m_model->index(row, domainUser ? 3 : 4), mail);
    }
    // Sizing waits until the rows and buttons are in place, so that the widths fit them. The name
    // column then takes the remaining width. The address column is hidden but can still be read
    // through members().
    if (m_model->rowCount() > 0) {
        m_table->resizeColumnsToContents();
        m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
        m_table->setColumnHidden(2, true);
    }
}

void GroupViewForm::setAgent(Kestrune::Environment::XIMSSAgent* agent)
{
    // Affects only rows built from now on. If the account is destroyed the QPointer turns null,
    // and addPeers() falls back to the current account.
    m_agent = agent;
}

void GroupViewForm::setReadOnly(bool flag)
{
    m_delete->setEnabled(flag);
}

void GroupViewForm::paintEvent(QPaintEvent* event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // Needed for a style sheet background to show on this QWidget subclass.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
