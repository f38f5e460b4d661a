#pragma once

#include "Database/ErrorInfo.h"
#include "Database/NotificationError.h"
#include "Folders/FolderReaderInterface.h"

#include <QRecursiveMutex>
#include <QSet>

class Transaction;

/// A folder reader that works in windows: it opens the folder on the server under its
/// view name, fetches items new since the last visit by UID windows (normal priority,
/// lowest UIDs first), then older items by position windows (low priority, highest
/// positions first), at most 50 a window, applies the server's folder reports and finally
/// synchronises the open view.
///
/// Windows are asked for one at a time unless the subclass lets browseAhead() more be on
/// their way: then the next windows are asked for before the earlier ones have come back
/// (in the same order, each still taken in turn when it completes), so that a reader whose
/// every item costs a request of its own finds the next window's items waiting when the
/// last requests of a window go out. The folder's counters move only as windows complete.
///
/// It does not know the items: a module's reader derives from it and fetches, stores and
/// removes them (readDetails, removeItem), writes the folder's row (updateFolderDB), and
/// keeps the local count (setFilesCount).
///
/// Threads: the operations run on the caller's thread, the completion handlers where the
/// agent completes requests; one recursive mutex serialises all of them. browseFinished
/// reaches folderSync() through an automatic connection.
class FolderReader : public FolderReaderInterface
{
    Q_OBJECT

public:
    FolderReader(
        Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<Kestrune::Mail::Mailbox> folder, QObject* parent);
    ~FolderReader() override;

    /// Sends "folderOpen" when the agent is signed in, the folder is not local-only and it
    /// is Closed, TryClose or Error; otherwise does nothing.
    void open() override;
    /// Moves to TryClose and, when signed in, sends "folderClose" (local-only folders: nothing).
    void close() override;
    void processFolderReport(QSharedPointer<InMsg_FolderReport> report) override;
    int filesCount() const override;
    /// The server no longer holds item @p uid, and this is known before its "removed" report
    /// came (a command that moved or deleted the item saw it leave): the folder's count is
    /// lowered now, and that report, when it comes, lowers it no more. Without it the count
    /// (the item number on the server) stayed one too high from the local removal until the
    /// report, and whoever read it in between (the mail list's status line) kept the old one.
    /// The next open takes the server's count afresh.
    void countRemovedAhead(int uid);

    /// The common failure handler: one critical log line and one error(). A request this
    /// client stopped itself (code 499) is no failure: one info line, and nothing is told.
    void onTransactionError(Transaction* transaction);
    NotificationError createNotificationError(Transaction* transaction) const;
    NotificationError createNotificationError(const DBErrorInfo& error) const;

    /// The size of a browse window.
    static constexpr int WindowSize = 50;

Q_SIGNALS:
    void folderOpened();
    void browseFinished();
    void browsePackageFinished();
    void syncFinished();
    void readFinished();
    void updatedAllToLoadingServer(const QString& folderName);
    void error(const NotificationError& error);

protected:
    virtual bool updateFolderDB() = 0;
    virtual void readDetails(QSharedPointer<InMsg_FolderReport> report) = 0;
    virtual void removeItem(QSharedPointer<InMsg_FolderReport> report) = 0;
    /// Gives the stored items osNeedSyncServer; false on a database failure (which the
    /// subclass reports itself).
    virtual bool updateAllToLoadingServer() = 0;
    /// Called where the reports of a browse window (or of a folder sync) end, just before
    /// browsePackageFinished (or syncFinished) is emitted, on the thread that completed the
    /// request: a reader that collects the items of a window closes it here, so that the
    /// handler of that signal gets that window, whole, even when the next one is already
    /// arriving. Does nothing by default.
    virtual void endPackage() { }
    /// Consulted before each browse window: false holds the reading of the folder where it
    /// is (the folder stays Loading) until resumeBrowse(). A subclass whose store cannot take
    /// the windows holds it so. True by default.
    virtual bool mayBrowseOn() const { return true; }
    /// How many more browse windows may be on their way while one is: 0 (the default) asks
    /// for each window when the one before has completed. A reader that looks ahead asks for
    /// its windows by index at Normal priority (the priority of folder reads), not Low. After a failed window no
    /// further one is asked for, and those still on their way are not taken (see resumeBrowse()).
    virtual int browseAhead() const { return 0; }
    /// Takes the next browse step from the folder's present counters (see mayBrowseOn()),
    /// also after a failed window.
    void resumeBrowse();
    void setFilesCount(int count);
    QRecursiveMutex& mutex() const { return m_mutex; }

protected Q_SLOTS:
    /// Sends "folderSync" for the view; its reports go to processFolderReport().
    virtual void folderSync();

private Q_SLOTS:
    void updateHeaders();

private:
    bool isAuthorized() const;
    void sendOpen(bool reopen);
    void onFolderOpen(Transaction* transaction);
    void folderBrowseOrFinish();
    /// Sends one browse window (position windows when @p byIndex) of the present walk.
    void sendBrowse(bool byIndex, int from, int till);
    void onFolderBrowseByUid(Transaction* transaction, int walk);
    void onFolderBrowseByIndex(Transaction* transaction, int walk);
    /// The common start of a window's completion: false when the window is not to be taken
    /// (it failed, it belongs to an earlier walk, or one before it in this walk failed).
    bool takeWindow(Transaction* transaction, int walk);
    void onFolderSyncFinished(Transaction* transaction);
    void onFolderClose(Transaction* transaction);
    void onReport(QSharedPointer<InMsg_FolderReport> report);

    mutable QRecursiveMutex m_mutex;
    int m_filesCount = 0;
    /// The browse of the folder since its last open: which walk it is (a window of an
    /// earlier one is not taken), the windows on their way, where the next one starts (UID
    /// next and loading index as they will be once those have completed), and whether a
    /// window of this walk failed.
    int m_walk = 0;
    int m_windowsInFlight = 0;
    int m_nextUid = -1;
    int m_nextIndex = -1;
    bool m_walkFailed = false;
    /// Since the last open: items counted out by countRemovedAhead() whose "removed" report
    /// has not come yet, and items whose report came first (countRemovedAhead() then leaves
    /// the count alone).
    QSet<int> m_removedAhead;
    QSet<int> m_removedReported;
};
