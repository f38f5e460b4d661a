/*
 * Sends the five folder commands to the server and turns the replies into command results. Each
 * serverCommand() starts one transaction with the command as receiver, or returns without sending
 * or reporting anything when no folder is set. Completions end in emitResult(), except where a
 * reply needs its own handling and goes to emitSucceeded(). Creation is the one command that
 * writes the folder's row here, and it does so only after success.
 */
#include "Folders/MailboxCommands.h"

#include "Agent/XIMSSAgent.h"
#include "Folders/FolderRequests.h"
#include "Transactions/AclRequests.h"
#include "Transactions/MailboxMessages.h"

#include <LibAssertion/Assert.h>

using Kestrune::Environment::ObjectState;
using Kestrune::Environment::XIMSSAgent;

namespace {

/// The response code with which the server says that a removed folder is already gone.
constexpr int FolderAlreadyRemoved = 516;

} // namespace

MailboxCreate::MailboxCreate(XIMSSAgent* agent, const QSqlDatabase& db, QObject* parent)
    : MailboxCommand(agent, db, parent)
{
    // The local row hangs on the success signal, not on the request's completion, so every way of
    // reaching succeeded() stores the folder.
    connect(this, &AbstractCommand::succeeded, this, &MailboxCreate::onCreated);
}

QString MailboxCreate::params() const
{
    return _folder ? _folder->fullName() : QString();
}

void MailboxCreate::serverCommand()
{
    if (!_folder) {
        return;
    }
    agent()->startTransaction(new tran_MailboxCreate(_mailboxClass, _folder->fullName(), this, [this](Transaction* t) {
        if (!dynamic_cast<tran_MailboxCreate*>(t)) {
            ::LibAssertion::Assert(false, "dynamic_cast<tran_MailboxCreate *>(transaction)", LIBASSERTION_LOCATION);
        }
        emitResult(t);
    }));
}

void MailboxCreate::onCreated()
{
    // Set before insertFolder(), so that the row is written as osSynced. If a row of this name
    // exists it is updated instead, and folderAdded() is still emitted; after a database failure
    // only the error goes out.
    _folder->setObjectState(ObjectState::osSynced);
    if (insertFolder()) {
        Q_EMIT folderAdded(_folder);
    }
}

MailboxRename::MailboxRename(
    XIMSSAgent* agent, const QSqlDatabase& db, const QString& oldName, const QString& newName, QObject* parent)
    : MailboxCommand(agent, db, parent)
    , _oldName(oldName)
    , _newName(newName)
{
}

void MailboxRename::serverCommand()
{
    // Both names are checked before the folder, so a null name asserts even when no folder is set.
    if (_newName.isNull()) {
        ::LibAssertion::Assert(false, "!_newName.isNull()", LIBASSERTION_LOCATION);
    }
    if (_oldName.isNull()) {
        ::LibAssertion::Assert(false, "!_oldName.isNull()", LIBASSERTION_LOCATION);
    }
    if (!_folder) {
        return;
    }
    // Sends the name kept at construction, not the folder's present one, so the request stays
    // right even if the record has been renamed meanwhile.
    agent()->startTransaction(new tran_MailboxRename(_oldName, _newName, this, [this](Transaction* t) {
        if (!dynamic_cast<tran_MailboxRename*>(t)) {
            ::LibAssertion::Assert(false, "dynamic_cast<tran_MailboxRename *>(transaction)", LIBASSERTION_LOCATION);
        }
        emitResult(t);
    }));
}

MailboxRemove::MailboxRemove(XIMSSAgent* agent, const QSqlDatabase& db, QObject* parent)
    : MailboxCommand(agent, db, parent)
{
}

void MailboxRemove::serverCommand()
{
    if (!_folder) {
        return;
    }
    agent()->startTransaction(new Kestrune::Mail::tran_MailboxFolderRemove(_folder, true, this, [this](Transaction* t) {
        if (!dynamic_cast<Kestrune::Mail::tran_MailboxFolderRemove*>(t)) {
            ::LibAssertion::Assert(
                false, "dynamic_cast<tran_MailboxFolderRemove *>(transaction)", LIBASSERTION_LOCATION);
        }
        // With 516 the folder is gone, which is what the command wanted, so it ends like a
        // success. Other failures go on to emitResult().
        if (t->isSuccess() || t->responseCode() == FolderAlreadyRemoved) {
            emitSucceeded();
            return;
        }
        emitResult(t);
    }));
}

MailboxACL::MailboxACL(XIMSSAgent* agent, const QSqlDatabase& db, QObject* parent)
    : MailboxCommand(agent, db, parent)
{
}

QString MailboxACL::params() const
{
    return _acl.toXml(false);
}

void MailboxACL::serverCommand()
{
    if (!_folder) {
        return;
    }
    agent()->startTransaction(new tran_MailboxACLUpdate(_folder->fullName(), _acl, this, [this](Transaction* t) {
        if (!dynamic_cast<tran_MailboxACLUpdate*>(t)) {
            ::LibAssertion::Assert(false, "dynamic_cast<tran_MailboxACLUpdate *>(transaction)", LIBASSERTION_LOCATION);
        }
        if (t->isSuccess()) {
            // The folder's list changes only once the server has accepted it; the merge is handed
            // to emitSucceeded() as a step, and a refused change leaves the folder as it was.
            emitSucceeded([this]() { _folder->updateACL(_acl); });
            return;
        }
        emitResult(t);
    }));
}

MailboxMarkSeen::MailboxMarkSeen(XIMSSAgent* agent, const QSqlDatabase& db, QObject* parent)
    : MailboxCommand(agent, db, parent)
{
}

void MailboxMarkSeen::serverCommand()
{
    if (!_folder) {
        return;
    }
    // Covers the folder by UID range, not message by message: with a next UID of 120 the request
    // goes from 0 till 120. The upper end is read when the request is built, so messages with
    // higher UIDs are not marked. params() supplies the flag word as well as the journal
    // parameter, so changing it changes both.
    agent()->startTransaction(new Kestrune::Mail::tran_MessageMark(
        Kestrune::Mail::Mailbox::fetchViewName(_folder->fullName()), params(), Kestrune::Mail::tran_MessageMark::Apply,
        0, _folder->getUidNextServer(), this, [this](Transaction* t) {
            if (!dynamic_cast<Kestrune::Mail::tran_MessageMark*>(t)) {
                ::LibAssertion::Assert(false, "dynamic_cast<tran_MessageMark *>(transaction)", LIBASSERTION_LOCATION);
            }
            emitResult(t);
        }));
}
