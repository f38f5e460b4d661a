#include "Mail/RuleService/MailRuleCommandSynchronizer.h"

#include "Mail/MailManager.h"
#include "Mail/RuleService/MailRuleCommands.h"
#include "Mail/RuleService/MailRuleManager.h"
#include "Mail/RuleService/MailRuleTables.h"

#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"

namespace {

Kestrune::Logger log()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

bool isReplayable(const OfflineChange& change)
{
    const TransactionErrorInfo stored = change.errorInfo();
    return stored.isEmpty() || stored.isBreakNetworkError();
}

} // namespace

MailRuleCommandSynchronizer::MailRuleCommandSynchronizer(
    QSqlDatabase database, MailRuleManager* manager, QObject* parent)
    : QObject(parent)
    , m_database(std::move(database))
    , m_manager(manager)
{
}

MailRuleCommandSynchronizer::~MailRuleCommandSynchronizer() = default;

void MailRuleCommandSynchronizer::sync()
{
    m_commands.clear();
    MailRulesOfflineChangesDbProvider journal(m_database);
    const auto rows = journal.select();
    if (journal.isError()) {
        KLOG_CRITICAL(log(), "{}", DBErrorInfo(journal.lastError()).toQString());
        Q_EMIT syncFinished();
        return;
    }
    QList<MailRuleCommand*> started;
    for (const auto& row : rows) {
        if (!row || !isReplayable(*row)) {
            continue;
        }
        MailRuleCommand* command = createCommand(row);
        if (!command) {
            continue;
        }
        connect(command, &AbstractCommand::finished, this, [this, command]() { onCommandFinished(command); });
        m_commands.append(command);
        started.append(command);
    }
    if (started.isEmpty()) {
        Q_EMIT syncFinished();
        return;
    }
    // Started only once the list is whole: a command that fails at once (offline) must not
    // find the list empty while later rows are still to come.
    for (MailRuleCommand* command : qAsConst(started)) {
        command->exec();
    }
}

MailRuleCommand* MailRuleCommandSynchronizer::createCommand(QSharedPointer<OfflineChange> change)
{
    if (!change || !m_manager || !m_manager->mailManager()) {
        return nullptr;
    }
    auto* agent = m_manager->mailManager()->agent();
    const QString name = change->command();
    const MailRuleCommandSerializator serializator;
    MailRuleManager* manager = m_manager;
    MailRuleCommand* command = nullptr;
    bool readable = false;
    if (name == QLatin1String("MailRuleAdd")) {
        auto* add = new MailRuleAdd(agent, m_database);
        readable = serializator.deserialize(change->param(), add);
        const QSharedPointer<MailRule> rule = add->rule();
        connect(add, &AbstractCommand::succeeded, this, [manager, rule]() { manager->applyReplayedAdd(rule); });
        command = add;
    } else if (name == QLatin1String("MailRuleRemove")) {
        auto* remove = new MailRuleRemove(agent, m_database);
        readable = serializator.deserialize(change->param(), remove);
        const QString ruleName = remove->name();
        connect(remove, &AbstractCommand::succeeded, this,
            [manager, ruleName]() { manager->applyReplayedRemove(ruleName); });
        command = remove;
    } else if (name == QLatin1String("MailRuleRename")) {
        auto* rename = new MailRuleRename(agent, m_database);
        readable = serializator.deserialize(change->param(), rename);
        const QString oldName = rename->oldName();
        const QString newName = rename->newName();
        connect(rename, &AbstractCommand::succeeded, this,
            [manager, oldName, newName]() { manager->applyReplayedRename(oldName, newName); });
        command = rename;
    } else if (name == QLatin1String("MailRuleUpdate")) {
        auto* update = new MailRuleUpdate(agent, m_database);
        readable = serializator.deserialize(change->param(), update);
        const QString oldName = update->oldName();
        const QSharedPointer<MailRule> newRule = update->newRule();
        connect(update, &AbstractCommand::succeeded, this,
            [manager, oldName, newRule]() { manager->applyReplayedUpdate(oldName, newRule); });
        command = update;
    } else if (name == QLatin1String("MailRuleUpdatePriority")) {
        auto* priority = new MailRuleUpdatePriority(agent, m_database);
        readable = serializator.deserialize(change->param(), priority);
        const QString ruleName = priority->name();
        const MailRule::Priority value = priority->priority();
        connect(priority, &AbstractCommand::succeeded, this,
            [manager, ruleName, value]() { manager->applyReplayedPriority(ruleName, value); });
        command = priority;
    }
    if (command) {
        if (!readable) {
            command->setUnreadable();
        }
        command->setOfflineChange(change);
    }
    return command;
}

void MailRuleCommandSynchronizer::onCommandFinished(MailRuleCommand* command)
{
    if (!m_commands.removeOne(command)) {
        KLOG_CRITICAL(log(), "Remove command failed!");
        return;
    }
    if (m_commands.isEmpty()) {
        Q_EMIT syncFinished();
    }
}
