/*
 * Sends the account owner's card to the server and afterwards keeps it in the local table.
 * ProfileWrite::serverCommand() wraps the card's XML in a tran_WriteVCard, whose OutMsg_FileWrite
 * fills the request element, and the transaction's callback passes the outcome to emitResult().
 * recordSuccess() is the storing half and works on the same m_record. Both halves accept a Profile
 * only.
 */
#include "Contacts/Commands/ProfileCommands.h"

#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Tables/ProfileDbProvider.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Types/Contacts/Profile.h"

namespace Kestrune::Environment {

tran_WriteVCard::OutMsg_FileWrite::OutMsg_FileWrite(XMLNode card)
    : OutMessageBase(QStringLiteral("fileWrite"))
    , m_card(std::move(card))
{
}

void tran_WriteVCard::OutMsg_FileWrite::applyToXML(XMLNode element) const
{
    element.addAttribute("type", "vcard");
    element.addAttribute("fileName", "profile.vcf");
    // The copy keeps m_card out of the request's tree, so the message can be written again. An
    // empty card leaves an element with the two attributes and no child.
    if (!m_card.isEmpty())
        element.addChild(m_card.deepCopy());
}

tran_WriteVCard::tran_WriteVCard(XMLNode card, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_FileWrite(std::move(card)))
{
}

} // namespace Kestrune::Environment

ProfileWrite* ProfileWrite::create(ContactsManager* manager, QSharedPointer<Peer> record)
{
    // A null record also gives null. The new command is returned without being started.
    if (!manager || !record)
        return nullptr;
    auto* command = new ProfileWrite(manager->agent(), manager->getDbEngine());
    command->setObject(std::move(record));
    return command;
}

void ProfileWrite::serverCommand()
{
    if (!m_record.dynamicCast<Profile>()) {
        // No transaction starts on this path, so no callback would report the outcome; the signal
        // does it here.
        Q_EMIT failed();
        return;
    }
    agent()->startTransaction(new Kestrune::Environment::tran_WriteVCard(
        m_record->toVCard(), this, [this](Transaction* transaction) { emitResult(transaction); }));
}

bool ProfileWrite::recordSuccess()
{
    const auto profile = m_record.dynamicCast<Profile>();
    if (!profile)
        return false;
    ProfileDbProvider table(database());
    // An empty table takes a plain insert; once it has rows, insertOrUpdate() decides between a
    // new row and the existing one.
    const bool written = table.select().isEmpty() ? table.insert(profile) : table.insertOrUpdate(profile);
    if (!written) {
        KLOG_CRITICAL(Kestrune::LoggerRegistry::instance()->defaultLogger(), "The own card could not be stored");
        return false;
    }
    return true;
}

bool ProfileWrite::updateRecord(const Kestrune::Environment::ObjectState&)
{
    // The own card keeps no synchronisation state.
    return true;
}
