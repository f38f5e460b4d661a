#pragma once

#include "Database/OfflineChangesDbProvider.h"
#include "Mail/BaseMailDbProvider.h"
#include "Types/Mail/Mailbox.h"

#include <QDateTime>
#include <QSet>
#include <QVector>

/// The "Mails" table with its indexes and statements; what every writer and
/// most readers use. Selects leave the details out (see loadDetails()).
class MailDbProvider : public BaseMailDbProvider
{
public:
    using Mails = QVector<QSharedPointer<Kestrune::Mail::EMail>>;

    explicit MailDbProvider(const QSqlDatabase& db);

    /// The table and its indexes, with the sender index of the message list, which
    /// sorts on an expression (update_mail-4.7.14.sql adds it to older files).
    bool prepare() override;

    /// Moves the rows of exactly that folder; sub-folders keep their names.
    bool updateMailbox(const QString& oldName, const QString& newName) const;
    /// Writes the details, the plain text and the attachment header of the message.
    bool updateDetails(const QSharedPointer<Kestrune::Mail::EMail>& mail) const;
    /// Moves the folder's rows in state 5 or 4 to @p state.
    bool updateObjectStateForSync(const QString& mailbox, Kestrune::Environment::ObjectState state) const;
    bool updateObjectState(int iid, Kestrune::Environment::ObjectState state) const;
    /// Messages of all folders without details, not older than @p from; -1 on failure.
    int selectCountFilterByDateAndDetails(const QDateTime& from) const;
    Mails selectFromMailboxAndFilterByDateAndDetails(
        const QSharedPointer<Kestrune::Mail::Mailbox>& mailbox, const QDateTime& from) const;
    Mails selectByMailbox(const QString& mailbox) const;
    /// The folder's messages (and, when asked, those of its sub-folders, whose
    /// names start with the folder's name and "/") not newer than @p to, by folder, then date.
    Mails selectByMailboxAndDate(const QString& mailbox, const QDateTime& to, bool withSubfolders) const;
    QSharedPointer<Kestrune::Mail::EMail> selectByUid(const QString& mailbox, int uid) const;
    /// The folder's messages that have no server UID yet (made on this client).
    Mails selectWithoutUid(const QString& mailbox) const;
    /// Which of @p uids the folder holds a row for, read with a few statements for the
    /// whole list; @p ok (when given) tells whether every statement succeeded.
    QSet<int> selectStoredUids(const QString& mailbox, const QVector<int>& uids, bool* ok = nullptr) const;
    Mails selectObjectState(int state) const;
    Mails selectObjectState(const QString& mailbox, int state) const;
    /// How many rows of the folder hold a message of that Message-ID and size; -1 on failure.
    int countCopies(const QString& mailbox, const QString& messageId, int size) const;
};

/// The journal of mail commands made while offline: "Mails_OfflineChanges".
class MailOfflineChangesDbProvider : public OfflineChangesDbProvider
{
public:
    using Changes = QVector<QSharedPointer<OfflineChange>>;

    explicit MailOfflineChangesDbProvider(const QSqlDatabase& db);

    /// Removes the queued changes of the folder's messages.
    bool deleteBy(const QString& mailbox) const;
    bool deleteBy(int iid) const;
    /// Removes the message's queued changes of that command.
    bool deleteBy(int iid, const QString& command) const;
    /// The folder's queued changes, with their error information, in the order they were made.
    Changes selectBy(const QString& mailbox) const;
    /// The message's queued changes, without error information.
    Changes selectBy(int iid) const;

    /// A queued @p command that makes the message on the server ("send", "save", "saveDraft"):
    /// until it is done the server has no copy of it.
    static bool isCreation(const QString& command);
    /// A queued @p command that carries the message's own content to the server ("saveDraft",
    /// "update"): until it is done the row holds newer content than the server's copy.
    static bool carriesContent(const QString& command);
};
