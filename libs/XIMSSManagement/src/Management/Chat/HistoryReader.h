#pragma once

// The reader of one dialog's history file on the server ("private/IM/<peer>.log"): new
// lines forwards from the dialog's file size to the file's end, then older lines backwards
// in blocks from the dialog's current position to the start of the file. It stores what it
// reads in the HistoryHotes table and tells the dialogs manager what it added.

#include "Chat/Dialog.h"
#include "Database/NotificationError.h"
#include "Transactions/FileMessages.h"
#include "Transactions/TransactionErrorInfo.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QVector>

#include <functional>
#include <memory>

class Transaction;

namespace Kestrune::Environment {
class XIMSSAgent;
}

class DialogsDbProvider;
class HistoryNotesDbProvider;

/// Lives on the thread of its database connection; the file requests' answers are handed
/// over to it (OwnThread). Every operation takes the reader's recursive lock.
class HistoryReader : public QObject
{
    Q_OBJECT

public:
    using NotePointer = QSharedPointer<Kestrune::Messenger::DialogHistoryNote>;

    /// Bytes of one read request.
    static constexpr qint64 BlockSize = 10240;
    /// A record longer than this is dropped, never kept whole in memory.
    static constexpr int MaxRecordBytes = 1024 * 1024;
    /// How far apart the time of a message seen live and the time the server wrote into
    /// the file may lie for the record to be taken for that message.
    static constexpr int SkipMatchSeconds = 120;

    HistoryReader(Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& database,
        QSharedPointer<Kestrune::Messenger::Dialog> dialog, QObject* parent = nullptr);
    ~HistoryReader() override;

    void initializeFromDb();
    /// The same through @p notes, a table of this reader's database (one for all dialogs at
    /// start-up: making the table's column map is a good part of one dialog's read).
    void initializeFromDb(const HistoryNotesDbProvider& notes);
    void update();
    bool isStop() const;
    bool isFinishNewRead() const;
    bool isFinishHistoryRead() const;
    /// The connection ended a request of the reading (a stop, a disconnection, the session's
    /// end): what it was to read is read by the next connection's reader.
    bool isCutByTheConnection() const;
    QSharedPointer<Kestrune::Messenger::Dialog> dialog() const { return _dialog; }

    /// The note of one history record, or null when it does not parse.
    static NotePointer generateHistoryNote(const QString& record, const QString& userName, const QString& peer);

public Q_SLOTS:
    void stop();

Q_SIGNALS:
    void error(const NotificationError& error);
    void finishedHistoryReading();
    void finishedNewReading();
    void blockLoaded(QSharedPointer<Kestrune::Messenger::Dialog> dialog);
    void addedNotes(QSharedPointer<Kestrune::Messenger::Dialog> dialog,
        QVector<QSharedPointer<Kestrune::Messenger::DialogHistoryNote>> notes);

private:
    struct Completion
    {
        bool resolve = false;
        bool success = false;
        int code = 0;
        QString text;
        TransactionErrorInfo info;
    };

    void onFileInfoReceived(QSharedPointer<InMsg_FileInfo> info);
    void onFileDataReceived(QSharedPointer<InMsg_FileData> data);
    void onInternalTransactionFinish(const Completion& completion);
    void readHelper();
    void startRead(qint64 position, qint64 length);
    /// Splits at CR LF, empty parts dropped; parts over the size bound are dropped too.
    static QList<QByteArray> splitRecords(const QByteArray& data);
    /// Stores a block's notes in one transaction; @p advanceCursor, when given, moves the
    /// dialog's cursor past the block, whose row is then written in the same transaction.
    /// False when that row write failed.
    bool storeHistoryBlock(
        const QList<QByteArray>& records, bool isNew, const std::function<void()>& advanceCursor = {});
    bool checkDublicateMyMessageMulticat(const NotePointer& current, const NotePointer& previous);
    /// Whether @p note is the line of a message shown live (a skip-list entry, marked as met in
    /// the file and not stored again); marks the note as loaded as new or not.
    bool matchesSkipEntry(HistoryNotesDbProvider& notes, const NotePointer& note, bool isNew);
    HistoryNotesDbProvider& notesTable();
    DialogsDbProvider& dialogsTable();
    NotePointer createHistoryNote(const QByteArray& record);
    bool writeDialogRow();
    void failDatabase(const QSqlError& error, bool finish);
    void finishBoth();
    /// Entries of the skip list still unmatched go back to the dialog's queue.
    void returnUnmatchedSkips();
    QString userName() const;
    std::function<void(Transaction*)> completionHandler(bool resolve);

    mutable QRecursiveMutex _lock;
    Kestrune::Environment::XIMSSAgent* _agent;
    QSharedPointer<Kestrune::Messenger::Dialog> _dialog;
    QByteArray _newDataTail;
    QByteArray _historyHead;
    /// A record of someone else held back from the last backward block for the earlier one.
    QByteArray _heldRecord;
    QList<NotePointer> _skipList;
    bool _startFromEnd = true;
    bool _stopped = false;
    bool _historyFinished = false;
    bool _newFinished = false;
    bool _cut = false;
    bool _duplicateState = false;
    /// The tail or head held the start of an oversized record: its remaining bytes go too.
    bool _dropTailRecord = false;
    bool _dropHeadRecord = false;
    QSqlDatabase _database;
    std::unique_ptr<HistoryNotesDbProvider> _notes;
    std::unique_ptr<DialogsDbProvider> _dialogsTable;
    quint64 _serverFileSize = 0;
};
