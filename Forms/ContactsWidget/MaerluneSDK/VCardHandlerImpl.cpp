/*
 * Brings the single card of a vCard file into an address book and writes picked contacts out as
 * .vcf files. Both openFromFile() overloads end in open(), which checks the records, shows the
 * editor and returns at once; storing happens later, in the handler of the editor's accepted
 * signal. In the other direction saveToFile() hands the picker's choice to writeFiles() and wraps
 * the paths in a finished future. The current agent is looked up afresh at each step and may be
 * missing.
 */
#include "Forms/ContactsWidget/MaerluneSDK/VCardHandlerImpl.h"

#include "Forms/ContactsWidget/AttachCardWidget.h"
#include "Forms/ContactsWidget/CardEditorDialog.h"
#include "Forms/ContactsWidget/MaerluneSDK/VCard.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Commands/AddressBookCommands.h"
#include "Folders/FolderManager.h"
#include "Logging/SafeFileName.h"
#include "Types/Contacts/AddressPeer.h"
#include "Utils/FileSystemUtils.h"
#include <LibAssertion/Assert.h>

#include <QtCore/QDateTime>
#include <QtCore/QDir>

#include <QtCore/QFutureInterface>

namespace {

// Null when there is no current agent, so callers test the result before using it.
ContactsManager* currentContacts()
{
    auto* agent = AgentManager::instance()->getCurrentAgent();
    return agent ? agent->getPlugin<ContactsManager>() : nullptr;
}

void warn(const QString& text)
{
    StyledMessageBox::warning(nullptr, QStringLiteral("Maerlune"), text, QMessageBox::Ok, QMessageBox::NoButton);
}

} // namespace

bool VCardHandlerImpl::openFromFile(const QString& path)
{
    return openFromFile(path, getDefaultMailbox());
}

bool VCardHandlerImpl::openFromFile(const QString& path, const QString& folder)
{
    return open(VCard::ReadFromFile(path), folder);
}

bool VCardHandlerImpl::open(const QList<ExtendedPeer>& records, const QString& folder)
{
    if (records.isEmpty()) {
        warn(tr("Unable to find any vCard information in a file."));
        return false;
    }
    if (records.size() > 1) {
        warn(tr("This file contains multiple vCard objects and it import of such files is not supported at the "
                "moment. Please select a file containing only 1 vCard object."));
        return false;
    }
    // getDefaultMailbox() gives an empty name when there is no agent or no default book; the call
    // then ends here without a message.
    if (folder.isEmpty())
        return false;
    // The editor and the accepted handler share this one object, and the pointer captured by the
    // handler keeps it alive after this method has returned.
    auto contact = QSharedPointer<AddressPeer>::create(records.first());
    contact->setFolderName(folder);
    contact->setObjectState(Kestrune::Environment::ObjectState(1));

    // The editor is opened without blocking, so it lives on the heap and deletes itself when
    // closed.
    auto* editor = new CardEditorDialog;
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setExtendedPeer(contact);
    connect(editor, &QDialog::accepted, this, [contact, folder] {
        // Manager and folder are looked up again here, because either can change while the editor
        // is open.
        ContactsManager* contacts = currentContacts();
        auto* books = contacts ? qobject_cast<FolderManager*>(contacts->getAddressBook()) : nullptr;
        const auto mailbox = books ? books->getMailbox(folder) : QSharedPointer<Kestrune::Mail::Mailbox>();
        if (!mailbox) {
            warn(tr("Failed to find Folder %1 to save vCard to.").arg(folder));
            return;
        }
        // The card's row and its queued save are kept together.
        auto* command = contacts->createPeerCommand<AddressBookSave>(contact);
        if (!command) {
            warn(QStringLiteral("Failed to start save command!"));
            return;
        }
        // The command is executed only after the local store has succeeded.
        if (!contacts->tryStoreLocalFor(contact, mailbox, command)) {
            warn(tr("Local vCard save failed!"));
            return;
        }
        command->exec();
    });
    editor->open();
    return true;
}

QString VCardHandlerImpl::getDefaultMailbox() const
{
    ContactsManager* contacts = currentContacts();
    const auto book = contacts ? contacts->defaultAddressBook() : QSharedPointer<Kestrune::Mail::Mailbox>();
    return book ? book->fullName() : QString();
}

QStringList VCardHandlerImpl::writeFiles(const QList<QSharedPointer<Peer>>& peers)
{
    // One folder per call, named by the second; a display name never leaves it.
    const QString seconds = QString::number(QDateTime::currentSecsSinceEpoch());
    QDir dir(AppUtils::FileSystem::getTemporaryDirectory() + QLatin1Char('/') + seconds);
    if (!dir.exists())
        LIB_ASSERT(dir.mkdir(dir.absolutePath()), "dir.mkdir(dir.absolutePath())");
    QStringList paths;
    for (const QSharedPointer<Peer>& peer : peers) {
        // A null entry gives no path, so three peers of which one is null return two paths.
        if (!peer)
            continue;
        const QString fileName
            = QLatin1Char('/') + Kestrune::safeFileName(peer->getDisplayOrPeerName()) + QStringLiteral(".vcf");
        LIB_ASSERT(VCard::WriteFile(*peer, dir.absolutePath() + fileName),
            "VCard::WriteFile(*peer.get(), dir.absolutePath() + fileName)");
        paths << dir.absolutePath() + fileName;
    }
    return paths;
}

QFuture<QStringList> VCardHandlerImpl::saveToFile(QWidget& parent)
{
    QStringList paths;
    AttachCardWidget picker(AgentManager::instance()->getCurrentAgent(), &parent);
    if (picker.exec() == QDialog::Accepted)
        paths = writeFiles(picker.selected());
    // The picker has blocked until now, so the result is already known; reporting it finished lets
    // a caller that waits on the future return immediately.
    QFutureInterface<QStringList> result;
    result.reportStarted();
    result.reportResult(paths);
    result.reportFinished();
    return result.future();
}
