/*
 * Reads and changes the rights and access-control lists of accounts and mailboxes. Each
 * transaction hands its outgoing request to the Transaction base, and those that read data pick
 * their answer out of the incoming messages by type. Registration ties the three answer names to
 * their classes, whose fillFrom() takes over the element. Account lists are converted in the
 * message itself, mailbox lists only in the transaction, and both conversions go through aclOf().
 */
#include "Transactions/AclRequests.h"

#include "Transactions/InMessageStorage.tpp"
#include "Types/Xml/XmlNodeUtils.h"

#include <QDebug>

namespace {

/// The list in the element's formatted text, every record of the mailbox
/// domain type; empty, with a warning, when the element cannot be written.
Kestrune::Environment::ACLData aclOf(const XMLNode& element)
{
    Kestrune::Environment::ACLData acl;
    const QString text = XmlNodeUtils::toXmlString(element, true);
    if (text.isEmpty()) {
        qWarning() << "Create XML string failed!";
        return acl;
    }
    acl.fromXml(Kestrune::Environment::DomainType::Mail, text);
    return acl;
}

} // namespace

void registerAclMessages(InMessageStorage& storage)
{
    // The names must match those the constructors below pass to InMessageBase.
    storage.registerMessage<InMsg_MailboxACL>(QStringLiteral("mailboxACL"));
    storage.registerMessage<InMsg_AccountAcl>(QStringLiteral("accountACL"));
    storage.registerMessage<InMsg_AccountRights>(QStringLiteral("accountRights"));
}

InMsg_AccountRights::InMsg_AccountRights(const QString& id)
    : InMessageBase(id, QStringLiteral("accountRights"))
{
}

void InMsg_AccountRights::fillFrom(XMLNode element)
{
    // The user name comes from an attribute, while the rights are the element's own text and are
    // kept as one uninterpreted string.
    m_userName = XmlNodeUtils::attribute(element, "userName");
    m_rights = XmlNodeUtils::text(element);
}

InMsg_AccountAcl::InMsg_AccountAcl(const QString& id)
    : InMessageBase(id, QStringLiteral("accountACL"))
{
}

void InMsg_AccountAcl::fillFrom(XMLNode element)
{
    // A failed conversion stores an empty list, replacing what the message held before.
    m_acl = aclOf(element);
}

InMsg_MailboxACL::InMsg_MailboxACL(const QString& id)
    : InMessageBase(id, QStringLiteral("mailboxACL"))
{
}

void InMsg_MailboxACL::fillFrom(XMLNode element)
{
    // Only the element is kept; tran_MailboxACLList converts it when it handles the answer.
    m_rawXml = element;
}

OutMsg_AccountRightsGet::OutMsg_AccountRightsGet(const QString& userName)
    : AttributeRequest(QStringLiteral("accountRightsGet"))
{
    // An empty name leaves the attribute out altogether rather than sending it empty.
    // OutMsg_AccountAclList follows the same rule, but OutMsg_AccountAclUpdate does not.
    if (!userName.isEmpty()) {
        addAttribute("userName", userName);
    }
}

OutMsg_AccountAclList::OutMsg_AccountAclList(const QString& userName)
    : AttributeRequest(QStringLiteral("accountACLList"))
{
    if (!userName.isEmpty()) {
        addAttribute("userName", userName);
    }
}

// Holds its own copies of the name and the list, because the XML is built only when applyToXML()
// is called.
OutMsg_AccountAclUpdate::OutMsg_AccountAclUpdate(const QString& userName, const Kestrune::Environment::ACLData& acl)
    : OutMessageBase(QStringLiteral("accountACLUpdate"))
    , m_userName(userName)
    , m_acl(acl)
{
}

void OutMsg_AccountAclUpdate::applyToXML(const QString& name, const QString& id, QString& out) const
{
    // Assigns to out, so text already in it is lost, unlike AttributeRequest::writeElement(),
    // which appends. The list writes the whole element, including the attribute whose name and
    // value are passed here.
    out = m_acl.toXml(name, id, QStringLiteral("userName"), m_userName, false);
}

tran_AccountRightsGet::tran_AccountRightsGet(const QString& userName, QObject* receiver, FinishCallback finish)
    : Transaction(Normal, receiver, std::move(finish), new OutMsg_AccountRightsGet(userName))
{
}

void tran_AccountRightsGet::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    // The cast gives null for any other message type, which leaves the stored values alone. Name
    // and rights are set together, so rights() never pairs values from two answers.
    if (const auto answer = message.dynamicCast<InMsg_AccountRights>()) {
        m_userName = answer->peer();
        m_rights = answer->rights();
    }
}

tran_AccountAclList::tran_AccountAclList(const QString& userName, QObject* receiver, FinishCallback finish)
    : Transaction(Normal, receiver, std::move(finish), new OutMsg_AccountAclList(userName))
{
}

void tran_AccountAclList::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    if (const auto answer = message.dynamicCast<InMsg_AccountAcl>()) {
        // Replaces the list with each answer, where tran_MailboxACLList merges instead.
        m_acl = answer->accountAcl();
    }
}

// Adds no result of its own: the class has no fields and does not override processInMessageCore().
// It runs at High priority, while the requests that read lists and rights use Normal.
tran_AccountAclUpdate::tran_AccountAclUpdate(
    const QString& userName, const Kestrune::Environment::ACLData& acl, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_AccountAclUpdate(userName, acl))
{
}

tran_MailboxACLList::OutMsg_MailboxACLList::OutMsg_MailboxACLList(const QString& mailbox)
    : AttributeRequest(QStringLiteral("mailboxACLList"))
{
    // Written without an emptiness check, unlike the user name in the account requests.
    addAttribute("mailbox", mailbox);
}

// The name is stored a second time in the transaction so that mailboxName() works without going
// back to the request.
tran_MailboxACLList::tran_MailboxACLList(const QString& mailbox, QObject* receiver, FinishCallback finish)
    : Transaction(Normal, receiver, std::move(finish), new OutMsg_MailboxACLList(mailbox))
    , m_mailbox(mailbox)
{
}

void tran_MailboxACLList::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    // Merging lets a list spread over several answers add up: one answer with grantee A and a
    // second with grantee B leave both in m_acl. Plain assignment would keep only B.
    if (const auto answer = message.dynamicCast<InMsg_MailboxACL>()) {
        // An element that cannot be written gives an empty list, which changes nothing.
        m_acl.update(aclOf(answer->rawXml()));
    }
}

tran_MailboxACLUpdate::OutMsg_MailboxACLUpdate::OutMsg_MailboxACLUpdate(
    const QString& mailbox, const Kestrune::Environment::ACLData& acl)
    : OutMessageBase(QStringLiteral("mailboxACLUpdate"))
    , m_mailbox(mailbox)
    , m_acl(acl)
{
}

void tran_MailboxACLUpdate::OutMsg_MailboxACLUpdate::applyToXML(
    const QString& name, const QString& id, QString& out) const
{
    // Same form as the account update, with "mailbox" as the identifying attribute; out is
    // overwritten here as well.
    out = m_acl.toXml(name, id, QStringLiteral("mailbox"), m_mailbox, false);
}

// The list goes only into the request; the transaction keeps just the mailbox name for
// getMailboxName().
tran_MailboxACLUpdate::tran_MailboxACLUpdate(
    const QString& mailbox, const Kestrune::Environment::ACLData& acl, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_MailboxACLUpdate(mailbox, acl))
    , m_mailbox(mailbox)
{
}
