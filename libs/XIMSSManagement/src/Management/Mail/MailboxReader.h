#pragma once

#include "Folders/FolderItemRequests.h"
#include "Folders/FolderReader.h"
#include "Mail/EMail.h"
#include "Transactions/FolderViewRequests.h"
#include "Transactions/MessageDelivery.h"
#include "Types/Mail/Mailbox.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QQueue>
#include <QSet>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTimeZone>
#include <QVector>

#include <functional>
#include <optional>

class MailDbProvider;
template <typename Provider>
class UpdateWhenChanged;

/// The reader of one server mail folder: it turns the folder reports that the folder
/// framework hands it into rows of the account's "Mails" table, keeps the folder's counters
/// and its "Mailboxes" row in step, merges messages made on this client with their server
/// copies (by Message-ID), checks single messages against the server and fetches bodies.
///
/// The folder's row never claims more than the stored rows hold: its UIDNext and loading index
/// (the marks of how far the folder was read) move with the rows of a browse window, in the
/// window's transaction, so that a client stopped at any moment reads on from where its rows
/// end. Messages made here and not yet seen on the server (no UID, or a queued send, save or
/// draft) wait for their server copy, also across restarts; when it shows up it is merged into
/// their row, and a queued send or save of the message is done (its journal rows go with the
/// merge, in the same transaction).
///
/// A window that the store cannot take (a full disk, a failing store) holds the reading of the
/// folder: the windows on their way are dropped, one error is reported until the store takes a
/// window again, and the reading starts again from the stored marks after a pause that doubles
/// from StoreRetryFirstMs up to StoreRetryMaxMs, instead of asking the server for every window
/// again at once.
///
/// Threads: the reports and the request completions arrive on the account's worker; every
/// step that touches the database is handed to the reader's own thread (the mail manager's)
/// in arrival order, so the connection is used by one thread only. The reader's signals
/// come from its own thread. One recursive mutex guards the members, except the messages
/// of the packages on their way from the worker to the store, which have a small lock of
/// their own: the store holds the big mutex only between its statements, so the worker
/// reads the next window while a window is being written.
class MailboxReader : public FolderReader
{
    Q_OBJECT

public:
    MailboxReader(Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& database,
        QSharedPointer<Kestrune::Mail::Mailbox> folder, const QDateTime& endDt, QObject* parent);
    ~MailboxReader() override;

    void initFromDb() override;
    QString folderClass() const override { return QString(""); }
    QString printableFolderClass() const override { return QStringLiteral("Mail"); }

    /// Checks one message (in state 6) against the server: a report refreshes it, no report
    /// removes it locally.
    void fetchHeadersFor(QSharedPointer<Kestrune::Mail::EMail> email);
    /// Requests one message's body, once at a time per UID, never for a message with a body.
    void fetchDetailsFor(QSharedPointer<Kestrune::Mail::EMail> email);
    void setEndDt(const QDateTime& endDt);
    /// Deletes the message's row and its queued commands together and corrects the counters.
    bool localRemove(QSharedPointer<Kestrune::Mail::EMail> email);
    /// After the server moved the message to @p destination while later changes of it are still
    /// queued: the queued change @p doneChange (the move) goes, and the message's row with its
    /// later changes goes over to @p destination, without a UID until that folder lists the
    /// copy (its reader merges them by Message-ID); when the destination's row of the copy is
    /// there already, the later changes go to that row and this one goes. One transaction; the
    /// counters as for localRemove(). True when the row went over (the caller hands it to the
    /// destination's reader, addOfflineEmail()), false when it went to the copy's row, nothing
    /// on a failure (reported).
    std::optional<bool> handOver(
        QSharedPointer<Kestrune::Mail::EMail> email, const QString& destination, qint64 doneChange);
    /// Registers a message made on this client (its row is stored already, state 1); it
    /// waits for its server copy with the same Message-ID.
    void addOfflineEmail(QSharedPointer<Kestrune::Mail::EMail> email);
    bool hasOfflineEmails() const;
    /// True when the message (by local id) was made on this client and its server copy has
    /// been seen since: what it was queued for has reached the server.
    bool isConfirmedByServer(int iid) const;
    /// The UIDNext and loading index that the folder's row holds (see the class comment).
    int storedUidNext() const;
    int storedLoadingIndex() const;
    /// True while the store cannot take the folder's windows (see the class comment).
    bool isStoreFailing() const;

    static constexpr int StoreRetryFirstMs = 5000;
    static constexpr int StoreRetryMaxMs = 300000;

public Q_SLOTS:
    /// Requests the bodies of the folder's messages without one dated on or after the end date.
    void downloadDetails();

Q_SIGNALS:
    void fileAdded(QSharedPointer<Kestrune::Mail::EMail> email);
    void fileListAdded(QVector<QSharedPointer<Kestrune::Mail::EMail>> emails);
    void fileUpdated(QSharedPointer<Kestrune::Mail::EMail> email);
    void fileRemoved(QSharedPointer<Kestrune::Mail::EMail> email);
    void fileUpdatedDetails(QSharedPointer<Kestrune::Mail::EMail> email);

protected:
    bool updateFolderDB() override;
    void readDetails(QSharedPointer<InMsg_FolderReport> report) override;
    void removeItem(QSharedPointer<InMsg_FolderReport> report) override;
    bool updateAllToLoadingServer() override;
    void endPackage() override;
    bool mayBrowseOn() const override;

private Q_SLOTS:
    void savePackage(bool fetchDetails = false);

private:
    /// The messages of one browse window (or sync) and the marks that the folder's row may
    /// take once they are stored.
    struct Package
    {
        QVector<QSharedPointer<Kestrune::Mail::EMail>> emails;
        int uidNext = -1;
        int loadingIndex = -1;
    };

    /// Writes the folder's row with the stored marks.
    bool writeFolderRow();
    /// Writes the folder's row now, or once at the end of the package being saved.
    bool changeFolderRow();
    bool addOrUpdateEmail(const Package& package);
    /// Inside the package's transaction: the message made here has met its server copy, so a
    /// queued send or save of it is done; its journal rows go, and with the last the message
    /// is in step.
    bool confirmCreation(const QSharedPointer<Kestrune::Mail::EMail>& local);
    /// Writes @p fresh over the stored row through @p mails, the package's table (not when the
    /// row holds its values already).
    bool updateOldEmail(UpdateWhenChanged<MailDbProvider>& mails, QSharedPointer<Kestrune::Mail::EMail> stored,
        QSharedPointer<Kestrune::Mail::EMail> fresh, bool keepBody);
    void processMailFolderReport(QSharedPointer<InMsg_FolderReport> report);
    void onMailFolderBrowse(Transaction* transaction);
    void onDetailsRead(Transaction* transaction);
    /// What localRemove() and handOver() share: @p rowSteps (the writes of the message's rows,
    /// nothing or the error of the one that failed) with the counters, in one transaction.
    bool leaveFolder(QSharedPointer<Kestrune::Mail::EMail> email,
        const std::function<std::optional<QSqlError>(const QSharedPointer<Kestrune::Mail::EMail>&)>& rowSteps);
    /// Whether the message has left the folder here, or a queued move or removal takes it out.
    bool isLeavingFolder(const QSharedPointer<Kestrune::Mail::EMail>& email) const;
    void updateEmailDetails(QSharedPointer<Kestrune::Mail::EMail> email, QSharedPointer<InMsg_FolderMessage> message);
    /// The oldest ended package or, when none is waiting, what has arrived so far (with the
    /// stored marks: an unfinished window moves no mark).
    Package takePackage();
    /// Reports a database failure; the same failure again only after the store took a window.
    void emitDbError(const QSqlError& error);
    /// A package could not be stored: holds the reading and plans the next try.
    void storeFailed();
    /// Reads on from the stored marks once the pause after a failed package is over.
    void retryStore();
    bool isFolderOpen() const;
    bool isConnected() const;

    QSqlDatabase m_database;
    QList<int> m_detailsInFlight;
    QList<int> m_headersInFlight;
    /// Guards m_package, m_endedPackages and m_packageZone; nothing else is locked while it is held.
    mutable QMutex m_packageLock;
    /// The messages of the package that is arriving.
    QVector<QSharedPointer<Kestrune::Mail::EMail>> m_package;
    /// Ended packages (whole windows) waiting for the store, oldest first.
    QQueue<Package> m_endedPackages;
    QTimeZone m_packageZone;
    QMap<QString, QSharedPointer<Kestrune::Mail::EMail>> m_offlineEmails;
    QSet<int> m_confirmed;
    /// The marks of the folder's row (guarded by the big mutex).
    int m_storedUidNext = -1;
    int m_storedLoadingIndex = -1;
    bool m_storeFailing = false;
    int m_storeRetryMs = 0;
    QString m_lastStoreError;
    QDateTime m_endDt;
    bool m_initialized = false;
    bool m_deferFolderRow = false;
    bool m_folderRowDirty = false;
};
