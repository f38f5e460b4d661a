#include "Mail/RuleService/MailRuleManager.h"

#include "Agent/XIMSSAgent.h"
#include "Database/OfflineChangeReplay.h"
#include "Mail/MailManager.h"
#include "Mail/RuleService/MailRuleCommandSynchronizer.h"
#include "Mail/RuleService/MailRuleCommands.h"
#include "Mail/RuleService/MailRuleTables.h"
#include "Mail/RuleService/MailRuleTransactions.h"

#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Transactions/OwnThread.h"
#include "Transactions/TransactionErrorInfo.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutexLocker>
#include <QStringList>

#include <algorithm>

using Kestrune::Environment::ObjectState;
using Kestrune::Environment::XIMSSAgent;

namespace {

Kestrune::Logger log()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

const QString RuleNotFound = QStringLiteral("rule not found");

} // namespace

/// What a finished request left, copied on the thread that completed it.
struct MailRuleManager::Reply
{
    enum Kind { List, Read, Set } kind = Set;
    int token = 0;
    bool success = false;
    QString responseText;
    TransactionErrorInfo error;
    MailRules rules;
    QString name;
    QSharedPointer<MailRule> rule;
};

MailRuleManager::MailRuleManager(MailManager* mailManager, QObject* parent)
    : QObject(parent)
    , m_mailManager(mailManager)
{
    connect(this, &MailRuleManager::acceptedMailRule, this, &MailRuleManager::onAcceptedMailRule);
    connect(this, &MailRuleManager::acceptedMailRules, this, &MailRuleManager::onAcceptedMailRules);
}

MailRuleManager::~MailRuleManager() = default;

bool MailRuleManager::tablesReady() const
{
    return m_rules && m_journal && m_actions && m_conditions;
}

void MailRuleManager::reportDbError(const QSqlError& error)
{
    const DBErrorInfo info(error);
    qCritical().noquote() << info.toQString();
    if (m_mailManager) {
        Q_EMIT m_mailManager->error(m_mailManager->createDefaultNotifycationDbError(info));
    }
}

void MailRuleManager::createDb()
{
    QMutexLocker locker(&m_lock);
    if (!m_mailManager) {
        return;
    }
    // Kept here: the rules reach their tables under this manager's lock, which the mail
    // manager's lock comes before (the mail manager calls in under it).
    const QSqlDatabase database = m_mailManager->getDbEngine();
    m_database = database;
    m_rules = std::make_unique<MailRulesDbProvider>(database);
    if (!m_rules->prepare()) {
        reportDbError(m_rules->lastError());
        return;
    }
    m_journal = std::make_unique<MailRulesOfflineChangesDbProvider>(database);
    if (!m_journal->prepare()) {
        reportDbError(m_journal->lastError());
        return;
    }
    m_actions = std::make_unique<MailRuleActionsDbProvider>(database);
    if (!m_actions->prepare()) {
        reportDbError(m_actions->lastError());
        return;
    }
    m_conditions = std::make_unique<MailRuleConditionsDbProvider>(database);
    if (!m_conditions->prepare()) {
        reportDbError(m_conditions->lastError());
        return;
    }
    delete m_replay;
    m_replay = new MailRuleCommandSynchronizer(database, this, this);
    connect(m_replay, &MailRuleCommandSynchronizer::syncFinished, this, &MailRuleManager::requestMailRulesFinished);
}

void MailRuleManager::loadLocalMailRules()
{
    QMutexLocker locker(&m_lock);
    if (!tablesReady()) {
        return;
    }
    if (!m_rules->updateAllObjectState(Kestrune::Environment::osNeedSyncServer)) {
        KLOG_CRITICAL(log(), "Update all object state to {} failed!", "ObjectState::osNeedSyncServer");
        reportDbError(m_rules->lastError());
        return;
    }
    m_localRules.clear();
    m_serverRules.clear();
    m_listed = false;
    for (const QSharedPointer<MailRule>& rule : m_rules->select()) {
        const auto actions = m_actions->actionsBy(rule->id());
        rule->setActions(QList<MailRule::Action>(actions.cbegin(), actions.cend()));
        const auto conditions = m_conditions->conditionsBy(rule->id());
        rule->setConditions(QList<MailRule::Condition>(conditions.cbegin(), conditions.cend()));
        m_localRules.add(rule);
    }
}

void MailRuleManager::requestMailRules()
{
    QMutexLocker locker(&m_lock);
    XIMSSAgent* agent = m_mailManager ? m_mailManager->agent() : nullptr;
    if (!agent || agent->state() != XIMSSAgent::Authorized) {
        return;
    }
    const int token = ++m_nextToken;
    agent->startTransaction(new tran_MailRuleList(this, [this, token](Transaction* t) {
        Reply reply;
        reply.kind = Reply::List;
        reply.token = token;
        reply.success = t->isSuccess();
        reply.responseText = t->responseText();
        reply.error = TransactionErrorInfo(t);
        if (auto* list = dynamic_cast<tran_MailRuleList*>(t)) {
            reply.rules = list->rules();
        }
        laterOnOwnThread(this, [this, reply]() { onTransactionFinished(reply); });
    }));
}

void MailRuleManager::requestAnsweringMachine()
{
    QMutexLocker locker(&m_lock);
    startRead(MailRule::AnsweringMachineName, ++m_nextToken);
}

void MailRuleManager::startRead(const QString& name, int token)
{
    XIMSSAgent* agent = m_mailManager ? m_mailManager->agent() : nullptr;
    if (!agent) {
        return;
    }
    agent->startTransaction(new tran_MailRuleRead(name, this, [this, token](Transaction* t) {
        Reply reply;
        reply.kind = Reply::Read;
        reply.token = token;
        reply.success = t->isSuccess();
        reply.responseText = t->responseText();
        reply.error = TransactionErrorInfo(t);
        if (auto* read = dynamic_cast<tran_MailRuleRead*>(t)) {
            reply.name = read->name();
            reply.rule = read->rule();
        }
        laterOnOwnThread(this, [this, reply]() { onTransactionFinished(reply); });
    }));
}

void MailRuleManager::onTransactionFinished(const Reply& reply)
{
    QMutexLocker locker(&m_lock);
    if (reply.success && reply.kind == Reply::List) {
        // A new listing starts afresh: reads of an abandoned one no longer count.
        m_serverRules = reply.rules;
        m_serverCopies.clear();
        m_pendingReads.clear();
        m_listingFailed = false;
        m_listed = true;
        m_toldRemoved.clear();
        for (const QString& name : m_serverRules.mailRulesNames()) {
            if (name.isEmpty()) {
                continue;
            }
            const int token = ++m_nextToken;
            m_pendingReads.append(token);
            startRead(name, token);
        }
        if (m_pendingReads.isEmpty()) {
            Q_EMIT acceptedMailRules();
        }
        return;
    }
    if (reply.success && reply.kind == Reply::Read) {
        if (reply.rule && reply.rule->isAnsweringMachine()) {
            m_answeringMachine = QSharedPointer<AnsweringMachine>::create(*reply.rule);
            Q_EMIT acceptedAnsweringMachine(m_answeringMachine);
        } else if (reply.rule) {
            Q_EMIT acceptedMailRule(reply.rule);
        }
        if (m_pendingReads.removeOne(reply.token) && m_pendingReads.isEmpty() && !m_listingFailed) {
            Q_EMIT acceptedMailRules();
        }
        return;
    }
    if (reply.success) {
        return;
    }
    if (reply.kind == Reply::Read && reply.name == MailRule::AnsweringMachineName
        && reply.responseText == RuleNotFound) {
        return;
    }
    if (reply.kind == Reply::Read && m_pendingReads.removeOne(reply.token)) {
        m_listingFailed = true;
    }
    // A read or list that the connection cut (a server gone, a session ended) is read again
    // once the connection is back: an expected end, logged at info and never told the user.
    if (reply.error.isCutByTheConnection()) {
        KLOG_INFO(log(), "{}", reply.error.toQString());
        return;
    }
    if (m_mailManager) {
        Q_EMIT m_mailManager->error(
            NotificationError(QCoreApplication::translate("MailRuleManager", "Failed to get mail rules"), reply.error));
    }
    qCritical().noquote() << reply.error.toQString();
}

bool MailRuleManager::hasPendingChange(const QString& name) const
{
    const MailRules::Rule held = m_localRules.at(name);
    if (held && held->objectState() == Kestrune::Environment::osError) {
        return true;
    }
    if (!m_journal) {
        return held
            && (held->objectState() == Kestrune::Environment::osNew
                || held->objectState() == Kestrune::Environment::osChanged);
    }
    if (held
        && (held->objectState() == Kestrune::Environment::osNew
            || held->objectState() == Kestrune::Environment::osChanged)) {
        // A change of the rule waits only while its journal row is there: a client that ended
        // between booking a change done and writing the rule's state left the rule "changed"
        // with nothing to send, and the server's copy is the rule as it is now.
        const auto rows = m_journal->select();
        if (m_journal->isError()
            || std::any_of(rows.cbegin(), rows.cend(), [&held](const auto& row) { return row->iid() == held->id(); })) {
            return true;
        }
    }
    // A rule renamed here is still listed under its old name (or a name it had here in
    // between) until the replay renames it.
    const MailRuleCommandSerializator serializator;
    for (const QString& command : { QStringLiteral("MailRuleRename"), QStringLiteral("MailRuleUpdate") }) {
        for (const auto& row : m_journal->selectByCommand(command)) {
            QJsonObject params;
            if (!serializator.deserialize(row->param(), params)) {
                continue;
            }
            if (params.value(QStringLiteral("oldName")).toString() == name
                || params.value(QStringLiteral("earlierNames")).toArray().contains(QJsonValue(name))) {
                return true;
            }
        }
    }
    return false;
}

void MailRuleManager::onAcceptedMailRule(QSharedPointer<MailRule> rule)
{
    QMutexLocker locker(&m_lock);
    if (!rule) {
        return;
    }
    m_serverCopies.update(QSharedPointer<MailRule>::create(*rule));
    // The server's copy does not undo a change made here that still waits for the replay.
    if (hasPendingChange(rule->name())) {
        return;
    }
    rule->setObjectState(Kestrune::Environment::osSynced);
    updateLocalMailRule(rule, QString());
    m_localRules.update(rule);
}

void MailRuleManager::onAcceptedMailRules()
{
    QMutexLocker locker(&m_lock);
    if (!tablesReady()) {
        return;
    }
    const QList<MailRules::Rule> gone = m_localRules.rulesWith(Kestrune::Environment::osNeedSyncServer);
    if (!gone.isEmpty()) {
        QVector<qint64> ids;
        QStringList texts;
        for (const MailRules::Rule& rule : gone) {
            ids << rule->id();
            texts << QString::number(rule->id());
        }
        if (!m_journal->removeBy(ids)) {
            KLOG_CRITICAL(log(), "Remove offline changes with ids ({}) failed!", texts.join(QStringLiteral(", ")));
            return;
        }
        const bool removed = inTransaction([&]() {
            for (const MailRules::Rule& rule : gone) {
                if (!m_actions->remove(qMakePair(QStringLiteral("MailRuleId"), QVariant(rule->id())))
                    || !m_conditions->remove(qMakePair(QStringLiteral("MailRuleId"), QVariant(rule->id())))) {
                    return false;
                }
            }
            return m_rules->removeBy(Kestrune::Environment::osNeedSyncServer);
        });
        if (!removed) {
            return;
        }
        m_localRules.removeBy(Kestrune::Environment::osNeedSyncServer);
    }
    if (m_replay) {
        m_replay->sync();
    }
}

bool MailRuleManager::isListedOnServer(const QString& name) const
{
    QMutexLocker locker(&m_lock);
    return m_serverRules.contains(name);
}

QJsonObject MailRuleManager::bodyOf(const MailRule& rule)
{
    QJsonObject body = rule.toJsonObject();
    body.remove(QStringLiteral("Id"));
    body.remove(QStringLiteral("Name"));
    for (const QString& list : { QStringLiteral("Conditions"), QStringLiteral("Actions") }) {
        QJsonArray entries;
        for (const QJsonValue& value : body.value(list).toArray()) {
            QJsonObject entry = value.toObject();
            entry.remove(QStringLiteral("Id"));
            entry.remove(QStringLiteral("MailRuleId"));
            entries.append(entry);
        }
        body.insert(list, entries);
    }
    return body;
}

QString MailRuleManager::renamedElsewhere(const MailRule& removed, const QStringList& twins) const
{
    QMutexLocker locker(&m_lock);
    const QJsonObject body = bodyOf(removed);
    // The listing names the rules; their bodies are in the cache, read after it.
    for (const QString& name : m_serverRules.mailRulesNames()) {
        const MailRules::Rule read = m_localRules.at(name);
        if (read && name != removed.name() && !twins.contains(name) && bodyOf(*read) == body) {
            return name;
        }
    }
    return QString();
}

MailRuleManager::ReplayedUpdate MailRuleManager::checkReplayedUpdate(
    const QString& oldName, const MailRule& base, const MailRule& newRule) const
{
    QMutexLocker locker(&m_lock);
    const QJsonObject edited = bodyOf(newRule);
    const MailRules::Rule theirs = m_serverCopies.at(oldName);
    if (!theirs) {
        // Renamed by this update in an earlier run (stored under the new name, the old one
        // removed), removed by another device, or not read yet to compare with.
        const MailRules::Rule stored = m_serverCopies.at(newRule.name());
        if (newRule.name() != oldName && stored && bodyOf(*stored) == edited) {
            return ReplayedUpdate::Done;
        }
        // The update stores the edit before it removes an old name, so its own earlier run
        // never leaves the server without both.
        // A rule of the base's body under another name is the rule renamed there: the edit is
        // stored beside it, nothing lost.
        if (isRemovedOnServer({ oldName, newRule.name() }) && renamedElsewhere(base, QStringList()).isEmpty()) {
            return ReplayedUpdate::RemovedThere;
        }
        return ReplayedUpdate::Send;
    }
    const QJsonObject held = bodyOf(*theirs);
    if (held == bodyOf(base)) {
        return ReplayedUpdate::Send;
    }
    if (held == edited && newRule.name() == oldName) {
        return ReplayedUpdate::Done;
    }
    return ReplayedUpdate::Changed;
}

void MailRuleManager::keepOtherDevicesVersion(const QString& oldName, const QSharedPointer<MailRule>& newRule)
{
    QMutexLocker locker(&m_lock);
    const MailRules::Rule listed = m_serverCopies.at(oldName);
    if (!listed || !newRule || !tablesReady()) {
        return;
    }
    auto theirs = QSharedPointer<MailRule>::create(*listed);
    theirs->setObjectState(Kestrune::Environment::osSynced);
    // The cache holds the edit (under its new name when it renamed the rule).
    const QString held = m_localRules.contains(newRule->name()) ? newRule->name() : QString();
    if (!updateLocalMailRule(theirs, held)) {
        return;
    }
    m_localRules.removeBy(newRule->name());
    m_localRules.update(theirs);
    if (m_mailManager) {
        Q_EMIT m_mailManager->error(NotificationError::lasting(tr("Changed on another device"),
            tr("%1: this change was not sent; the rule was changed on another device and its version is kept.")
                .arg(oldName)));
    }
}

bool MailRuleManager::isRemovedOnServer(const QStringList& names) const
{
    QMutexLocker locker(&m_lock);
    if (!m_listed || !m_journal) {
        return false;
    }
    for (const QString& name : names) {
        if (name.isEmpty() || m_serverRules.contains(name)) {
            return false;
        }
    }
    const MailRuleCommandSerializator serializator;
    for (const auto& row : m_journal->selectByCommand(QStringLiteral("MailRuleAdd"))) {
        QJsonObject added;
        if (serializator.deserialize(row->param(), added)
            && names.contains(added.value(QStringLiteral("Name")).toString())) {
            return false;
        }
    }
    return !m_journal->isError();
}

bool MailRuleManager::isRemovedThere(const QString& name, const QString& heldAs) const
{
    QMutexLocker locker(&m_lock);
    if (!isRemovedOnServer({ name, heldAs })) {
        return false;
    }
    const MailRules::Rule held = m_localRules.at(m_localRules.contains(heldAs) ? heldAs : name);
    return !held || renamedElsewhere(*held, QStringList { name, heldAs }).isEmpty();
}

void MailRuleManager::dropRemovedElsewhere(const QString& name, const QString& heldAs)
{
    QMutexLocker locker(&m_lock);
    if (!tablesReady()) {
        return;
    }
    const QString held = m_localRules.contains(heldAs) ? heldAs : name;
    if (const MailRules::Rule rule = m_localRules.at(held)) {
        if (!inTransaction([&]() { return removeLocalMailRule(held, rule->id()); })) {
            KLOG_CRITICAL(log(), "Remove mail rule with name {} failed!", held);
            return;
        }
        m_localRules.removeBy(held);
    }
    const MailRuleCommandSerializator serializator;
    const auto names = [&serializator](const OfflineChange& row, const char* key) {
        QJsonObject params;
        return serializator.deserialize(row.param(), params) ? params.value(QLatin1String(key)).toString() : QString();
    };
    // The rule's priority changes and renames still queued behind this change would be refused
    // for good, each told as a failure: they go with it.
    for (const auto& command : { QStringLiteral("MailRuleUpdatePriority"), QStringLiteral("MailRuleRename") }) {
        for (const auto& row : m_journal->selectByCommand(command)) {
            const QString named = names(*row, command.endsWith(QLatin1String("Rename")) ? "oldName" : "name");
            if ((named == name || named == heldAs) && !m_journal->remove(row)) {
                reportDbError(m_journal->lastError());
            }
        }
    }
    // A removal made here that waits behind this change removes the rule anyway: nothing of
    // the user's is lost, and nothing is told.
    for (const auto& row : m_journal->selectByCommand(QStringLiteral("MailRuleRemove"))) {
        const QString removed = names(*row, "name");
        if (removed == name || removed == heldAs) {
            return;
        }
    }
    if (m_toldRemoved.contains(name) || !m_mailManager) {
        return;
    }
    m_toldRemoved.insert(name);
    Q_EMIT m_mailManager->error(NotificationError::lasting(tr("Removed on another device"),
        tr("%1: this change was not sent; the rule was removed on another device.").arg(name)));
}

void MailRuleManager::tellRemovalNotCarriedOut(const QString& name, const QString& keptAs)
{
    if (m_mailManager) {
        Q_EMIT m_mailManager->error(NotificationError::lasting(tr("Changed on another device"),
            tr("%1: this removal was not carried out; the rule was renamed to %2 on another device and is kept.")
                .arg(name, keptAs)));
    }
}

bool MailRuleManager::isChangedThere(const MailRule& removed) const
{
    QMutexLocker locker(&m_lock);
    const MailRules::Rule theirs = m_serverCopies.at(removed.name());
    return theirs && bodyOf(*theirs) != bodyOf(removed);
}

void MailRuleManager::keepChangedAgainstRemoval(const QString& name)
{
    {
        QMutexLocker locker(&m_lock);
        const MailRules::Rule listed = m_serverCopies.at(name);
        if (!listed || !tablesReady()) {
            return;
        }
        auto theirs = QSharedPointer<MailRule>::create(*listed);
        theirs->setObjectState(Kestrune::Environment::osSynced);
        if (!updateLocalMailRule(theirs, QString())) {
            return;
        }
        m_localRules.update(theirs);
    }
    if (m_mailManager) {
        Q_EMIT m_mailManager->error(NotificationError::lasting(tr("Changed on another device"),
            tr("%1: this removal was not carried out; the rule was changed on another device and its version is "
               "kept.")
                .arg(name)));
    }
}

MailRules MailRuleManager::mailRules() const
{
    QMutexLocker locker(&m_lock);
    return m_localRules;
}

bool MailRuleManager::hasMailRule(const QString& name) const
{
    QMutexLocker locker(&m_lock);
    return m_localRules.contains(name);
}

QSharedPointer<AnsweringMachine> MailRuleManager::answeringMachine() const
{
    QMutexLocker locker(&m_lock);
    return m_answeringMachine;
}

void MailRuleManager::updateAnsweringMachine(QSharedPointer<AnsweringMachine> rule)
{
    QMutexLocker locker(&m_lock);
    if (!rule || rule->isEmpty() || !rule->isAnsweringMachine()) {
        return;
    }
    m_answeringMachine = rule;
    XIMSSAgent* agent = m_mailManager ? m_mailManager->agent() : nullptr;
    // The server forgets whom it answered when the auto-reply is switched off (its
    // "RepliedAddresses" list), so that a later activation answers every sender again.
    tran_MailRuleSet::start(agent, new tran_MailRuleSet(rule, this, [this](Transaction* t) {
        Reply reply;
        reply.kind = Reply::Set;
        reply.success = t->isSuccess();
        reply.responseText = t->responseText();
        reply.error = TransactionErrorInfo(t);
        laterOnOwnThread(this, [this, reply]() { onTransactionFinished(reply); });
    }));
}

void MailRuleManager::addMailRule(QSharedPointer<MailRule> rule)
{
    QMutexLocker locker(&m_lock);
    if (!rule) {
        return;
    }
    rule->setObjectState(Kestrune::Environment::osNew);
    // The rule's rows and its queued addition are kept together.
    auto* command = createMailRuleCommand<MailRuleAdd>(rule);
    command->setRule(rule);
    if (!command->journalWith([&]() { return insertLocalMailRule(rule); })) {
        KLOG_CRITICAL(log(), "Insert mail rule with name {} in local DB failed!", rule->name());
        return;
    }
    m_localRules.update(rule);
    command->exec();
}

void MailRuleManager::removeMailRule(const QString& name)
{
    QMutexLocker locker(&m_lock);
    const MailRules::Rule rule = m_localRules.at(name);
    if (!rule) {
        KLOG_WARNING(log(), "Remove of the unknown mail rule {} ignored.", name);
        return;
    }
    rule->setObjectState(Kestrune::Environment::osChanged);
    if (!tablesReady()) {
        KLOG_CRITICAL(log(), "Remove mail rule with name {} failed!", name);
        return;
    }
    auto* command = createMailRuleCommand<MailRuleRemove>(rule);
    command->setName(name);
    // What a replay needs to tell this rule renamed by another device from one removed there.
    QStringList twins;
    const QJsonObject body = bodyOf(*rule);
    for (const QString& other : m_localRules.mailRulesNames()) {
        const MailRules::Rule held = m_localRules.at(other);
        if (other != name && held && bodyOf(*held) == body) {
            twins << other;
        }
    }
    command->setRemovedRule(QSharedPointer<MailRule>::create(*rule), twins);
    if (!command->journalWith([&]() { return removeLocalMailRule(name, rule->id()); })) {
        KLOG_CRITICAL(log(), "Remove mail rule with name {} failed!", name);
        return;
    }
    m_localRules.removeBy(name);
    connect(command, &AbstractCommand::finished, this, &MailRuleManager::removeMailRuleFinished);
    command->exec();
}

void MailRuleManager::updateMailRule(QSharedPointer<MailRule> oldRule, QSharedPointer<MailRule> newRule)
{
    QMutexLocker locker(&m_lock);
    if (!oldRule || !newRule) {
        KLOG_WARNING(log(), "Update of a mail rule without {} ignored.", oldRule ? "the new rule" : "the old rule");
        return;
    }
    const QString oldName = oldRule->name();
    oldRule->setObjectState(Kestrune::Environment::osChanged);
    newRule->setObjectState(Kestrune::Environment::osChanged);
    auto* command = createMailRuleCommand<MailRuleUpdate>(oldRule);
    command->setOldName(oldName);
    command->setNewRule(newRule);
    // What the edit was made on: the replay tells from it an edit of another device.
    command->setBaseRule(QSharedPointer<MailRule>::create(*oldRule));
    // The rewrite of the rule and its queued change are kept together; a rewrite that fails
    // goes back whole and the change is queued all the same.
    const bool journalled = command->journalWith([&]() {
        updateLocalMailRule(newRule, oldName);
        return true;
    });
    m_localRules.removeBy(oldName);
    m_localRules.update(newRule);
    if (journalled) {
        connect(command, &AbstractCommand::finished, this, &MailRuleManager::removeMailRuleFinished);
        command->exec();
    }
}

void MailRuleManager::updatePriority(const QString& name, MailRule::Priority priority)
{
    QMutexLocker locker(&m_lock);
    const MailRules::Rule rule = m_localRules.at(name);
    if (!rule) {
        KLOG_WARNING(log(), "Priority change of the unknown mail rule {} ignored.", name);
        return;
    }
    rule->setPriority(priority);
    rule->setObjectState(Kestrune::Environment::osChanged);
    auto* command = createMailRuleCommand<MailRuleUpdatePriority>(rule);
    command->setName(name);
    command->setPriority(priority);
    const bool journalled = command->journalWith([&]() {
        updateLocalMailRule(rule, QString());
        return true;
    });
    m_localRules.update(rule);
    if (journalled) {
        command->exec();
    }
}

void MailRuleManager::renameMailRule(const QString& oldName, const QString& newName)
{
    QMutexLocker locker(&m_lock);
    const MailRules::Rule rule = m_localRules.at(oldName);
    if (!rule) {
        KLOG_WARNING(log(), "Rename of the unknown mail rule {} ignored.", oldName);
        return;
    }
    rule->setName(newName);
    rule->setObjectState(Kestrune::Environment::osChanged);
    auto* command = createMailRuleCommand<MailRuleRename>(rule);
    command->setOldName(oldName);
    command->setNewName(newName);
    // The row replaces an earlier rename of the rule still waiting in the journal (one row per
    // rule and command): it renames from where that one started, or it asked the server for a
    // name the server never had ("Rule not found", for good, told at every start).
    if (const QSharedPointer<MailRuleRename> earlier = waitingRenameOf(rule->id())) {
        command->setOldName(earlier->oldName());
        command->setEarlierNames(earlier->earlierNames() + QStringList { oldName });
        const QStringList before = command->namesBefore();
        command->setNameOnServer([this, before]() {
            QMutexLocker locker(&m_lock);
            for (const QString& name : before) {
                if (m_listed && m_serverRules.contains(name)) {
                    return name;
                }
            }
            return QString();
        });
    }
    const bool journalled = command->journalWith([&]() {
        updateLocalMailRule(rule, oldName);
        return true;
    });
    m_localRules.removeBy(oldName);
    m_localRules.update(rule);
    if (journalled) {
        connect(command, &AbstractCommand::finished, this, &MailRuleManager::renameMailRuleFinished);
        if (const QSharedPointer<OfflineChange> row = command->offlineChange()) {
            m_sending.insert(row->id());
            connect(command, &AbstractCommand::finished, this, [this, id = row->id()]() { m_sending.remove(id); });
        }
        command->exec();
    }
}

QSharedPointer<MailRuleRename> MailRuleManager::waitingRenameOf(qint64 id) const
{
    if (!m_journal || id == MailRule::InvalidId) {
        return {};
    }
    auto rows = m_journal->selectUnique(id, QStringLiteral("MailRuleRename"));
    OfflineJournal::sortInUserOrder(rows);
    for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
        // A row on its way to the server may be carried out there: the new rename goes behind
        // it, from the name it gives.
        if (!*row || !OfflineJournal::isReplayable(**row) || m_sending.contains((*row)->id())
            || (m_replay && m_replay->carries((*row)->id()))) {
            continue;
        }
        auto earlier = QSharedPointer<MailRuleRename>::create(nullptr, QSqlDatabase());
        if (MailRuleCommandSerializator().deserialize((*row)->param(), earlier.data())) {
            return earlier;
        }
    }
    return {};
}

// The replay's results -----------------------------------------------------------------
//
// A replayed command carries no rule record of its own, so the cache follows it here: the
// rule is written again in state 5 once no other change of it waits in the journal.

void MailRuleManager::markReplayed(const QSharedPointer<MailRule>& rule) const
{
    const qint64 left = m_journal && rule->id() != MailRule::InvalidId
        ? m_journal->selectCount(qMakePair(QStringLiteral("IID"), QVariant(rule->id())))
        : 0;
    rule->setObjectState(left == 0 ? Kestrune::Environment::osSynced : Kestrune::Environment::osChanged);
}

void MailRuleManager::markRefused(const QSet<QString>& names)
{
    QMutexLocker locker(&m_lock);
    for (const QString& name : names) {
        const MailRules::Rule held = m_localRules.at(name);
        if (!held || !tablesReady()) {
            continue;
        }
        held->setObjectState(Kestrune::Environment::osError);
        if (!m_rules->updateObjectState(held->id(), Kestrune::Environment::osError)) {
            reportDbError(m_rules->lastError());
        }
    }
}

void MailRuleManager::applyReplayedAdd(QSharedPointer<MailRule> rule)
{
    QMutexLocker locker(&m_lock);
    if (!rule || rule->name().isEmpty()) {
        return;
    }
    noteOnServer(QString(), rule);
    noteServerCopy(QString(), rule);
    // Changed here since it was made (renamed, a new priority): the cache holds the rule as
    // those changes left it, and only its state follows. Written back in the form the add
    // sent, its row took the old name beside the renamed one's id ("UNIQUE constraint failed:
    // MailRules.IID", told at every replay) and lost the renamed rule's conditions.
    const auto held = std::find_if(m_localRules.rules().cbegin(), m_localRules.rules().cend(),
        [&rule](const MailRules::Rule& cached) { return cached && cached->id() == rule->id(); });
    if (rule->id() != MailRule::InvalidId && held != m_localRules.rules().cend()) {
        markReplayed(*held);
        if (tablesReady() && !m_rules->updateObjectState((*held)->id(), (*held)->objectState())) {
            reportDbError(m_rules->lastError());
        }
        return;
    }
    markReplayed(rule);
    if (!updateLocalMailRule(rule, QString())) {
        KLOG_CRITICAL(log(), "Insert mail rule with name {} in local DB failed!", rule->name());
        return;
    }
    m_localRules.update(rule);
}

void MailRuleManager::noteOnServer(const QString& goneName, const QSharedPointer<MailRule>& rule)
{
    // What the listing found, as the replayed changes have changed it since: a later change of
    // the same rule checks against it whether the server did that change already (a removal
    // of a rule renamed by the change before found the new name not listed yet and was booked
    // done without being sent).
    if (!goneName.isEmpty()) {
        m_serverRules.removeBy(goneName);
    }
    if (rule) {
        m_serverRules.update(QSharedPointer<MailRule>::create(*rule));
    }
}

void MailRuleManager::noteServerCopy(const QString& goneName, const QSharedPointer<MailRule>& rule)
{
    if (!goneName.isEmpty()) {
        m_serverCopies.removeBy(goneName);
    }
    if (rule) {
        m_serverCopies.update(QSharedPointer<MailRule>::create(*rule));
    }
}

void MailRuleManager::applyReplayedRemove(const QString& name, qint64 id)
{
    QMutexLocker locker(&m_lock);
    noteOnServer(name, nullptr);
    noteServerCopy(name, nullptr);
    const MailRules::Rule held = m_localRules.at(name);
    if (held && id != MailRule::InvalidId && held->id() != id && held->objectState() == Kestrune::Environment::osNew) {
        // A rule made here again under the name after the removal, its addition still to go
        // out behind it: not the one removed.
        return;
    }
    if (!tablesReady()
        || !inTransaction([&]() { return removeLocalMailRule(name, held ? held->id() : MailRule::InvalidId); })) {
        KLOG_CRITICAL(log(), "Remove mail rule with name {} failed!", name);
        return;
    }
    m_localRules.removeBy(name);
}

void MailRuleManager::applyReplayedRename(const QString& oldName, const QString& newName)
{
    QMutexLocker locker(&m_lock);
    // The server has it under its new name whether or not this cache still holds the rule (a
    // rule renamed and then removed here is in no table, its removal still to go out).
    const MailRules::Rule listed = m_serverRules.at(oldName);
    if (listed) {
        auto renamed = QSharedPointer<MailRule>::create(*listed);
        renamed->setName(newName);
        noteOnServer(oldName, renamed);
    }
    if (const MailRules::Rule read = m_serverCopies.at(oldName)) {
        auto renamed = QSharedPointer<MailRule>::create(*read);
        renamed->setName(newName);
        noteServerCopy(oldName, renamed);
    }
    // The cache took the new name when the rename was made.
    const bool renamedHere = !m_localRules.contains(oldName);
    const MailRules::Rule rule = renamedHere ? m_localRules.at(newName) : m_localRules.at(oldName);
    if (!rule) {
        return;
    }
    rule->setName(newName);
    markReplayed(rule);
    if (!listed) {
        noteOnServer(oldName, rule);
    }
    updateLocalMailRule(rule, renamedHere ? QString() : oldName);
    m_localRules.removeBy(oldName);
    m_localRules.update(rule);
}

void MailRuleManager::applyReplayedUpdate(const QString& oldName, QSharedPointer<MailRule> newRule)
{
    QMutexLocker locker(&m_lock);
    if (!newRule || newRule->name().isEmpty()) {
        return;
    }
    markReplayed(newRule);
    noteOnServer(oldName, newRule);
    noteServerCopy(oldName, newRule);
    updateLocalMailRule(newRule, m_localRules.contains(oldName) ? oldName : QString());
    m_localRules.removeBy(oldName);
    m_localRules.update(newRule);
}

void MailRuleManager::applyReplayedPriority(const QString& name, MailRule::Priority priority)
{
    QMutexLocker locker(&m_lock);
    if (const MailRules::Rule read = m_serverCopies.at(name)) {
        auto changed = QSharedPointer<MailRule>::create(*read);
        changed->setPriority(priority);
        noteServerCopy(QString(), changed);
    }
    const MailRules::Rule rule = m_localRules.at(name);
    if (!rule) {
        return;
    }
    rule->setPriority(priority);
    markReplayed(rule);
    updateLocalMailRule(rule, QString());
    m_localRules.update(rule);
}

// Local tables --------------------------------------------------------------------------

bool MailRuleManager::inTransaction(const std::function<bool()>& steps)
{
    QSqlError commitError;
    const bool done = OfflineJournal::commitTogether(m_database, steps, &commitError);
    if (commitError.type() != QSqlError::NoError) {
        reportDbError(commitError);
    }
    return done;
}

bool MailRuleManager::removeLocalMailRule(const QString& name, qint64 id)
{
    // The entries go explicitly as well: a connection without foreign keys switched on
    // would otherwise keep them for the next row of that id.
    if (id != MailRule::InvalidId
        && (!m_actions->remove(qMakePair(QStringLiteral("MailRuleId"), QVariant(id)))
            || !m_conditions->remove(qMakePair(QStringLiteral("MailRuleId"), QVariant(id))))) {
        reportDbError(m_actions->isError() ? m_actions->lastError() : m_conditions->lastError());
        return false;
    }
    if (!m_rules->removeBy(name)) {
        reportDbError(m_rules->lastError());
        return false;
    }
    return true;
}

bool MailRuleManager::updateLocalMailRule(QSharedPointer<MailRule> rule, const QString& oldName)
{
    if (!rule || !tablesReady()) {
        return false;
    }
    const QString key = oldName.isEmpty() ? rule->name() : oldName;
    const MailRules::Rule held = m_localRules.at(key);
    const qint64 keptId = held ? held->id() : MailRule::InvalidId;
    const bool written = inTransaction([&]() {
        if (held && !removeLocalMailRule(key, keptId)) {
            return false;
        }
        // A rule that the cache does not hold under that name may still have a row (a rule
        // confirmed by the server that replaces a stale one): it is replaced as well.
        if (!held && !removeLocalMailRule(rule->name(), rule->id())) {
            return false;
        }
        if (keptId != MailRule::InvalidId) {
            rule->setId(keptId);
        }
        return insertLocalMailRule(rule);
    });
    if (!written) {
        KLOG_CRITICAL(log(), "Insert mail rule with name {} in local DB failed!", key);
        return false;
    }
    if (held) {
        m_localRules.take(key);
    }
    return true;
}

bool MailRuleManager::insertLocalMailRule(QSharedPointer<MailRule> rule)
{
    if (!rule || !tablesReady()) {
        return false;
    }
    const qint64 wantedId = rule->id();
    if (!m_rules->insert(rule)) {
        const QSqlError failure = m_rules->lastError();
        if (failure.nativeErrorCode().toInt() == 19
            && failure.text().contains(QLatin1String("UNIQUE constraint failed"), Qt::CaseInsensitive)) {
            KLOG_WARNING(log(), "Try to add mail rule with name {} already exists!", rule->name());
            return true;
        }
        KLOG_CRITICAL(log(), "Add mail rule with name {} failed!", rule->name());
        reportDbError(failure);
        return false;
    }
    // The row keeps the id the rule had (a rewrite of a cached rule), so that its journal
    // entries still name it.
    if (wantedId != MailRule::InvalidId && wantedId != rule->id()) {
        if (!m_rules->updateIdBy(wantedId, rule->name())) {
            reportDbError(m_rules->lastError());
            return false;
        }
        rule->setId(wantedId);
    }
    return insertLocalActions(rule) && insertLocalConditions(rule);
}

bool MailRuleManager::insertLocalActions(QSharedPointer<MailRule> rule)
{
    rule->setActionsMailRuleId(rule->id());
    QVector<QSharedPointer<MailRuleAction>> actions;
    for (const MailRule::Action& action : rule->actions()) {
        if (action) {
            actions << action;
        }
    }
    if (!actions.isEmpty() && !m_actions->insert(actions)) {
        KLOG_CRITICAL(log(), "Add mail rule actions for mail rule with name {} failed!", rule->name());
        reportDbError(m_actions->lastError());
        return false;
    }
    return true;
}

bool MailRuleManager::insertLocalConditions(QSharedPointer<MailRule> rule)
{
    rule->setConditionsMailRuleId(rule->id());
    QVector<QSharedPointer<MailRuleCondition>> conditions;
    for (const MailRule::Condition& condition : rule->conditions()) {
        if (condition) {
            conditions << condition;
        }
    }
    if (!conditions.isEmpty() && !m_conditions->insert(conditions)) {
        KLOG_CRITICAL(log(), "Add mail rule conditions for mail rule with name {} failed!", rule->name());
        reportDbError(m_conditions->lastError());
        return false;
    }
    return true;
}
