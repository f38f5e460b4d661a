/*
 * Builds the composer snapshot from its six parts and compares two snapshots, the test behind
 * MailChanges::hasChanges().
 */
#include "Forms/MailWidget/MailChanges.h"

namespace Kestrune::Mail {

MailChangesInfo::MailChangesInfo(const QString& subject, const AddressCollection& addressTo,
    const AddressCollection& addressCc, const AddressCollection& addressBcc, const QString& html,
    const QVector<MIME>& attachments)
    : m_subject(subject)
    , m_addressTo(addressTo)
    , m_addressCc(addressCc)
    , m_addressBcc(addressBcc)
    , m_html(html)
    , m_attachments(attachments)
{
}

// The && chain stops at the first difference, so the body and the attachments are compared only
// when subject and recipients all match.
bool MailChangesInfo::equal(const MailChangesInfo& other) const
{
    // QVector's comparison: same size, then element by element with the types' own ==.
    return m_subject == other.m_subject && m_addressTo == other.m_addressTo && m_addressCc == other.m_addressCc
        && m_addressBcc == other.m_addressBcc && m_html == other.m_html && m_attachments == other.m_attachments;
}

} // namespace Kestrune::Mail
