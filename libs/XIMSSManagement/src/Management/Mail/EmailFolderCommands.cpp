/*
 * Carries out single-message mail commands on the server and books their outcome locally. Each
 * serverCommand() starts a transaction whose callback leads to onInternalTransactionFinish(),
 * except for a move into the message's own folder, which succeeds at once. The finish handler
 * checks the transaction's type, copies what it needs out of it and passes the outcome on through
 * emitResult(), emitFailure() or emitSucceeded(). The recordSuccess() and bookSuccess() overrides
 * then rely on members set by the success callbacks: m_newUid for appended messages, m_leftFolder
 * for moves and removals.
 */
#include "Mail/EmailFolderCommands.h"

#include "Agent/XIMSSAgent.h"
#include "Database/OfflineChangesDbProvider.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Mail/MailDbProvider.h"
#include "Mail/MailManager.h"
#include "Mail/MailTransactions.h"
#include "Mail/MailboxReader.h"
#include "Transactions/TransactionErrorInfo.h"

#include <LibAssertion/Assert.h>

using namespace Kestrune::Mail;

namespace {

Kestrune::Logger log()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

/// The finish handler's check that it got its own kind of transaction.
template <typename T>
bool isA(Transaction* transaction)
{
    // A null pointer fails the cast too, so a true result also means that the transaction can be
    // dereferenced.
    const bool ok = dynamic_cast<T*>(transaction) != nullptr;
    LIB_ASSERT(ok, "Unexpected transaction type!");
    return ok;
}

} // namespace

// saveDraft

void EmailCommandSaveDraft::serverCommand()
{
    start(new tran_MessageAppend(viewName(), email(), QStringLiteral("Seen,Draft"), false, false, contactsBox(),
        addressBooks(), m_draftUid, this, [this](Transaction* t) { onInternalTransactionFinish(t); }));
}

void EmailCommandSaveDraft::onInternalTransactionFinish(Transaction* transaction)
{
    auto* append = dynamic_cast<tran_MessageAppend*>(transaction);
    // The cast above may have given null; append is not read until this check has passed.
    if (!isA<tran_MessageAppend>(transaction)) {
        return;
    }
    // The UID is copied into a local and captured by value, so the callback does not need the
    // transaction when it runs.
    const int newUid = append->newUid();
    emitResult(transaction, [this, newUid]() { m_newUid = newUid; });
}

bool EmailCommandSaveDraft::recordSuccess()
{
    // The first false ends the chain: the base class's step is reached only once the new UID is
    // stored and the later saves' rows are updated.
    return storeUid(m_newUid) && passReplacedCopyOn() && EmailCommand::recordSuccess();
}

bool EmailCommandSaveDraft::passReplacedCopyOn()
{
    OfflineChangesDbProvider* journal = offlineProvider();
    const QSharedPointer<OfflineChange> own = offlineChange();
    // Without a positive new UID there is nothing to pass on, and without a journal, an own row or
    // a message no later row can be picked out. That counts as success, so that recordSuccess()
    // goes on.
    if (m_newUid <= 0 || !journal || !own || !email()) {
        return true;
    }
    const auto rows = journal->selectUnique(email()->getIID(), command());
    if (journal->isError()) {
        emitDbError(journal->lastError());
        return false;
    }
    // A later save took this one's row out when it was queued: the rows left of the draft's
    // saves are the later ones.
    for (const auto& row : rows) {
        // Row IDs give the queue order. With own row 12 and rows 12 and 15 found, 12 is skipped
        // and only 15 is changed.
        if (row->id() <= own->id()) {
            continue;
        }
        // The same decimal form that params() writes: after a save that got UID 340, the later row
        // names 340 as the copy to replace.
        row->setParam(QString::number(m_newUid));
        if (!journal->update(row)) {
            emitDbError(journal->lastError());
            return false;
        }
    }
    return true;
}

// update

void EmailCommandUpdate::serverCommand()
{
    // The message's present UID goes where saveDraft passes the draft's, so the append replaces
    // that server copy. The flags are those the message holds now.
    start(new tran_MessageAppend(viewName(), email(), email()->flagsString(), false, false, contactsBox(),
        addressBooks(), email()->uid(), this, [this](Transaction* t) { onInternalTransactionFinish(t); }));
}

void EmailCommandUpdate::onInternalTransactionFinish(Transaction* transaction)
{
    auto* append = dynamic_cast<tran_MessageAppend*>(transaction);
    if (!isA<tran_MessageAppend>(transaction)) {
        return;
    }
    const int newUid = append->newUid();
    emitResult(transaction, [this, newUid]() { m_newUid = newUid; });
}

bool EmailCommandUpdate::recordSuccess()
{
    return storeUid(m_newUid) && EmailCommand::recordSuccess();
}

// save

void EmailCommandSave::serverCommand()
{
    // The shorter constructor takes neither flags nor a UID, so this append names no copy to
    // replace.
    start(
        new tran_MessageAppend(viewName(), email(), this, [this](Transaction* t) { onInternalTransactionFinish(t); }));
}

void EmailCommandSave::onInternalTransactionFinish(Transaction* transaction)
{
    auto* append = dynamic_cast<tran_MessageAppend*>(transaction);
    if (!isA<tran_MessageAppend>(transaction)) {
        return;
    }
    const int newUid = append->newUid();
    emitResult(transaction, [this, newUid]() { m_newUid = newUid; });
}

bool EmailCommandSave::recordSuccess()
{
    return storeUid(m_newUid) && EmailCommand::recordSuccess();
}

// moveTo

void EmailCommandMoveTo::serverCommand()
{
    if (email()->getMailboxName() == destFolder()) {
        // m_leftFolder stays false here, so bookSuccess() takes the base class's way and does not
        // remove the local copy.
        Q_EMIT succeeded();
        return;
    }
    start(new tran_MessageMove(std::vector<int> { email()->uid() }, viewName(), destFolder(), this,
        [this](Transaction* t) { onInternalTransactionFinish(t); }));
}

void EmailCommandMoveTo::onInternalTransactionFinish(Transaction* transaction)
{
    if (!isA<tran_MessageMove>(transaction)) {
        return;
    }
    if (transaction->isSuccess()) {
        emitResult(transaction, [this]() { m_leftFolder = true; });
        return;
    }
    // The error is taken out of the transaction now, because the answer about the folder arrives
    // in a callback. It is what gets reported if the message is still there.
    const TransactionErrorInfo info(transaction);
    checkGoneFromFolder([this, info](bool gone) {
        if (!gone) {
            emitFailure(info);
            return;
        }
        KLOG_INFO(log(), "Email (iid: {}) has left its folder already; its move is done.", email()->getIID());
        emitSucceeded([this]() { m_leftFolder = true; });
    });
}

// Later changes take the message to the destination with them; failing that, the local copy is
// removed. When the message has not left its folder, or removeLocalCopy() returns false, the base
// class books the success.
void EmailCommandMoveTo::bookSuccess()
{
    if (m_leftFolder && handOverLaterChanges()) {
        return;
    }
    if (!m_leftFolder || !removeLocalCopy()) {
        EmailCommand::bookSuccess();
    }
}

bool EmailCommandMoveTo::handOverLaterChanges()
{
    const QSharedPointer<OfflineChange> change = offlineChange();
    auto* manager = agent() ? agent()->getPlugin<MailManager>() : nullptr;
    // The source reader is found by the message's folder name, so it has to be looked up before
    // that name is changed below.
    MailboxReader* source = manager ? manager->reader(email()->getMailboxName()) : nullptr;
    MailboxReader* destination = manager ? manager->reader(destFolder()) : nullptr;
    if (!change || !source || !destination) {
        return false;
    }
    MailOfflineChangesDbProvider journal(database());
    const qint64 rows = journal.countOf(email()->getIID());
    // The move's own row is among those counted: 1 means that nothing else waits, 2 that one more
    // change is queued.
    if (rows <= 1) {
        return false;
    }
    const std::optional<bool> wentOver = source->handOver(email(), destFolder(), change->id());
    // On a failure (reported) the move stays queued: replayed, it finds the message gone from
    // its folder and comes here again.
    if (wentOver && *wentOver) {
        // The old UID belongs to the folder the message left, so folder name and UID are both
        // reset before the destination's reader gets the message.
        email()->setMailboxName(destFolder());
        email()->setUID(0);
        destination->addOfflineEmail(email());
    }
    // True even when the hand-over did not succeed: it keeps bookSuccess() from removing the local
    // copy or booking the move as done.
    return true;
}

// copyTo

QString EmailCommandCopyTo::params() const
{
    const QSharedPointer<EMail> message = email();
    if (!message || message->getMessageId().isEmpty()) {
        return destFolder();
    }
    const int stored = MailDbProvider(database()).countCopies(destFolder(), message->getMessageId(), message->size());
    MailOfflineChangesDbProvider journal(database());
    const auto queued = journal.selectUnique(message->getIID(), command());
    if (stored < 0 || journal.isError()) {
        return destFolder();
    }
    int before = stored;
    for (const auto& row : queued) {
        // Only the rows queued before this one: the command's own row has not been written.
        if (row && (!offlineChange() || row->id() < offlineChange()->id())
            && destinationOf(row->param()) == destFolder()) {
            ++before;
        }
    }
    // With 2 copies stored and one earlier row queued for the same folder, "Archive" gives
    // "Archive", a line feed and "3". The queued rows are compared by destinationOf(), so their
    // own counts do not get in the way.
    return destFolder() + QLatin1Char('\n') + QString::number(before);
}

QString EmailCommandCopyTo::destinationOf(const QString& params)
{
    return params.section(QLatin1Char('\n'), 0, 0);
}

// "Archive", a line feed and "3" give 3. A missing line feed, text that is no whole number and a
// negative number give no value, which keeps a missing count apart from a count of 0.
std::optional<int> EmailCommandCopyTo::copiesBeforeOf(const QString& params)
{
    const int at = params.indexOf(QLatin1Char('\n'));
    if (at < 0) {
        return std::nullopt;
    }
    bool ok = false;
    const int before = params.mid(at + 1).toInt(&ok);
    return ok && before >= 0 ? std::optional<int>(before) : std::nullopt;
}

void EmailCommandCopyTo::serverCommand()
{
    start(new tran_MessageCopy(QVector<int> { email()->uid() }, viewName(), destFolder(), email()->isEncrypted(), this,
        [this](Transaction* t) { onInternalTransactionFinish(t); }));
}

// No success callback is passed: a copy leaves the message where it is, so there is no UID or flag
// to keep for the booking.
void EmailCommandCopyTo::onInternalTransactionFinish(Transaction* transaction)
{
    if (isA<tran_MessageCopy>(transaction)) {
        emitResult(transaction);
    }
}

// remove

void EmailCommandRemove::serverCommand()
{
    start(new tran_MessageRemove(
        viewName(), email()->uid(), m_mode, this, [this](Transaction* t) { onInternalTransactionFinish(t); }));
}

void EmailCommandRemove::onInternalTransactionFinish(Transaction* transaction)
{
    if (!isA<tran_MessageRemove>(transaction)) {
        return;
    }
    if (transaction->isSuccess()) {
        emitResult(transaction, [this]() {
            // After a marking this stays false and bookSuccess() does not remove the local copy;
            // emailRemoved() is sent in either case.
            m_leftFolder = !keepsMessage();
            Q_EMIT emailRemoved(email());
        });
        return;
    }
    // A refused marking is reported as it is. Finding the message gone counts as success only for
    // a mode that takes it out of its folder.
    if (keepsMessage()) {
        emitResult(transaction);
        return;
    }
    const TransactionErrorInfo info(transaction);
    checkGoneFromFolder([this, info](bool gone) {
        if (!gone) {
            emitFailure(info);
            return;
        }
        KLOG_INFO(log(), "Email (iid: {}) has left its folder already; its removal is done.", email()->getIID());
        emitSucceeded([this]() {
            m_leftFolder = true;
            Q_EMIT emailRemoved(email());
        });
    });
}

// An explicit mode decides alone, while None defers to the account's setting. Without a manager or
// settings the answer is false, so the message is taken to leave its folder.
bool EmailCommandRemove::keepsMessage() const
{
    if (m_mode != tran_MessageRemove::None) {
        return m_mode == tran_MessageRemove::Mark;
    }
    auto* manager = agent() ? agent()->getPlugin<MailManager>() : nullptr;
    const auto settings = manager ? manager->getSettings() : nullptr;
    return settings && settings->deleteMethod() == Kestrune::Mail::MailSettings::Mark;
}

void EmailCommandRemove::bookSuccess()
{
    // The local copy is touched only after the message has left its folder; if removing it returns
    // false, the base class books the success instead.
    if (!m_leftFolder || !removeLocalCopy()) {
        EmailCommand::bookSuccess();
    }
}

// confirmRead

void EmailCommandConfirmRead::serverCommand()
{
    start(new tran_MessageConfirm(viewName(), email()->uid(), tran_MessageConfirm::Manual, this,
        [this](Transaction* t) { onInternalTransactionFinish(t); }));
}

void EmailCommandConfirmRead::onInternalTransactionFinish(Transaction* transaction)
{
    if (isA<tran_MessageConfirm>(transaction)) {
        emitResult(transaction);
    }
}
