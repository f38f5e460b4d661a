#pragma once

#include "Database/DbProvider.h"
#include "Mail/Archiving/EmailAttachment.h"
#include "Mail/EMail.h"

#include <QSharedPointer>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

/// The local archive's table "Attachments": one row per file part of a local mail ("Id",
/// "Mailbox", "EmailIid", "PartId", "Name", "Size", "Data"), tied to its mail by the mail's
/// IID. Readers find rows by "EmailIid" alone; "Mailbox" is the folder the mail had when
/// the row was written. A record with an empty part id is stored with "PartId" NULL.
///
/// Bound to the connection it is built on; used by that connection's thread only.
class EmailAttachmentDbProvider : public DbProvider<EmailAttachment>
{
public:
    explicit EmailAttachmentDbProvider(const QSqlDatabase& db);

    /// Deletes every row of the mail; true also when there was none.
    bool removeAttachments(int emailIid);
    bool removeAttachments(QSharedPointer<Kestrune::Mail::EMail> email);
    /// Whether the mail has rows; false on a database error (logged).
    bool hasAttachments(int emailIid) const;
    bool hasAttachments(QSharedPointer<Kestrune::Mail::EMail> email) const;
    /// Every row of the mail with its data; empty for an IID not above 0 (no query runs)
    /// and on a database error (logged).
    QVector<QSharedPointer<EmailAttachment>> attachments(const qint64& emailIid) const;
    QVector<QSharedPointer<EmailAttachment>> attachments(QSharedPointer<Kestrune::Mail::EMail> email) const;
    /// The row of the mail's part @p partId (an empty id finds the row without one); null
    /// when there is none, for an IID not above 0 and on a database error.
    QSharedPointer<EmailAttachment> attachment(const qint64& emailIid, const QString& partId) const;
    QSharedPointer<EmailAttachment> attachment(
        QSharedPointer<Kestrune::Mail::EMail> email, const QString& partId) const;
};
