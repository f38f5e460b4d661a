#include "Transactions/MailboxMessages.h"

#include "ACL/ACLType.h"
#include "Transactions/InMessageStorage.tpp"
#include "Transactions/MessageDelivery.h"
#include "Types/Xml/XmlNodeUtils.h"

void registerMailboxMessages(InMessageStorage& storage)
{
    storage.registerMessage<InMsg_Mailbox>(QStringLiteral("mailbox"));
    storage.registerMessage<InMsg_MailboxSubscription>(QStringLiteral("mailboxSubscription"));
    storage.registerMessage<InMsg_MailboxModified>(QStringLiteral("mailboxModified"));
}

InMsg_Mailbox::InMsg_Mailbox(const QString& id)
    : InMessageBase(id, QStringLiteral("mailbox"))
{
}

void InMsg_Mailbox::fillFrom(XMLNode element)
{
    m_mailbox = XmlNodeUtils::attribute(element, "mailbox");
    m_encrypted = XmlNodeUtils::attribute(element, "Encrypted").compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0;
    m_mailboxClass = XmlNodeUtils::attribute(element, "Class");
    if (element.isAttributeSet("rights")) {
        m_rights = static_cast<int>(Kestrune::Environment::fromQString(XmlNodeUtils::attribute(element, "rights")));
    }
    m_size = XmlNodeUtils::toInt(element.getAttribute("Size"));
    m_uidValidity = XmlNodeUtils::toInt(element.getAttribute("UIDVALIDITY"));
    m_uidNext = XmlNodeUtils::toInt(element.getAttribute("UIDNEXT"));
    m_messages = XmlNodeUtils::toInt(element.getAttribute("MESSAGES"));
    m_unseen = XmlNodeUtils::toInt(element.getAttribute("UNSEEN"));
}

InMsg_MailboxModified::InMsg_MailboxModified(const QString& id)
    : InMessageBase(id, QStringLiteral("mailboxModified"))
{
}

void InMsg_MailboxModified::fillFrom(XMLNode element)
{
    m_mailbox = XmlNodeUtils::attribute(element, "mailbox");
}

InMsg_MailboxSubscription::InMsg_MailboxSubscription(const QString& id)
    : InMessageBase(id, QStringLiteral("mailboxSubscription"))
{
}

void InMsg_MailboxSubscription::fillFrom(XMLNode element)
{
    m_mailbox = XmlNodeUtils::attribute(element, "mailbox");
}

tran_MailboxList::OutMsg_MailboxList::OutMsg_MailboxList(
    const QString& filter, const QString& mailboxClass, bool pureFolder)
    : AttributeRequest(QStringLiteral("mailboxList"))
{
    addAttribute("filter", filter);
    addAttribute("pureFolder", pureFolder ? QStringLiteral("yes") : QStringLiteral("no"));
    addAttribute("mailboxClass", mailboxClass);
}

tran_MailboxList::tran_MailboxList(const QString& filter, const QString& mailboxClass, bool pureFolder,
    MailboxCallback onMailbox, QObject* receiver, FinishCallback finish)
    : Transaction(Normal, receiver, std::move(finish), new OutMsg_MailboxList(filter, mailboxClass, pureFolder))
    , m_onMailbox(std::move(onMailbox))
{
}

tran_MailboxList::tran_MailboxList(
    const QString& mailboxClass, bool pureFolder, MailboxCallback onMailbox, QObject* receiver, FinishCallback finish)
    : tran_MailboxList(QStringLiteral("*"), mailboxClass, pureFolder, std::move(onMailbox), receiver, std::move(finish))
{
}

void tran_MailboxList::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    MessageDelivery::deliver<InMsg_Mailbox>(*this, message, m_onMailbox);
}

tran_FilteredMailboxList::OutMsg_MailboxList::OutMsg_MailboxList(const QString& filter, const QString& mailboxClass)
    : AttributeRequest(QStringLiteral("mailboxList"))
{
    addAttribute("filter", filter);
    addAttribute("mailboxClass", mailboxClass);
}

tran_FilteredMailboxList::tran_FilteredMailboxList(
    const QString& filter, const QString& mailboxClass, QObject* receiver, FinishCallback finish)
    : Transaction(Normal, receiver, std::move(finish), new OutMsg_MailboxList(filter, mailboxClass))
    , m_filter(filter)
{
}

void tran_FilteredMailboxList::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    if (const auto mailbox = message.dynamicCast<InMsg_Mailbox>()) {
        m_folders.append(mailbox->getMailbox());
    }
}

tran_MailboxCreate::OutMsg_MailboxCreate::OutMsg_MailboxCreate(const QString& mailboxClass, const QString& mailbox)
    : AttributeRequest(QStringLiteral("mailboxCreate"))
{
    addAttribute("mailbox", mailbox);
    addAttribute("mailboxClass", mailboxClass);
}

tran_MailboxCreate::tran_MailboxCreate(
    const QString& mailboxClass, const QString& mailbox, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_MailboxCreate(mailboxClass, mailbox))
    , m_mailbox(mailbox)
{
}

tran_MailboxRename::OutMsg_MailboxRename::OutMsg_MailboxRename(const QString& mailbox, const QString& newName)
    : AttributeRequest(QStringLiteral("mailboxRename"))
{
    addAttribute("mailbox", mailbox);
    addAttribute("newName", newName);
    addAttribute("children", QStringLiteral("true"));
}

tran_MailboxRename::tran_MailboxRename(
    const QString& mailbox, const QString& newName, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_MailboxRename(mailbox, newName))
    , m_mailbox(mailbox)
    , m_newName(newName)
{
}

tran_MailboxSubList::OutMsg_MailboxSubList::OutMsg_MailboxSubList()
    : AttributeRequest(QStringLiteral("mailboxSubList"))
{
    addAttribute("filter", QStringLiteral("~*/%"));
}

tran_MailboxSubList::tran_MailboxSubList(SubscriptionCallback onSubscription, QObject* receiver, FinishCallback finish)
    : Transaction(Normal, receiver, std::move(finish), new OutMsg_MailboxSubList())
    , m_onSubscription(std::move(onSubscription))
{
}

void tran_MailboxSubList::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    const auto subscription = message.dynamicCast<InMsg_MailboxSubscription>();
    if (!subscription) {
        return;
    }
    const QString name = subscription->mailbox();
    // "~owner/folder": the owner is the first level without its leading "~".
    const int slash = name.indexOf(QLatin1Char('/'));
    m_users.insert((slash < 0 ? name : name.left(slash)).mid(1));
    if (m_onSubscription && checkFinishReceiver()) {
        m_onSubscription(name);
    }
}

tran_MailboxSubUpdate::OutMsg_MailboxSubUpdate::OutMsg_MailboxSubUpdate(const QVector<QString>& mailboxes, bool add)
    : OutMessageBase(QStringLiteral("mailboxSubUpdate"))
    , m_mailboxes(mailboxes)
    , m_add(add)
{
}

void tran_MailboxSubUpdate::OutMsg_MailboxSubUpdate::applyToXML(XMLNode element) const
{
    for (const QString& mailbox : m_mailboxes) {
        XMLNode child = element.addChild("mailboxSubscription");
        AttributeRequest::addAttribute(child, "mailbox", mailbox);
        if (m_add) {
            child.addAttribute("mode", "add");
        }
    }
}

tran_MailboxSubUpdate::tran_MailboxSubUpdate(
    const QVector<QString>& mailboxes, bool add, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_MailboxSubUpdate(mailboxes, add))
    , m_mailboxes(mailboxes)
    , m_add(add)
{
}

tran_EmptyMailbox::OutMsg_EmptyMailbox::OutMsg_EmptyMailbox(const QString& mailbox)
    : AttributeRequest(QStringLiteral("emptyMailbox"))
{
    addAttribute("mailbox", mailbox);
    addAttribute("duration", QStringLiteral("0"));
}

tran_EmptyMailbox::tran_EmptyMailbox(const QString& mailbox, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_EmptyMailbox(mailbox))
{
}
