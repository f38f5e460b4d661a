#pragma once

// The offline-capable changes of the server file tree. A storage command is bound to one
// entry of the local tree; exec() journals it in the entry's journal ("File" or "Dir"),
// marks the entry changed (an entry the server has not seen yet stays new), both in one
// database transaction, and, while the account is signed in, sends one request. A new entry
// (a new folder, an uploaded file) is journalled with its own row first (journalWith()).
// A replay rebuilds the command from its journal row through the manager's journal engine. Success deletes the journal
// row and brings the entry back in step once nothing else of it is pending; a refusal keeps the server's error in the
// row, marks the entry failed and reports a notification.
//
// A replayed change that the server had already carried out before the client heard its
// answer (the client stopped or the connection broke) is refused by the server the second
// time; the command then asks the server how the entry stands and counts the change done
// when it finds it carried out, so a change happens exactly once.
//
// The changes of the manager's trees after a success are made by the manager's handlers,
// which StorageManager::createStorageCommand connects; only that factory creates commands.
//
// Threads: a command lives on the thread that made it (the storage manager's), whose
// "storage" connection it shares. The answers of its requests arrive on the agent's worker
// and are handed to it there: it changes its entry, writes its rows and tells its result on
// its own thread only.
//
// The agent may go (the account removed or the client ending) while a command still waits
// for an answer or for a step handed to its thread. The command holds it guarded: once it is
// gone, nothing more is sent and no answer is settled; the command ends with failed() and no
// error, and its journal row waits for the next start's replay (which asks the server whether
// the change was carried out already).

#include "Agent/AbstractCommand.h"
#include "Storage/StorageBase.h"

#include <QDateTime>
#include <QPointer>
#include <QSharedPointer>

#include <functional>
#include <utility>

class StorageCommand : public AbstractCommand
{
    Q_OBJECT

public:
    StorageCommand(Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& db, QObject* parent = nullptr);

    /// Binds the command to @p entry and picks the journal of its kind.
    void setStorage(QSharedPointer<Kestrune::Storage::StorageBase> entry);
    QSharedPointer<Kestrune::Storage::StorageBase> storage() const { return m_storage; }

    void exec() override;
    /// Attaches the journal row of an earlier attempt: the command runs as its replay.
    void setOfflineChange(QSharedPointer<OfflineChange> change) override;
    /// Whether the command runs from a journal row of an earlier attempt (not from the row
    /// journalWith() wrote for it just now).
    bool isReplay() const { return m_replay; }
    /// Where the change was sent because another device had moved the entry there (see
    /// followsMovedFile()); empty when it went to the entry's own place.
    QString followedTo() const { return m_followedTo; }
    /// The server's refusal of this run; without one, the error its journal row keeps.
    TransactionErrorInfo errorInfo() const;
    /// What the success does to the entry's rows (and the trees), written in the database
    /// transaction that books the success (the journal row's removal): a client ended at any
    /// moment finds the change either still journalled or done and shown, never booked with
    /// rows that do not show it. False on a database failure (reported by the step), which
    /// undoes the booking. See localSideOfSuccess().
    void setBookedWith(std::function<bool()> step) { m_bookedWith = std::move(step); }

Q_SIGNALS:
    void storageAdded(QSharedPointer<Kestrune::Storage::StorageBase> entry);
    void storageUpdated(QSharedPointer<Kestrune::Storage::StorageBase> entry);
    void storageRemoved(const QString& fullName);
    /// The file of the command's entry is kept at @p paths, where another device moved it (a
    /// replayed change found it gone from its place): the tree is to show it there. The entry
    /// itself has left its rows (see findElsewhere()).
    void keptElsewhere(const QStringList& paths);

public Q_SLOTS:
    /// The completion of every request the command sends.
    virtual void onServerCommandFinished(Transaction* transaction);

protected:
    qint64 iid() const override;
    QString params() const override { return QString(); }
    bool updateRecord(const Kestrune::Environment::ObjectState& state) override;
    /// The booking of a success: the journal row goes, and the local side of the change
    /// (localSideOfSuccess()) is written in the same transaction. One rule for every storage
    /// change (a rename's new names, a removal's deleted rows).
    bool recordSuccess() override;
    /// The rows the success changes, in the booking's transaction: the step given to
    /// setBookedWith(), nothing without one; the entry's rows for a change not carried out
    /// (keepElsewhere()). False on a database failure.
    virtual bool localSideOfSuccess();
    NotificationError createDefaultNotificationError(
        const std::variant<TransactionErrorInfo, DBErrorInfo>& details) const override;

    /// Hands @p transaction to the agent; with the agent gone the transaction is dropped and
    /// the command ends (agentGone()).
    void send(Transaction* transaction);
    /// Whether the agent is still there and signed in.
    bool isServerReady() const override;
    /// For a refused replay: whether the server shows the change carried out. Asks the server
    /// and calls @p answer with the finding; the default finds nothing without asking.
    virtual void checkDone(std::function<void(bool)> answer) { answer(false); }
    /// Asks the server whether @p path exists (as a directory when @p isDir).
    void probe(const QString& path, bool isDir, std::function<void(bool)> answer);
    /// Asks the server whether @p path is gone: true only when the listing of its folder
    /// succeeds without it (a failed listing proves nothing).
    void probeGone(const QString& path, std::function<void(bool)> answer);
    /// Whether the command changes an entry the server holds, so that a "not found" of the
    /// server (404, the entry gone) refuses it for good instead of reading as a broken
    /// connection; false for those that make the entry.
    virtual bool changesServerEntry() const { return false; }
    /// For an entry gone from its place: looks through this account's own tree on the server,
    /// folder by folder from the top (every folder the server lists, known here or not, up to
    /// a bound), for the entry another device moved there, under its name or another: a file of
    /// its size and modification time, or a folder holding every file this client listed in it
    /// (name, size and time), at a path this client holds no entry at and that no rename or
    /// copy queued here makes. Gives @p answer the path taken for it (one found, or the one of
    /// those found with the entry's name), or several paths when they cannot be told apart, or
    /// none (also for a folder whose files this client never listed); on the command's own
    /// thread.
    void findElsewhere(std::function<void(QStringList)> answer);
    /// Whether a first attempt refused with @p info may have found its goal reached already, so
    /// that the server is asked (checkDone()) before the refusal is told.
    virtual bool mayBeThereAlready(const TransactionErrorInfo& info) const
    {
        Q_UNUSED(info)
        return false;
    }
    /// Whether the change holds wherever the file is (its sharing, its access list): a file
    /// another device moved is then followed, and the change sent again for its new place
    /// (sendAt()); otherwise the change is not carried out there (keepElsewhere()).
    virtual bool followsMovedFile() const { return false; }
    /// Sends the change for the entry at @p path (see followsMovedFile()).
    virtual void sendAt(const QString& path) { Q_UNUSED(path) }
    /// What the user is told of a change that was not made, as "this … was not carried out".
    virtual QString notMade() const;

private:
    /// The agent went before the command ended: failed() once, no error told, the journal row
    /// kept as it is.
    void agentGone();
    /// Tells the result of the server's answer, on the command's own thread.
    void settle(bool success, const TransactionErrorInfo& info);
    /// A failure not carried out already (see checkDone()): a 404 of a change of an entry
    /// that the server shows gone is a lasting refusal, unless another device moved the file
    /// elsewhere (keepElsewhere()); anything else fails as it came.
    void refuse(const TransactionErrorInfo& info);
    /// The change is not carried out: the server keeps the file where another device moved
    /// it (@p paths). The journal row goes with the entry's rows, in one transaction, and the
    /// user is told.
    void keepElsewhere(const QStringList& paths);
    /// A change that holds wherever the file is (followsMovedFile()), of a file another device
    /// moved to @p path: sent again for that place; its success books the row with the entry's
    /// rows, and the tree shows the file there.
    void follow(const QString& path);
    /// A change that holds wherever the entry is, of an entry another device removed (gone,
    /// and found nowhere else): sent again it would be refused at every start, and kept it
    /// would wait for good. The row goes with the entry's rows, the tree lets the entry go,
    /// and the user is told once.
    void dropRemovedElsewhere();
    /// Keeps the first end of a question to the server (checkDone(), probeGone(),
    /// findElsewhere()) that the connection cut.
    void noteCheck(const TransactionErrorInfo& info);
    /// When a question to the server was cut: the command fails as cut by the connection (the
    /// row stays for the next connection's replay, nothing is told) and true; a cut question
    /// answers nothing, so neither the server's refusal nor a "not found" may stand for it.
    bool endIfCheckCut();

    QSharedPointer<Kestrune::Storage::StorageBase> m_storage;
    /// The agent the command was made for; null once it has gone.
    QPointer<Kestrune::Environment::XIMSSAgent> m_liveAgent;
    bool m_agentGone = false;
    std::function<bool()> m_bookedWith;
    /// Set by keepElsewhere(): the booking deletes the entry's rows instead of its own step.
    bool m_keptElsewhere = false;
    /// Where follow() sent the change again; a refusal there stands as it came.
    QString m_followedTo;
    TransactionErrorInfo m_refusal;
    /// The first question to the server that the connection cut (noteCheck()).
    TransactionErrorInfo m_checkCut;
    bool m_replay = false;
};

/// Renames or moves the entry to newName (its full name to be).
class StorageCommandRename : public StorageCommand
{
    Q_OBJECT

public:
    using StorageCommand::StorageCommand;
    void setNewName(const QString& name) { m_newName = name; }
    QString newName() const { return m_newName; }

protected:
    void serverCommand() override;
    QString command() const override { return QStringLiteral("rename"); }
    QString params() const override { return m_newName; }
    void checkDone(std::function<void(bool)> answer) override;
    bool changesServerEntry() const override { return true; }
    /// Names the place the rename was to give the entry.
    QString notMade() const override;

private:
    QString m_newName;
};

/// Copies the file entry to newName. A directory is not copied: the command ends with a
/// failure of its own instead of waiting for an answer that never comes.
class StorageCommandCopy : public StorageCommand
{
    Q_OBJECT

public:
    using StorageCommand::StorageCommand;
    void setNewName(const QString& name) { m_newName = name; }
    QString newName() const { return m_newName; }
    /// The name a rename journalled after this copy gives the copy. A replayed copy first asks
    /// whether a file is at that name and none at the copy's: then an earlier run made the copy
    /// and renamed it before it heard either answer, and the copy is done (made again, it
    /// stood beside the renamed one).
    void setRenamedLater(const QString& name) { m_renamedLater = name; }

protected:
    void serverCommand() override;
    QString command() const override { return QStringLiteral("copy"); }
    QString params() const override { return m_newName; }
    void checkDone(std::function<void(bool)> answer) override;
    bool changesServerEntry() const override { return true; }
    /// Names the place the copy was to go to.
    QString notMade() const override;
    /// Each copy of a file is a change of its own: a second copy elsewhere leaves the first
    /// one's row, and only the same copy again (to the same place) replaces it.
    bool replacesEarlier(const OfflineChange& earlier) const override;

private:
    void sendCopy();

    QString m_newName;
    QString m_renamedLater;
};

/// Removes the entry (a directory with everything in it). Replayed, a file another device
/// stored again meanwhile is kept instead, and the user told.
class StorageCommandRemove : public StorageCommand
{
    Q_OBJECT

public:
    using StorageCommand::StorageCommand;
    /// Whether the success books their version kept instead of the removal (the entry stays).
    bool keptTheirs() const { return m_theirsKept; }

protected:
    void serverCommand() override;
    QString command() const override { return QStringLiteral("remove"); }
    /// Done when the entry is gone from the server, whoever removed it.
    void checkDone(std::function<void(bool)> answer) override;
    /// The entry's rows (and those below a folder) go in the transaction that books the
    /// success: a client ended between the two kept an entry that no journal row removes.
    bool localSideOfSuccess() override;
    bool changesServerEntry() const override { return true; }

private:
    /// Sends the removal of the entry.
    void sendRemove();

    bool m_theirsKept = false;
    /// The size and modification time of the version another device stored.
    std::pair<qint64, QDateTime> m_theirs;
    /// The entry (@p name) is kept at @p movedTo, where another device moved it: the user is
    /// told that this removal was not carried out, and the tree shows it there. Nothing when
    /// none was found.
    void keepMoved(const QString& name, const QStringList& movedTo);
};

/// Creates the directory entry on the server.
class StorageCommandCreateDir : public StorageCommand
{
    Q_OBJECT

public:
    using StorageCommand::StorageCommand;
    /// The name a rename journalled after this creation gives the folder. A replayed creation
    /// first asks whether a folder of that name is there: then an earlier run made the folder
    /// and renamed it before it heard either answer, and the creation is done (made again
    /// under its first name, it stood beside the renamed one and the rename was refused).
    void setRenamedLater(const QString& name) { m_renamedLater = name; }

protected:
    void serverCommand() override;
    QString command() const override { return QStringLiteral("create"); }
    void checkDone(std::function<void(bool)> answer) override;
    /// "Already exists": a folder the local tree has not listed yet is there (done), a file of
    /// the name is not.
    bool mayBeThereAlready(const TransactionErrorInfo& info) const override { return info.responseCode() == 409; }

private:
    void sendCreate();

    QString m_renamedLater;
};
