/*
 * Shows one grantee as a row and leaves the rights themselves to the embedded rights control. The
 * constructor hands the record to that control, forwards its two signals and fills the labels from
 * the account's contacts or, failing that, from the peer it was given. Rights are read back from
 * the control on demand, so the row keeps no copy that could go stale.
 */
#include "AccessRights/AclUserWidget.h"

#include "AccessRights/ACLDialog.h"
#include "AccessRights/AclAvatar.h"
#include "AccessRights/CustomAclMenu.h"
#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Types/Contacts/Peer.h"
#include "Utils/Gui/ThemeManager.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

AclUserWidget::AclUserWidget(QSharedPointer<Peer> peer, const Kestrune::Environment::ACLRecord& record, QWidget* parent)
    : QWidget(parent)
    , m_peer(peer)
    , m_layout(new QGridLayout(this))
    , m_avatar(new QLabel(this))
    , m_name(new QLabel(this))
    , m_address(new QLabel(this))
    , m_menu(new CustomAclMenu(this))
{
    setObjectName(QStringLiteral("AclUserWidget"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setHorizontalSpacing(8);
    m_avatar->setFixedSize(32, 32);
    m_avatar->setAlignment(Qt::AlignCenter);
    m_name->setObjectName(QStringLiteral("username"));
    m_address->setObjectName(QStringLiteral("peer"));
    m_address->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Names and addresses come from other people: never rich text.
    m_name->setTextFormat(Qt::PlainText);
    QFont nameFont = m_name->font();
    nameFont.setBold(true);
    m_name->setFont(nameFont);
    m_address->setStyleSheet(
        QStringLiteral("color: %1;").arg(ThemeManager::instance()->colorString(ColorName::TxtMain50)));
    m_address->setTextFormat(Qt::PlainText);
    m_layout->addWidget(m_avatar, 0, 0, 2, 1, Qt::AlignCenter);
    m_layout->addWidget(m_name, 0, 1);
    m_layout->addWidget(m_address, 1, 1);
    m_layout->addWidget(m_menu, 1, 2);

    m_menu->initializeBy(record);
    connect(m_menu, &CustomAclMenu::deleted, this, &AclUserWidget::deleted);
    connect(m_menu, &CustomAclMenu::aclChanged, this, &AclUserWidget::aclChanged);

    const QString address = ACLDialog::withAccountDomain(peer ? peer->getPeer() : QString());
    // The grantee as the account's contacts know him, by name; else as given.
    const ContactsManager* contacts = AgentManager::instance()->getContactsManager();
    const QSharedPointer<Peer> known = contacts ? contacts->findPeer(address) : QSharedPointer<Peer>();
    // A matching contact lends only its display name; the address stays the grantee's own, so the
    // row never shows a different address from the one that was looked up.
    const Peer contact
        = known ? Peer(address, known->getDisplayName()) : Peer(address, peer ? peer->getDisplayName() : QString());
    m_avatar->setPixmap(AclAvatar::of(contact.getDisplayName(), QSize(32, 32)));
    m_address->setText(contact.getPeer());
    m_name->setText(contact.getDisplayName());
}

// Reflects the choice made last in the menu, including a "Read" preset that the control filled in
// for empty rights.
Kestrune::Environment::ACLRecord AclUserWidget::aclRecord() const
{
    return Kestrune::Environment::ACLRecord(m_menu->currentACL());
}

QString AclUserWidget::displayName() const
{
    return m_name->text();
}

// The completed address as shown, which can be longer than the bare name peer() may hold.
QString AclUserWidget::address() const
{
    return m_address->text();
}
