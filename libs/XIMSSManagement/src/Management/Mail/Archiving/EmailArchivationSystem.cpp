/*
 * Moves old server mail into local folders by per-account rules, driven by folder readings.
 * onAgentAdded() loads an account's rules and follows its mail manager; a finished reading goes
 * through checkMailbox() to startEmailExporter(), which selects mails by date and groups them into
 * batches by target folder. runNext() starts an exporter for one batch, and its finished signal
 * leads back to runNext() until no batch is left and the run is erased. Rules and runs sit in maps
 * keyed by the agent pointer, so both are dropped when the agent is destroyed.
 */
#include "Mail/Archiving/EmailArchivationSystem.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Folders/BaseMailboxItem.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Mail/Archiving/EmailExporter.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Mail/MailDbProvider.h"
#include "Mail/MailManager.h"
#include "Settings/ApplicationSettings.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <LibAssertion/Assert.h>

#include <QDateTime>
#include <QMutex>

using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::EMail;
using Kestrune::Mail::Mailbox;

namespace {

Kestrune::Logger log()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

// Gives an empty string for a null agent or one without connection info, so log lines can use it
// unchecked.
QString userName(XIMSSAgent* agent)
{
    return agent && agent->getConnectionInfo() ? agent->getConnectionInfo()->getUserName() : QString();
}

QString debugForm(const MailboxArchivationSettings& rule)
{
    QString text;
    QDebug(&text) << rule;
    return text;
}

} // namespace

QString EAS::Helpers::settingsKey(XIMSSAgent* agent)
{
    return QStringLiteral("%1/EmailArchivationSystem").arg(userName(agent));
}

void EAS::Helpers::writeSettings(XIMSSAgent* agent, const QList<MailboxArchivationSettings>& rules)
{
    ApplicationSettings* store = ApplicationSettings::instance();
    const QString key = settingsKey(agent);
    // The old array goes first: writing two rules over five would otherwise leave the entries of
    // the last three in the store.
    store->remove(key);
    for (int index = 0; index < rules.size(); ++index) {
        store->setValue(
            QStringLiteral("%1/%2/%3").arg(key).arg(index + 1).arg(index), QVariant::fromValue(rules.at(index)));
    }
    store->setValue(key + QStringLiteral("/size"), rules.size());
}

EmailArchivationSystem* EmailArchivationSystem::instance()
{
    static QMutex mutex;
    static EmailArchivationSystem* system = nullptr;
    QMutexLocker locker(&mutex);
    if (!system) {
        system = new EmailArchivationSystem;
    }
    return system;
}

EmailArchivationSystem::EmailArchivationSystem()
{
    // Comes before the connections, so the rule type is registered by the time a signal makes
    // readSettings() run.
    MailboxArchivationSettings::registerType();
    connect(AgentManager::instance(), &AgentManager::agentAdded, this, &EmailArchivationSystem::onAgentAdded);
    connect(AgentManager::instance(), &AgentManager::agentRemoved, this, &EmailArchivationSystem::onAgentRemoved);
}

QList<MailboxArchivationSettings> EmailArchivationSystem::readSettings(XIMSSAgent* agent) const
{
    return ApplicationSettings::instance()->readArray<MailboxArchivationSettings>(EAS::Helpers::settingsKey(agent));
}

MailboxArchivationSettings EmailArchivationSystem::settings(XIMSSAgent* agent, const QString& mailboxName) const
{
    // Rules are tried in stored order, so of two for the same folder the earlier wins. An unknown
    // agent yields an empty list and ends in the default rule below.
    for (const MailboxArchivationSettings& rule : m_rules.value(agent)) {
        if (rule.from() == mailboxName) {
            return rule;
        }
    }
    return {};
}

bool EmailArchivationSystem::isRunning(const QString& mailboxName) const
{
    for (const ArchivationProcedure& procedure : m_procedures) {
        if (procedure.rule.from() == mailboxName) {
            return true;
        }
    }
    return false;
}

void EmailArchivationSystem::onAgentAdded(XIMSSAgent* agent)
{
    LIB_ASSERT(agent, "agent must be valid!");
    if (!agent) {
        return;
    }
    // Must be asked before the insert, which makes the agent known. A repeated announcement
    // refreshes the rules but must not connect again, or one reading would be checked twice.
    const bool known = m_rules.contains(agent);
    m_rules.insert(agent, readSettings(agent));
    if (known) {
        // Announced again: its folder reads are followed already.
        return;
    }
    // An agent's address may come back for another account: forget it with the agent.
    connect(agent, &QObject::destroyed, this, [this, agent]() {
        // The agent serves purely as a map key here: when destroyed is emitted its derived parts
        // are already gone, so nothing may be called on it.
        m_rules.remove(agent);
        m_procedures.remove(agent);
    });
    // Connected even when the account has no rules yet, because settingsUpdated() can add some
    // later without connecting anything.
    if (MailManager* manager = MailManager::of(agent)) {
        connect(manager, &FolderManager::finishedReadingMailbox, this,
            [this, agent](const QString& name) { checkMailbox(agent, name); });
    }
}

void EmailArchivationSystem::onAgentRemoved(const QString& name)
{
    // Searches just the agents that have runs, since the others have nothing to stop. The rules
    // stay in place until the agent is destroyed.
    for (XIMSSAgent* agent : m_procedures.uniqueKeys()) {
        if (userName(agent) == name) {
            stopArchivation(agent);
            return;
        }
    }
}

void EmailArchivationSystem::settingsUpdated(XIMSSAgent* agent)
{
    LIB_ASSERT(agent, "agent must be valid!");
    if (!agent) {
        return;
    }
    // Runs under the old rules are wound down before the new ones are read. A run still exporting
    // keeps its folder busy, so the check below turns that folder away until a later reading.
    stopArchivation(agent);
    const QList<MailboxArchivationSettings> rules = readSettings(agent);
    m_rules.insert(agent, rules);
    MailManager* manager = MailManager::of(agent);
    if (!manager) {
        return;
    }
    for (const MailboxArchivationSettings& rule : rules) {
        const QSharedPointer<Mailbox> folder = manager->getMailbox(rule.from());
        if (!folder) {
            // The rest wait for the next reading of their folders.
            return;
        }
        // A folder that is already loaded may not be read again soon, so it is checked now instead
        // of waiting for its signal.
        if (folder->getState() == Mailbox::Loaded) {
            checkMailbox(agent, rule.from());
        }
    }
}

void EmailArchivationSystem::stopArchivation(XIMSSAgent* agent)
{
    // The exporter cannot be interrupted half-way through a message without leaving copies
    // behind, so a stopped run ends with its export at work and keeps its folder name until
    // then: a new reading of the folder is turned away meanwhile instead of exporting the
    // same messages a second time.
    for (auto it = m_procedures.find(agent); it != m_procedures.end() && it.key() == agent; ++it) {
        if (!it->stopped) {
            KLOG_INFO(log(), "Stopping active archivation proc {}", debugForm(it->rule));
            it->stopped = true;
            // With nothing pending, the runNext() call that follows the current export ends the
            // run.
            it->pending.clear();
        }
    }
}

void EmailArchivationSystem::checkMailbox(XIMSSAgent* agent, const QString& mailboxName)
{
    const MailboxArchivationSettings rule = settings(agent, mailboxName);
    // No rule for the folder is the ordinary case and passes silently; the two refusals below are
    // logged.
    if (rule.isNull()) {
        return;
    }
    if (isRunning(mailboxName)) {
        KLOG_WARNING(log(), "Archivation procedure is already running for Mailbox {}", mailboxName);
        return;
    }
    if (!EmailLocalStorageSystem::instance()->hasLocalMailbox(rule.to())) {
        KLOG_WARNING(log(), "{}", QStringLiteral("Local Mailbox '%1' not found!").arg(rule.to()));
        return;
    }
    startEmailExporter(agent, rule);
}

void EmailArchivationSystem::startEmailExporter(XIMSSAgent* agent, const MailboxArchivationSettings& rule)
{
    const QString user = userName(agent);
    KLOG_INFO(log(), "{}", QStringLiteral("[%1] [%2] Archivation has started...").arg(user, rule.from()));
    MailManager* manager = MailManager::of(agent);
    if (!manager) {
        return;
    }
    // The interval counts days back from this moment: 30 on 31 March at noon puts the limit at 1
    // March, noon.
    const QDateTime limit = QDateTime::currentDateTime().addDays(-qint64(rule.interval()));
    const MailDbProvider::Mails emails
        = MailDbProvider(manager->getDbEngine()).selectByMailboxAndDate(rule.from(), limit, rule.subfolders());
    if (emails.isEmpty()) {
        KLOG_INFO(log(), "{}", QStringLiteral("[%1] [%2] No E-mails matched given interval!").arg(user, rule.from()));
        return;
    }
    KLOG_INFO(log(), "{}",
        QStringLiteral("[%1] [%2] Found '%3' matching E-mails!").arg(user, rule.from()).arg(emails.size()));

    // Each server folder goes below the target under its path from the source folder's own
    // last name on: INBOX into <target>/INBOX, INBOX/Work into <target>/INBOX/Work. The
    // selection comes ordered by folder.
    ArchivationProcedure procedure;
    procedure.rule = rule;
    // Without a slash lastIndexOf() gives -1, so the cut is 0 and the whole name stays. For
    // "Work/Projects" the cut is 5, and mail in "Work/Projects/Old" goes to
    // "<target>/Projects/Old".
    const int cut = rule.from().lastIndexOf(QLatin1Char('/')) + 1;
    for (const auto& email : emails) {
        const QString target = rule.to() + QLatin1Char('/') + email->getMailboxName().mid(cut);
        // Compares with the last batch alone, which suffices because mails of one folder arrive
        // next to each other.
        if (procedure.pending.isEmpty() || procedure.pending.last().first != target) {
            procedure.pending.append(qMakePair(target, QVector<QSharedPointer<EMail>>()));
        }
        procedure.pending.last().second.append(email);
    }
    auto it = m_procedures.insert(agent, procedure);
    // Passes the entry stored in the map, not the local copy, because runNext() changes its
    // exporter and pending batches.
    runNext(agent, &it.value());
}

EmailArchivationSystem::ArchivationProcedure* EmailArchivationSystem::procedureOf(
    XIMSSAgent* agent, EmailExporter* exporter)
{
    // Equal keys lie side by side in the map, so the walk covers this agent's runs and stops at
    // the next agent. Null means the run was erased meanwhile.
    for (auto it = m_procedures.find(agent); it != m_procedures.end() && it.key() == agent; ++it) {
        if (it->exporter == exporter) {
            return &it.value();
        }
    }
    return nullptr;
}

void EmailArchivationSystem::runNext(XIMSSAgent* agent, ArchivationProcedure* procedure)
{
    if (procedure->pending.isEmpty()) {
        KLOG_INFO(log(), "{}",
            QStringLiteral("[%1] [%2] Archivation has finished!").arg(userName(agent), procedure->rule.from()));
        // A copy is needed because the loop erases the entry that the pointer refers to. After the
        // loop the pointer is dangling, hence the immediate return.
        const ArchivationProcedure ended = *procedure;
        for (auto it = m_procedures.find(agent); it != m_procedures.end() && it.key() == agent;) {
            it = *it == ended ? m_procedures.erase(it) : std::next(it);
        }
        return;
    }
    const auto batch = procedure->pending.takeFirst();
    QList<QSharedPointer<EMail>> emails(batch.second.begin(), batch.second.end());
    auto* exporter = new EmailExporter(agent, procedure->rule.from(), emails);
    // Stored before start(), so that procedureOf() can find the run however early the finished
    // signal comes.
    procedure->exporter = exporter;
    // Captures the exporter and looks the run up again, since the entry may be gone by then. The
    // exporter is still emitting, so it is deleted later, not at once. A failed export is logged
    // and the next batch still runs.
    connect(exporter, &EmailExporter::finished, this, [this, agent, exporter]() {
        exporter->deleteLater();
        if (!exporter->isSuccess()) {
            KLOG_WARNING(log(), "Archivation export failed: {}", exporter->errorText());
        }
        if (ArchivationProcedure* running = procedureOf(agent, exporter)) {
            if (running->stopped) {
                running->pending.clear();
            }
            runNext(agent, running);
        }
    });
    exporter->setRemoveDataOnCompletion(true);
    exporter->setPath(batch.first);
    exporter->start();
}
