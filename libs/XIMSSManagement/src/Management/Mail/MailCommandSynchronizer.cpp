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

} // namespace

MailCommandSynchronizer::MailCommandSynchronizer(QSqlDatabase database, MailManager* manager, QObject* parent)
    : QObject(parent)
    , m_database(std::move(database))
    , m_manager(manager)
{
    registerCommands();
}

MailCommandSynchronizer::~MailCommandSynchronizer() = default;

bool MailCommandSynchronizer::isReplaying(const QString& folder) const
{
    return !m_pending.value(folder).isEmpty() || !m_running.value(folder).isNull();
}

void MailCommandSynchronizer::syncEmailCommands(QSharedPointer<Mailbox> folder)
{
    if (!folder) {
        return;
    }
    const QString name = folder->fullName();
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
    if (m_running.value(name).isNull()) {
        runNext(name);
    }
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
    rules.check = [this](const auto& change, const QSharedPointer<EMail>& email) {
        if (!isConfirmed(email, *change)) {
            return decltype(m_replay)::Verdict::Run;
        }
        KLOG_INFO(defaultLog(), "Queued '{}' of Email (iid: {}) is already on the server; not sent again.",
            change->command(), email->getIID());
        return decltype(m_replay)::Verdict::Done;
    };
    rules.markSynced = [this](const QSharedPointer<EMail>& email) { return markSynced(email); };
    rules.report = report;

    QList<QSharedPointer<OfflineChange>>& pending = m_pending[folder];
    while (!pending.isEmpty()) {
        const QSharedPointer<OfflineChange> change = pending.takeFirst();
        EmailCommand* built = m_replay.prepare(change, journal, rules);
        if (!built) {
            continue;
        }
        m_running.insert(folder, built);
        // finished() may come from the worker; the next row starts on this thread, after the
        // command's journal write (queued to this thread before it).
        connect(built, &AbstractCommand::succeeded, this, [this, folder]() { m_retryDelayMs.remove(folder); });
        connect(built, &AbstractCommand::failed, this, [this, folder, change]() {
            if (change->errorInfo().isBreakNetworkError()) {
                scheduleRetry(folder);
            }
        });
        connect(built, &AbstractCommand::finished, this, [this, folder]() {
            m_running.remove(folder);
            runNext(folder);
        });
        built->exec();
        return;
    }
    m_pending.remove(folder);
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
        copy->setDestFolder(change->param());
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
