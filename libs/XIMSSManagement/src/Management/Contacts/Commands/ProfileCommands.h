#pragma once

// Writing the account owner's own card: the card goes to the server as the file "profile.vcf"
// of type "vcard" ("fileWrite") and, once the server took it, into the "Profile" table.

#include "Contacts/Commands/AddressBookCommands.h"
#include "Transactions/OutMessageBase.h"
#include "Transactions/Transaction.h"

#include <xmlParser/xmlParser.h>

namespace Kestrune::Environment {

/// "fileWrite" (High) of the own card as "profile.vcf".
class tran_WriteVCard : public Transaction
{
public:
    class OutMsg_FileWrite : public OutMessageBase
    {
    public:
        explicit OutMsg_FileWrite(XMLNode card);
        void applyToXML(XMLNode element) const override;

    private:
        XMLNode m_card;
    };

    tran_WriteVCard(XMLNode card, QObject* receiver, FinishCallback finish);
};

} // namespace Kestrune::Environment

/// Writes the own card. It has no journal: offline it fails at once and the edit stays only in
/// the card object.
class ProfileWrite : public PeerCommand
{
    Q_OBJECT

public:
    using PeerCommand::PeerCommand;
    /// A command for @p record (a Profile) of @p manager's account; null without a manager.
    static ProfileWrite* create(ContactsManager* manager, QSharedPointer<Peer> record);
    QString command() const override { return QStringLiteral("ProfileWrite"); }

protected:
    void serverCommand() override;
    /// The own card's row is written here: its table keeps one row per own address.
    bool recordSuccess() override;
    bool updateRecord(const Kestrune::Environment::ObjectState& state) override;
};
