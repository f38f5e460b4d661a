#pragma once

// The message commands that need one request and little state: save a draft, store an
// edited or imported message, move, copy, remove and confirm reading.

#include "Mail/EmailCommand.h"
#include "Transactions/MessageRequests.h"

#include <optional>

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
    /// The journal row keeps the UID of the copy this save replaces (-1 for a new draft): a
    /// replay that finds the message's row holding another UID knows the save was done (see
    /// MailCommandSynchronizer).
    QString params() const override { return QString::number(m_draftUid); }
    /// The new UID goes into the row with the journal row's removal, so that a draft replayed
    /// after a restart replaces this one and not the draft it replaced.
    bool recordSuccess() override;

private:
    /// A later save of this draft queued while this one was on its way (it waits for this
    /// answer; see MailWriterWidget) replaces the copy this one made, not the one this one
    /// replaced: its journal row is told so with this success, in the same transaction, so that
    /// a replay after a restart neither takes it for done nor keeps this copy beside its own.
    /// False on a database failure (reported).
    bool passReplacedCopyOn();

    int m_draftUid = -1;
    /// The UID of the appended draft; written where the answer arrives, read on the
    /// command's thread after succeeded().
    int m_newUid = -1;
};

/// "update": stores an edited message again in place of its server copy. The server's
/// new copy has a new UID, which becomes the message's in its row with the journal row's
/// removal: the folder's next sync, which reports the old copy gone and the new one added,
/// then finds the row by its UID and keeps it, instead of dropping it and storing the
/// message again as another one.
class EmailCommandUpdate : public EmailCommand
{
public:
    using EmailCommand::EmailCommand;

    QString command() const override { return QStringLiteral("update"); }
    void onInternalTransactionFinish(Transaction* transaction);

protected:
    void serverCommand() override;
    bool recordSuccess() override;

private:
    int m_newUid = -1;
};

/// "save": stores a message (an imported one, for example) in its folder. The UID of the
/// server's copy becomes the message's, in its row with the journal row's removal, so that the
/// folder's browse finds the row by its UID instead of storing the copy a second time.
class EmailCommandSave : public EmailCommand
{
    Q_OBJECT

public:
    using EmailCommand::EmailCommand;

    QString command() const override { return QStringLiteral("save"); }
    void onInternalTransactionFinish(Transaction* transaction);

protected:
    void serverCommand() override;
    bool recordSuccess() override;

private:
    int m_newUid = -1;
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
/// succeeds without a request. A refused move whose message the server no longer has in its
/// folder has been done already (a move replayed after its answer was lost): it succeeds.
/// The message's row and journal rows leave its folder with the success, in one transaction;
/// the destination's copy comes with that folder's browse. Changes of the message queued after
/// the move go over with it to the destination and reach the moved copy once that folder lists it.
class EmailCommandMoveTo : public EmailCommandToFolder
{
public:
    using EmailCommandToFolder::EmailCommandToFolder;

    QString command() const override { return QStringLiteral("moveTo"); }
    void onInternalTransactionFinish(Transaction* transaction);

protected:
    void serverCommand() override;
    void bookSuccess() override;

private:
    /// With later changes of the message queued: the message goes over to the destination with
    /// them (see MailboxReader::handOver()), so that they reach its moved copy. False when
    /// nothing else is queued or the folders have no readers here.
    bool handOverLaterChanges();

    /// The server confirmed that the message left its folder.
    bool m_leftFolder = false;
};

/// "copyTo": copies the message to the destination folder (encrypted messages stay so).
///
/// The server cannot tell a copy made again from a new one, so a copy carries in its journal
/// row the number of copies of the message (by Message-ID and size) the destination holds
/// before it: those stored here when it was queued and those of the copies queued before it.
/// A replay that finds the destination holding more has been done already (a copy replayed
/// after its answer was lost; see MailCommandSynchronizer). Each copy is a row of its own: a
/// message copied twice to a folder is copied twice.
class EmailCommandCopyTo : public EmailCommandToFolder
{
public:
    using EmailCommandToFolder::EmailCommandToFolder;

    QString command() const override { return QStringLiteral("copyTo"); }
    void onInternalTransactionFinish(Transaction* transaction);
    /// The destination, then, after a line feed, the copies counted before this one; the
    /// destination alone for a message without Message-ID (or when the count fails).
    QString params() const override;

    /// The destination named by a journal text of params() (a plain folder name in rows of
    /// older versions).
    static QString destinationOf(const QString& params);
    /// The copies counted before the one of that journal text; none when it carries none.
    static std::optional<int> copiesBeforeOf(const QString& params);

protected:
    void serverCommand() override;
    /// Keeps the earlier copies of the message queued: they are copies of their own.
    bool removeInvalidChanges() override { return true; }
};

/// "remove": removes the message on the server in the chosen mode. As with a move, a refused
/// removal whose message the server no longer has in its folder has been done already, and a
/// removal that takes the message out of its folder (any mode but marking, the server's
/// default mode being the account's "DeleteMode") takes its row and journal rows with it.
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
    void bookSuccess() override;

private:
    /// Whether a removal in this mode leaves the message in its folder (marked as deleted).
    bool keepsMessage() const;

    tran_MessageRemove::Mode m_mode = tran_MessageRemove::None;
    bool m_leftFolder = false;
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
