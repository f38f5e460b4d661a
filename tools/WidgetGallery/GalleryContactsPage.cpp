#include "GalleryContactsPage.h"

#include "GalleryPage.h"

#include "UtilityClasses/CompactContactSelectionWidget.h"
#include "UtilityClasses/ContactPreviewWidget.h"
#include "UtilityClasses/DebugInfoWidget.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/ContactsDatabase.h"
#include "Contacts/Tables/AddressGroupPeerDbProvider.h"
#include "Contacts/Tables/AddressPeerDbProvider.h"
#include "Contacts/Tables/DomainPeerDbProvider.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Types/Contacts/AddressGroupPeer.h"
#include "Types/Contacts/AddressPeer.h"
#include "Types/Mail/Mailbox.h"

#include <LibUi/ColorPalette.h>
#include <QTemporaryDir>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QTreeView>

namespace {

/// One account for the page with an address book, a group and the domain book, in its
/// contacts database (the picker's list) and its contacts manager (the preview's lookups).
Kestrune::Environment::XIMSSAgent* galleryAgent()
{
    static Kestrune::Environment::XIMSSAgent* agent = [] {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        // Not the pickers page's account: each has a contacts database of its own.
        info->setUserName(QStringLiteral("book@example.com"));
        static QTemporaryDir folder;
        if (AgentManager::instance()->databaseFolder().isEmpty())
            AgentManager::instance()->init(folder.filePath(QStringLiteral("data")), false);
        ContactsDatabase::registerAccountPreparation();
        info->setAvailableModules(AgentModules::Module::Mail | AgentModules::Module::Contacts
            | AgentModules::Module::Calls | AgentModules::Module::ChatsV2);
        auto* made = new Kestrune::Environment::XIMSSAgent(info);
        auto* contacts = new ContactsManager(made);
        const auto book = QSharedPointer<Kestrune::Mail::Mailbox>::create(QStringLiteral("Contacts"));
        const auto domain = QSharedPointer<Kestrune::Mail::Mailbox>::create(QStringLiteral("Domain"));
        contacts->addFolder(book);
        contacts->addFolder(domain, true);
        contacts->setDefaultAddressBook(book);

        auto ann = QSharedPointer<AddressPeer>::create(QStringLiteral("ann@example.com"), QStringLiteral("Ann Lee"));
        ann->setProfession(QStringLiteral("Architect"));
        ann->setOrganization(QStringLiteral("Lee & Partners"));
        ann->addPhone(ExtendedPhone(ExtendedPhone::Work, QStringLiteral("+44 20 7946 0018")));
        ann->addPhone(ExtendedPhone(ExtendedPhone::Cell, QStringLiteral("+44 7700 900123")));
        ann->addEmail(ExtendedEMail(ExtendedEMail::Work, QStringLiteral("ann@example.com")));
        ann->setNote(QStringLiteral("Prefers calls after 10 am."));
        contacts->addRecord(ann, ContactsManager::Domain, QStringLiteral("Domain"));
        contacts->addRecord(
            QSharedPointer<AddressPeer>::create(QStringLiteral("dee@example.com"), QStringLiteral("Dee Park")),
            ContactsManager::Domain, QStringLiteral("Domain"));
        auto bo = QSharedPointer<AddressPeer>::create(QStringLiteral("bo@home.org"), QStringLiteral("Bo Berg"));
        bo->addEmail(ExtendedEMail(ExtendedEMail::Home, QStringLiteral("bo@home.org")));
        bo->addEmail(ExtendedEMail(ExtendedEMail::Work, QStringLiteral("bo.berg@work.org")));
        contacts->addRecord(bo, ContactsManager::AddressBook, QStringLiteral("Contacts"));
        contacts->addRecord(QSharedPointer<AddressPeer>::create(QStringLiteral("carl@elsewhere.org")),
            ContactsManager::AddressBook, QStringLiteral("Contacts"));
        auto team = QSharedPointer<AddressGroupPeer>::create(
            QStringLiteral("team@groups.example.com"), QStringLiteral("Team"));
        team->setMembers({ ann, bo });
        contacts->addRecord(team, ContactsManager::AddressBookGroup, QStringLiteral("Contacts"));
        made->attachPlugin(contacts);

        const QSqlDatabase db = contacts->getDbEngine();
        for (const auto& record : contacts->records()) {
            const int row = contacts->records().indexOf(record);
            if (const auto group = record.first.dynamicCast<AddressGroupPeer>()) {
                group->setFolderName(contacts->recordFolder(row));
                AddressGroupPeerDbProvider(db).insert(group);
            } else if (record.second == ContactsManager::Domain) {
                auto entry
                    = QSharedPointer<DomainPeer>::create(record.first->getPeer(), record.first->getDisplayName());
                entry->setFolderName(contacts->recordFolder(row));
                DomainPeerDbProvider(db).insert(entry);
            } else if (const auto card = record.first.dynamicCast<AddressPeer>()) {
                card->setFolderName(contacts->recordFolder(row));
                AddressPeerDbProvider(db).insert(card);
            }
        }
        return made;
    }();
    return agent;
}

QWidget* makePicker()
{
    auto* picker = new CompactContactSelectionWidget;
    picker->setAgent(galleryAgent());
    QTreeView* folders = picker->form().folderTree;
    const QModelIndexList book = folders->model()->match(
        folders->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("Contacts"), 1, Qt::MatchExactly);
    if (!book.isEmpty()) {
        folders->setCurrentIndex(book.first());
        Q_EMIT folders->clicked(book.first());
    }
    QTreeView* contacts = picker->form().contactTree;
    contacts->expand(contacts->model()->index(0, 0));
    return picker;
}

} // namespace

GalleryContactsPage::GalleryContactsPage(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Contacts"));
    setObjectName(QStringLiteral("GalleryContactsPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#GalleryContactsPage { background-color: %1; }").arg(LibUi::GetPalette().bgLight.name()));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 16, 20, 20);
    grid->setSpacing(12);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Contact picker"), makePicker()), 0, 0, 1, 2);

    auto* known = new ContactPreviewWidget(
        galleryAgent(), Kestrune::Mail::Address(QStringLiteral("ann@example.com"), QString()));
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Contact card"), known), 1, 0, Qt::AlignTop);
    auto* unknown = new ContactPreviewWidget(galleryAgent(),
        Kestrune::Mail::Address(QStringLiteral("zed@far-away.net"), QStringLiteral("Zed <b>Zimmer</b>")));
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Unknown address"), unknown), 1, 1, Qt::AlignTop);

    auto* debug = new DebugInfoWidget;
    debug->setAttribute(Qt::WA_DeleteOnClose, false);
    auto card = QSharedPointer<ExtendedPeer>::create(QStringLiteral("ann@example.com"), QStringLiteral("Ann Lee"));
    card->setOrganization(QStringLiteral("Lee & Partners"));
    debug->setObject(card);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Debug information"), debug), 0, 2, 2, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);
}

GalleryContactsPage::~GalleryContactsPage() = default;
