#include "Mail/RuleService/MailRuleCommandSynchronizer.h"

#include "Mail/MailManager.h"
#include "Mail/RuleService/MailRuleCommands.h"
#include "Mail/RuleService/MailRuleManager.h"
#include "Mail/RuleService/MailRuleTables.h"

#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QSet>

#include <algorithm>

namespace {

Kestrune::Logger log()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

/// The rule names a journal row carries: name, oldName, newName, the new rule's Name.
QSet<QString> namesOf(const OfflineChange& row)
{
    QJsonObject params;
    QSet<QString> names;
    if (MailRuleCommandSerializator().deserialize(row.param(), params)) {
        for (const char* key : { "name", "oldName", "newName", "Name" }) {
            const QString name = params.value(QLatin1String(key)).toString();
            if (!name.isEmpty()) {
                names.insert(name);
            }
        }
        const QString renamed
            = params.value(QStringLiteral("newRule")).toObject().value(QStringLiteral("Name")).toString();
        if (!renamed.isEmpty()) {
            names.insert(renamed);
        }
        for (const QJsonValue& earlier : params.value(QStringLiteral("earlierNames")).toArray()) {
            if (!earlier.toString().isEmpty()) {
                names.insert(earlier.toString());
            }
        }
    }
    return names;
}

} // namespace

MailRuleCommandSynchronizer::MailRuleCommandSynchronizer(
    QSqlDatabase database, MailRuleManager* manager, QObject* parent)
    : QObject(parent)
    , m_database(std::move(database))
    , m_manager(manager)
{
    registerCommands();
}

MailRuleCommandSynchronizer::~MailRuleCommandSynchronizer() = default;

void MailRuleCommandSynchronizer::sync()
{
    if (!m_commands.isEmpty()) {
        // A round is still running (a second listing asked for one): its commands stay known
        // and the rows are read again once it has ended. Starting them afresh beside it
        // booked a removal waiting behind a rename in flight as done, because the rename's
        // new name was not listed yet.
        m_again = true;
        return;
    }
    m_again = false;
    MailRulesOfflineChangesDbProvider journal(m_database);
    const auto rows = journal.select();
    if (journal.isError()) {
        KLOG_CRITICAL(log(), "{}", DBErrorInfo(journal.lastError()).toQString());
        Q_EMIT syncFinished();
        return;
    }
    decltype(m_replay)::Rules rules;
    rules.find = [](const OfflineChange& row) { return std::optional(QSharedPointer<OfflineChange>::create(row)); };
    // Changes of one rule go one after another, in the order they were made, each after the
    // one before has ended: a rename and then a removal of the renamed rule, run together,
    // found the new name not yet on the server and booked the removal done without sending it.
    // A rule is known by its names here (a rename's row and the rows after it may carry other
    // IIDs): a row waits while an earlier one of this round names the same rule.
    QSet<QString> changing;
    m_deferred = false;
    m_succeeded = false;
    rules.busy = [this, &changing](const OfflineChange& row) {
        const QSet<QString> names = namesOf(row);
        const bool waits = changing.intersects(names);
        changing.unite(names);
        m_deferred = m_deferred || waits;
        return waits;
    };
    bool started = false;
    // Every command is in the list before the first runs: one that fails at once (offline)
    // must not find the list empty while later rows are still to come.
    m_replay.replay(rows, journal, rules, [this, &started](const QVector<MailRuleCommand*>& commands) {
        for (MailRuleCommand* command : commands) {
            connect(command, &AbstractCommand::succeeded, this, [this]() { m_succeeded = true; });
            // The success is applied to the listed rules before the command ends (the engine
            // ends it after these slots): the end of a round's last command starts the rows
            // that waited behind it, and a removal behind the rename that ended it looked for
            // the new name before the rename had noted it, and was booked done without being
            // sent.
            connect(command, &AbstractCommand::finished, this, [this, command]() { onCommandFinished(command); });
            m_commands.append(command);
        }
        started = !commands.isEmpty();
    });
    if (!started) {
        Q_EMIT syncFinished();
    }
}

MailRuleCommand* MailRuleCommandSynchronizer::createCommand(QSharedPointer<OfflineChange> change)
{
    return m_replay.rebuild(change, change);
}

template <typename TCommand, typename Applied>
TCommand* MailRuleCommandSynchronizer::make(const QSharedPointer<OfflineChange>& change, Applied applied)
{
    if (!m_manager || !m_manager->mailManager()) {
        return nullptr;
    }
    auto* command = new TCommand(m_manager->mailManager()->agent(), m_database);
    if (!MailRuleCommandSerializator().deserialize(change->param(), command)) {
        command->setUnreadable();
    }
    connect(command, &AbstractCommand::succeeded, this, applied(command, m_manager));
    // A refusal is told as the user's own change's is, and the rule it names shows it: a
    // replayed change refused (another device renamed or removed the rule) stayed "changed"
    // without a word.
    connect(command, &AbstractCommand::error, m_manager->mailManager(), &FolderManager::error);
    connect(command, &AbstractCommand::error, this,
        [manager = QPointer<MailRuleManager>(m_manager), names = namesOf(*change)]() {
            if (manager) {
                manager->markRefused(names);
            }
        });
    return command;
}

void MailRuleCommandSynchronizer::registerCommands()
{
    m_replay.add(QStringLiteral("MailRuleAdd"), [this](const auto& change, const auto&) {
        return make<MailRuleAdd>(change, [](MailRuleAdd* add, MailRuleManager* manager) {
            return [manager, rule = add->rule()]() { manager->applyReplayedAdd(rule); };
        });
    });
    m_replay.add(QStringLiteral("MailRuleRemove"), [this](const auto& change, const auto&) -> MailRuleCommand* {
        auto theirsKept = QSharedPointer<bool>::create(false);
        auto* command = make<MailRuleRemove>(
            change, [theirsKept, id = change->iid()](MailRuleRemove* remove, MailRuleManager* manager) {
                return [manager, name = remove->name(), theirsKept, id]() {
                    if (*theirsKept) {
                        manager->keepChangedAgainstRemoval(name);
                    } else {
                        manager->applyReplayedRemove(name, id);
                    }
                };
            });
        if (command) {
            // Not listed: removed, here by an earlier run or there by another device, or renamed
            // there. A rule of its body under a new name is taken for the renamed one: it is
            // kept, the row goes, and the user hears that the removal was not carried out.
            // Listed with another body: another device changed it since; the removal is not
            // sent over their version, which is kept, the row goes and the user is told.
            auto keptAs = QSharedPointer<QString>::create();
            command->setDoneOnServer(
                [manager = QPointer<MailRuleManager>(m_manager), name = command->name(),
                    removed = command->removedRule(), twins = command->twins(), keptAs, theirsKept]() {
                    if (!manager) {
                        return false;
                    }
                    if (manager->isListedOnServer(name)) {
                        *theirsKept = removed && manager->isChangedThere(*removed);
                        return *theirsKept;
                    }
                    if (removed) {
                        *keptAs = manager->renamedElsewhere(*removed, twins);
                    }
                    return true;
                });
            connect(command, &AbstractCommand::succeeded, this,
                [manager = QPointer<MailRuleManager>(m_manager), name = command->name(), keptAs]() {
                    if (manager && !keptAs->isEmpty()) {
                        manager->tellRemovalNotCarriedOut(name, *keptAs);
                    }
                });
        }
        return command;
    });
    // A rename or priority change of a rule another device removed (the listing names it under
    // neither name) is not sent: it would be refused for good, told as a failure at every start.
    // The cached rule goes and the user is told, as for an edit.
    m_replay.add(QStringLiteral("MailRuleRename"), [this](const auto& change, const auto&) -> MailRuleCommand* {
        auto removedThere = QSharedPointer<bool>::create(false);
        auto* command = make<MailRuleRename>(change, [removedThere](MailRuleRename* rename, MailRuleManager* manager) {
            // What the server held the rule by is known once it was sent: read then.
            return [manager, rename, newName = rename->newName(), removedThere]() {
                if (*removedThere) {
                    manager->dropRemovedElsewhere(rename->oldName(), newName);
                } else {
                    manager->applyReplayedRename(rename->sentFrom(), newName);
                }
            };
        });
        if (command) {
            // A rule renamed here twice or more is renamed from the name the server holds:
            // the first of the names it had here (a rename of an earlier run went through and
            // its answer was lost), and the new name alone listed is the rename done.
            const QStringList before = command->namesBefore();
            command->setNameOnServer([manager = QPointer<MailRuleManager>(m_manager), before]() {
                for (const QString& name : before) {
                    if (manager && manager->isListedOnServer(name)) {
                        return name;
                    }
                }
                return QString();
            });
            command->setDoneOnServer(
                [manager = QPointer<MailRuleManager>(m_manager), before, newName = command->newName(), removedThere]() {
                    if (!manager) {
                        return false;
                    }
                    const bool heldBefore = std::any_of(before.cbegin(), before.cend(),
                        [&manager](const QString& name) { return manager->isListedOnServer(name); });
                    if (manager->isListedOnServer(newName) && !heldBefore) {
                        return true;
                    }
                    *removedThere = !heldBefore && manager->isRemovedThere(before.first(), newName);
                    return *removedThere;
                });
        }
        return command;
    });
    m_replay.add(QStringLiteral("MailRuleUpdate"), [this](const auto& change, const auto&) -> MailRuleCommand* {
        // Another device changed the rule since the edit was made (the server's copy is
        // neither the rule the edit was made on nor the edit): the edit is not sent over it;
        // the row goes, the cache takes the server's version, and the user is told.
        // Removed there: the edit is not stored again over the other device's removal; the
        // cached rule goes and the user is told.
        auto theirsKept = QSharedPointer<bool>::create(false);
        auto removedThere = QSharedPointer<bool>::create(false);
        auto* command = make<MailRuleUpdate>(
            change, [theirsKept, removedThere](MailRuleUpdate* update, MailRuleManager* manager) {
                return [manager, oldName = update->oldName(), newRule = update->newRule(), theirsKept, removedThere]() {
                    if (*removedThere) {
                        manager->dropRemovedElsewhere(oldName, newRule ? newRule->name() : oldName);
                    } else if (*theirsKept) {
                        manager->keepOtherDevicesVersion(oldName, newRule);
                    } else {
                        manager->applyReplayedUpdate(oldName, newRule);
                    }
                };
            });
        if (command && command->baseRule() && command->newRule()) {
            command->setDoneOnServer(
                [manager = QPointer<MailRuleManager>(m_manager), oldName = command->oldName(),
                    base = command->baseRule(), newRule = command->newRule(), theirsKept, removedThere]() {
                    if (!manager) {
                        return false;
                    }
                    const auto found = manager->checkReplayedUpdate(oldName, *base, *newRule);
                    *theirsKept = found == MailRuleManager::ReplayedUpdate::Changed;
                    *removedThere = found == MailRuleManager::ReplayedUpdate::RemovedThere;
                    return found != MailRuleManager::ReplayedUpdate::Send;
                });
        }
        return command;
    });
    m_replay.add(QStringLiteral("MailRuleUpdatePriority"), [this](const auto& change, const auto&) {
        auto removedThere = QSharedPointer<bool>::create(false);
        auto* command = make<MailRuleUpdatePriority>(
            change, [removedThere](MailRuleUpdatePriority* priority, MailRuleManager* manager) {
                return [manager, name = priority->name(), value = priority->priority(), removedThere]() {
                    if (*removedThere) {
                        manager->dropRemovedElsewhere(name, name);
                    } else {
                        manager->applyReplayedPriority(name, value);
                    }
                };
            });
        if (command) {
            command->setDoneOnServer(
                [manager = QPointer<MailRuleManager>(m_manager), name = command->name(), removedThere]() {
                    *removedThere = manager && manager->isRemovedThere(name, name);
                    return *removedThere;
                });
        }
        return command;
    });
}

bool MailRuleCommandSynchronizer::carries(int rowId) const
{
    return std::any_of(m_commands.cbegin(), m_commands.cend(), [rowId](const MailRuleCommand* command) {
        return command->offlineChange() && command->offlineChange()->id() == rowId;
    });
}

void MailRuleCommandSynchronizer::onCommandFinished(MailRuleCommand* command)
{
    if (!m_commands.removeOne(command)) {
        KLOG_CRITICAL(log(), "Remove command failed!");
        return;
    }
    if (!m_commands.isEmpty()) {
        return;
    }
    if (m_again || (m_deferred && m_succeeded)) {
        // The changes that waited behind one that has now gone through, or a round asked
        // for while this one ran.
        sync();
        return;
    }
    Q_EMIT syncFinished();
}
