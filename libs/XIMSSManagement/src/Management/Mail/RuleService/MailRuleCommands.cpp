/*
 * Sends rule changes (add, remove, rename, update, priority) to the server and converts their
 * parameters to and from JSON. Each serverCommand() first fails a command whose parameters cannot
 * be read, then, except for an add, ends as succeeded when isDoneOnServer() says nothing has to be
 * sent, and otherwise starts a transaction whose finish callback passes the result on. A replayed
 * command is filled by deserialize() from its journal row and given its checks before it runs. The
 * JSON keys are shared with rows already stored and with namesOf() in the synchronizer, which
 * orders changes of one rule by the names it finds under them.
 */
#include "Mail/RuleService/MailRuleCommands.h"

#include "Agent/XIMSSAgent.h"
#include "Mail/RuleService/MailRuleTransactions.h"

#include "LibAssertion/Assert.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

// toJson() returns UTF-8 bytes, so they are decoded as UTF-8 to keep rule names with non-ASCII
// letters intact.
QString jsonText(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

/// Writes the command's parameters and reads them back into it.
template <class Command>
bool roundTrip(Command* command)
{
    const MailRuleCommandSerializator serializator;
    // This runs the setters on the live command, so what is sent is what the JSON gave back.
    // Anything serialize() leaves out, such as a missing base rule, keeps the value the command
    // had.
    return serializator.deserialize(serializator.serialize(command), command);
}

} // namespace

// Sending ---------------------------------------------------------------------------------

void MailRuleAdd::serverCommand()
{
    if (isUnreadable() || !roundTrip(this)) {
        failUnreadable();
        return;
    }
    // An add does not ask isDoneOnServer(): a replay sends the whole rule again.
    tran_MailRuleSet::start(
        agent(), new tran_MailRuleSet(m_rule, this, [this](Transaction* t) { onTransactionFinish(t); }));
}

QString MailRuleAdd::params() const
{
    return MailRuleCommandSerializator().serialize(this);
}

void MailRuleAdd::onTransactionFinish(Transaction* transaction)
{
    LIB_ASSERT(dynamic_cast<tran_MailRuleSet*>(transaction), "");
    emitResult(transaction);
}

void MailRuleRemove::serverCommand()
{
    // The flag is needed beside the round trip. A row with empty text leaves the name empty, and
    // an object with an empty name is written and parsed without error, so the round trip alone
    // would let the removal go out without a name.
    if (isUnreadable() || !roundTrip(this)) {
        failUnreadable();
        return;
    }
    // Success here means the row is settled, not that the removal took place. In a replay the
    // check is also true when another device changed the rule, and the success handler then calls
    // keepChangedAgainstRemoval() instead of applying the removal.
    if (isDoneOnServer()) {
        emitSucceeded();
        return;
    }
    agent()->startTransaction(
        new tran_MailRuleRemove(m_name, this, [this](Transaction* t) { onTransactionFinish(t); }));
}

QString MailRuleRemove::params() const
{
    return MailRuleCommandSerializator().serialize(this);
}

void MailRuleRemove::onTransactionFinish(Transaction* transaction)
{
    LIB_ASSERT(dynamic_cast<tran_MailRuleRemove*>(transaction), "");
    emitResult(transaction);
}

void MailRuleRename::serverCommand()
{
    if (isUnreadable() || !roundTrip(this)) {
        failUnreadable();
        return;
    }
    if (isDoneOnServer()) {
        emitSucceeded();
        return;
    }
    // Must be set before the command succeeds, because the replay's success handler reads
    // sentFrom() at that moment. If the row says B to C but the lookup returns A, the request
    // renames A to C; an empty answer leaves B.
    m_sentFrom = m_oldName;
    if (m_nameOnServer) {
        if (const QString held = m_nameOnServer(); !held.isEmpty()) {
            m_sentFrom = held;
        }
    }
    // A rule renamed A to B and back to A gets here in a replay: the server still lists A, which
    // is both an earlier name and the new one, so the done check does not take the rename as
    // carried out.
    if (m_sentFrom == m_newName) {
        // Renamed back to the name the server holds: nothing to send.
        emitSucceeded();
        return;
    }
    agent()->startTransaction(
        new tran_MailRuleRename(m_sentFrom, m_newName, this, [this](Transaction* t) { onTransactionFinish(t); }));
}

QString MailRuleRename::params() const
{
    return MailRuleCommandSerializator().serialize(this);
}

void MailRuleRename::onTransactionFinish(Transaction* transaction)
{
    LIB_ASSERT(dynamic_cast<tran_MailRuleRename*>(transaction), "");
    emitResult(transaction);
}

void MailRuleUpdate::serverCommand()
{
    if (isUnreadable() || !roundTrip(this)) {
        failUnreadable();
        return;
    }
    // The replay sets this check only when the row has a base rule to compare with; an update
    // without one is sent without looking for another device's changes.
    if (isDoneOnServer()) {
        emitSucceeded();
        return;
    }
    tran_MailRuleSet::start(
        agent(), new tran_MailRuleSet(m_newRule, this, [this](Transaction* t) { onSetTransactionFinish(t); }));
}

QString MailRuleUpdate::params() const
{
    return MailRuleCommandSerializator().serialize(this);
}

void MailRuleUpdate::onSetTransactionFinish(Transaction* transaction)
{
    LIB_ASSERT(dynamic_cast<tran_MailRuleSet*>(transaction), "");
    // An edit that changes the name takes two requests, as the set stores the rule under its new
    // name. With old name A and new name B, B is set and then A removed; with A and A, or an empty
    // old name, the set's result ends the command.
    const bool renamed = m_newRule && !m_oldName.isEmpty() && m_oldName != m_newRule->name();
    if (!transaction || !transaction->isSuccess() || !renamed) {
        emitResult(transaction);
        return;
    }
    // The removal starts only after the set has succeeded, so a refused set leaves the old rule on
    // the server. From here the removal's result decides how the command ends.
    agent()->startTransaction(
        new tran_MailRuleRemove(m_oldName, this, [this](Transaction* t) { onTransactionFinish(t); }));
}

void MailRuleUpdate::onTransactionFinish(Transaction* transaction)
{
    LIB_ASSERT(dynamic_cast<tran_MailRuleRemove*>(transaction), "");
    emitResult(transaction);
}

void MailRuleUpdatePriority::serverCommand()
{
    if (isUnreadable() || !roundTrip(this)) {
        failUnreadable();
        return;
    }
    // In a replay this is true only for a rule removed elsewhere; a priority the server already
    // holds is sent again.
    if (isDoneOnServer()) {
        emitSucceeded();
        return;
    }
    agent()->startTransaction(
        new tran_MailRuleUpdatePriority(m_name, m_priority, this, [this](Transaction* t) { onTransactionFinish(t); }));
}

QString MailRuleUpdatePriority::params() const
{
    return MailRuleCommandSerializator().serialize(this);
}

void MailRuleUpdatePriority::onTransactionFinish(Transaction* transaction)
{
    LIB_ASSERT(dynamic_cast<tran_MailRuleUpdatePriority*>(transaction), "");
    emitResult(transaction);
}

// Parameters ------------------------------------------------------------------------------

QString MailRuleCommandSerializator::serialize(const MailRuleAdd* command) const
{
    // The rule is the top-level object here, not nested under a key, which is why namesOf() also
    // looks for "Name" at the top level.
    return command && command->rule() ? command->rule()->toJson() : MailRule().toJson();
}

QString MailRuleCommandSerializator::serialize(const MailRuleRemove* command) const
{
    QJsonObject object { { QStringLiteral("name"), command->name() } };
    // The twins are written only with the rule, since the replay uses them only together with its
    // body, to look for the rule under another name.
    if (const QSharedPointer<MailRule> removed = command->removedRule()) {
        object.insert(QStringLiteral("rule"), removed->toJsonObject());
        object.insert(QStringLiteral("twins"), QJsonArray::fromStringList(command->twins()));
    }
    return jsonText(object);
}

QString MailRuleCommandSerializator::serialize(const MailRuleRename* command) const
{
    QJsonObject object { { QStringLiteral("oldName"), command->oldName() },
        { QStringLiteral("newName"), command->newName() } };
    if (!command->earlierNames().isEmpty()) {
        object.insert(QStringLiteral("earlierNames"), QJsonArray::fromStringList(command->earlierNames()));
    }
    return jsonText(object);
}

QString MailRuleCommandSerializator::serialize(const MailRuleUpdate* command) const
{
    QJsonObject object { { QStringLiteral("oldName"), command->oldName() },
        { QStringLiteral("newRule"),
            command->newRule() ? command->newRule()->toJsonObject() : MailRule().toJsonObject() } };
    if (const QSharedPointer<MailRule> base = command->baseRule()) {
        object.insert(QStringLiteral("base"), base->toJsonObject());
    }
    return jsonText(object);
}

QString MailRuleCommandSerializator::serialize(const MailRuleUpdatePriority* command) const
{
    return jsonText({ { QStringLiteral("name"), command->name() },
        { QStringLiteral("priority"), static_cast<int>(command->priority()) } });
}

// Returns false for empty or malformed text and leaves the object untouched. The command overloads
// pass in an empty object, so after a failure their setters store empty values and the caller must
// heed the result.
bool MailRuleCommandSerializator::deserialize(const QString& text, QJsonObject& object) const
{
    if (text.isEmpty()) {
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        // The offset counts UTF-8 bytes, not characters: an "ü" before the error moves it by two.
        KLOG_CRITICAL(Kestrune::LoggerRegistry::instance()->defaultLogger(), "Parse error at {}:{}", error.offset,
            error.errorString());
        return false;
    }
    object = document.object();
    return true;
}

bool MailRuleCommandSerializator::deserialize(const QString& text, MailRuleAdd* command) const
{
    // A replayed command is built without a rule. An existing one is filled in place, so the
    // pointer the replay's success handler holds stays the rule that is sent.
    if (!command->rule()) {
        command->setRule(QSharedPointer<MailRule>::create());
    }
    return MailRule::fromJson(text, *command->rule());
}

bool MailRuleCommandSerializator::deserialize(const QString& text, MailRuleRemove* command) const
{
    QJsonObject object;
    const bool ok = deserialize(text, object);
    command->setName(object.value(QStringLiteral("name")).toString());
    if (object.contains(QStringLiteral("rule"))) {
        auto removed = QSharedPointer<MailRule>::create();
        QStringList twins;
        for (const QJsonValue& twin : object.value(QStringLiteral("twins")).toArray()) {
            twins << twin.toString();
        }
        // An unreadable body becomes null without failing the command, as the result tells only
        // whether the text parsed. The replay then goes by the name alone: listed, the removal is
        // sent; not listed, it counts as done.
        command->setRemovedRule(
            MailRule::fromJsonObject(object.value(QStringLiteral("rule")).toObject(), *removed) ? removed : nullptr,
            twins);
    }
    return ok;
}

bool MailRuleCommandSerializator::deserialize(const QString& text, MailRuleRename* command) const
{
    QJsonObject object;
    const bool ok = deserialize(text, object);
    command->setOldName(object.value(QStringLiteral("oldName")).toString());
    command->setNewName(object.value(QStringLiteral("newName")).toString());
    QStringList earlier;
    // Without the key the array is empty, so the list is cleared; serialize() leaves the key out
    // when there are no earlier names.
    for (const QJsonValue& name : object.value(QStringLiteral("earlierNames")).toArray()) {
        earlier << name.toString();
    }
    command->setEarlierNames(earlier);
    return ok;
}

bool MailRuleCommandSerializator::deserialize(const QString& text, MailRuleUpdate* command) const
{
    QJsonObject object;
    const bool ok = deserialize(text, object);
    command->setOldName(object.value(QStringLiteral("oldName")).toString());
    if (!command->newRule()) {
        command->setNewRule(QSharedPointer<MailRule>::create());
    }
    command->newRule()->fromJsonObject(object.value(QStringLiteral("newRule")).toObject());
    // The base is optional: when it is absent or unreadable the edit can still be sent, only
    // without the comparison against the server's copy.
    if (object.contains(QStringLiteral("base"))) {
        auto base = QSharedPointer<MailRule>::create();
        command->setBaseRule(
            MailRule::fromJsonObject(object.value(QStringLiteral("base")).toObject(), *base) ? base : nullptr);
    }
    return ok;
}

bool MailRuleCommandSerializator::deserialize(const QString& text, MailRuleUpdatePriority* command) const
{
    QJsonObject object;
    const bool ok = deserialize(text, object);
    command->setName(object.value(QStringLiteral("name")).toString());
    // A missing or non-numeric priority becomes -1, which keeps it apart from a stored 0.
    command->setPriority(static_cast<MailRule::Priority>(object.value(QStringLiteral("priority")).toInt(-1)));
    return ok;
}
