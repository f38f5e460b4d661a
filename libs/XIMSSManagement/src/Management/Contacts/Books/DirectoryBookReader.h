#pragma once

#include "Contacts/Books/AbstractPeerReader.h"
#include "Types/Contacts/DirectoryPeer.h"

#include <QMap>
#include <QSqlDatabase>

#include <memory>

class DirectoryPeerDbProvider;
class InMsg_DatasetData;
class Transaction;

/// The reader of one dataset of the account (a directory book): on open, while connected and
/// not read yet, it lists the dataset ("datasetList") and stores the records it did not know
/// (by record name, ignoring case) in table "DirectoryBook". Records already known are neither
/// updated nor removed by a read.
///
/// Threads: the reader lives on its book's thread and uses the book's connection only there;
/// records that arrive on the agent's worker are handed to that thread. Its signals are sent
/// under its lock; the book takes them queued, so the reader never waits for the book.
class DirectoryBookReader : public AbstractPeerReader
{
    Q_OBJECT

public:
    // The folder's states: TryClose (0) never opened, Closed (1), TryOpen (2) being read,
    // Loaded (5).

    DirectoryBookReader(QSharedPointer<Kestrune::Mail::Mailbox> folder, Kestrune::Environment::XIMSSAgent* agent,
        const QSqlDatabase& database, QObject* parent = nullptr);
    ~DirectoryBookReader() override;

    void open() override;
    void close() override;
    void processFolderReport(QSharedPointer<InMsg_FolderReport>) override { }
    /// The records known, by record name.
    QVector<QSharedPointer<DirectoryPeer>> records() const;

protected:
    void doInitFromDb() override;

private:
    void setFolderState(Kestrune::Mail::Mailbox::State state);
    void onDirectoryDataReceived(const QString& dataSetName, QSharedPointer<InMsg_DatasetData> data);
    void onInternalTransactionFinish(bool success, const TransactionErrorInfo& error);
    NotificationError dbError(const QSqlError& error) const;

    QMap<QString, QSharedPointer<DirectoryPeer>> m_records; ///< by the lower-case record name
    QSqlDatabase m_database;
    std::unique_ptr<DirectoryPeerDbProvider> m_table;
};
