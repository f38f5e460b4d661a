/*
 * Lets the user name a contact and a roster group, and closes as accepted only when a peer has
 * been settled on. The constructors build the same widgets through init(), and the second then
 * switches to update mode. The address comes from typing or from the peer selector, the group from
 * typing or from a menu of existing groups. onConfirmClicked() brings these together: it stores
 * the group, resolves the address to a peer according to the mode, and either accepts or warns and
 * stays open.
 */
#include "Forms/ContactsWidget/PeerSubscribeDialog.h"

#include "Forms/ContactsWidget/ContactsStyle.h"
#include "Forms/UtilityClasses/PeerTreeSelectorWidget.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"

#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Contacts/Books/RosterManager.h"
#include "Types/Contacts/RosterPeer.h"

#include <QtWidgets/QAction>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

PeerSubscribeDialog::PeerSubscribeDialog(ContactsManager* contacts, QWidget* parent)
    : QDialog(parent)
    , m_contacts(contacts)
{
    init();
}

PeerSubscribeDialog::PeerSubscribeDialog(
    ContactsManager* contacts, QSharedPointer<Peer> peer, const QString& group, QWidget* parent)
    : QDialog(parent)
    , m_contacts(contacts)
{
    // init() creates the line edits and the button, so it has to run before anything below touches
    // them.
    init();
    m_addMode = false;
    m_peer = peer;
    // The address identifies the peer being updated, so it can be seen but not edited.
    m_email->setReadOnly(true);
    m_email->setText(peer ? peer->getPeer() : QString());
    m_groupLine->setText(group);
    m_confirm->setText(QStringLiteral("Update"));
}

void PeerSubscribeDialog::init()
{
    setObjectName(QStringLiteral("PeerSubscribeDialog"));
    setWindowTitle(tr("Add Friend"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(350, 120);
    setStyleSheet(ContactsStyle::styleSheet());
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->setContentsMargins(8, 8, 8, 8);
    m_email = new QLineEdit(this);
    m_email->setObjectName(QStringLiteral("lineEditEmail"));
    m_email->setPlaceholderText(tr("E-mail"));
    m_email->setMinimumHeight(25);
    QAction* pick
        = m_email->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    pick->setObjectName(QStringLiteral("actionPickContact"));
    layout->addWidget(m_email);
    auto* groupRow = new QHBoxLayout;
    groupRow->setSpacing(4);
    m_groupLine = new QLineEdit(this);
    m_groupLine->setObjectName(QStringLiteral("lineEditGroup"));
    m_groupLine->setPlaceholderText(tr("Group"));
    m_groupLine->setMinimumHeight(25);
    auto* groups = new QToolButton(this);
    groups->setObjectName(QStringLiteral("btnGroupSelector"));
    groups->setText(tr("..."));
    groupRow->addWidget(m_groupLine, 1);
    groupRow->addWidget(groups);
    layout->addLayout(groupRow);
    layout->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_confirm = new QPushButton(tr("Add to Buddies"), this);
    m_confirm->setObjectName(QStringLiteral("btnConfirm"));
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(m_confirm);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_confirm, &QPushButton::clicked, this, &PeerSubscribeDialog::onConfirmClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(pick, &QAction::triggered, this, [this] {
        auto* selector = new PeerTreeSelectorWidget(this);
        selector->setSingleSelectionMode(true);
        connect(selector, &PeerTreeSelectorWidget::peerSelected, this, &PeerSubscribeDialog::onPeerSelected);
        // pos() is relative to the field's parent, so the parent does the mapping to screen
        // coordinates.
        const QPoint at = m_email->parentWidget()->mapToGlobal(m_email->pos());
        // Centres the selector 32 pixels left of the field's right edge and puts its bottom half a
        // field height above the field. With the field at x 100 and 334 wide and a selector 200
        // wide, x is 100 + 334 - 100 - 32 = 302, so its centre is at 402 and the field's edge at
        // 434.
        selector->move(at.x() + m_email->width() - selector->width() / 2 - 32,
            at.y() - m_email->height() / 2 - selector->height());
        selector->show();
    });
    connect(groups, &QToolButton::clicked, this, [this, groups] {
        QMenu menu(this);
        // The menu is filled on each click, so it shows the roster's groups as they are now.
        for (const QString& name : rosterGroups(m_contacts))
            menu.addAction(name);
        connect(&menu, &QMenu::triggered, this, [this](QAction* action) { m_groupLine->setText(action->text()); });
        // exec() blocks until the menu closes, which is why a local menu is enough and why the
        // connection is made first.
        menu.exec(groups->mapToGlobal(QPoint(0, groups->height())));
    });
}

QStringList PeerSubscribeDialog::rosterGroups(ContactsManager* contacts)
{
    QStringList names;
    RosterManager* roster = contacts ? contacts->getRosterManager() : nullptr;
    if (!roster)
        return names;
    // Null peers and peers without a group are passed over. Names are compared exactly, so "Work"
    // and "work" are two groups.
    for (const QSharedPointer<RosterPeer>& peer : roster->getPeers())
        if (peer && !peer->getGroup().isEmpty() && !names.contains(peer->getGroup()))
            names << peer->getGroup();
    return names;
}

void PeerSubscribeDialog::onPeerSelected(QSharedPointer<Peer> peer)
{
    // A null selection leaves the earlier choice and the text as they were.
    if (!peer)
        return;
    m_peer = peer;
    m_email->setText(peer->getPeer());
}

void PeerSubscribeDialog::warn(const QString& title, const QString& text)
{
    StyledMessageBox::warning(this, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void PeerSubscribeDialog::onConfirmClicked()
{
    // Stored before the checks, so selectedGroup() reflects the latest confirm attempt even if it
    // is refused.
    m_group = m_groupLine->text();
    const QString address = m_email->text().trimmed();
    // Without address text there is nothing to look up, so a peer that is already set decides the
    // outcome.
    if (address.isEmpty()) {
        if (m_peer)
            accept();
        else
            warn(tr("Input error"), tr("No user was selected"));
        return;
    }
    if (m_addMode) {
        // The text in the field wins over an earlier pick: the lookup replaces m_peer, and an
        // address it cannot find leaves it null.
        m_peer = m_contacts ? m_contacts->findPeer(address) : QSharedPointer<Peer>();
        if (!m_peer) {
            warn(tr("Input error"), tr("No user was selected"));
            return;
        }
        // A result that is already a roster peer is a friend, and adding it again is refused.
        if (m_peer.dynamicCast<RosterPeer>()) {
            warn(tr("Unable to add user to friend list"),
                tr("Unable to add user to friend list because user with same address already exists."));
            return;
        }
        accept();
        return;
    }
    // Update mode asks for the roster entry only, since a group change concerns an existing
    // friend.
    m_peer = m_contacts ? m_contacts->findPeer(address, ContactsManager::Roster) : QSharedPointer<Peer>();
    if (!m_peer) {
        warn(tr("Input error"), tr("No user was selected"));
        return;
    }
    accept();
}
