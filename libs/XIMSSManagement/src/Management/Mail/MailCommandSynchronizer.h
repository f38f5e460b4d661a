#pragma once

#include "Database/OfflineChange.h"
#include "Database/OfflineChangeReplay.h"
#include "Mail/EMail.h"
#include "Mail/EmailCommand.h"
#include "Types/Mail/Mailbox.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSharedPointer>
#include <QSqlDatabase>

class MailManager;

/// Replays the message commands left in "Mails_OfflineChanges", folder by folder, each time
/// the folder has been opened and browsed on the server again. Each row goes through the mail
/// module's journal engine (one factory per stored command name); the synchroniser adds the
/// order in which the commands go and the retries.
///
/// A folder's rows start in the order the user made them (the journal's key), so that the
/// server receives them in that order. Rows of the plain one-request kinds (a mark, a move, a
/// copy, a removal) of different messages go without waiting for each other's answers, up to
/// a package's worth (ReplayWindow) at a time; a row waits for every earlier row of its own
/// message (a move changes the folder and the UID the next one needs), and any other row (a
/// send, a save, a draft, an update, a redirect, a read receipt) runs alone: it starts once
/// every earlier row has finished, and the next starts when it has. A row whose stored error
/// is a lasting one (not a broken network, 404 or 499) is left alone: its message stays in the
/// error state with its error record until the user acts. A row that a live command already
/// carries is not started again. A send or save whose server copy (same Message-ID) has shown
/// up in the browse had already reached the server before the client stopped: its row is
/// dropped instead of sending the message a second time (the merge of the copy drops it as
/// well, see MailboxReader): the engine books it done. So is a copy whose destination holds
/// more copies of the message (by Message-ID and size) than its row counted before it (see
/// EmailCommandCopyTo): it is looked at once the destination has been browsed in this
/// session, and until then it and the later rows of its message wait. A row whose message has gone is
/// dropped. A row carried by another live command is left to it, and the folder's queue is
/// read again once that command is gone (it may end without carrying the row out, after the
/// folder's last browse: a command of a session that ended with a server restart). A row that
/// fails because the network broke is tried again after a pause that doubles up to RetryMaxMs
/// while the folder stays loaded; the next browse of the folder tries it at once. The rows of a
/// message queued after its move go over with it to the destination (EmailCommandMoveTo) and
/// wait there until the destination has listed the moved copy and given it its UID.
class MailCommandSynchronizer : public QObject
{
    Q_OBJECT

public:
    MailCommandSynchronizer(QSqlDatabase database, MailManager* manager, QObject* parent = nullptr);
    ~MailCommandSynchronizer() override;

    /// Replays the queued commands of the folder's messages.
    void syncEmailCommands(QSharedPointer<Kestrune::Mail::Mailbox> folder);
    /// The command rebuilt from one row and bound to it, or null.
    EmailCommand* createEmailCommandForChange(
        QSharedPointer<Kestrune::Mail::EMail> email, QSharedPointer<OfflineChange> change);
    /// True while a folder's replay has rows left to run.
    bool isReplaying(const QString& folder) const;

    static constexpr int RetryFirstMs = 2000;
    /// How many plain rows of one folder are on their way at once: the transaction manager
    /// sends up to that many requests in one package.
    static constexpr int ReplayWindow = 15;
    static constexpr int RetryMaxMs = 300000;

private:
    /// Starts the folder's next rows, as many as may go now.
    void runNext(const QString& folder);
    /// Whether @p change may start while the folder's commands @p running are on their way.
    bool mayStartBeside(const OfflineChange& change, const QList<QPointer<EmailCommand>>& running) const;
    /// The live command of the manager that carries the row, or null.
    EmailCommand* carrier(int changeId) const;
    /// Reads the folder's queue again once @p command, which carries one of its rows, is gone.
    void replayWhenGone(const QString& folder, EmailCommand* command);
    /// Replays the folder now when it is loaded and the account signed in.
    void replayIfReady(const QString& folder);
    /// Whether the journal still holds the row: a row taken for a replay that waits behind
    /// another command may have been carried out, merged or dropped since, and a message
    /// stored later may have the local id of a message that has gone.
    bool isStillQueued(const OfflineChange& change) const;
    /// Whether the row is a creation the server already has (its copy has been seen).
    bool isConfirmed(const QSharedPointer<Kestrune::Mail::EMail>& email, const OfflineChange& change) const;
    /// Whether a queued copy has been made already: its destination holds more copies of the
    /// message than the row counted before it. It waits while the destination has not been
    /// read in this session (the folder's queue is read again once it has).
    OfflineChangeReplay<Kestrune::Mail::EMail, EmailCommand>::Verdict copyVerdict(
        const QString& folder, const QSharedPointer<Kestrune::Mail::EMail>& email, const OfflineChange& change);
    /// Puts a message whose last row was booked done in step with the server.
    bool markSynced(const QSharedPointer<Kestrune::Mail::EMail>& email);
    void registerCommands();
    /// Replays the folder of a message whose rows waited for its UID, once it has one.
    void wakeOnUid(const QSharedPointer<Kestrune::Mail::EMail>& email);
    /// Replays the folder again after the pause, once for any number of calls meanwhile.
    void scheduleRetry(const QString& folder);

    QSqlDatabase m_database;
    MailManager* m_manager;
    QHash<QString, QList<QSharedPointer<OfflineChange>>> m_pending;
    /// Per folder, the replayed commands on their way, in the order they started.
    QHash<QString, QList<QPointer<EmailCommand>>> m_running;
    /// The folders whose runNext() is starting commands now, and those asked for again meanwhile
    /// (a command that ends at once, inside exec(), asks for the next rows).
    QSet<QString> m_starting;
    QSet<QString> m_startAgain;
    QHash<QString, int> m_retryDelayMs;
    QSet<QString> m_retryScheduled;
    /// Per destination not browsed yet in this session, the folders whose copies into it wait.
    QMultiHash<QString, QString> m_awaitedTargets;
    /// The folders whose replay has run in this session: each has been browsed.
    QSet<QString> m_browsed;
    /// The messages (local ids) whose rows wait for the UID of their moved copy.
    QSet<qint64> m_awaitingUid;
    /// The commands carrying rows of a replay, watched until they are gone.
    QSet<QObject*> m_watched;
    OfflineChangeReplay<Kestrune::Mail::EMail, EmailCommand> m_replay;
};
