#include "Folders/FolderRequests.h"

namespace Kestrune::Mail {

tran_MailboxFolderRemove::OutMsg_MailboxRemove::OutMsg_MailboxRemove(const QString& mailbox, bool children)
    : AttributeRequest(QStringLiteral("mailboxRemove"))
{
    addAttribute("mailbox", mailbox);
    if (children) {
        addAttribute("children", QStringLiteral("yes"));
    }
}

tran_MailboxFolderRemove::tran_MailboxFolderRemove(
    QSharedPointer<Mailbox> folder, bool children, QObject* receiver, FinishCallback finish)
    : Transaction(
        High, receiver, std::move(finish), new OutMsg_MailboxRemove(folder ? folder->fullName() : QString(), children))
    , m_mailbox(folder ? folder->fullName() : QString())
{
}

tran_MessageMark::OutMsg_MessageMark::OutMsg_MessageMark(
    const QString& folder, const QString& flags, Mode mode, int from, int till)
    : AttributeRequest(QStringLiteral("messageMark"))
    , m_from(from)
    , m_till(till)
{
    addAttribute("folder", folder);
    addAttribute("flags", flags);
    if (mode == Delete) {
        addAttribute("mode", QStringLiteral("delete"));
    }
    if (from != till) {
        addAttribute("from", QString::number(from));
        addAttribute("till", QString::number(till));
    }
}

void tran_MessageMark::OutMsg_MessageMark::applyToXML(XMLNode element) const
{
    AttributeRequest::applyToXML(element);
    if (m_from == m_till) {
        addTextChild(element, "UID", QString::number(m_from));
    }
}

tran_MessageMark::tran_MessageMark(const QString& folder, const QString& flags, Mode mode, int from, int till,
    QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_MessageMark(folder, flags, mode, from, till))
{
}

} // namespace Kestrune::Mail
