#pragma once

#include "Mail/MIME.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QString>

/// One attachment of a local mail, a row of the local archive's "Attachments" table
/// (EmailAttachmentDbProvider), and also an attachment held in memory by the attachment
/// widgets and the message downloader.
///
/// The name comes from the message, so it is made safe as it is set: it never holds a path
/// separator, a control character or a "." or ".." of its own (AppUtils::FileSystem::
/// sanitizeAsFilename), and savePath() never names a file that exists already.
class EmailAttachment
{
    Q_DECLARE_TR_FUNCTIONS(EmailAttachment)

public:
    /// Id 0, mail -1, size -1, everything else empty: what the table reads rows into.
    EmailAttachment() = default;
    /// The record of @p part: its id, its disposition name (an attached message without one
    /// is "fwd E-Mail.eml"), its estimated size and its value; mail -1 and no folder until
    /// the caller sets them.
    explicit EmailAttachment(const Kestrune::Mail::MIME& part);
    /// An attachment held in memory: @p size -1 takes the data's size.
    EmailAttachment(const QString& name, const QByteArray& data, qint64 size = -1);

    qint64 id() const { return m_id; }
    void setId(qint64 id) { m_id = id; }
    qint64 emailIid() const { return m_emailIid; }
    void setEmailIid(const qint64& iid) { m_emailIid = iid; }
    QString mailbox() const { return m_mailbox; }
    void setMailbox(const QString& mailbox) { m_mailbox = mailbox; }
    QString partId() const { return m_partId; }
    void setPartId(const QString& partId) { m_partId = partId; }
    QString name() const { return m_name; }
    /// Keeps the name made safe as a file name.
    void setName(const QString& name);
    qint64 size() const { return m_size; }
    void setSize(qint64 size) { m_size = size; }
    QByteArray data() const { return m_data; }
    void setData(const QByteArray& data) { m_data = data; }

    /// No part id, name or data, no mail and no size.
    bool isNull() const;

    /// A path inside @p folder that nothing uses yet for this attachment's name: the name
    /// itself or its first free numbered alternative ("a (1).pdf").
    QString savePath(const QDir& folder) const;

private:
    qint64 m_id = 0;
    qint64 m_emailIid = -1;
    QString m_mailbox;
    QString m_partId;
    QString m_name;
    qint64 m_size = -1;
    QByteArray m_data;
};
