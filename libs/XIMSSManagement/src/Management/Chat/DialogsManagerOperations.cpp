// The dialogs manager's sending with offline replay, its server chat list and chat
// attributes, and the starting, converting and deleting of dialogs.

#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Chat/ChatHelpers.h"
#include "Chat/Database/DialogsDbProvider.h"
#include "Chat/Database/HistoryNotesDbProvider.h"
#include "Chat/Database/MultichatDbProvider.h"
#include "Chat/DialogFactory.h"
#include "Chat/DialogsManager.h"
#include "Chat/MultichatsManager.h"
#include "Chat/Requests/HistoryRequests.h"
#include "Storage/StorageBase.h"
#include "Storage/StorageManager.h"
#include "Transactions/OwnThread.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <LibAssertion/Assert.h>
#include <QDebug>
#include <QMutexLocker>
#include <QPointer>
#include <QSet>

using Kestrune::Environment::XIMSSAgent;
using Kestrune::Messenger::ConnectionState;
using Kestrune::Messenger::Dialog;
using Kestrune::Messenger::Multichat;

namespace {

// Note times are taken in UTC, so the times sendIM and onSendIM give to notes do not shift with
// the machine's time zone or with daylight saving.
QDateTime nowInUserZone()
{
    return QDateTime::currentDateTimeUtc();
}

} // namespace

// Sending ------------------------------------------------------------------------------------

void DialogsManager::sendIM(QSharedPointer<Dialog> dialog, const QString& message)
{
    QMutexLocker locker(&_lock);
    // Each message is first kept as a note in the database, so a disabled messenger drops the call
    // without a word to the user.
    if (!dialog || !_enabled) {
        return;
    }
    auto note = NotePointer::create();
    const auto room = dialog.dynamicCast<Multichat>();
    note->setPeer(dialog->getPeerName());
    note->setText(message);
    note->setSender(ownAddress());
    note->setFromMe(true);
    note->setDateTime(nowInUserZone());
    // Stays set until onSendIM clears it, when the server has confirmed the message.
    note->setSyncHistoryFile(true);
    note->setObjectState(Kestrune::Environment::osNew);
    // The note is stored before it is shown or sent. A message that can't be stored is reported
    // and goes no further, while a stored one stays in osNew, the state syncLocalChanges looks for
    // when it replays.
    if (!_notesTable->insert(note)) {
        reportDbError(DBErrorInfo(_notesTable->lastError()));
        return;
    }
    dialog->addNote(note);
    Q_EMIT dialogNewMessage(dialog, { note });
    Q_EMIT dialogNewMessageForModel(dialog, { note });
    Q_EMIT needUpdateDialog(dialog);
    // A one-to-one dialog gives a null room and counts as ready; a room must be fully Connected.
    // With the account online but the room still joining, the message is already visible in the
    // dialog and just waits in the table.
    const bool roomReady = !room || room->isConnected() == ConnectionState::Connected;
    if (!dialog->isSyncHistory() || !roomReady || !_agent || _agent->state() != XIMSSAgent::Authorized) {
        // Kept in state 1: the replay after the next history reading sends it.
        return;
    }
    startSend(dialog, note, message);
}

// Common path of sendIM and syncLocalChanges. Both call it with the lock held and with the dialog
// and _agent checked, as it tests neither itself. The completion copies what it needs into an
// Outcome and passes that to the manager's thread, where onSendIM settles the note.
void DialogsManager::startSend(DialogPointer dialog, NotePointer note, const QString& text)
{
    QPointer<DialogsManager> self(this);
    auto* request = new tran_SendIM(dialog->getPeerName(), text, isRoom(dialog), this, [self](Transaction* t) {
        Outcome outcome;
        // The address serves only as a lookup key in _pendingSends. It must not be dereferenced in
        // onSendIM, because the transaction may be gone by then.
        outcome.key = t;
        outcome.success = t->isSuccess();
        if (!outcome.success) {
            outcome.info = TransactionErrorInfo(t);
        }
        onOwnThread(self, [self, outcome]() {
            if (self) {
                self->onSendIM(outcome);
            }
        });
    });
    // Registered before the transaction starts, so even an immediate completion finds its entry.
    // The pair also keeps the dialog and the note alive until then.
    _pendingSends.insert(request, { dialog, note });
    // Rooms send the user's own message back as a copy. The note is announced to the dialog before
    // sending, since that copy can arrive ahead of the completion.
    if (dialog->getType() == ChatType::GroupChat || dialog->getType() == ChatType::MultiChat) {
        dialog->addSkipSendNote(note);
    }
    _agent->startTransaction(request);
}

// Ends what startSend began. On success the note takes its final time and moves to osSynced. On
// failure its state is left at osNew, so the next replay for this dialog tries it again.
void DialogsManager::onSendIM(const Outcome& outcome)
{
    QMutexLocker locker(&_lock);
    const auto found = _pendingSends.constFind(outcome.key);
    if (outcome.success) {
        if (found == _pendingSends.constEnd()) {
            return;
        }
        const DialogPointer dialog = found->first;
        const NotePointer note = found->second;
        // The note now carries the time of the confirmed sending instead of the time of writing:
        // written offline at 10:00 and sent at 12:30, it shows 12:30.
        note->setDateTime(nowInUserZone());
        note->setSyncHistoryFile(false);
        dialog->pushbackSkipHistoryReaderNote(note);
        updateDialogMessageObjectState(note, Kestrune::Environment::osSynced);
        _pendingSends.remove(outcome.key);
        return;
    }
    if (found != _pendingSends.constEnd()) {
        // Nothing went out: no copy of it will come back.
        found->first->removeSkipSendNote(found->second);
    }
    const NotificationError notice(tr("Failed to send message"), QString(), outcome.info);
    Q_EMIT error(notice);
    qCritical().noquote() << outcome.info.toQString();
    // Removed last, as the iterator above points into this map. The entry must not stay:
    // syncLocalChanges takes a note listed here for one still being sent and would keep skipping
    // it.
    _pendingSends.remove(outcome.key);
}

void DialogsManager::syncLocalChanges(QSharedPointer<Dialog> d)
{
    QMutexLocker locker(&_lock);
    if (!d || !_enabled || !_agent) {
        return;
    }
    if (_agent->state() != XIMSSAgent::Authorized) {
        // A reading that ended at once because the account is offline: the notes wait for
        // the reading of the next connection rather than fail now.
        return;
    }
    // A failed query and a dialog with nothing to send can both give an empty list, so the error
    // flag is checked separately before the list is used.
    const auto pending = _notesTable->selectObjectState(d->getPeerName(), Kestrune::Environment::osNew);
    if (_notesTable->isError()) {
        Q_EMIT error(createNotificationError(DBErrorInfo(_notesTable->lastError())));
        return;
    }
    // A note whose request is still out is not sent again: the reading reports its end twice
    // (new and older history), and each report runs this replay.
    QSet<int> inFlight;
    // Matched by peer name and note id, not by pointer: updateDialogType may have put another
    // Dialog object under the same name while the request was out.
    for (const auto& sending : qAsConst(_pendingSends)) {
        if (sending.first && sending.second && sending.first->getPeerName() == d->getPeerName()) {
            inFlight.insert(sending.second->getIID());
        }
    }
    // With notes 4, 5 and 6 pending and 5 still out, only 4 and 6 are started, in the order the
    // table returned them.
    for (const auto& note : pending) {
        if (!inFlight.contains(note->getIID())) {
            startSend(d, note, note->getText());
        }
    }
}

void DialogsManager::sendIMState(QSharedPointer<Dialog> dialog, ImState state)
{
    QMutexLocker locker(&_lock);
    if (!dialog || !_agent) {
        return;
    }
    // Fire and forget: a typing state makes no note, has no entry in _pendingSends and is not
    // replayed, since it would be stale by then.
    _agent->startTransaction(new tran_SendIMState(dialog->getPeerName(), state, false));
}

// Server chat list and attributes ------------------------------------------------------------

void DialogsManager::onChatList(const QStringList& chats)
{
    QMutexLocker locker(&_lock);
    if (!_agent) {
        return;
    }
    // Starts one attribute read per chat without waiting for the previous one. Each answer is
    // handled on its own in onAttributesReadFinish, so one failing chat does not hold up the
    // others.
    for (const QString& name : chats) {
        if (name.isEmpty()) {
            qWarning() << "empty chat file name";
            continue;
        }
        QPointer<DialogsManager> self(this);
        _agent->startTransaction(new Kestrune::Storage::tran_ChatAttrRead(name, this, [self](Transaction* t) {
            auto* read = dynamic_cast<Kestrune::Storage::tran_ChatAttrRead*>(t);
            LibAssertion::Assert(read != nullptr, "tran", LIBASSERTION_LOCATION);
            if (!read) {
                return;
            }
            // The values are copied here, while the transaction is at hand; the queued call below
            // captures the copies and not the transaction.
            const QString chat = read->chatName();
            const auto attributes = read->attributes();
            const bool success = t->isSuccess();
            const TransactionErrorInfo info = success ? TransactionErrorInfo() : TransactionErrorInfo(t);
            onOwnThread(self, [self, chat, attributes, success, info]() {
                if (self) {
                    self->onAttributesReadFinish(chat, attributes, success, info);
                }
            });
        }));
    }
}

// Brings one chat of the server's list together with the local dialogs. An unknown chat gets a
// dialog and has its hidden flag reconciled; for a known one only the type attribute may be
// rewritten. Both then have their history read.
void DialogsManager::onAttributesReadFinish(
    const QString& chatName, const QMap<QString, QString>& attributes, bool success, const TransactionErrorInfo& info)
{
    QMutexLocker locker(&_lock);
    // Must come before the general failure branch, or every lost connection would show the user
    // one error per listed chat.
    if (!success && info.isCutByTheConnection()) {
        // The next connection lists the chats and reads their parameters again.
        qInfo().noquote() << "The parameters of" << chatName << "are read at the next connection:" << info.toQString();
        return;
    }
    if (!success) {
        const NotificationError notice(tr("Failed to read chat parameters"), QString(), info);
        Q_EMIT error(notice);
        qCritical().noquote() << info.toQString();
        return;
    }
    qDebug() << attributes;
    const ChatType type = Dialog::chatTypeFromString(attributes.value(QStringLiteral("chatType")));
    if (type == ChatType::Unknown) {
        qWarning().noquote() << QStringLiteral("Unknown '%1' for chat '%2': '%3'.")
                                    .arg(QStringLiteral("ChatType"), chatName,
                                        attributes.value(QStringLiteral("chatType")));
    }
    const QString subject = attributes.value(QStringLiteral("subject"));
    // Three values: -1 means the file has no flag at all, which the code below treats differently
    // from an explicit 0. Text that is not a number also reads as 0, that is, not hidden.
    const int hidden
        = attributes.contains(QStringLiteral("hidden")) ? attributes.value(QStringLiteral("hidden")).toInt() : -1;
    DialogPointer found = dialog(chatName);
    if (!found) {
        if (type == ChatType::Unknown) {
            // Without a usable type the name decides: "chatgroup-42" becomes a group dialog with
            // the server's subject, while any other name gets a history-only dialog without a
            // display name.
            found = chatName.startsWith(QLatin1String("chatgroup-"))
                ? GroupDialogFactory(_agent).create(chatName, subject)
                : OnlyHistoryDialogFactory().create(chatName, QString());
        } else {
            QString displayName = subject;
            // A one-to-one chat is named after the contact record and the server's subject is
            // ignored; the other types keep the subject.
            if (type == ChatType::Chat) {
                const auto record = lookUpPeer(chatName);
                displayName = record ? record->getDisplayName() : QString();
            }
            found = DialogFactory::createDialogHelper(_agent, type, chatName, displayName);
        }
        if (!found) {
            reportCantCreateChat();
            return;
        }
        const bool active = isDialogActive(found);
        // An active chat expects 0 and an inactive one 1. So active with 1 writes 0, inactive with
        // 0 writes 1, a missing flag is written in both cases, and a matching flag costs no
        // request.
        if (hidden == -1 || hidden != (active ? 0 : 1)) {
            // The local list of active chats wins over the server's flag.
            updateChatParamsAttributes(found, !active);
        }
        // The write just above asks for hidden=1, so a later listing can no longer tell that the
        // flag was missing. This set is what remembers it.
        if (!active && hidden == -1 && found->getType() == ChatType::Chat) {
            // A conversation nobody hid (its file has no flag): a partner's new first message
            // written while the list was read. Its message shows it (processReadIMMessage).
            _listedUnflagged.insert(chatName);
        }
        insertNewDialog(found, active);
    }
    // The local type wins over the server's, also when the server's is missing or unreadable. A
    // local Unknown is left out because updateChatTypeAttribute asserts against writing it.
    if (type != found->getType() && found->getType() != ChatType::Unknown) {
        updateChatTypeAttribute(found, found->getType());
    }
    updateHistory(found);
}

void DialogsManager::updateChatParamsAttributes(DialogPointer dialog, bool hidden)
{
    QMutexLocker locker(&_lock);
    if (!dialog || !_agent) {
        return;
    }
    // Subject and flag are written together, so a caller that changes one of them must pass on the
    // current value of the other. No completion is given, so the outcome is not reported from
    // here.
    const auto nodes = Kestrune::Storage::OutMsg_FileParamsWrite::nodes({ { QStringLiteral("chatParams"),
        { { QStringLiteral("subject"), dialog->getDisplayName() },
            { QStringLiteral("hidden"), hidden ? QStringLiteral("1") : QStringLiteral("0") } } } });
    _agent->startTransaction(new Kestrune::Storage::tran_FileAttrWrite(
        Chat::Helpers::chatLogPath(dialog->getPeerName()), nodes, nullptr, {}));
}

void DialogsManager::updateChatTypeAttribute(DialogPointer dialog, ChatType type)
{
    QMutexLocker locker(&_lock);
    LibAssertion::Assert(
        type != ChatType::Unknown, "type != ChatType::Unknown", "ChatType can not be Unknown!", LIBASSERTION_LOCATION);
    if (!dialog || !_agent) {
        return;
    }
    _agent->startTransaction(
        new Kestrune::Storage::tran_FileAttrWrite(Chat::Helpers::chatLogPath(dialog->getPeerName()),
            QList<QPair<QString, QString>> { { QStringLiteral("chatType"), Dialog::chatTypeToString(type) } }, nullptr,
            {}));
}

void DialogsManager::setChatHidden(DialogPointer dialog, bool hidden)
{
    QMutexLocker locker(&_lock);
    if (!dialog) {
        return;
    }
    // The local list is changed before the server's flag, as it is the one that wins when the two
    // differ at the next chat list.
    if (hidden) {
        _settings->removeActiveChat(dialog);
    } else {
        _settings->addActiveChat(dialog);
    }
    updateChatParamsAttributes(dialog, hidden);
    Q_EMIT dialogUpdateActive(dialog, !hidden);
}

void DialogsManager::onActiveChatChanged()
{
    QMutexLocker locker(&_lock);
    // A copy of the list: updateDialogType below calls addActiveChat on the same settings, which
    // must not disturb this iteration.
    const auto active = _settings->activeChats();
    for (auto it = active.constBegin(); it != active.constEnd(); ++it) {
        if (const auto found = dialog(it.key())) {
            Q_EMIT dialogUpdateActive(found, true);
            // The conversion can put a new object in place of this one, so the old pointer is not
            // used after it.
            if (it.value() != found->getType()) {
                updateDialogType(found, it.value());
            }
            continue;
        }
        const auto created = DialogFactory::createDialogHelper(_agent, it.value(), it.key(), QString());
        if (!created) {
            continue;
        }
        insertNewDialog(created, true);
        updateHistory(created);
    }
    // Asked for after the loop above, so it includes dialogs just created or rebuilt. Those
    // missing from the active list are only reported inactive; they are not deleted.
    for (const auto& known : dialogs()) {
        if (!active.contains(known->getPeerName())) {
            Q_EMIT dialogUpdateActive(known, false);
        }
    }
}

// Starting, converting, deleting --------------------------------------------------------------

DialogsManager::DialogPointer DialogsManager::startDialog(const QString& address, const QString& displayName)
{
    QMutexLocker locker(&_lock);
    LibAssertion::Assert(!address.isEmpty(), "!address.isEmpty()", "Address can not be empty!", LIBASSERTION_LOCATION);
    DialogPointer found = dialog(address);
    if (!found) {
        found = SingleDialogFactory().create(address, displayName);
        if (!found) {
            const NotificationError notice(tr("Failed to create chat"), address);
            qWarning().noquote() << notice.header() << notice.text();
            Q_EMIT error(notice);
            return {};
        }
        insertNewDialog(found, true);
        updateHistory(found);
    }
    // A dialog that is already a Chat comes back as it is. One of another type, such as a
    // history-only dialog, is rebuilt, so callers must go on with the returned pointer, which is
    // null if the rebuilding fails.
    return updateDialogType(found, ChatType::Chat);
}

DialogsManager::DialogPointer DialogsManager::startDialog(QSharedPointer<Peer> peer)
{
    return peer ? startDialog(peer->getPeer(), peer->getDisplayName()) : DialogPointer();
}

DialogsManager::DialogPointer DialogsManager::startGroupChat(const QString& room)
{
    QMutexLocker locker(&_lock);
    DialogPointer found = dialog(room);
    if (found) {
        const auto existing = found.dynamicCast<Multichat>();
        // Opening a known room also rejoins it, under a newly generated client id, unless it is
        // already connected.
        if (existing && existing->isConnected() != ConnectionState::Connected && _multichatsManager) {
            _multichatsManager->connectToMultichat(existing, DialogFactory::generateClientId(_agent));
        }
    } else {
        found = GroupDialogFactory(_agent).create(room, QString());
        if (!found) {
            reportCantCreateChat();
            return {};
        }
        insertNewDialog(found, true);
        updateHistory(found);
    }
    return updateDialogType(found, ChatType::GroupChat);
}

DialogsManager::DialogPointer DialogsManager::startMultiChat(const QString& room, const QString& displayName)
{
    QMutexLocker locker(&_lock);
    DialogPointer found = dialog(room);
    if (!found) {
        // The display name counts only for a new dialog; an existing one keeps its own.
        found = MultichatDialogFactory(_agent).create(room, displayName);
        if (!found) {
            reportCantCreateChat();
            return {};
        }
        insertNewDialog(found, true);
        updateHistory(found);
    }
    return updateDialogType(found, ChatType::MultiChat);
}

// The factory builds the object to suit its type, so a dialog is converted by replacement: the old
// object gets the new type, a copy is made from it, and the copy takes over the same key. Callers
// must drop the pointer they passed in.
DialogsManager::DialogPointer DialogsManager::updateDialogType(DialogPointer dialog, ChatType type)
{
    QMutexLocker locker(&_lock);
    if (!dialog) {
        return {};
    }
    // Unknown never takes this shortcut, even when Unknown is asked for.
    if (dialog->getType() != ChatType::Unknown && dialog->getType() == type) {
        return dialog;
    }
    dialog->setType(type);
    const auto rebuilt = DialogFactory::createCopyDialogHelper(_agent, dialog);
    if (!rebuilt) {
        return {};
    }
    // The map is switched first, so a slot of dialogRemoved that looks the peer up finds the new
    // object. Removal is announced before dialogAdded because both go by the same peer name; the
    // other way round, views could drop the new dialog.
    _dialogs.insert(rebuilt->getPeerName(), rebuilt);
    Q_EMIT dialogRemoved(dialog->getPeerName());
    // A reader still running belongs to the replaced object; updateHistory at the end starts over
    // for the new one.
    removeReaderOf(dialog);
    if (_dialogsTable && !_dialogsTable->update(rebuilt)) {
        reportDbError(DBErrorInfo(_dialogsTable->lastError()));
        return {};
    }
    if (_agent) {
        _agent->startTransaction(
            new Kestrune::Storage::tran_FileAttrWrite(Chat::Helpers::chatLogPath(rebuilt->getPeerName()),
                QList<QPair<QString, QString>> { { QStringLiteral("chatType"), Dialog::chatTypeToString(type) } },
                nullptr, {}));
    }
    Q_EMIT dialogAdded(rebuilt, true);
    // A converted dialog comes out active even if it was hidden before.
    _settings->addActiveChat(rebuilt);
    updateHistory(rebuilt);
    return rebuilt;
}

void DialogsManager::updateDialogSubject(DialogPointer dialog, const QString& subject)
{
    QMutexLocker locker(&_lock);
    if (!dialog || !_agent) {
        return;
    }
    // Set before anything is sent, because updateChatParamsAttributes below takes the subject from
    // the dialog's display name.
    dialog->setDisplayName(subject);
    if (_dialogsTable && !_dialogsTable->update(dialog)) {
        reportDbError(DBErrorInfo(_dialogsTable->lastError()));
        return;
    }
    QPointer<DialogsManager> self(this);
    _agent->startTransaction(new tran_SetChatSubject(dialog->getPeerName(), subject, this, [self](Transaction* t) {
        const bool success = t->isSuccess();
        const TransactionErrorInfo info = success ? TransactionErrorInfo() : TransactionErrorInfo(t);
        onOwnThread(self, [self, success, info]() {
            if (self) {
                self->onInternalTransactionFinished(tr("update chat subject"), success, info);
            }
        });
    }));
    // The hidden flag goes along with every subject write, so the present state is passed to keep
    // a rename from showing or hiding the chat.
    updateChatParamsAttributes(dialog, !isDialogActive(dialog));
    Q_EMIT needUpdateDialog(dialog);
}

void DialogsManager::leaveMultichatDialog(QSharedPointer<Multichat> room)
{
    QMutexLocker locker(&_lock);
    if (!room || !_multichatsManager) {
        return;
    }
    // Leaving is asked for before the connection to the room is dropped. The dialog and its notes
    // stay; removing them is up to deleteDialog.
    _multichatsManager->leave(room);
    _multichatsManager->disconnectFromMultichat(room);
}

void DialogsManager::onConnectedStateChanged(QSharedPointer<Multichat> mc)
{
    QMutexLocker locker(&_lock);
    if (!mc) {
        return;
    }
    if (_multichatsTable && !_multichatsTable->update(mc)) {
        reportDbError(DBErrorInfo(_multichatsTable->lastError()));
    }
    // Reading the history on joining fetches what was said meanwhile, and its end leads to
    // syncLocalChanges, which sends the notes sendIM held back while the room was not connected.
    if (mc->isConnected() == ConnectionState::Connected) {
        updateHistory(mc);
    }
}

void DialogsManager::removeServerFile(const QString& path)
{
    auto* storage = _agent ? _agent->getPlugin<StorageManager>() : nullptr;
    if (!storage) {
        return;
    }
    // Splits at the last slash: "private/IM/room.log" has it at index 10, which gives the folder
    // "private/IM" and the file "room.log".
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    storage->removeStorage(
        QSharedPointer<Kestrune::Storage::StorageFile>::create(path.left(slash), path.mid(slash + 1)));
}

// Deletes the dialog locally and then, where the user may, on the server. A one-to-one chat's file
// is removed straight away. A room's is removed only if the user is its owner, and only after the
// server has answered the request to remove the room's chats.
void DialogsManager::deleteDialogHistory(DialogPointer dialog)
{
    QMutexLocker locker(&_lock);
    if (!dialog) {
        return;
    }
    deleteDialog(dialog);
    // Still works after the deletion, as the shared pointer keeps the object alive. It matters for
    // a room the user does not own: its file stays on the server, and the flag keeps the chat
    // hidden when the next list brings it back.
    setChatHidden(dialog, true);
    if (const auto room = dialog.dynamicCast<Multichat>()) {
        const auto info = _agent ? _agent->getConnectionInfo() : QSharedPointer<XIMSSConnectionInfo>();
        const QString user = info ? info->getUserName() : QString();
        for (const auto& member : room->participants()) {
            if (member->peerString() == user
                && member->affiliation() == Kestrune::Environment::MultichatAffiliation::Owner) {
                QPointer<DialogsManager> self(this);
                _agent->startTransaction(new tran_RemoveServerChats(room->getPeerName(), this, [self](Transaction* t) {
                    auto* removal = dynamic_cast<tran_RemoveServerChats*>(t);
                    if (!removal) {
                        return;
                    }
                    const QString peer = removal->peer();
                    const bool success = t->isSuccess();
                    const TransactionErrorInfo info = success ? TransactionErrorInfo() : TransactionErrorInfo(t);
                    onOwnThread(self, [self, peer, success, info]() {
                        if (self) {
                            self->onRemoveServerFile(peer, success, info);
                        }
                    });
                }));
                // One match is enough; going on could send the removal request twice.
                break;
            }
        }
        return;
    }
    removeServerFile(Chat::Helpers::chatLogPath(dialog->getPeerName()));
}

void DialogsManager::onRemoveServerFile(const QString& room, bool success, const TransactionErrorInfo& info)
{
    QMutexLocker locker(&_lock);
    // Runs for either outcome of the request; a failure is reported as well.
    removeServerFile(QStringLiteral("private/IM/%1.log").arg(room));
    if (!success) {
        const NotificationError notice(tr("Failed to delete chat"), room, info);
        Q_EMIT error(notice);
        qCritical().noquote() << info.toQString();
    }
}

// Local deletion only: the reader, the map entry, the table rows and the active list. The server's
// file is left to deleteDialogHistory. It returns false for a null dialog or at the first table
// that reports an error, and the steps after that are not run.
bool DialogsManager::deleteDialog(DialogPointer dialog)
{
    QMutexLocker locker(&_lock);
    if (!dialog) {
        return false;
    }
    // The reader goes first, so it cannot add notes to a dialog whose rows are being deleted.
    removeReaderOf(dialog);
    const QString peer = dialog->getPeerName();
    _dialogs.remove(peer);
    // With the database off there are no rows to delete, and the dialog is still dropped from
    // memory and from the active list.
    if (_enabled) {
        if (!_dialogsTable->remove(dialog)) {
            reportDbError(DBErrorInfo(_dialogsTable->lastError()));
            return false;
        }
        if (!_notesTable->deleteDialogHistory(peer)) {
            reportDbError(DBErrorInfo(_notesTable->lastError()));
            return false;
        }
        if (const auto room = dialog.dynamicCast<Multichat>()) {
            if (!_multichatsTable->remove(room)) {
                reportDbError(DBErrorInfo(_multichatsTable->lastError()));
                return false;
            }
        }
    }
    _settings->removeActiveChat(dialog);
    Q_EMIT dialogRemoved(peer);
    return true;
}
