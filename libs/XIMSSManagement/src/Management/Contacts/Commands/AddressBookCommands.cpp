#include "Contacts/Commands/AddressBookCommands.h"

#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Books/AddressBook.h"
#include "Contacts/Books/DirectoryBook.h"
#include "Contacts/Books/DirectoryBookReader.h"
#include "Contacts/Commands/ContactCommandFactory.h"
#include "Contacts/Tables/AddressGroupPeerDbProvider.h"
#include "Contacts/Tables/AddressPeerDbProvider.h"
#include "Contacts/Tables/ContactOfflineChangesDbProviders.h"
#include "Database/ErrorInfo.h"
#include "Database/OfflineChangeReplay.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Transactions/FolderMessages.h"
#include "Transactions/MessageRequests.h"
#include "Transactions/OutMessageBase.h"
#include "Transactions/OwnThread.h"
#include "Types/Contacts/AddressGroupPeer.h"
#include "Types/Contacts/AddressPeer.h"
#include "Types/Contacts/DirectoryPeer.h"
#include "Types/Contacts/RosterPeer.h"
#include "Types/Contacts/UniquePeer.h"
#include "Types/Contacts/VCardWriting.h"
#include "Types/Mail/Mailbox.h"
#include "Types/Xml/XmlNodeUtils.h"

#include <QCoreApplication>
#include <QSqlError>

#include <algorithm>
#include <memory>
#include <optional>

using Kestrune::Environment::ObjectState;
using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::Mailbox;

namespace {

/// A command of class TCommand for @p record that carries @p row, a change journalled behind a
/// save just booked (the row is handed over), not yet run; null when none can be made, and the
/// journalled change goes at the next read of the folder.
template <typename TCommand>
TCommand* commandBehind(
    Kestrune::Environment::XIMSSAgent* agent, const QSharedPointer<Peer>& record, QSharedPointer<OfflineChange>& row)
{
    auto* contacts = agent ? agent->getPlugin<ContactsManager>() : nullptr;
    TCommand* command = contacts ? contacts->createPeerCommand<TCommand>(record) : nullptr;
    if (command) {
        command->setOfflineChange(row);
        row.reset();
    }
    return command;
}

Kestrune::Logger logger()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

/// The card property that carries a save's id: an extension of this client, which servers
/// keep with the card and other clients ignore.
constexpr const char* SaveIdProperty = "X-MAERLUNE-SAVE-ID";

/// The name of a later card of @p contact's address in its folder, as the folder's reader
/// stored it in a row of its own (another device stored the contact again under a new UID);
/// empty without one, nothing on a database failure (in @p failure).
std::optional<QString> laterCardName(const QSqlDatabase& database, const AddressPeer& contact, QSqlError* failure)
{
    AddressPeerDbProvider contacts(database);
    const auto later = contacts.selectLaterCard(contact.folderName(), contact.getPeer(), contact.uid());
    if (contacts.isError()) {
        *failure = contacts.lastError();
        return std::nullopt;
    }
    return later && later->iid() != contact.iid() ? later->getDisplayOrPeerName() : QString();
}

/// Deletes @p contact's row with its queued changes, in the caller's transaction; false on a
/// database failure (in @p failure).
bool removeContactRow(const QSqlDatabase& database, const QSharedPointer<AddressPeer>& contact, QSqlError* failure)
{
    AddressPeerDbProviderOffline journal(database);
    AddressPeerDbProvider contacts(database);
    if (journal.deleteByObject(contact->iid()) && contacts.remove(contact)) {
        return true;
    }
    *failure = journal.isError() ? journal.lastError() : contacts.lastError();
    return false;
}

} // namespace

QSharedPointer<OfflineChange> ContactCommands::queuedChangeOf(
    const QSqlDatabase& database, const QSharedPointer<Peer>& record, const QString& command, QSqlError* failure)
{
    const auto unique = record.dynamicCast<UniquePeer>();
    std::unique_ptr<OfflineChangesDbProvider> journal;
    if (record.dynamicCast<AddressPeer>()) {
        journal = std::make_unique<AddressPeerDbProviderOffline>(database);
    } else if (record.dynamicCast<AddressGroupPeer>()) {
        journal = std::make_unique<AddressGroupPeerDbProviderOffline>(database);
    }
    if (!journal || !unique || unique->iid() <= 0) {
        return {};
    }
    auto rows = journal->selectUnique(unique->iid(), command);
    if (journal->isError()) {
        if (failure) {
            *failure = journal->lastError();
        }
        return {};
    }
    OfflineJournal::sortInUserOrder(rows);
    for (const auto& row : qAsConst(rows)) {
        if (row && OfflineJournal::isReplayable(*row)) {
            return row;
        }
    }
    return {};
}

namespace Kestrune::Environment {

tran_ContactAppend::OutMsg_ContactAppend::OutMsg_ContactAppend(
    const QString& folder, const QString& targetMailbox, int replacesUid, XMLNode card)
    : OutMessageBase(QStringLiteral("contactAppend"))
    , m_folder(folder)
    , m_targetMailbox(targetMailbox)
    , m_replacesUid(replacesUid)
    , m_card(std::move(card))
{
}

void tran_ContactAppend::OutMsg_ContactAppend::applyToXML(XMLNode element) const
{
    element.addAttribute("folder", m_folder.toUtf8().constData());
    element.addAttribute("targetMailbox", m_targetMailbox.toUtf8().constData());
    element.addAttribute("report", "uid");
    if (m_replacesUid > 0) {
        element.addAttribute("replacesUID", QByteArray::number(m_replacesUid).constData());
        element.addAttribute("checkOld", "yes");
    }
    if (!m_card.isEmpty()) {
        // A copy: the request may be written more than once.
        element.addChild(m_card.deepCopy());
    }
}

tran_ContactAppend::tran_ContactAppend(const QString& folder, const QString& targetMailbox, int replacesUid,
    XMLNode card, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish),
        new OutMsg_ContactAppend(folder, targetMailbox, replacesUid, std::move(card)))
{
}

void tran_ContactAppend::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    if (const auto added = message.dynamicCast<InMsg_MessageAdded>()) {
        m_folderName = added->mailbox();
        m_uid = added->uid();
    }
}

} // namespace Kestrune::Environment

PeerCommand::PeerCommand(XIMSSAgent* agent, const QSqlDatabase& database, QObject* parent)
    : AbstractCommand(agent, database, parent)
{
}

void PeerCommand::setObject(QSharedPointer<Peer> record)
{
    m_record = std::move(record);
    if (m_record.dynamicCast<AddressPeer>()) {
        setOfflineProvider(new AddressPeerDbProviderOffline(database()));
    } else if (m_record.dynamicCast<AddressGroupPeer>()) {
        setOfflineProvider(new AddressGroupPeerDbProviderOffline(database()));
    } else if (m_record.dynamicCast<RosterPeer>()) {
        setOfflineProvider(new RosterPeerDbProviderOffline(database()));
    } else if (m_record.dynamicCast<DirectoryPeer>()) {
        setOfflineProvider(new DirectoryPeerDbProviderOffline(database()));
    }
}

QString PeerCommand::folderName() const
{
    if (const auto contact = m_record.dynamicCast<AddressPeer>()) {
        return contact->folderName();
    }
    if (const auto group = m_record.dynamicCast<AddressGroupPeer>()) {
        return group->folderName();
    }
    return QString();
}

bool PeerCommand::isServerReady() const
{
    if (!agent() || agent()->state() != XIMSSAgent::Authorized) {
        return false;
    }
    auto* contacts = agent()->getPlugin<ContactsManager>();
    if (!contacts) {
        LIB_ASSERT(false, "contacts");
        return false;
    }
    if (const auto record = m_record.dynamicCast<DirectoryPeer>()) {
        // A dataset record goes out only while its directory book is loaded.
        auto* books = qobject_cast<DirectoryBook*>(contacts->getDirectoryBook());
        const QSharedPointer<Mailbox> folder = books ? books->folder(record->folderName()) : QSharedPointer<Mailbox>();
        return folder && folder->getState() == Mailbox::Loaded;
    }
    if (!m_record.dynamicCast<AddressPeer>() && !m_record.dynamicCast<AddressGroupPeer>()) {
        return true;
    }
    const QString name = folderName();
    auto* book = qobject_cast<AddressBook*>(contacts->getAddressBook());
    const QSharedPointer<Mailbox> folder = book ? book->getMailbox(name) : QSharedPointer<Mailbox>();
    if (!folder) {
        KLOG_CRITICAL(logger(), "Can`t find folder {}", name);
        return false;
    }
    if (folder->getState() != Mailbox::Loaded) {
        KLOG_WARNING(logger(), "Wait until the folder {}is loaded ", name);
        return false;
    }
    return true;
}

qint64 PeerCommand::iid() const
{
    const auto unique = m_record.dynamicCast<UniquePeer>();
    return unique ? unique->iid() : -1;
}

bool PeerCommand::updateRecord(const ObjectState& state)
{
    const auto unique = m_record.dynamicCast<UniquePeer>();
    if (!unique) {
        return false;
    }
    // A record the server has never had stays "created" however often it is changed; its row
    // still takes the change, which is what its queued save sends.
    if (!(unique->objectState() == ObjectState::osNew && state == ObjectState::osChanged)) {
        unique->setObjectState(state);
    }
    if (!tryUpdatePeer()) {
        return false;
    }
    Q_EMIT peerUpdated(m_record);
    return true;
}

bool PeerCommand::tryUpdatePeer()
{
    return true;
}

NotificationError PeerCommand::createDefaultNotificationError(
    const std::variant<TransactionErrorInfo, DBErrorInfo>& details) const
{
    const QString header = QCoreApplication::translate("PeerCommand", "Failed to ")
        + QCoreApplication::translate("ContactCommand", command().toUtf8().constData());
    const QString text = m_record ? m_record->toQString() : NotificationError::detailsToString(details);
    return NotificationError(header, text, details);
}

template <typename Write>
bool AddressBookCommand::writePeer(Write write)
{
    const auto written = [this](auto& table, bool ok) {
        if (!ok) {
            emitDbError(table.lastError());
        }
        return ok;
    };
    if (const auto contact = m_record.dynamicCast<AddressPeer>()) {
        AddressPeerDbProvider contacts(database());
        return written(contacts, write(contacts, contact));
    }
    if (const auto group = m_record.dynamicCast<AddressGroupPeer>()) {
        AddressGroupPeerDbProvider groups(database());
        return written(groups, write(groups, group));
    }
    return true;
}

bool AddressBookCommand::tryUpdatePeer()
{
    return writePeer([](auto& table, const auto& record) { return table.update(record); });
}

bool AddressBookCommand::updatePeerColumns(const QStringList& columns)
{
    return writePeer([&columns](auto& table, const auto& record) { return table.updateColumns(record, columns); });
}

AddressBookSave* AddressBookSave::create(ContactsManager* manager, QSharedPointer<Peer> record)
{
    return ContactCommands::createPeerCommand<AddressBookSave>(manager, std::move(record));
}

void AddressBookSave::serverCommand()
{
    const auto unique = m_record.dynamicCast<UniquePeer>();
    if (!unique) {
        Q_EMIT failed();
        return;
    }
    // A card the row knows is replaced at once unless this save was made behind an earlier
    // one (a replay runs a record's rows one after the other): no read of the journal then.
    const auto queued
        = unique->uid() > 0 && !m_madeBehind ? std::optional<QueuedChanges>(QueuedChanges()) : queuedChanges();
    if (!queued) {
        Q_EMIT failed();
        return;
    }
    if (unique->uid() <= 0 && queued->removal) {
        // Removed here while this save waited, and the folder's read found no card of it
        // (it would have booked this save done): the server never stored it, and nobody
        // wants it now. Nothing is sent; the removal behind ends here too.
        Q_EMIT succeeded();
        return;
    }
    const qint64 own = offlineChange() ? offlineChange()->id() : -1;
    if (std::any_of(queued->otherSaves.cbegin(), queued->otherSaves.cend(),
            [own](const auto& row) { return own < 0 || row->id() < own; })) {
        // An edit made while an earlier save of the record was queued or on its way: that
        // save may have stored a card (a new one, or the replacement of the card this one
        // knows, under a new UID), and this one waits behind it for that card's UID.
        Q_EMIT failed();
        return;
    }
    const QString name = folderName();
    XMLNode card = m_record->toVCard();
    // A save whose journalling failed has no row, and nothing could book it done later.
    if (const QString saveId = offlineChange() ? offlineChange()->param() : QString();
        !saveId.isEmpty() && !card.isEmpty()) {
        VCardWriting::addValueElement(card, SaveIdProperty, saveId);
    }
    // Behind every slot connected so far (the command's end among them): a refusal is booked
    // when this runs, and no replay can come between.
    connect(this, &AbstractCommand::failed, this, &AddressBookSave::sendChangeBehindRefusal, Qt::UniqueConnection);
    agent()->startTransaction(new Kestrune::Environment::tran_ContactAppend(Mailbox::fetchViewName(name), name,
        unique->uid(), card, this, [this](Transaction* transaction) { onContactAppend(transaction); }));
}

QString AddressBookSave::saveIdOf(const XMLNode& card)
{
    if (card.isEmpty()) {
        return QString();
    }
    const XMLNode property = card.getChildNode(SaveIdProperty);
    return property.isEmpty() ? QString() : XmlNodeUtils::text(property.getChildNode("VALUE")).trimmed();
}

void AddressBookSave::onContactAppend(Transaction* transaction)
{
    auto* append = dynamic_cast<Kestrune::Environment::tran_ContactAppend*>(transaction);
    const auto contact = m_record.dynamicCast<AddressPeer>();
    if (append && !transaction->isSuccess() && contact && contact->uid() > 0 && agent()
        && agent()->state() == XIMSSAgent::Authorized) {
        // A card to replace refused by the server while signed in: another device may have
        // stored the contact again meanwhile. Looked into on the command's thread.
        const TransactionErrorInfo info(transaction);
        onOwnThread(this, [this, info]() { settleRefusedReplacement(info); });
        return;
    }
    if (!append || !transaction->isSuccess()) {
        emitResult(transaction);
        return;
    }
    const int uid = append->uid();
    emitSucceeded([this, uid]() { m_newUid = uid; });
}

void AddressBookSave::settleRefusedReplacement(const TransactionErrorInfo& info)
{
    // The folder holds a later card of the contact's address: the card this change was made
    // on was stored again by another device, and the save cannot replace it. Their version
    // is kept (its own row), this edit is not sent over it, its row goes, and the user hears
    // of both, as for an event or a task. Without a later card the refusal stands: the edit
    // stays in the error state with the server's reason.
    const auto contact = m_record.dynamicCast<AddressPeer>();
    QSqlError failure;
    const std::optional<QString> later
        = contact ? laterCardName(database(), *contact, &failure) : std::optional<QString>(QString());
    if (!later) {
        emitDbError(failure);
    }
    if (!later) {
        emitFailure(info);
        return;
    }
    if (later->isEmpty()) {
        // No later card, and the server has none to replace: another device removed the
        // contact. Its removal holds: this edit is not sent, its row goes, the user is told.
        if (!info.responseText().contains(QLatin1String("does not exist"), Qt::CaseInsensitive)) {
            emitFailure(info);
            return;
        }
        m_removedElsewhere = true;
        Q_EMIT succeeded();
        return;
    }
    m_keptElsewhere = *later;
    Q_EMIT succeeded();
}

void AddressBookSave::bookSuccess()
{
    AddressBookCommand::bookSuccess();
    if (m_removal) {
        removeStoredCard(); // after the commit that journalled it
    }
    if (m_saveBehind) {
        sendSaveBehind(); // after the commit that booked the card's UID
    }
    if (!m_keptElsewhere.isEmpty() && m_record) {
        const QString text = tr("%1: this change was not sent (%2); the version of another device is kept (%3).")
                                 .arg(m_keptElsewhere, m_record->getDisplayOrPeerName(), m_keptElsewhere);
        Q_EMIT error(NotificationError::lasting(tr("Changed on another device"), text));
    }
    if (m_removedElsewhere && m_record) {
        const QString text = tr("%1: this change was not sent; the contact was removed on another device.")
                                 .arg(m_record->getDisplayOrPeerName());
        Q_EMIT error(NotificationError::lasting(tr("Removed on another device"), text));
    }
}

template <typename Table, typename Record>
bool AddressBookSave::keepRemovalOf(const QSharedPointer<Record>& record, bool* gone)
{
    Table table(database());
    *gone = false;
    // Whether the row is there, not the row itself: the booking of every save asks.
    const std::optional<bool> stored = table.containsKey(record->iid());
    if (!stored) {
        emitDbError(table.lastError());
        return false;
    }
    if (*stored) {
        return true;
    }
    // Removed here while its save was on its way: the server now holds a card nobody wants.
    // The row comes back marked removed, with a journalled removal of that card, in the
    // transaction that books the save, so the card goes even if the client ends first.
    *gone = true;
    record->setObjectState(ObjectState::osRemoved);
    const auto listed = table.selectByUid(record->folderName(), m_newUid);
    if (table.isError()) {
        emitDbError(table.lastError());
        return false;
    }
    if (listed) {
        // The folder's report of the new card came first and made a row of its own.
        record->setIID(listed->iid());
    }
    if (!(listed ? table.update(record) : table.insert(record))) {
        emitDbError(table.lastError());
        return false;
    }
    auto removal = QSharedPointer<OfflineChange>::create();
    removal->setIid(record->iid());
    removal->setCommand(QStringLiteral("remove"));
    OfflineChangesDbProvider* journal = offlineProvider();
    if (journal && ((offlineChange() && !journal->remove(offlineChange())) || !journal->insert(removal))) {
        emitDbError(journal->lastError());
        return false;
    }
    m_removal = removal;
    return true;
}

void AddressBookSave::removeStoredCard()
{
    if (auto* remove = commandBehind<AddressBookRemove>(agent(), m_record, m_removal)) {
        remove->removeRowOnSuccess();
        remove->exec();
    }
}

void AddressBookSave::sendSaveBehind()
{
    if (auto* save = commandBehind<AddressBookSave>(agent(), m_record, m_saveBehind)) {
        save->exec();
    }
}

void AddressBookSave::sendChangeBehindRefusal()
{
    const auto unique = m_record.dynamicCast<UniquePeer>();
    const QSharedPointer<OfflineChange> own = offlineChange();
    if (!unique || !own || own->id() < 0 || OfflineJournal::isReplayable(*own)) {
        // Sent again later: a broken connection may have stored the card.
        return;
    }
    const auto queued = queuedChanges();
    if (!queued) {
        return;
    }
    const auto edit = std::find_if(queued->otherSaves.cbegin(), queued->otherSaves.cend(),
        [&own](const auto& row) { return row->id() > own->id(); });
    const QSharedPointer<Peer> stored = ContactCommands::storedRecordOf(database(), m_record);
    if (edit != queued->otherSaves.cend()) {
        // A removal queued behind the edit follows it (the edit then sends nothing).
        QSharedPointer<OfflineChange> row = *edit;
        if (auto* save = commandBehind<AddressBookSave>(agent(), stored, row)) {
            save->exec();
        }
        return;
    }
    // A removal waits behind a save only while the record has no UID.
    if (QSharedPointer<OfflineChange> row = queued->removal; row && row->id() > own->id() && unique->uid() <= 0) {
        if (auto* remove = commandBehind<AddressBookRemove>(agent(), stored, row)) {
            remove->exec();
        }
    }
}

std::optional<AddressBookSave::QueuedChanges> AddressBookSave::queuedChanges()
{
    QueuedChanges queued;
    const auto unique = m_record.dynamicCast<UniquePeer>();
    OfflineChangesDbProvider* journal = offlineProvider();
    if (!unique || !journal || unique->iid() <= 0) {
        return queued;
    }
    // One read of the record's rows, whatever their command.
    auto rows = journal->select(qMakePair(QStringLiteral("IID"), QVariant(unique->iid())));
    if (journal->isError()) {
        emitDbError(journal->lastError());
        return std::nullopt;
    }
    OfflineJournal::sortInUserOrder(rows);
    const qint64 own = offlineChange() ? offlineChange()->id() : -1;
    const QString removal = QStringLiteral("remove");
    for (const auto& row : qAsConst(rows)) {
        if (!row) {
            continue;
        }
        ++queued.rows;
        const bool mayGoOut = OfflineJournal::isReplayable(*row);
        if (row->command() == removal) {
            if (mayGoOut && !queued.removal) {
                queued.removal = row;
            }
        } else if (row->command() == command()) {
            queued.saves.append(row);
            if (mayGoOut && row->id() >= 0 && row->id() != own) {
                queued.otherSaves.append(row);
            }
        }
    }
    return queued;
}

bool AddressBookSave::removeInvalidChanges()
{
    const auto stored = ContactCommands::storedRecordOf(database(), m_record).dynamicCast<UniquePeer>();
    if (!stored || stored->iid() <= 0) {
        return AbstractCommand::removeInvalidChanges();
    }
    const auto queued = queuedChanges();
    if (!queued) {
        return false;
    }
    if (queued->otherSaves.isEmpty()) {
        return AbstractCommand::removeInvalidChanges();
    }
    // The record's first save that may still go out may be on the server already (its
    // creation, or the replacement of its card, which the server stores under a new UID): it
    // stays, and this edit goes behind it. A later save waiting there never went out (it goes
    // only once the first is booked) and this one replaces it; so does a refused earlier one.
    m_madeBehind = true;
    OfflineChangesDbProvider* journal = offlineProvider();
    const qint64 first = queued->otherSaves.first()->id();
    for (const auto& row : queued->saves) {
        if (row->id() != first && !journal->remove(row)) {
            emitDbError(journal->lastError());
            return false;
        }
    }
    return true;
}

bool AddressBookSave::updateRecord(const ObjectState& state)
{
    const auto unique = m_record.dynamicCast<UniquePeer>();
    const auto queued = queuedChanges();
    if (!queued) {
        return false;
    }
    if (unique && queued->removal) {
        // The row says removed until the removal behind this save is done; a refusal or a
        // broken connection of the save does not bring the record back.
        unique->setObjectState(ObjectState::osRemoved);
        return true;
    }
    if (unique && offlineChange() && offlineChange()->id() >= 0 && state != ObjectState::osChanged) {
        const qint64 own = offlineChange()->id();
        if (std::any_of(queued->otherSaves.cbegin(), queued->otherSaves.cend(),
                [own](const auto& row) { return row->id() > own; })) {
            // The row holds the edit queued behind this save (a refusal or a broken connection
            // of this one): it takes the state alone, not this save's older copy of the record.
            const auto stored = ContactCommands::storedRecordOf(database(), m_record).dynamicCast<UniquePeer>();
            if (!stored) {
                return false;
            }
            stored->setObjectState(state);
            m_record = stored;
            if (!tryUpdatePeer()) {
                return false;
            }
            Q_EMIT peerUpdated(m_record);
            return true;
        }
    }
    return AddressBookCommand::updateRecord(state);
}

bool AddressBookSave::recordSuccess()
{
    if (!m_keptElsewhere.isEmpty() || m_removedElsewhere) {
        // Not sent over another device's version or removal (settleRefusedReplacement()): the row of the
        // card it was made on goes with its queued changes; the later card's row stays.
        QSqlError failure;
        if (!removeContactRow(database(), m_record.dynamicCast<AddressPeer>(), &failure)) {
            emitDbError(failure);
            return false;
        }
        Q_EMIT peerRemoved(m_record);
        return true;
    }
    // The new UID is written with the removal of the journal row, in one transaction.
    if (const auto unique = m_record.dynamicCast<UniquePeer>()) {
        unique->setUID(m_newUid);
        bool gone = false;
        const bool kept = [&] {
            if (const auto contact = m_record.dynamicCast<AddressPeer>()) {
                return keepRemovalOf<AddressPeerDbProvider>(contact, &gone);
            }
            if (const auto group = m_record.dynamicCast<AddressGroupPeer>()) {
                return keepRemovalOf<AddressGroupPeerDbProvider>(group, &gone);
            }
            return true;
        }();
        if (!kept || gone) {
            return kept;
        }
        const auto queued = queuedChanges();
        if (!queued) {
            return false;
        }
        if (const auto& removal = queued->removal) {
            // Removed here while this save was queued or on its way: the row takes the card's
            // UID and stays marked removed, and the removal queued behind it goes out with
            // that UID once this is committed (or ends here, for a card never stored).
            unique->setObjectState(ObjectState::osRemoved);
            if (!tryUpdatePeer()) {
                return false;
            }
            m_removal = removal;
            return AbstractCommand::recordSuccess();
        }
        const qint64 own = offlineChange() ? offlineChange()->id() : -1;
        const auto behind = std::find_if(queued->otherSaves.cbegin(), queued->otherSaves.cend(),
            [own](const auto& row) { return own >= 0 && row->id() > own; });
        if (behind != queued->otherSaves.cend()) {
            // Edited while this save was queued or on its way: the row holds that edit, which
            // waits behind this save. The row takes the card's UID (nothing else of this save)
            // and the edit goes out as the replacement of that card once this is committed.
            const auto stored = ContactCommands::storedRecordOf(database(), m_record).dynamicCast<UniquePeer>();
            if (!stored) {
                return false;
            }
            stored->setUID(m_newUid);
            if (stored->objectState() == ObjectState::osNew || stored->objectState() == ObjectState::osError) {
                stored->setObjectState(ObjectState::osChanged);
            }
            m_record = stored;
            if (!tryUpdatePeer()) {
                return false;
            }
            Q_EMIT peerUpdated(m_record);
            m_saveBehind = *behind;
            return AbstractCommand::recordSuccess();
        }
        if (offlineChange().isNull()) {
            return updateRecord(ObjectState::osSynced);
        }
        if (offlineProvider() && unique->iid() > 0 && offlineChange()->iid() == unique->iid()) {
            return bookPlainSave(*queued);
        }
        if (!tryUpdatePeer() || !dropRefusedSavesBefore(queued->saves)) {
            return false;
        }
    }
    return AbstractCommand::recordSuccess();
}

bool AddressBookSave::bookPlainSave(const QueuedChanges& queued)
{
    if (!dropRefusedSavesBefore(queued.saves)) {
        return false;
    }
    // What is left of the record's rows once its own goes, as read with the queue: the rows
    // less its own and the refused saves before it, which are gone now.
    const qint64 own = offlineChange()->id();
    qint64 othersLeft = queued.rows;
    for (const auto& row : queued.saves) {
        if (row->id() == own || (own >= 0 && row->id() < own && !OfflineJournal::isReplayable(*row))) {
            --othersLeft;
        }
    }
    bool written = false;
    // With no row of the record left in its journal, no removal and no save waits behind
    // this one: the row holds the record as this save wrote it when it was journalled (or as
    // the replay read it), and takes the state with the UID, in one statement.
    const QStringList uidAndState { QStringLiteral("UID"), QStringLiteral("ObjectState") };
    if (!recordSuccessWith(
            [this, &written, &uidAndState]() {
                written = true;
                const auto unique = m_record.dynamicCast<UniquePeer>();
                if (!unique) {
                    return false;
                }
                unique->setObjectState(ObjectState::osSynced);
                if (!updatePeerColumns(uidAndState)) {
                    return false;
                }
                Q_EMIT peerUpdated(m_record);
                return true;
            },
            othersLeft)) {
        return false;
    }
    // Other changes of the record are still queued: only the UID is written.
    return written || updatePeerColumns({ QStringLiteral("UID") });
}

bool AddressBookSave::dropRefusedSavesBefore(const QVector<QSharedPointer<OfflineChange>>& saves)
{
    OfflineChangesDbProvider* journal = offlineProvider();
    if (!journal || !offlineChange() || offlineChange()->id() < 0) {
        return true;
    }
    for (const auto& row : saves) {
        if (row->id() < offlineChange()->id() && !OfflineJournal::isReplayable(*row)
            && !OfflineJournal::dropRow(*journal, row)) {
            emitDbError(journal->lastError());
            return false;
        }
    }
    return true;
}

AddressBookRemove* AddressBookRemove::create(ContactsManager* manager, QSharedPointer<Peer> record)
{
    return ContactCommands::createPeerCommand<AddressBookRemove>(manager, std::move(record));
}

void AddressBookRemove::serverCommand()
{
    const auto unique = m_record.dynamicCast<UniquePeer>();
    if (!unique) {
        Q_EMIT failed();
        return;
    }
    if (unique->uid() <= 0) {
        QSqlError failure;
        const auto save = ContactCommands::queuedChangeOf(database(), m_record, QStringLiteral("save"), &failure);
        if (failure.type() != QSqlError::NoError) {
            emitDbError(failure);
            Q_EMIT failed();
            return;
        }
        if (save) {
            // A save of the record is queued or on its way and may have stored the card: the
            // removal waits behind it in the journal and goes with the UID it books.
            Q_EMIT failed();
            return;
        }
        // The server never had the record: the removal is done here, with its journal row.
        Q_EMIT succeeded();
        return;
    }
    agent()->startTransaction(new tran_MessageRemove(Mailbox::fetchViewName(folderName()), unique->uid(),
        tran_MessageRemove::Immediately, this, [this](Transaction* transaction) { onMessageRemove(transaction); }));
}

bool AddressBookRemove::updateRecord(const ObjectState& state)
{
    const auto unique = m_record.dynamicCast<UniquePeer>();
    if (unique && state == ObjectState::osChanged
        && (unique->uid() <= 0 || unique->objectState() == ObjectState::osNew
            || unique->objectState() == ObjectState::osRemoved)) {
        // Journalled behind a save of a record without a card yet (its first, or the creation
        // after a refused one; the factory sends no other removal of a new record here; one
        // with nothing to wait for ends at once), or removed again meanwhile: the row says
        // removed until the removal is done.
        return AddressBookCommand::updateRecord(ObjectState::osRemoved);
    }
    return AddressBookCommand::updateRecord(state);
}

bool AddressBookRemove::findLaterCard()
{
    const auto contact = m_record.dynamicCast<AddressPeer>();
    if (!contact || contact->uid() <= 0) {
        return true;
    }
    QSqlError failure;
    const std::optional<QString> later = laterCardName(database(), *contact, &failure);
    if (!later) {
        emitDbError(failure);
        return false;
    }
    // Not empty: the removed card was replaced before the removal reached it.
    m_keptElsewhere = *later;
    return true;
}

bool AddressBookRemove::recordSuccess()
{
    m_keptElsewhere.clear();
    if (m_notFound && !findLaterCard()) {
        return false;
    }
    const auto unique = m_record.dynamicCast<UniquePeer>();
    if (!unique) {
        return AbstractCommand::recordSuccess();
    }
    // Removed on the server, never there, or gone already: nothing on the server stands for
    // the row, which goes here, with every queued change of it, in the caller's transaction.
    // Marked in step instead, it waited for the server's notice of the removal; a client
    // killed before that notice, or signed in next with a new session (which hears of no
    // earlier removal), kept the removed contact for good.
    bool removed = false;
    if (const auto contact = m_record.dynamicCast<AddressPeer>()) {
        QSqlError failure;
        removed = removeContactRow(database(), contact, &failure);
        if (!removed) {
            emitDbError(failure);
        }
    } else if (const auto group = m_record.dynamicCast<AddressGroupPeer>()) {
        AddressGroupPeerDbProviderOffline journal(database());
        AddressGroupPeerDbProvider groups(database());
        removed = journal.deleteByObject(group->iid()) && groups.remove(group);
        if (!removed) {
            emitDbError(journal.isError() ? journal.lastError() : groups.lastError());
        }
    }
    if (removed) {
        Q_EMIT peerRemoved(m_record);
    }
    return removed;
}

void AddressBookRemove::bookSuccess()
{
    AddressBookCommand::bookSuccess();
    if (m_keptElsewhere.isEmpty() || !m_record) {
        return;
    }
    const QString text = tr("%1: this removal was not carried out; the version of another device is kept (%2).")
                             .arg(m_record->getDisplayOrPeerName(), m_keptElsewhere);
    Q_EMIT error(NotificationError::lasting(tr("Changed on another device"), text));
}

void AddressBookRemove::onMessageRemove(Transaction* transaction)
{
    // "Not found" while the session is up comes from the server: the card is gone already,
    // removed by an earlier run of this change that ended before it could book the answer.
    // That is what the removal asked for; it is done, not refused.
    if (transaction && !transaction->isSuccess() && transaction->responseCode() == 404 && agent()
        && agent()->state() == XIMSSAgent::Authorized) {
        emitSucceeded([this]() {
            m_cardGone = true;
            m_notFound = true;
        });
        return;
    }
    emitResult(transaction);
}
