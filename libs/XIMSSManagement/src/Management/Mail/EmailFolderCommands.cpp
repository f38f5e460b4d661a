#include "Mail/EmailFolderCommands.h"

#include "Mail/MailTransactions.h"

#include <LibAssertion/Assert.h>
#include <QMetaObject>
#include <QSqlQuery>
#include <QThread>

using namespace Kestrune::Mail;

namespace {

/// The finish handler's check that it got its own kind of transaction.
template <typename T>
bool isA(Transaction* transaction)
{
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
    if (!isA<tran_MessageAppend>(transaction)) {
        return;
    }
    if (append->isSuccess() && append->newUid() > 0) {
        email()->setUID(append->newUid());
        storeUid();
        Q_EMIT emailUpdated(email());
    }
    emitResult(transaction);
}

void EmailCommandSaveDraft::storeUid()
{
    // The row keeps the new UID too, so that a later draft replayed after a restart
    // replaces this one and not the draft it replaced.
    auto write = [this]() {
        QSqlQuery query(database());
        query.prepare(QStringLiteral("UPDATE \"Mails\" SET \"UID\" = ? WHERE \"IID\" = ?;"));
        query.addBindValue(email()->uid());
        query.addBindValue(email()->getIID());
        query.exec();
    };
    if (QThread::currentThread() == thread()) {
        write();
    } else {
        QMetaObject::invokeMethod(this, write, Qt::BlockingQueuedConnection);
    }
}

// update

void EmailCommandUpdate::serverCommand()
{
    start(new tran_MessageAppend(viewName(), email(), email()->flagsString(), false, false, contactsBox(),
        addressBooks(), email()->uid(), this, [this](Transaction* t) { onInternalTransactionFinish(t); }));
}

void EmailCommandUpdate::onInternalTransactionFinish(Transaction* transaction)
{
    if (isA<tran_MessageAppend>(transaction)) {
        emitResult(transaction);
    }
}

// save

void EmailCommandSave::serverCommand()
{
    start(
        new tran_MessageAppend(viewName(), email(), this, [this](Transaction* t) { onInternalTransactionFinish(t); }));
}

void EmailCommandSave::onInternalTransactionFinish(Transaction* transaction)
{
    if (isA<tran_MessageAppend>(transaction)) {
        emitResult(transaction);
    }
}

// moveTo

void EmailCommandMoveTo::serverCommand()
{
    if (email()->getMailboxName() == destFolder()) {
        Q_EMIT succeeded();
        return;
    }
    start(new tran_MessageMove(std::vector<int> { email()->uid() }, viewName(), destFolder(), this,
        [this](Transaction* t) { onInternalTransactionFinish(t); }));
}

void EmailCommandMoveTo::onInternalTransactionFinish(Transaction* transaction)
{
    if (isA<tran_MessageMove>(transaction)) {
        emitResult(transaction);
    }
}

// copyTo

void EmailCommandCopyTo::serverCommand()
{
    start(new tran_MessageCopy(QVector<int> { email()->uid() }, viewName(), destFolder(), email()->isEncrypted(), this,
        [this](Transaction* t) { onInternalTransactionFinish(t); }));
}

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
        Q_EMIT emailRemoved(email());
    }
    emitResult(transaction);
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
