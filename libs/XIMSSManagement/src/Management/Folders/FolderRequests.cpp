/*
 * Builds the requests that remove a folder and mark messages, both sent at High priority. Each
 * transaction creates its outgoing message in its constructor and hands it to the Transaction base
 * together with the receiver and the finish callback. The removal is a plain list of attributes,
 * while the marking writes its own XML because it needs a nested element.
 */
#include "Folders/FolderRequests.h"

#include <QXmlStreamWriter>

namespace Kestrune::Mail {

// mailboxRemove

tran_MailboxFolderRemove::OutMsg_MailboxRemove::OutMsg_MailboxRemove(const QString& fullName, bool children)
    : AttributeRequest(QStringLiteral("mailboxRemove"))
{
    addAttribute("mailbox", fullName);
    // The attribute is left out entirely when the children are to stay; no "no" is ever written.
    if (children) {
        addAttribute("children", QStringLiteral("yes"));
    }
}

// The base is constructed before the members, so the name is read from the pointer before it is
// moved into m_mailbox.
tran_MailboxFolderRemove::tran_MailboxFolderRemove(
    QSharedPointer<Mailbox> mailbox, bool removeChildren, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish),
        new OutMsg_MailboxRemove(mailbox ? mailbox->fullName() : QString(), removeChildren))
    , m_mailbox(std::move(mailbox))
    , m_removeChildren(removeChildren)
{
}

// messageMark

tran_MessageMark::OutMsg_MessageMark::OutMsg_MessageMark(
    const QString& folder, const QString& flags, Mode mode, int from, int till)
    : OutMessageBase(QStringLiteral("messageMark"))
    , m_folder(folder)
    , m_flags(flags)
    , m_mode(mode)
    , m_from(from)
    , m_till(till)
{
}

// A single message is stored as a range with equal ends, which is how applyToXML() recognises it.
tran_MessageMark::OutMsg_MessageMark::OutMsg_MessageMark(
    const QString& folder, const QString& flags, Mode mode, int uid)
    : OutMsg_MessageMark(folder, flags, mode, uid, uid)
{
}

void tran_MessageMark::OutMsg_MessageMark::applyToXML(const QString& name, const QString& id, QString& out) const
{
    QXmlStreamWriter writer(&out);
    writer.writeStartElement(name);
    writer.writeAttribute(QStringLiteral("id"), id);
    writer.writeAttribute(QStringLiteral("folder"), m_folder);
    writer.writeAttribute(QStringLiteral("flags"), m_flags);
    // Apply has no attribute of its own: a request without "mode" is an apply.
    if (m_mode == Delete) {
        writer.writeAttribute(QStringLiteral("mode"), QStringLiteral("delete"));
    }
    writer.writeStartElement(QStringLiteral("UID"));
    // From 7 till 7 gives a UID element with the text 7; from 1 till 50 gives an empty one with
    // both attributes. A range that happens to have equal ends is therefore written like a single
    // UID.
    if (m_from == m_till) {
        writer.writeCharacters(QString::number(m_from));
    } else {
        writer.writeAttribute(QStringLiteral("from"), QString::number(m_from));
        writer.writeAttribute(QStringLiteral("till"), QString::number(m_till));
    }
    writer.writeEndElement();
    writer.writeEndElement();
}

tran_MessageMark::tran_MessageMark(const QString& folder, const QString& flags, Mode mode, int from, int till,
    QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_MessageMark(folder, flags, mode, from, till))
{
}

tran_MessageMark::tran_MessageMark(
    const QString& folder, const QString& flags, int uid, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_MessageMark(folder, flags, Apply, uid))
{
}

tran_MessageMark::tran_MessageMark(
    const QString& folder, const QString& flags, Mode mode, int uid, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_MessageMark(folder, flags, mode, uid))
{
}

} // namespace Kestrune::Mail
