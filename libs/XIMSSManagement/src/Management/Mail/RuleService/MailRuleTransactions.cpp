/*
 * Builds the XML of six requests on mail rules and collects the rules that come back. Each
 * transaction hands its base class a nested message object, whose applyToXML turns an element name
 * and a request id into the request text. Five requests are one empty element made by ruleElement;
 * storing a rule uses the rule's own XML form. Listing and reading take their answers in
 * processInMessageCore through ruleOf, while the others keep just their arguments for the finish
 * callback.
 */
#include "Mail/RuleService/MailRuleTransactions.h"

#include "Agent/XIMSSAgent.h"
#include "Transactions/ReportScriptMessages.h"

#include <QDebug>
#include <QXmlStreamWriter>

#include <initializer_list>
#include <utility>

namespace {

/// One empty element with "id", "type" = "mailIn" and the given attributes, in order.
QString ruleElement(
    const QString& name, const QString& id, std::initializer_list<std::pair<const char*, QString>> attributes)
{
    QString xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartElement(name);
    writer.writeAttribute(QStringLiteral("id"), id);
    writer.writeAttribute(QStringLiteral("type"), QStringLiteral("mailIn"));
    // The writer escapes the values, so a rule name holding an ampersand or a quote still gives
    // well-formed XML. For ruleRename with id 5, old name A and new name B, the attributes come
    // out in the order id, type, name, newName.
    for (const auto& attribute : attributes) {
        writer.writeAttribute(QLatin1String(attribute.first), attribute.second);
    }
    // Ended at once, the element is closed in its start tag.
    writer.writeEndElement();
    return xml;
}

// Null both for a message of another type and for a list message without a rule, so callers need
// one check. The answers to ruleList and ruleRead are read from the same message class.
QSharedPointer<MailRule> ruleOf(const QSharedPointer<InMessageBase>& message)
{
    const auto rule = qSharedPointerDynamicCast<InMsg_MailRuleList>(message);
    return rule ? rule->rule() : QSharedPointer<MailRule>();
}

} // namespace

// ruleList

tran_MailRuleList::OutMsg_MailRuleList::OutMsg_MailRuleList()
    : OutMessageBase(QStringLiteral("ruleList"))
{
}

void tran_MailRuleList::OutMsg_MailRuleList::applyToXML(const QString& name, const QString& id, QString& xml) const
{
    xml = ruleElement(name, id, {});
}

tran_MailRuleList::tran_MailRuleList(QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_MailRuleList())
{
}

void tran_MailRuleList::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    const QSharedPointer<MailRule> rule = ruleOf(message);
    // The null test must stay first, because the second test dereferences the rule.
    if (!rule || MailRule::isAnsweringMachine(*rule)) {
        return;
    }
    m_rules.update(rule);
}

// ruleRead

tran_MailRuleRead::OutMsg_MailRuleRead::OutMsg_MailRuleRead(const QString& name)
    : OutMessageBase(QStringLiteral("ruleRead"))
    , m_name(name)
{
}

void tran_MailRuleRead::OutMsg_MailRuleRead::applyToXML(const QString& name, const QString& id, QString& xml) const
{
    // The parameter "name" is the XML element's name, while m_name is the mail rule's.
    xml = ruleElement(name, id, { { "name", m_name } });
}

tran_MailRuleRead::tran_MailRuleRead(const QString& name, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_MailRuleRead(name))
    , m_name(name)
{
}

void tran_MailRuleRead::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    // A message without a rule leaves an earlier result in place, so a later message of another
    // type cannot clear it.
    if (const QSharedPointer<MailRule> rule = ruleOf(message)) {
        m_rule = rule;
    }
}

// ruleSet

tran_MailRuleSet::OutMsg_MailRuleSet::OutMsg_MailRuleSet(QSharedPointer<MailRule> rule)
    : OutMessageBase(QStringLiteral("ruleSet"))
    , m_rule(std::move(rule))
{
}

// The rule is shared, not copied, and turned into XML only when this runs, so a change made to it
// before then goes into the request. For a null or empty rule, xml stays as the caller passed it.
void tran_MailRuleSet::OutMsg_MailRuleSet::applyToXML(const QString& name, const QString& id, QString& xml) const
{
    if (!m_rule) {
        qWarning() << "Current mail rule is null!";
        return;
    }
    if (m_rule->isEmpty()) {
        qWarning() << "Current mail rule is empty!";
        return;
    }
    xml = m_rule->toXml(name, id);
}

tran_MailRuleSet::tran_MailRuleSet(QSharedPointer<MailRule> rule)
    : Transaction(High, new OutMsg_MailRuleSet(rule))
    , m_rule(rule)
{
}

// The rule is copied into the message, not moved: the base class is initialised before m_rule, so
// a move there would leave m_rule null.
tran_MailRuleSet::tran_MailRuleSet(QSharedPointer<MailRule> rule, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_MailRuleSet(rule))
    , m_rule(rule)
{
}

void tran_MailRuleSet::start(Kestrune::Environment::XIMSSAgent* agent, tran_MailRuleSet* transaction)
{
    if (!transaction) {
        return;
    }
    const QSharedPointer<MailRule> rule = transaction->rule();
    if (agent && rule && !rule->isEmpty()) {
        agent->startTransaction(transaction);
        return;
    }
    const QString reason
        = rule ? QStringLiteral("Current mail rule is empty!") : QStringLiteral("Current mail rule is null!");
    qWarning().noquote() << reason;
    // The agent never received this transaction, so it is completed and freed here, in that order.
    // It must therefore have been created with new, and the caller must not use its pointer after
    // start() returns.
    transaction->breakTransaction(EmptyRuleCode, reason);
    delete transaction;
}

// ruleRemove

tran_MailRuleRemove::OutMsg_MailRuleRemove::OutMsg_MailRuleRemove(const QString& name)
    : OutMessageBase(QStringLiteral("ruleRemove"))
    , m_name(name)
{
}

void tran_MailRuleRemove::OutMsg_MailRuleRemove::applyToXML(const QString& name, const QString& id, QString& xml) const
{
    xml = ruleElement(name, id, { { "name", m_name } });
}

tran_MailRuleRemove::tran_MailRuleRemove(const QString& name, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_MailRuleRemove(name))
    , m_name(name)
{
}

// ruleRename

tran_MailRuleRename::OutMsg_MailRuleRename::OutMsg_MailRuleRename(const QString& oldName, const QString& newName)
    : OutMessageBase(QStringLiteral("ruleRename"))
    , m_oldName(oldName)
    , m_newName(newName)
{
}

void tran_MailRuleRename::OutMsg_MailRuleRename::applyToXML(const QString& name, const QString& id, QString& xml) const
{
    xml = ruleElement(name, id, { { "name", m_oldName }, { "newName", m_newName } });
}

tran_MailRuleRename::tran_MailRuleRename(
    const QString& oldName, const QString& newName, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_MailRuleRename(oldName, newName))
    , m_oldName(oldName)
    , m_newName(newName)
{
}

// ruleUpdate

tran_MailRuleUpdatePriority::OutMsg_MailRuleUpdatePriority::OutMsg_MailRuleUpdatePriority(
    const QString& name, MailRule::Priority priority)
    : OutMessageBase(QStringLiteral("ruleUpdate"))
    , m_name(name)
    , m_priority(priority)
{
}

void tran_MailRuleUpdatePriority::OutMsg_MailRuleUpdatePriority::applyToXML(
    const QString& name, const QString& id, QString& xml) const
{
    // Only the priority travels, as its number: Priority::_2 is written as 2. The comment,
    // conditions and actions are not part of this request.
    xml = ruleElement(name, id, { { "name", m_name }, { "priority", QString::number(static_cast<int>(m_priority)) } });
}

tran_MailRuleUpdatePriority::tran_MailRuleUpdatePriority(
    const QString& name, MailRule::Priority priority, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_MailRuleUpdatePriority(name, priority))
    , m_name(name)
    , m_priority(priority)
{
}
