#pragma once

#include "Contacts/Books/AbstractPeerReader.h"
#include "Database/ErrorInfo.h"
#include "Types/Contacts/DomainPeer.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QVector>

#include <functional>
#include <memory>

class DomainFolderDbProvider;
class DomainPeerDbProvider;
class InMsg_DirectoryData;
class Transaction;
class TransactionQueue;

/// The reader of one folder of the domain directory: it lists the folder's directory subtree
/// in pages of 2000 records chained by a paging cookie, through the book's request queue, and
/// writes each page into table "DomainBook". The cookie is stored with the folder after every
/// page, so that a listing cut off resumes where it stopped; a listing that starts afresh
/// marks the folder's entries (osNeedSyncServer) and deletes, at its end, those the server no
/// longer listed (announced first by deletedPeers()). A page that brings no record, or brings
/// back the cookie it was asked with, ends the listing.
///
/// Threads: the reader lives on its book's thread and uses the book's connection only there;
/// the records arrive on the agent's worker and are collected under the reader's lock, the end
/// of each page is handled on the reader's thread. The next page is asked for before the last
/// one is written, and the write runs without the lock, so the server, the worker and the
/// table work at the same time; the stored cookie always follows the rows written. A page
/// that cannot be written ends the listing in Error, its cookie not stored.
class DomainBookReader : public AbstractPeerReader
{
    Q_OBJECT

public:
    static constexpr int PageSize = 2000;

    DomainBookReader(QSharedPointer<Kestrune::Mail::Mailbox> folder, Kestrune::Environment::XIMSSAgent* agent,
        TransactionQueue* queue, const QSqlDatabase& database, QObject* parent = nullptr);
    ~DomainBookReader() override;

    void setBaseDn(const QString& baseDn);
    QString cookie() const;
    /// Starts a listing (from the stored cookie) unless one is running.
    void open() override;
    void close() override;
    void processFolderReport(QSharedPointer<InMsg_FolderReport>) override { }
    /// Queues the request of the next page, while the folder is Loading.
    void readPage();
    /// Forgets the cookie and the update time, also in the folder's row.
    void clearCookie();
    bool updateCookie();
    QDateTime updateDt() const;
    /// Deletes every entry of the folder (no signal).
    void removeAllDomainPeers();
    void changeFolderState(Kestrune::Mail::Mailbox::State state);
    /// Writes the collected page into the table.
    void saveDomainCache();
    void processInMessage(QSharedPointer<InMsg_DirectoryData> data);
    NotificationError createDefaultNotifycationDbError(const DBErrorInfo& info) const;

Q_SIGNALS:
    void deletedPeers(const QVector<QSharedPointer<DomainPeer>>& peers);
    void insertOrUpdatePeerList(const QVector<QSharedPointer<DomainPeer>>& peers);

protected:
    void doInitFromDb() override;

private:
    void onTransactionFinish(Transaction* transaction, const QString& askedCookie);
    /// Collects one record of listing @p listing (dropped when that listing was given up).
    void processRecord(const QSharedPointer<InMsg_DirectoryData>& data, int listing);
    void finishListing();
    /// Writes @p page into the table and announces it; false (with error()) when it failed.
    bool savePage(const QVector<QSharedPointer<DomainPeer>>& page);
    /// Writes the folder's row with @p cookie and @p updateDt.
    bool storeFolderRow(const QString& cookie, const QDateTime& updateDt);

    QString m_baseDn;
    QString m_cookie; ///< the cookie of the last page read whole
    QString m_pageCookie; ///< the cookie the page being read brings
    int m_listing = 0; ///< counts the listings, so that a page of one given up is dropped
    QDateTime m_updateDt;
    QSqlDatabase m_database;
    std::unique_ptr<DomainPeerDbProvider> m_peers;
    std::unique_ptr<DomainFolderDbProvider> m_folders;
    QVector<QSharedPointer<DomainPeer>> m_page;
    int m_pageRecords = 0;
    TransactionQueue* m_queue;
    QElapsedTimer m_loadStart;
};
