/*
 * Shows an address field, a contact picker, a tree combo box and a folder subscription panel, all
 * working on sample data without a server. Three of them share the one account from
 * galleryAgent(), which is set up with contacts and a storage manager on first use; the combo box
 * has a small model of its own. The picker and the subscription panel get their last input from
 * zero-delay timers, so events must be processed after construction before they show it.
 */
#include "GalleryPickersPage.h"

#include "GalleryPage.h"

#include "Forms/UtilityClasses/PeerListSelectorWidget.h"
#include "Forms/UtilityClasses/PeerTreeSelectorWidget.h"
#include "Forms/UtilityClasses/SubscribeWidget.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/ContactsDatabase.h"
#include "Contacts/Tables/AddressPeerDbProvider.h"
#include "Contacts/Tables/DomainPeerDbProvider.h"
#include "Storage/StorageManager.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Types/Contacts/AddressGroupPeer.h"

#include <LibUi/ColorPalette.h>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace {
/// One account for the page: "me@example.com" with a small contact book.
Kestrune::Environment::XIMSSAgent* galleryAgent()
{
    // The lambda runs on the first call only. Later calls, also from a second page, get the same
    // agent and do not insert the contacts again.
    static Kestrune::Environment::XIMSSAgent* agent = [] {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setUserName(QStringLiteral("me@example.com"));
        // The pickers search the account's contacts database: a folder of its own unless
        // another page made one already.
        static QTemporaryDir folder;
        // The temporary folder is static because a local one would be deleted when the lambda
        // returns, with the database still in use. When a database folder is set already, init()
        // is skipped and the sample contacts go into that one.
        if (AgentManager::instance()->databaseFolder().isEmpty())
            AgentManager::instance()->init(folder.filePath(QStringLiteral("data")), false);
        ContactsDatabase::registerAccountPreparation();
        auto* made = new Kestrune::Environment::XIMSSAgent(info);
        auto* contacts = new ContactsManager(made);
        // Ann is a DomainPeer in the folder "example.com", while the three below are AddressPeers
        // in "Contacts". Each kind is written through its own provider, so the book has entries of
        // both.
        auto ann = QSharedPointer<DomainPeer>::create("ann@example.com", "Ann Lee");
        ann->setFolderName(QStringLiteral("example.com"));
        DomainPeerDbProvider(contacts->getDbEngine()).insert(ann);
        for (const auto& [address, name] : { std::pair { "bo@example.com", "Bo Berg" },
                 std::pair { "carl@elsewhere.org", "Carl Ode" }, std::pair { "dee@example.com", "Dee Park" } }) {
            auto card = QSharedPointer<AddressPeer>::create(QString::fromLatin1(address), QString::fromLatin1(name));
            card->setFolderName(QStringLiteral("Contacts"));
            AddressPeerDbProvider(contacts->getDbEngine()).insert(card);
        }
        made->attachPlugin(contacts);
        // makeSubscription() looks this plugin up by its type, so it must be attached before the
        // agent is handed out.
        made->attachPlugin(new StorageManager(made));
        return made;
    }();
    return agent;
}
} // namespace

GalleryPickersPage::GalleryPickersPage(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("People pickers"));
    setObjectName(QStringLiteral("GalleryPickersPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#GalleryPickersPage { background-color: %1; }").arg(LibUi::GetPalette().bgLight.name()));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 16, 20, 20);
    grid->setSpacing(12);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Address field"), makeAddressField()), 0, 0);
    // Spans rows 0 and 1, beside the address field and the tree combo box; the subscription card
    // below spans both columns.
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Contact picker"), makeContactPicker()), 0, 1, 2, 1);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Tree combo box"), makeTreeCombo()), 1, 0);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Folder subscription"), makeSubscription()), 2, 0, 1, 2);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

GalleryPickersPage::~GalleryPickersPage() = default;

QWidget* GalleryPickersPage::makeAddressField()
{
    auto* field = new PeerListSelectorWidget;
    field->setAgent(galleryAgent());
    // The entries mix a name with an address, bare addresses, an address outside the account's own
    // domain and a text that is no address.
    field->setAddresses(QStringList { "Ann Lee <ann@example.com>", "bo@example.com", "Carl Ode <carl@elsewhere.org>",
        "not an address", "dee@example.com" });
    return field;
}

// The search text is set from a timer with the picker as its context, so the call is dropped if
// the picker is deleted first. Each sample contact has an "e" in its name.
QWidget* GalleryPickersPage::makeContactPicker()
{
    // The pop-up's content, shown in place.
    auto* picker = new PeerTreeSelectorWidget(galleryAgent(), nullptr);
    picker->setWindowFlags(Qt::Widget);
    // Closing the picker now only hides it; with the attribute on, it would be deleted out of its
    // card.
    picker->setAttribute(Qt::WA_DeleteOnClose, false);
    picker->setMinimumSize(280, 220);
    // Typed once shown (showing clears the field): the matching contacts of the book.
    QTimer::singleShot(0, picker, [picker] { picker->form().editSearch->setText(QStringLiteral("e")); });
    return picker;
}

QWidget* GalleryPickersPage::makeTreeCombo()
{
    // The page owns the model, because setting a model on a combo box does not pass ownership.
    auto* model = new QStandardItemModel(this);
    auto* mail = new QStandardItem(QStringLiteral("Mail"));
    auto* projects = new QStandardItem(QStringLiteral("Projects"));
    auto* chosen = new QStandardItem(QStringLiteral("Maerlune"));
    projects->appendRow(chosen);
    mail->appendRow(projects);
    model->appendRow(mail);
    model->appendRow(new QStandardItem(QStringLiteral("Calendar")));
    auto* combo = new TreeComboBox;
    combo->setModel(model);
    // An item has a valid index only once it belongs to a model, so this follows the appendRow()
    // calls. The entry chosen lies two levels down: Mail, Projects, Maerlune.
    combo->selectIndex(chosen->index());
    return combo;
}

QWidget* GalleryPickersPage::makeSubscription()
{
    // The pop-up's content, shown in place, with the shared folders of "ann".
    SubscribeWidget* panel = SubscribeWidgetFactory::create(galleryAgent()->getPlugin<StorageManager>(), nullptr);
    panel->setWindowFlags(Qt::Widget);
    panel->setAttribute(Qt::WA_DeleteOnClose, false);
    panel->setFixedSize(361, 331);
    panel->fetchFoldersFor(QStringLiteral("ann"));
    // No server here: the answer of the walk over ann's storage is given as the manager gives it.
    auto* storage = galleryAgent()->getPlugin<StorageManager>();
    // The signal is raised in a later pass of the event loop, after the request above and after
    // the page is built. The list names "~ann/Projects/Plans" but not "~ann/Projects", so it
    // includes a path whose parent is not listed.
    QTimer::singleShot(0, storage, [storage] {
        Q_EMIT storage->sharedReceived(QStringLiteral("~ann"),
            { QStringLiteral("~ann/Photos"), QStringLiteral("~ann/Photos/2024"),
                QStringLiteral("~ann/Projects/Plans") });
    });
    return panel;
}
