#pragma once

#include "Mail/EmailCommand.h"
#include "Mail/MailEncryptionInfo.h"

/// "send": submits the message, keeping a copy in the save folder when one is set. A
/// signed or encrypted message first unlocks the account's S/MIME key with the key
/// password, which lives only in this object: the journal keeps the signing and
/// encryption choice alone. A submission refused only because the recent-addresses
/// dataset is full ("too many dataset entries") has gone out and counts as success.
class EmailCommandSend : public EmailCommand
{
public:
    using EmailCommand::EmailCommand;

    void setInfo(const MailEncryptionInfo& info) { m_info = info; }
    MailEncryptionInfo info() const { return m_info; }
    void setSaveFolder(const QString& folder) { m_saveFolder = folder; }
    QString saveFolder() const { return m_saveFolder; }

    QString command() const override { return QStringLiteral("send"); }
    /// The element "encrypt" with "isSigned" and "isEncrypted" ("yes" when set); never the password.
    QString params() const override;
    void onInternalTransactionFinish(Transaction* transaction);

protected:
    void serverCommand() override;

private:
    void submit();

    MailEncryptionInfo m_info;
    QString m_saveFolder;
};
