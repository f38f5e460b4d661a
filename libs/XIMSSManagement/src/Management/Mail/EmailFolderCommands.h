#pragma once

// The message commands that need one request and little state: save a draft, store an
// edited or imported message, move, copy, remove and confirm reading.

#include "Mail/EmailCommand.h"
#include "Transactions/MessageRequests.h"

/// "saveDraft": appends the message to its folder as "Seen,Draft", replacing the draft
/// with the draft UID when there is one; the new UID becomes the message's.
class EmailCommandSaveDraft : public EmailCommand
{
public:
    using EmailCommand::EmailCommand;

    void setDraftUid(int uid) { m_draftUid = uid; }
    int draftUid() const { return m_draftUid; }
    QString command() const override { return QStringLiteral("saveDraft"); }
    void onInternalTransactionFinish(Transaction* transaction);

protected:
    void serverCommand() override;

private:
    /// Writes the message's new UID into its row, on the command's thread.
    void storeUid();

    int m_draftUid = -1;
};

/// "update": stores an edited message again in place of its server copy.
class EmailCommandUpdate : public EmailCommand
{
public:
    using EmailCommand::EmailCommand;

    QString command() const override { return QStringLiteral("update"); }
    void onInternalTransactionFinish(Transaction* transaction);

protected:
    void serverCommand() override;
};

/// "save": stores a message (an imported one, for example) in its folder.
class EmailCommandSave : public EmailCommand
{
    Q_OBJECT

public:
    using EmailCommand::EmailCommand;

    QString command() const override { return QStringLiteral("save"); }
    void onInternalTransactionFinish(Transaction* transaction);

protected:
    void serverCommand() override;
};

/// A command on the message and a destination folder, which is its parameter.
class EmailCommandToFolder : public EmailCommand
{
public:
    using EmailCommand::EmailCommand;

    void setDestFolder(const QString& folder) { m_destFolder = folder; }
    QString destFolder() const { return m_destFolder; }
    QString params() const override { return m_destFolder; }

private:
    QString m_destFolder;
};

/// "moveTo": moves the message to the destination folder; a move into its own folder
/// succeeds without a request.
class EmailCommandMoveTo : public EmailCommandToFolder
{
public:
    using EmailCommandToFolder::EmailCommandToFolder;

    QString command() const override { return QStringLiteral("moveTo"); }
    void onInternalTransactionFinish(Transaction* transaction);

protected:
    void serverCommand() override;
};

/// "copyTo": copies the message to the destination folder (encrypted messages stay so).
class EmailCommandCopyTo : public EmailCommandToFolder
{
public:
    using EmailCommandToFolder::EmailCommandToFolder;

    QString command() const override { return QStringLiteral("copyTo"); }
    void onInternalTransactionFinish(Transaction* transaction);

protected:
    void serverCommand() override;
};

/// "remove": removes the message on the server in the chosen mode.
class EmailCommandRemove : public EmailCommand
{
public:
    using EmailCommand::EmailCommand;

    void setRemoveMode(tran_MessageRemove::Mode mode) { m_mode = mode; }
    tran_MessageRemove::Mode removeMode() const { return m_mode; }
    QString command() const override { return QStringLiteral("remove"); }
    void onInternalTransactionFinish(Transaction* transaction);

protected:
    void serverCommand() override;

private:
    tran_MessageRemove::Mode m_mode = tran_MessageRemove::None;
};

/// "confirmRead": sends the read confirmation the message asks for, as a manual one.
class EmailCommandConfirmRead : public EmailCommand
{
public:
    using EmailCommand::EmailCommand;

    QString command() const override { return QStringLiteral("confirmRead"); }
    void onInternalTransactionFinish(Transaction* transaction);

protected:
    void serverCommand() override;
};
