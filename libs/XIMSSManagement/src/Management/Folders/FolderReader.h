#pragma once

#include "Database/ErrorInfo.h"
#include "Database/NotificationError.h"
#include "Folders/FolderReaderInterface.h"

#include <QRecursiveMutex>

class Transaction;

/// A folder reader that works in windows: it opens the folder on the server under its
/// view name, fetches items new since the last visit by UID windows (normal priority,
/// lowest UIDs first), then older items by position windows (low priority, highest
/// positions first), at most 50 a window, applies the server's folder reports and finally
/// synchronises the open view.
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

    /// The common failure handler: one critical log line and one error().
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
    /// Takes the next browse step from the folder's present counters (see mayBrowseOn()).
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
    void onFolderBrowseByUid(Transaction* transaction);
    void onFolderBrowseByIndex(Transaction* transaction);
    void onFolderSyncFinished(Transaction* transaction);
    void onFolderClose(Transaction* transaction);
    void onReport(QSharedPointer<InMsg_FolderReport> report);

    mutable QRecursiveMutex m_mutex;
    int m_filesCount = 0;
};
