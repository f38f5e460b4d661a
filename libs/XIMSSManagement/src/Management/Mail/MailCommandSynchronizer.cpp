#include "Mail/MailCommandSynchronizer.h"

#include "Agent/XIMSSAgent.h"
#include "Crypto/CryptoManager.h"
#include "Database/ErrorInfo.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Mail/EmailCommandMark.h"
#include "Mail/EmailCommandRedirect.h"
#include "Mail/EmailCommandSend.h"
#include "Mail/EmailFolderCommands.h"
#include "Mail/MailDbProvider.h"
#include "Mail/MailEncryptionInfo.h"
#include "Mail/MailManager.h"
#include "Mail/MailboxReader.h"

#include <QMetaObject>
#include <QTimer>

#include <algorithm>

using Kestrune::Environment::ObjectState;
using Kestrune::Mail::EMail;
using Kestrune::Mail::Mailbox;

namespace {

Kestrune::Logger defaultLog()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

/// The stored commands that are one request on one message and need no answer of another
/// row: such rows of different messages may be on their way together.
bool isPlain(const QString& command)
{
    return command == QLatin1String("mark") || command == QLatin1String("moveTo") || command == QLatin1String("copyTo")
        || command == QLatin1String("remove");
}

/// The stored commands that name the message by its server UID.
bool needsUid(const QString& command)
{
    return isPlain(command) || command == QLatin1String("redirect") || command == QLatin1String("confirmRead");
}

/// @p running without the commands that have gone.
QList<QPointer<EmailCommand>>& pruned(QList<QPointer<EmailCommand>>& running)
{
    running.erase(std::remove_if(running.begin(), running.end(), [](const auto& command) { return command.isNull(); }),
        running.end());
    return running;
}

} // namespace

MailCommandSynchronizer::MailCommandSynchronizer(QSqlDatabase database, MailManager* manager, QObject* parent)
    : QObject(parent)
    , m_database(std::move(database))
    , m_manager(manager)
{
    registerCommands();
    if (m_manager) {
        // A folder that is closed (or its connection broken) is browsed again before its rows
        // count as the server's; one that reads new reports stays counted.
        connect(m_manager, &MailManager::folderStateChanged, this, [this](const QString& name) {
            const QSharedPointer<Mailbox> folder = m_manager->getMailbox(name);
            const Mailbox::State state = folder ? folder->getState() : Mailbox::Closed;
            if (state != Mailbox::Loading && state != Mailbox::Loaded) {
                m_browsed.remove(name);
            }
        });
        // Queued: a folder's reader tells of a merged copy inside the transaction that stores it.
        connect(m_manager, &MailManager::emailUpdated, this, &MailCommandSynchronizer::wakeOnUid, Qt::QueuedConnection);
    }
}

MailCommandSynchronizer::~MailCommandSynchronizer() = default;

void MailCommandSynchronizer::wakeOnUid(const QSharedPointer<EMail>& email)
{
    if (email && email->uid() > 0 && m_awaitingUid.remove(email->getIID())) {
        replayIfReady(email->getMailboxName());
    }
}

bool MailCommandSynchronizer::isReplaying(const QString& folder) const
{
    const auto running = m_running.value(folder);
    return !m_pending.value(folder).isEmpty()
        || std::any_of(running.cbegin(), running.cend(), [](const auto& command) { return !command.isNull(); });
}

void MailCommandSynchronizer::syncEmailCommands(QSharedPointer<Mailbox> folder)
{
    if (!folder) {
        return;
    }
    const QString name = folder->fullName();
    m_browsed.insert(name);
    MailOfflineChangesDbProvider journal(m_database);
    const auto rows = journal.selectBy(name);
    if (journal.isError()) {
        KLOG_CRITICAL(defaultLog(), "{}", DBErrorInfo(journal.lastError()).toQString());
        return;
    }
    // A replay of the folder that is still running takes the rows it does not hold yet.
    QList<QSharedPointer<OfflineChange>>& pending = m_pending[name];
    for (const auto& row : rows) {
        const bool queued = std::any_of(
            pending.cbegin(), pending.cend(), [&row](const auto& other) { return other->id() == row->id(); });
        if (!queued) {
            pending.append(row);
        }
    }
    runNext(name);
    // The folders whose copies into this one waited for it to be browsed.
    const QStringList waiting = m_awaitedTargets.values(name);
    m_awaitedTargets.remove(name);
    for (const QString& source : waiting) {
        if (source != name) {
            replayIfReady(source);
        }
    }
}

bool MailCommandSynchronizer::mayStartBeside(
    const OfflineChange& change, const QList<QPointer<EmailCommand>>& running) const
{
    if (running.isEmpty()) {
        return true;
    }
    if (running.size() >= ReplayWindow || !isPlain(change.command())) {
        return false;
    }
    return std::all_of(running.cbegin(), running.cend(), [&change](const QPointer<EmailCommand>& command) {
        const QSharedPointer<OfflineChange> carried = command ? command->offlineChange() : nullptr;
        return carried && isPlain(carried->command()) && carried->iid() != change.iid();
    });
}

EmailCommand* MailCommandSynchronizer::carrier(int changeId) const
{
    const auto commands = m_manager->findChildren<EmailCommand*>(QString(), Qt::FindDirectChildrenOnly);
    for (EmailCommand* command : commands) {
        if (command->offlineChange() && command->offlineChange()->id() == changeId) {
            return command;
        }
    }
    return nullptr;
}

void MailCommandSynchronizer::replayWhenGone(const QString& folder, EmailCommand* command)
{
    // The row is not started while another command carries it; but that command may end
    // without carrying it out (an answer of a session that has gone, a failure the user's own
    // command does not retry) after the last browse of the folder, and nothing else would
    // start the row again in this run. Once the command is gone (deleted after its end), the
    // folder's queue is read again.
    if (!m_watched.contains(command)) {
        m_watched.insert(command);
        connect(
            command, &QObject::destroyed, this,
            [this, folder, command]() {
                m_watched.remove(command);
                replayIfReady(folder);
            },
            Qt::QueuedConnection);
    }
}

void MailCommandSynchronizer::replayIfReady(const QString& folder)
{
    const QSharedPointer<Mailbox> mailbox = m_manager->getMailbox(folder);
    auto* agent = m_manager->agent();
    // A folder that is not loaded now is replayed by its next browse.
    if (mailbox && mailbox->getState() == Mailbox::Loaded && agent
        && agent->state() == Kestrune::Environment::XIMSSAgent::Authorized) {
        syncEmailCommands(mailbox);
    }
}

bool MailCommandSynchronizer::isStillQueued(const OfflineChange& change) const
{
    // By the row's key: its object's other rows need not be read.
    MailOfflineChangesDbProvider journal(m_database);
    return journal.holds(change.id(), change.iid(), change.command()).value_or(false);
}

bool MailCommandSynchronizer::isConfirmed(const QSharedPointer<EMail>& email, const OfflineChange& change) const
{
    const QString command = change.command();
    if (command == QLatin1String("saveDraft")) {
        // A draft's row gets a UID other than that of the copy its save replaces only from
        // the copy this save made, merged into the row: the save went through before the
        // client stopped. Sent again it would replace that copy by itself, and a read of the
        // copy under way would fail. A row from before the replaced UID was journalled
        // (no number) is sent as it was.
        bool known = false;
        const int replaced = change.param().toInt(&known);
        return known && email->uid() > 0 && email->uid() != replaced;
    }
    if (command != QLatin1String("send") && command != QLatin1String("save")) {
        return false;
    }
    // A message to send gets a UID only from its server copy, merged into its row: a queued
    // send of a message with a UID went out before.
    if (command == QLatin1String("send") && email->uid() > 0) {
        return true;
    }
    MailboxReader* reader = m_manager->reader(email->getMailboxName());
    return reader && reader->isConfirmedByServer(email->getIID());
}

OfflineChangeReplay<EMail, EmailCommand>::Verdict MailCommandSynchronizer::copyVerdict(
    const QString& folder, const QSharedPointer<EMail>& email, const OfflineChange& change)
{
    using Verdict = OfflineChangeReplay<EMail, EmailCommand>::Verdict;
    const std::optional<int> before = EmailCommandCopyTo::copiesBeforeOf(change.param());
    const QString target = EmailCommandCopyTo::destinationOf(change.param());
    MailboxReader* reader = m_manager->reader(target);
    if (!before || email->getMessageId().isEmpty() || !reader) {
        // Nothing to count by (a row of an older version, a message without Message-ID) or
        // no such folder here: the copy goes as it is.
        return Verdict::Run;
    }
    const QSharedPointer<Mailbox> destination = m_manager->getMailbox(target);
    const Mailbox::State state = destination ? destination->getState() : Mailbox::Closed;
    const bool closed = state == Mailbox::Closed || state == Mailbox::TryClose;
    if (state == Mailbox::Error || (closed && destination->getObjectState() != ObjectState::osSynced)) {
        // A destination that is not read here (not subscribed, failing) cannot be counted:
        // the copy goes as it is.
        return Verdict::Run;
    }
    if (state != Mailbox::Loaded || !m_browsed.contains(target)) {
        // Counted once the destination has been browsed in this session (its rows are then
        // the server's): the folder's queue is read again then.
        if (!m_awaitedTargets.contains(target, folder)) {
            m_awaitedTargets.insert(target, folder);
        }
        return Verdict::Wait;
    }
    const int now = MailDbProvider(m_database).countCopies(target, email->getMessageId(), email->size());
    if (now < 0 || now <= *before) {
        return Verdict::Run;
    }
    KLOG_INFO(
        defaultLog(), "Queued copy of Email (iid: {}) is in its destination already; not made again.", email->getIID());
    return Verdict::Done;
}

bool MailCommandSynchronizer::markSynced(const QSharedPointer<EMail>& email)
{
    MailDbProvider mails(m_database);
    if (!mails.updateObjectState(email->getIID(), ObjectState::osSynced)) {
        KLOG_CRITICAL(defaultLog(), "{}", DBErrorInfo(mails.lastError()).toQString());
        return false;
    }
    email->setObjectState(ObjectState::osSynced);
    Q_EMIT m_manager->emailUpdated(email);
    return true;
}

void MailCommandSynchronizer::runNext(const QString& folder)
{
    // A command that ends inside exec() asks for the next rows from within this loop: they are
    // started by it, after that command's own start, in order.
    if (m_starting.contains(folder)) {
        m_startAgain.insert(folder);
        return;
    }
    m_starting.insert(folder);
    MailDbProvider mails(m_database);
    MailOfflineChangesDbProvider journal(m_database);
    const auto report
        = [](const QSqlError& error) { KLOG_CRITICAL(defaultLog(), "{}", DBErrorInfo(error).toQString()); };
    const auto stored = OfflineJournal::findByKey<EMail>(mails, report);
    decltype(m_replay)::Rules rules;
    rules.busy = [this, &folder](const OfflineChange& change) {
        if (EmailCommand* live = carrier(change.id())) {
            replayWhenGone(folder, live);
            return true;
        }
        return !isStillQueued(change);
    };
    rules.find = [&](const OfflineChange& change) -> std::optional<QSharedPointer<EMail>> {
        auto email = stored(change);
        if (!email || !*email) {
            return email;
        }
        const QString details = mails.loadDetails(*email);
        if (mails.isError()) {
            report(mails.lastError());
            return std::nullopt;
        }
        (*email)->setDetails(details);
        return email;
    };
    // A message's rows go in the order made whatever waits: a copy that waits for its
    // destination holds the message's later rows, in this pass and in the later ones.
    rules.inObjectOrder = true;
    rules.check = [this, &folder](const auto& change, const QSharedPointer<EMail>& email) {
        if (email->uid() <= 0 && needsUid(change->command())) {
            // A message that went over with a move: its changes name its moved copy, once the
            // destination has listed it (its UID then wakes the folder's queue).
            m_awaitingUid.insert(email->getIID());
            return decltype(m_replay)::Verdict::Wait;
        }
        if (change->command() == QLatin1String("copyTo")) {
            return copyVerdict(folder, email, *change);
        }
        if (!isConfirmed(email, *change)) {
            return decltype(m_replay)::Verdict::Run;
        }
        KLOG_INFO(defaultLog(), "Queued '{}' of Email (iid: {}) is already on the server; not sent again.",
            change->command(), email->getIID());
        return decltype(m_replay)::Verdict::Done;
    };
    rules.markSynced = [this](const QSharedPointer<EMail>& email) { return markSynced(email); };
    rules.report = report;

    do {
        m_startAgain.remove(folder);
        // The lists are looked up again for every row: a command's start may add another
        // folder's entries to the hashes. A row that waits stays where it is, for the next
        // pass, and the rows of other messages behind it may go.
        int at = 0;
        while (at < m_pending.value(folder).size()) {
            const QSharedPointer<OfflineChange> change = m_pending.value(folder).at(at);
            if (!mayStartBeside(*change, pruned(m_running[folder]))) {
                break;
            }
            decltype(m_replay)::Outcome outcome = decltype(m_replay)::Outcome::Left;
            EmailCommand* built = m_replay.prepare(change, journal, rules, &outcome);
            if (!built && outcome == decltype(m_replay)::Outcome::Waits) {
                ++at;
                continue;
            }
            m_pending[folder].removeAt(at);
            if (!built) {
                continue;
            }
            m_running[folder].append(built);
            // finished() may come from the worker; the next rows start on this thread, after the
            // command's journal write (queued to this thread before it).
            connect(built, &AbstractCommand::succeeded, this, [this, folder]() { m_retryDelayMs.remove(folder); });
            if (const auto* move = dynamic_cast<const EmailCommandMoveTo*>(built)) {
                // The message's later changes went over with it (connected after the booking,
                // so this runs once it is done): the destination's queue has them now.
                const QString destination = move->destFolder();
                connect(built, &AbstractCommand::succeeded, this, [this, destination]() {
                    QMetaObject::invokeMethod(
                        this, [this, destination]() { replayIfReady(destination); }, Qt::QueuedConnection);
                });
            }
            connect(built, &AbstractCommand::failed, this, [this, folder, change]() {
                if (change->errorInfo().isBreakNetworkError()) {
                    scheduleRetry(folder);
                }
            });
            connect(built, &AbstractCommand::finished, this, [this, folder, built]() {
                // Queued from the worker, this may run once the command has gone: its address
                // is only compared.
                const auto found = m_running.find(folder);
                if (found != m_running.end()) {
                    found->erase(std::remove_if(found->begin(), found->end(),
                                     [built](const QPointer<EmailCommand>& command) {
                                         return command.isNull() || command.data() == built;
                                     }),
                        found->end());
                }
                runNext(folder);
            });
            built->exec();
        }
    } while (m_startAgain.contains(folder));
    m_starting.remove(folder);
    // With nothing on its way, the rows left wait for something outside this replay (a
    // destination's browse, a command that carries an earlier row): that reads the folder's
    // queue again.
    if (pruned(m_running[folder]).isEmpty()) {
        m_pending.remove(folder);
        m_running.remove(folder);
    }
}

void MailCommandSynchronizer::scheduleRetry(const QString& folder)
{
    if (m_retryScheduled.contains(folder)) {
        return;
    }
    const int delay = m_retryDelayMs.value(folder, RetryFirstMs);
    m_retryDelayMs.insert(folder, std::min(delay * 2, RetryMaxMs));
    m_retryScheduled.insert(folder);
    KLOG_INFO(defaultLog(), "Queued changes of folder '{}' are tried again in {} ms.", folder, delay);
    QTimer::singleShot(delay, this, [this, folder]() {
        m_retryScheduled.remove(folder);
        replayIfReady(folder);
    });
}

EmailCommand* MailCommandSynchronizer::createEmailCommandForChange(
    QSharedPointer<EMail> email, QSharedPointer<OfflineChange> change)
{
    if (!email || !change) {
        return nullptr;
    }
    return m_replay.rebuild(change, email);
}

void MailCommandSynchronizer::registerCommands()
{
    m_replay.add(QStringLiteral("send"), [this](const auto& change, const auto& email) -> EmailCommand* {
        auto* send = m_manager->createEmailCommandT<EmailCommandSend>(email);
        send->setSaveFolder(email->getMailboxName());
        MailEncryptionInfo info;
        info.deserialize(change->param());
        QString password;
        if (info.isSigned() || info.isEncrypted()) {
            // The key password never goes into the journal: it comes from the own
            // certificate, as when the user sends.
            auto* crypto = m_manager->agent() ? m_manager->agent()->getPlugin<CryptoManager>() : nullptr;
            const auto own = crypto ? crypto->ownCertificate() : nullptr;
            if (own) {
                password = own->privateKeyPassword();
            }
        }
        send->setInfo(MailEncryptionInfo(info.isSigned(), info.isEncrypted(), password));
        return send;
    });
    m_replay.add(QStringLiteral("save"), [this](const auto&, const auto& email) -> EmailCommand* {
        return m_manager->createEmailCommandT<EmailCommandSave>(email);
    });
    m_replay.add(QStringLiteral("saveDraft"), [this](const auto&, const auto& email) -> EmailCommand* {
        auto* draft = m_manager->createEmailCommandT<EmailCommandSaveDraft>(email);
        draft->setDraftUid(email->uid());
        return draft;
    });
    m_replay.add(QStringLiteral("update"), [this](const auto&, const auto& email) -> EmailCommand* {
        return m_manager->createEmailCommandT<EmailCommandUpdate>(email);
    });
    m_replay.add(QStringLiteral("remove"), [this](const auto&, const auto& email) -> EmailCommand* {
        return m_manager->createEmailCommandT<EmailCommandRemove>(email);
    });
    m_replay.add(QStringLiteral("moveTo"), [this](const auto& change, const auto& email) -> EmailCommand* {
        auto* move = m_manager->createEmailCommandT<EmailCommandMoveTo>(email);
        move->setDestFolder(change->param());
        return move;
    });
    m_replay.add(QStringLiteral("copyTo"), [this](const auto& change, const auto& email) -> EmailCommand* {
        auto* copy = m_manager->createEmailCommandT<EmailCommandCopyTo>(email);
        copy->setDestFolder(EmailCommandCopyTo::destinationOf(change->param()));
        return copy;
    });
    m_replay.add(QStringLiteral("mark"), [this](const auto& change, const auto& email) -> EmailCommand* {
        // The journal text keeps removals as "-word", so a replay removes what was removed.
        auto* mark = m_manager->createEmailCommandT<EmailCommandMark>(email);
        mark->setParams(change->param());
        return mark;
    });
    m_replay.add(QStringLiteral("redirect"), [this](const auto& change, const auto& email) -> EmailCommand* {
        auto* redirect = m_manager->createEmailCommandT<EmailCommandRedirect>(email);
        if (!redirect->fromJson(change->param())) {
            redirect->deleteLater();
            return nullptr;
        }
        return redirect;
    });
    m_replay.add(QStringLiteral("confirmRead"), [this](const auto&, const auto& email) -> EmailCommand* {
        return m_manager->createEmailCommandT<EmailCommandConfirmRead>(email);
    });
}
