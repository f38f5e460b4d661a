#pragma once

#include "Mail/MIME.h"
#include "Types/Mail/Address.h"

#include <QtCore/QString>
#include <QtCore/QVector>

namespace Kestrune::Mail {

/// A snapshot of what the user edits in a composer: subject, To, Cc, Bcc, body HTML and
/// the attachment parts, in the order of the attachment area.
class MailChangesInfo
{
public:
    MailChangesInfo() = default;
    MailChangesInfo(const QString& subject, const AddressCollection& addressTo, const AddressCollection& addressCc,
        const AddressCollection& addressBcc, const QString& html, const QVector<MIME>& attachments);

    const QString& subject() const { return m_subject; }
    const AddressCollection& addressTo() const { return m_addressTo; }
    const AddressCollection& addressCc() const { return m_addressCc; }
    const AddressCollection& addressBcc() const { return m_addressBcc; }
    const QString& html() const { return m_html; }
    const QVector<MIME>& attachments() const { return m_attachments; }

    void setSubject(const QString& subject) { m_subject = subject; }
    void setAddressTo(const AddressCollection& addresses) { m_addressTo = addresses; }
    void setAddressCc(const AddressCollection& addresses) { m_addressCc = addresses; }
    void setAddressBcc(const AddressCollection& addresses) { m_addressBcc = addresses; }
    void setHtml(const QString& html) { m_html = html; }
    void setAttachments(const QVector<MIME>& attachments) { m_attachments = attachments; }

    /// Field by field, exact: order of recipients and attachments counts; attachment
    /// parts compare without their content id and child parts.
    bool equal(const MailChangesInfo& other) const;
    bool operator==(const MailChangesInfo& other) const { return equal(other); }
    bool operator!=(const MailChangesInfo& other) const { return !equal(other); }

private:
    QString m_subject;
    AddressCollection m_addressTo;
    AddressCollection m_addressCc;
    AddressCollection m_addressBcc;
    QString m_html;
    QVector<MIME> m_attachments;
};

/// Whether a composer's message differs from its reference point (the content it was
/// opened with or last saved as a draft). Nothing is recomputed by itself: hasChanges()
/// compares what was last handed to setOld() and setNew().
class MailChanges
{
public:
    void setOld(const MailChangesInfo& info) { m_old = info; }
    void setNew(const MailChangesInfo& info) { m_new = info; }
    /// The baseline, open to changes (a reply to all puts its recipients here).
    MailChangesInfo& old() { return m_old; }
    const MailChangesInfo& old() const { return m_old; }
    bool hasChanges() const { return m_old != m_new; }

private:
    MailChangesInfo m_old;
    MailChangesInfo m_new;
};

} // namespace Kestrune::Mail
