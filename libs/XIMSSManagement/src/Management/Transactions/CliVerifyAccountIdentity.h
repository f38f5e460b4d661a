#pragma once

#include "Transactions/CliCommand.h"
#include "Types/Mail/Address.h"

#include <QString>

/// VERIFYACCOUNTIDENTITY "account" FOR "identity": asks the server whether an
/// account may use a sender identity.
class CliVerifyAccountIdentity : public CliCommand
{
public:
    CliVerifyAccountIdentity(const QString& account, const Kestrune::Mail::Address& identity);

    /// "VERIFYACCOUNTIDENTITY".
    QString name() const override;
    /// "account" FOR "identity", both quoted and escaped.
    QString params() const override;

    /// "Display Name <address>" when the display name is set, else the address.
    QString identityToCliView() const;
    /// False when the account or the identity holds a control character: such a command is
    /// never sent.
    bool isSendable() const;
    QString currentPeer() const { return m_account; }
    Kestrune::Mail::Address identity() const { return m_identity; }

private:
    QString m_account;
    Kestrune::Mail::Address m_identity;
};
