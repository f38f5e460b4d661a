/*
 * Shows the contact picker and two contact cards working on a real contacts database, next to an
 * inspection window with a contact made on the spot. galleryAgent creates a temporary account on
 * its first call and hands out the same one afterwards, so the picker and both cards read the same
 * data. Folders and contacts are written straight to the tables first, and the contacts module is
 * started on them afterwards. The widgets are created last, when the data is in place.
 */
#include "GalleryContactsPage.h"

#include "GalleryPage.h"

#include "Forms/UtilityClasses/CompactContactSelectionWidget.h"
#include "Forms/UtilityClasses/ContactPreviewWidget.h"
#include "Forms/UtilityClasses/DebugInfoWidget.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Books/AddressBook.h"
#include "Contacts/Books/DomainBook.h"
#include "Contacts/Books/DomainFolder.h"
#include "Contacts/ContactsDatabase.h"
#include "Contacts/Tables/AddressGroupPeerDbProvider.h"
#include "Contacts/Tables/AddressPeerDbProvider.h"
#include "Contacts/Tables/BookFolderDbProviders.h"
#include "Contacts/Tables/DomainFolderDbProvider.h"
#include "Contacts/Tables/DomainPeerDbProvider.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Types/Agent/ObjectState.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Types/Contacts/AddressGroupPeer.h"
#include "Types/Contacts/AddressPeer.h"
#include "Types/Contacts/DomainPeer.h"
#include "Types/Mail/Mailbox.h"

#include <LibUi/ColorPalette.h>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QTreeView>

namespace {

/// One account for the page with an address book, a group and the domain book, stored in its
/// contacts database as a signed-in client leaves them: the picker lists them, the preview
/// finds them and new contacts go to "Contacts".
Kestrune::Environment::XIMSSAgent* galleryAgent()
{
    // The lambda runs once, on the first call, and its result is kept for the rest of the process.
    // Calling galleryAgent again is cheap and adds no second set of contacts.
    static Kestrune::Environment::XIMSSAgent* agent = [] {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        // Not the pickers page's account: each has a contacts database of its own.
        info->setUserName(QStringLiteral("book@example.com"));
        // Static, so that the folder outlives the lambda: the databases inside stay in use as long
        // as the agent does. QTemporaryDir removes the folder when it is destroyed at exit.
        static QTemporaryDir folder;
        // The manager is shared by the whole process, so its folder is set only when nothing has
        // set one yet. Otherwise the existing folder stays in use, while accounts.db still goes to
        // the temporary one.
        if (AgentManager::instance()->databaseFolder().isEmpty())
            AgentManager::instance()->init(folder.filePath(QStringLiteral("data")), false);
        // These registrations come before the agent and its contacts manager are made, so both
        // find them in place.
        ContactsDatabase::registerAccountPreparation();
        AddressBook::registerBooks();
        DomainBook::registerBook();
        info->setAvailableModules(AgentModules::Module::Mail | AgentModules::Module::Contacts
            | AgentModules::Module::Calls | AgentModules::Module::ChatsV2);
        // The connection has a name of its own, which leaves Qt's default database connection
        // untouched.
        QSqlDatabase accounts
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("gallery-accounts"));
        accounts.setDatabaseName(folder.filePath(QStringLiteral("accounts.db")));
        accounts.open();
        auto* made = new Kestrune::Environment::XIMSSAgent(accounts, info);
        auto* prefs = new PrefSettingsManager(made, nullptr);
        made->attachPlugin(prefs);
        // The value must match the name of the address-book folder inserted below.
        prefs->setValue(QStringLiteral("ContactsBox"), QStringLiteral("Contacts"), false);
        // The manager is created early for its database handle, but is attached only after the
        // rows are written.
        auto* contacts = new ContactsManager(made);
        const QSqlDatabase db = contacts->getDbEngine();
        // The folders go in before the contacts, which refer to them by these exact names.
        AddressBookFolderDbProvider(db).insert(
            QSharedPointer<Kestrune::Mail::Mailbox>::create(QStringLiteral("Contacts")));
        DomainFolderDbProvider(db).insert(QSharedPointer<DomainFolder>::create(QStringLiteral("Domain")));

        // Ann has a job, an organization, two phones, an address and a note, so the contact card
        // has plenty to show. The & in the organization must come out as a plain character.
        auto ann = QSharedPointer<DomainPeer>::create(QStringLiteral("ann@example.com"), QStringLiteral("Ann Lee"));
        ann->setProfession(QStringLiteral("Architect"));
        ann->setOrganization(QStringLiteral("Lee & Partners"));
        ann->addPhone(ExtendedPhone(ExtendedPhone::Work, QStringLiteral("+44 20 7946 0018")));
        ann->addPhone(ExtendedPhone(ExtendedPhone::Cell, QStringLiteral("+44 7700 900123")));
        ann->addEmail(ExtendedEMail(ExtendedEMail::Work, QStringLiteral("ann@example.com")));
        ann->setNote(QStringLiteral("Prefers calls after 10 am."));
        auto dee = QSharedPointer<DomainPeer>::create(QStringLiteral("dee@example.com"), QStringLiteral("Dee Park"));
        for (const auto& entry : { ann, dee }) {
            entry->setFolderName(QStringLiteral("Domain"));
            DomainPeerDbProvider(db).insert(entry);
        }
        auto bo = QSharedPointer<AddressPeer>::create(QStringLiteral("bo@home.org"), QStringLiteral("Bo Berg"));
        bo->addEmail(ExtendedEMail(ExtendedEMail::Home, QStringLiteral("bo@home.org")));
        bo->addEmail(ExtendedEMail(ExtendedEMail::Work, QStringLiteral("bo.berg@work.org")));
        // Carl is created from an address alone, which shows how a contact without a name is
        // listed.
        for (const auto& card : { bo, QSharedPointer<AddressPeer>::create(QStringLiteral("carl@elsewhere.org")) }) {
            card->setFolderName(QStringLiteral("Contacts"));
            // Address-book cards are given the synced state explicitly; the domain entries above
            // are stored without such a call.
            card->setObjectState(Kestrune::Environment::osSynced);
            AddressPeerDbProvider(db).insert(card);
        }
        auto team = QSharedPointer<AddressGroupPeer>::create(
            QStringLiteral("team@groups.example.com"), QStringLiteral("Team"));
        // The group mixes the two books: Ann comes from the domain book and Bo from the address
        // book.
        team->setMembers({ ann, bo });
        team->setFolderName(QStringLiteral("Contacts"));
        team->setObjectState(Kestrune::Environment::osSynced);
        AddressGroupPeerDbProvider(db).insert(team);
        // Attached and started only now, so the manager begins with complete tables. The inserts
        // above bypass it, so rows added after this point would not pass through it either.
        made->attachPlugin(contacts);
        contacts->initialize();
        return made;
    }();
    return agent;
}

// Prepares the picker as if a user had opened the "Contacts" folder and unfolded the first entry.
// The widget has no parent yet; the caller passes it on to a gallery card.
QWidget* makePicker()
{
    auto* picker = new CompactContactSelectionWidget;
    picker->setAgent(galleryAgent());
    QTreeView* folders = picker->form().folderTree;
    // The search starts at the first top-level row, compares whole names and stops at one hit.
    // Without the recursive flag it does not look into subfolders.
    const QModelIndexList book = folders->model()->match(
        folders->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("Contacts"), 1, Qt::MatchExactly);
    if (!book.isEmpty()) {
        folders->setCurrentIndex(book.first());
        // setCurrentIndex does not emit clicked, so the signal is sent by hand for slots that wait
        // for a click.
        Q_EMIT folders->clicked(book.first());
    }
    QTreeView* contacts = picker->form().contactTree;
    // Comes after the folder choice, because row 0 is looked up in the model as it stands at this
    // moment. With an empty model the index is invalid and nothing is expanded.
    contacts->expand(contacts->model()->index(0, 0));
    return picker;
}

} // namespace

GalleryContactsPage::GalleryContactsPage(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Contacts"));
    setObjectName(QStringLiteral("GalleryContactsPage"));
    // A plain QWidget subclass paints a style sheet background only with this attribute. The
    // selector uses the object name, so the colour is not passed on to the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#GalleryContactsPage { background-color: %1; }").arg(LibUi::GetPalette().bgLight.name()));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 16, 20, 20);
    grid->setSpacing(12);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Contact picker"), makePicker()), 0, 0, 1, 2);

    // The address comes without a name, so a name on this card has to come from the stored
    // contact.
    auto* known = new ContactPreviewWidget(
        galleryAgent(), Kestrune::Mail::Address(QStringLiteral("ann@example.com"), QString()));
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Contact card"), known), 1, 0, Qt::AlignTop);
    // This address is in neither book. The tags in its name show whether the card treats a name as
    // plain text.
    auto* unknown = new ContactPreviewWidget(galleryAgent(),
        Kestrune::Mail::Address(QStringLiteral("zed@far-away.net"), QStringLiteral("Zed <b>Zimmer</b>")));
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Unknown address"), unknown), 1, 1, Qt::AlignTop);

    auto* debug = new DebugInfoWidget;
    // Closing the inspection window must not delete it, since it is part of the page's layout.
    debug->setAttribute(Qt::WA_DeleteOnClose, false);
    auto card = QSharedPointer<ExtendedPeer>::create(QStringLiteral("ann@example.com"), QStringLiteral("Ann Lee"));
    card->setOrganization(QStringLiteral("Lee & Partners"));
    debug->setObject(card);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Debug information"), debug), 0, 2, 2, 1);
    grid->setColumnStretch(2, 1);
    // Row 2 holds no card and takes the spare height, which keeps the cards together at the top.
    grid->setRowStretch(2, 1);
}

GalleryContactsPage::~GalleryContactsPage() = default;
