/*
 * Reads one dialog's history file from the server and turns its lines into stored notes. A reading
 * starts in update(), which resolves the file; after that each answered request triggers the next
 * one through onInternalTransactionFinish() and readHelper(). Block data arrives separately in
 * onFileDataReceived(), which stores the notes and moves a cursor on the dialog, and readHelper()
 * computes the next request from that cursor. The dialog's file size is the forward cursor for new
 * lines and its current position is the backward cursor for older ones; the forward pass must end
 * before the backward pass begins. Transaction answers are moved to the reader's own thread and
 * handled under one recursive lock, so handlers can call each other while holding it.
 */
#include "Chat/HistoryReader.h"

#include "Agent/XIMSSAgent.h"
#include "Chat/ChatHelpers.h"
#include "Chat/Database/DialogsDbProvider.h"
#include "Chat/Database/HistoryNotesDbProvider.h"
#include "Chat/Multichat.h"
#include "Chat/Requests/HistoryRequests.h"
#include "Database/ErrorInfo.h"
#include "Transactions/OwnThread.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Utils/DateUtils.h"

#include <QDebug>
#include <QMutexLocker>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlError>
#include <algorithm>

using Kestrune::Messenger::Dialog;
using Kestrune::Messenger::DialogHistoryNote;
using Kestrune::Messenger::Multichat;

namespace {

// Two bytes long, so a block can end between them. The forward pass then keeps the text from the
// last whole break on, and the pair is complete again once the next block is joined.
const QByteArray LineBreak = QByteArrayLiteral("\r\n");

// Compiled on the first call and shared by later ones, because it is applied to each record read.
const QRegularExpression& recordExpression()
{
    static const QRegularExpression expression(
        QStringLiteral("(?<timestamp>\\d{8}T\\d{6})\\t(?<direction><|>)\\t(?<username>\\t|.*){0,1}\\t(?<text>.*)"));
    return expression;
}

// Takes off one outer pair of quotes at most. The length test keeps a lone quote character, which
// both starts and ends the text, as it is.
QString unquoted(const QString& text)
{
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"'))) {
        return text.mid(1, text.size() - 2);
    }
    return text;
}

/// The moment of a record's stamp (its 8 digits, "T" and 6 digits, in UTC), as
/// AppUtils::Date::ConvertFromXIMSSDate reads the stamp with "Z" appended; the note converts
/// it into the user's zone itself. Read by hand: the general reader looked the application's
/// zone up and converted into it for every record, and the note converted again.
QDateTime recordMoment(const QStringRef& stamp)
{
    // Reads digits without checking them; the caller's pattern has matched \d at these places. In
    // 20240131T235959, number(4, 2) gives 0 * 10 + 1 = 1, the month, and the T at index 8 is
    // stepped over.
    const auto number = [&stamp](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i) {
            value = value * 10 + (stamp.at(i).unicode() - '0');
        }
        return value;
    };
    if (stamp.size() == 15) {
        const QDate date(number(0, 4), number(4, 2), number(6, 2));
        const QTime time(number(9, 2), number(11, 2), number(13, 2));
        // Digits alone do not make a date: month 13 matches the pattern but fails here and goes to
        // the general reader below.
        if (date.isValid() && time.isValid()) {
            return QDateTime(date, time, Qt::UTC);
        }
    }
    return AppUtils::Date::ConvertFromXIMSSDate(stamp.toString() + QLatin1Char('Z'));
}

} // namespace

HistoryReader::HistoryReader(Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& database,
    QSharedPointer<Dialog> dialog, QObject* parent)
    : QObject(parent)
    , _agent(agent)
    , _dialog(dialog)
    , _database(database)
{
}

HistoryReader::~HistoryReader() = default;

// Gives an empty string when there is no agent or no connection info, so notes can still be built
// without a connection.
QString HistoryReader::userName() const
{
    const auto info = _agent ? _agent->getConnectionInfo() : QSharedPointer<XIMSSConnectionInfo>();
    return info ? info->getUserName() : QString();
}

bool HistoryReader::isStop() const
{
    QMutexLocker locker(&_lock);
    return _stopped;
}

bool HistoryReader::isFinishNewRead() const
{
    QMutexLocker locker(&_lock);
    return _newFinished;
}

bool HistoryReader::isFinishHistoryRead() const
{
    QMutexLocker locker(&_lock);
    return _historyFinished;
}

bool HistoryReader::isCutByTheConnection() const
{
    QMutexLocker locker(&_lock);
    return _cut;
}

// Only raises the flag. Requests already sent are not cancelled; their answers find the flag set
// and return without touching the dialog or the database.
void HistoryReader::stop()
{
    QMutexLocker locker(&_lock);
    _stopped = true;
}

// Called with the lock held. With finish set, both passes count as ended, which is what callers up
// the stack test to stop their work; no finished signal is sent, only error.
void HistoryReader::failDatabase(const QSqlError& sqlError, bool finish)
{
    if (finish) {
        _newFinished = true;
        _historyFinished = true;
    }
    const DBErrorInfo info(sqlError);
    const NotificationError notice(tr("Failed DB operation with chat history"), _dialog->getPeerName(), info);
    qCritical().noquote() << info.toQString();
    Q_EMIT error(notice);
}

// Sets the flags without a signal, so that the caller can first put its state in order and then
// choose what to emit.
void HistoryReader::finishBoth()
{
    _newFinished = true;
    _historyFinished = true;
}

bool HistoryReader::writeDialogRow()
{
    DialogsDbProvider dialogs(_database);
    return dialogs.update(_dialog);
}

void HistoryReader::initializeFromDb()
{
    const HistoryNotesDbProvider notes(_database);
    initializeFromDb(notes);
}

// Loads what the database already holds, without the server: the last note, then the notes still
// waiting to be met in the file. Errors are checked after each select, before its result reaches
// the dialog. They are reported with finish false, because no file reading is under way that would
// have to end.
void HistoryReader::initializeFromDb(const HistoryNotesDbProvider& notes)
{
    QMutexLocker locker(&_lock);
    if (_stopped) {
        qInfo() << "Already stopped!";
        return;
    }
    const auto last = notes.selectLastNote(_dialog->getPeerName());
    if (notes.isError()) {
        failDatabase(notes.lastError(), false);
        return;
    }
    _dialog->addNote(last);
    const auto skipped = notes.selectSkipedNotes(_dialog->getPeerName());
    if (notes.isError()) {
        failDatabase(notes.lastError(), false);
        return;
    }
    for (const auto& note : skipped) {
        _dialog->pushbackSkipHistoryReaderNote(note);
    }
    Q_EMIT blockLoaded(_dialog);
}

// Builds the callback for a finished request. The outcome is copied out of the transaction before
// the change of thread, so the posted work never uses the transaction itself. The reader may be
// deleted in the meantime, which is why the guarded pointer is tested again on arrival.
std::function<void(Transaction*)> HistoryReader::completionHandler(bool resolve)
{
    QPointer<HistoryReader> self(this);
    return [self, resolve](Transaction* transaction) {
        if (!transaction) {
            qWarning() << "Input argument equal nullptr!";
            return;
        }
        Completion completion;
        completion.resolve = resolve;
        completion.success = transaction->isSuccess();
        completion.code = transaction->responseCode();
        completion.text = transaction->responseText();
        if (!completion.success) {
            completion.info = TransactionErrorInfo(transaction);
        }
        onOwnThread(self, [self, completion]() {
            if (self) {
                self->onInternalTransactionFinish(completion);
            }
        });
    };
}

// Starts a reading and resets what was carried between blocks. The finished flags are not reset,
// so one object serves one reading.
void HistoryReader::update()
{
    QMutexLocker locker(&_lock);
    if (_stopped) {
        qInfo() << "Already stopped!";
        return;
    }
    // The waiting notes move from the dialog into this reading. Those whose lines are met are
    // taken off the list; the others go back through returnUnmatchedSkips().
    _skipList = _dialog->getSkipHistoryReaderNotes();
    _dialog->clearSkipHostoryReaderNotes();
    _newDataTail.clear();
    _historyHead.clear();
    _heldRecord.clear();
    _dropTailRecord = false;
    _dropHeadRecord = false;
    // A dialog at the default position has not been read yet: it starts at the file's end, so the
    // forward pass finds nothing and the whole text is read backwards.
    _startFromEnd = _dialog->getCurrentPosition() == Dialog::DefaultCurrentPosition;
    if (_agent && _agent->state() == Kestrune::Environment::XIMSSAgent::Authorized) {
        QPointer<HistoryReader> self(this);
        _agent->startTransaction(new tran_ResolveHistory(
            _dialog->getPeerName(),
            [self](QSharedPointer<InMsg_FileInfo> info) {
                onOwnThread(self, [self, info]() {
                    if (self) {
                        self->onFileInfoReceived(info);
                    }
                });
            },
            this, completionHandler(true)));
        return;
    }
    // Without an authorized agent nothing can be read. The reading ends at once, the waiting notes
    // are handed back first, and both signals tell listeners not to wait.
    finishBoth();
    returnUnmatchedSkips();
    Q_EMIT finishedHistoryReading();
    Q_EMIT finishedNewReading();
}

void HistoryReader::onFileInfoReceived(QSharedPointer<InMsg_FileInfo> info)
{
    QMutexLocker locker(&_lock);
    if (_stopped) {
        qInfo() << "Already stopped!";
        return;
    }
    qDebug() << "Received history data file info";
    qDebug().noquote() << QStringLiteral("Filename: \"%1\", Size: %2.").arg(info->filename()).arg(info->size());
    // A negative size must become 0 before the cast; as an unsigned number it would be huge and
    // the forward pass would ask for bytes that do not exist.
    const quint64 size = quint64(std::max<qint64>(0, info->size()));
    // For example, 5000 bytes read earlier against 3000 on the server now: the stored cursors no
    // longer describe this file.
    if (size < _dialog->getFileSize()) {
        // The file was cut or replaced (a server back from an older copy): what was read of it
        // is forgotten, and read again from its end. The user's notes still waiting to be sent
        // stay: they are in no file, and the replay sends them once this reading is done.
        _dialog->setCurrentPosition(Dialog::DefaultCurrentPosition);
        HistoryNotesDbProvider notes(_database);
        if (!notes.forgetReadHistory(_dialog->getPeerName())) {
            failDatabase(notes.lastError(), false);
            return;
        }
        DialogsDbProvider dialogs(_database);
        if (!dialogs.update(_dialog)) {
            failDatabase(dialogs.lastError(), false);
            return;
        }
        _dialog->clearNotes();
        _dialog->addNote(notes.selectLastNote(_dialog->getPeerName()));
        _startFromEnd = true;
    }
    _dialog->setFilename(info->filename());
    _serverFileSize = size;
    // Both cursors go to the end. With 25000 bytes, file size and position become 25000, so
    // nothing is new and the backward pass starts there. The position is an int, hence the clamp.
    if (_startFromEnd) {
        _dialog->setCurrentPosition(int(std::min<quint64>(size, quint64(std::numeric_limits<int>::max()))));
        _dialog->setFileSize(static_cast<unsigned long>(size));
        DialogsDbProvider dialogs(_database);
        if (!dialogs.update(_dialog)) {
            failDatabase(dialogs.lastError(), true);
        }
    }
}

void HistoryReader::onInternalTransactionFinish(const Completion& completion)
{
    QMutexLocker locker(&_lock);
    if (_stopped) {
        qInfo() << "Already stopped!";
        return;
    }
    // A database failure while the block was being stored has set both flags. The completion of
    // that same request must not ask for another block.
    if (_newFinished && _historyFinished) {
        return;
    }
    if (completion.resolve && !completion.success && completion.code == 599
        && completion.text == QLatin1String("file is not found")) {
        // No history file yet: it is made, with the dialog's kind, and there is nothing to read.
        const QString path = QStringLiteral("private/IM/") + _dialog->getPeerName() + QStringLiteral(".log");
        // The file is created before its attribute is written, since the attribute belongs to the
        // file.
        _agent->startTransaction(new Kestrune::Storage::tran_FileWrite(path));
        _agent->startTransaction(new Kestrune::Storage::tran_FileAttrWrite(path,
            QList<QPair<QString, QString>> {
                { QStringLiteral("chatType"), Dialog::chatTypeToString(_dialog->getType()) } },
            nullptr, {}));
        _dialog->setCurrentPosition(0);
        _dialog->setFileSize(0);
        _serverFileSize = 0;
        DialogsDbProvider dialogs(_database);
        if (!dialogs.update(_dialog)) {
            failDatabase(dialogs.lastError(), true);
            return;
        }
        // With both sizes and the position at 0, this call sends no request and goes straight
        // through both finishing branches, emitting both signals.
        readHelper();
        return;
    }
    // Reached after the resolve request and after each block alike; the cursors alone decide what
    // comes next.
    if (completion.success) {
        readHelper();
        return;
    }
    finishBoth();
    returnUnmatchedSkips();
    if (completion.info.isCutByTheConnection()) {
        // Not read, and nothing the user should hear of: the reading ends here, so that the
        // next connection starts another one, and the dialog is not taken for read.
        _cut = true;
        qInfo().noquote() << "The history of" << _dialog->getPeerName()
                          << "is read at the next connection:" << completion.info.toQString();
        // The cut flag is already set, so a slot can tell this end from a completed reading by
        // asking isCutByTheConnection(). The history signal is left out.
        Q_EMIT finishedNewReading();
        return;
    }
    const NotificationError notice(tr("Failed to read chat history"), _dialog->getPeerName(), completion.info);
    qCritical().noquote() << completion.info.toQString();
    Q_EMIT error(notice);
}

// Sends one request and moves no cursor. The cursor moves when the data is stored, and the next
// request follows from the completion.
void HistoryReader::startRead(qint64 position, qint64 length)
{
    qDebug().noquote() << QStringLiteral("Read history data from \"%1\". Position: %2, Length: %3")
                              .arg(_dialog->getFilename())
                              .arg(position)
                              .arg(length);
    QPointer<HistoryReader> self(this);
    _agent->startTransaction(new tran_ReadFile(
        _dialog->getFilename(), position, length,
        [self](QSharedPointer<InMsg_FileData> data) {
            onOwnThread(self, [self, data]() {
                if (self) {
                    self->onFileDataReceived(data);
                }
            });
        },
        this, completionHandler(false)));
}

// Chooses the next step from the cursors: a forward block, the end of the forward pass, a backward
// block, or the end of the reading. When the forward pass ends it goes on to the backward one in
// the same call.
void HistoryReader::readHelper()
{
    QMutexLocker locker(&_lock);
    if (_stopped) {
        qInfo() << "Already stopped!";
        return;
    }
    if (!_newFinished) {
        const quint64 fileSize = _dialog->getFileSize();
        // With 30000 bytes read and 45000 on the server, the requests are 10240 bytes from 30000
        // and then 4760 from 40240.
        if (fileSize < _serverFileSize) {
            startRead(qint64(fileSize), qint64(std::min<quint64>(_serverFileSize - fileSize, quint64(BlockSize))));
            return;
        }
        // These bytes were counted in the file size when their block arrived, so they are stored
        // without a cursor function.
        if (!_newDataTail.isEmpty()) {
            const QByteArray tail = _newDataTail;
            _newDataTail.clear();
            storeHistoryBlock(splitRecords(tail), true);
        }
        _newFinished = true;
        returnUnmatchedSkips();
        Q_EMIT finishedNewReading();
    }
    if (!_historyFinished) {
        const int position = _dialog->getCurrentPosition();
        if (position > 0) {
            // From position 25000 the blocks start at 14760, 4520 and 0; the last one is only 4520
            // bytes long, so no byte is read twice.
            const int start = position >= BlockSize ? position - int(BlockSize) : 0;
            startRead(start, position - start);
            return;
        }
        // The head lies before the held record in the file, so they are joined in that order.
        if (!_historyHead.isEmpty() || !_heldRecord.isEmpty()) {
            const QByteArray head = _historyHead + _heldRecord;
            _historyHead.clear();
            _heldRecord.clear();
            storeHistoryBlock(splitRecords(head), false);
        }
        _historyFinished = true;
        Q_EMIT finishedHistoryReading();
    }
}

QList<QByteArray> HistoryReader::splitRecords(const QByteArray& data)
{
    QList<QByteArray> records;
    int from = 0;
    while (from < data.size()) {
        // A last part without a line break runs to the end of the data. "a", two breaks and "b"
        // give the two records a and b.
        int end = data.indexOf(LineBreak, from);
        if (end < 0) {
            end = data.size();
        }
        if (end > from && end - from <= MaxRecordBytes) {
            records.append(data.mid(from, end - from));
        }
        from = end + LineBreak.size();
    }
    return records;
}

void HistoryReader::onFileDataReceived(QSharedPointer<InMsg_FileData> fileData)
{
    QMutexLocker locker(&_lock);
    if (_stopped) {
        qInfo() << "Already stopped!";
        return;
    }
    if (_dialog->getFilename().isEmpty()) {
        qInfo() << "Dialog object is not initialized, returning.";
        return;
    }
    const char* text = fileData->rawXml().getText();
    // The bytes as the server sent them: a character split between two blocks is joined
    // before the records are decoded.
    QByteArray data = text ? QByteArray(text) : QByteArray();
    if (data.isEmpty()) {
        qInfo() << "File is empty, returning.";
        return;
    }
    // The cursors move by the byte count the server reports, not by the length of the text
    // received.
    const qint64 slice = fileData->slice();
    bool rowWritten = false;
    // The same comparison as in readHelper(), so a block is handled in the direction in which it
    // was requested.
    if (quint64(_dialog->getFileSize()) < _serverFileSize) {
        if (_dropTailRecord) {
            // The rest of a record over the bound: skipped up to its end.
            const int end = data.indexOf(LineBreak);
            if (end < 0) {
                data.clear();
            } else {
                data.remove(0, end + LineBreak.size());
                _dropTailRecord = false;
            }
        }
        data.prepend(_newDataTail);
        _newDataTail.clear();
        // Unless the block reaches the end of the file, the text after its last line break may be
        // half a record. It is kept and put in front of the next block; with no break at all,
        // everything is kept.
        if (fileData->position() + slice != fileData->size()) {
            const int last = data.lastIndexOf(LineBreak);
            if (last < 0) {
                _newDataTail = data;
                data.clear();
            } else {
                _newDataTail = data.mid(last + LineBreak.size());
                data.truncate(last + LineBreak.size());
            }
            // The kept text grows with each block that has no line break. Past the bound it is
            // discarded, and the flag makes later blocks drop the rest of that record.
            if (_newDataTail.size() > MaxRecordBytes) {
                _newDataTail.clear();
                _dropTailRecord = true;
            }
        }
        // Run inside storeHistoryBlock(), so that the cursor changes together with the notes. The
        // lower limit of 0 keeps a negative count from turning into a huge unsigned one.
        const auto advance = [this, slice]() {
            _dialog->setFileSize(_dialog->getFileSize() + static_cast<unsigned long>(std::max<qint64>(0, slice)));
        };
        rowWritten = storeHistoryBlock(splitRecords(data), true, advance);
    } else {
        const int current = _dialog->getCurrentPosition();
        // The mirror of the forward case: going backwards, the earlier bytes of an oversized
        // record lie after this block's last line break, so that end is cut off.
        if (_dropHeadRecord) {
            const int last = data.lastIndexOf(LineBreak);
            if (last < 0) {
                data.clear();
            } else {
                data.truncate(last + LineBreak.size());
                _dropHeadRecord = false;
            }
        }
        // File order is this block, then the partial record it continues into, then the held
        // record.
        data.append(_historyHead);
        data.append(_heldRecord);
        _historyHead.clear();
        _heldRecord.clear();
        // A slice equal to the position means the block began at byte 0. Otherwise its first line
        // may have begun in an earlier block, so it is set aside with its line break, which keeps
        // it apart from what follows after joining.
        if (qint64(current) != slice) {
            const int first = data.indexOf(LineBreak);
            if (first < 0) {
                _historyHead = data;
                data.clear();
            } else {
                _historyHead = data.left(first + LineBreak.size());
                data.remove(0, first + LineBreak.size());
            }
        }
        QList<QByteArray> records = splitRecords(data);
        // The duplicate check compares a record only with the one before it in the same block.
        // Someone else's record at the front is therefore moved to the earlier block, where its
        // predecessor is.
        if (!records.isEmpty() && qint64(current) != slice) {
            const NotePointer first = createHistoryNote(records.first());
            if (first && !first->getFromMe()) {
                // Kept apart from the partial record: dropping an oversized one never takes it.
                _heldRecord = records.takeFirst() + LineBreak;
            }
        }
        if (_historyHead.size() > MaxRecordBytes) {
            _historyHead.clear();
            _dropHeadRecord = true;
        }
        const auto advance = [this, current, slice, &fileData]() {
            const int newPosition = int(std::max<qint64>(qint64(current) - slice, 0));
            qInfo().noquote() << QStringLiteral("Data received for chat '%1': data size: '%2', data slice: '%3', "
                                                "data position: '%4', current position: '%5', pos: '%6'.")
                                     .arg(_dialog->getPeerName())
                                     .arg(fileData->size())
                                     .arg(slice)
                                     .arg(fileData->position())
                                     .arg(current)
                                     .arg(newPosition);
            _dialog->setCurrentPosition(newPosition);
        };
        rowWritten = storeHistoryBlock(records, false, advance);
    }
    if (_newFinished && _historyFinished) {
        return; // a database failure ended the reading
    }
    // False comes only from the row update in storeHistoryBlock(), which has created the table
    // object, so the pointer is set here.
    if (!rowWritten) {
        failDatabase(_dialogsTable->lastError(), true);
        return;
    }
    Q_EMIT blockLoaded(_dialog);
}

// Works in a fixed order: parse and drop duplicates in file order, take out lines already shown
// live, write notes and cursor, commit, and only then change the dialog in memory and tell
// listeners.
bool HistoryReader::storeHistoryBlock(
    const QList<QByteArray>& records, bool isNew, const std::function<void()>& advanceCursor)
{
    QVector<NotePointer> kept;
    NotePointer previous;
    for (const QByteArray& record : records) {
        const NotePointer note = createHistoryNote(record);
        if (!note) {
            continue;
        }
        // A dropped note does not become the previous one; the alternation in the check relies on
        // this.
        if (checkDublicateMyMessageMulticat(note, previous)) {
            kept.append(note);
            previous = note;
        }
    }
    // Backward blocks are handed on newest first, so that across blocks the notes run steadily
    // from newer to older.
    if (!isNew) {
        std::reverse(kept.begin(), kept.end());
    }
    // One transaction and one prepared insert for the block's notes, on a table made once for
    // the reading: compiling the statement and making the column map for every note was most
    // of a block's cost.
    HistoryNotesDbProvider& notes = notesTable();
    QVector<NotePointer> added;
    // When no transaction could be started, the writes still go ahead and the commit below is left
    // out.
    const bool transaction = _database.transaction();
    for (const NotePointer& note : qAsConst(kept)) {
        if (!matchesSkipEntry(notes, note, isNew)) {
            added.append(note);
        }
        // Marking a skip entry can fail in the database and end the reading; the remaining notes
        // are then left alone.
        if (_newFinished && _historyFinished) {
            break;
        }
    }
    if (!(_newFinished && _historyFinished) && !added.isEmpty()) {
        if (!notes.insert(added)) {
            failDatabase(notes.lastError(), true);
            qWarning().noquote() << QStringLiteral("Can't insert new note %1").arg(added.first()->getText());
            // Emptied only after the log line has used the first note. Notes that were not stored
            // must reach neither the dialog nor the listeners.
            added.clear();
        }
    } else if (_newFinished && _historyFinished) {
        added.clear();
    }
    // The dialog's cursor past this block is written with the block's notes, in the same
    // transaction: a reading cut off between the two neither reads the block again nor
    // skips it, and the block costs one commit instead of two.
    bool rowWritten = true;
    if (advanceCursor) {
        advanceCursor();
        // After a failure the row is not written, so the stored cursor does not pass a block whose
        // notes are missing. The result stays true because that failure was already reported.
        if (!(_newFinished && _historyFinished)) {
            rowWritten = dialogsTable().update(_dialog);
        }
    }
    if (transaction) {
        _database.commit();
    }
    for (const NotePointer& note : qAsConst(added)) {
        _dialog->addNote(note);
        if (isNew) {
            _dialog->incUnreadMessage();
        }
    }
    // Sent even when the list is empty, for instance when the whole block consisted of lines shown
    // live.
    Q_EMIT addedNotes(_dialog, added);
    return rowWritten;
}

// Created on first use and kept, so that the error of a failed row write can still be read
// afterwards.
DialogsDbProvider& HistoryReader::dialogsTable()
{
    if (!_dialogsTable) {
        _dialogsTable = std::make_unique<DialogsDbProvider>(_database);
    }
    return *_dialogsTable;
}

HistoryNotesDbProvider& HistoryReader::notesTable()
{
    if (!_notes) {
        _notes = std::make_unique<HistoryNotesDbProvider>(_database);
    }
    return *_notes;
}

// In a multichat, drops the record that follows one of the user's own; the current note is used
// only for the log. For own A, copy A, own B, copy B: the first copy is dropped and clears the
// flag, A stays the previous note, B passes because the flag is clear and sets it again, and its
// copy is dropped.
bool HistoryReader::checkDublicateMyMessageMulticat(const NotePointer& current, const NotePointer& previous)
{
    Q_UNUSED(current)
    if (!previous || !_dialog.dynamicCast<Multichat>() || !previous->getFromMe() || !_duplicateState) {
        _duplicateState = true;
        return true;
    }
    qInfo().noquote() << QStringLiteral("Skip duplicate message %1 %2 in multichat %3")
                             .arg(current->getDateTime().toString(Qt::TextDate), current->getText(),
                                 _dialog->getPeerName());
    _duplicateState = false;
    return false;
}

bool HistoryReader::matchesSkipEntry(HistoryNotesDbProvider& notes, const NotePointer& note, bool isNew)
{
    note->setLoadedAsNew(isNew);
    // Lines shown live are looked for only among new lines; older ones are stored without a
    // comparison.
    if (!isNew) {
        return false;
    }
    // A line of a message that was shown live: only the entry it matches is taken off; any
    // other line is a message the client has not seen and is stored.
    for (int i = 0; i < _skipList.size(); ++i) {
        // Direction and text must be equal and the times at most 120 seconds apart, limit
        // included. Each entry takes off one line, so the same text sent twice needs two entries.
        // The entry is held by its own pointer and outlives its removal from the list.
        const NotePointer entry = _skipList.at(i);
        if (!entry || entry->getFromMe() != note->getFromMe() || entry->getText() != note->getText()
            || std::abs(entry->getDateTime().secsTo(note->getDateTime())) > SkipMatchSeconds) {
            continue;
        }
        _skipList.removeAt(i);
        entry->setSyncHistoryFile(true);
        qInfo().noquote() << QStringLiteral("Skip incoming/outcoming message %1").arg(entry->getText());
        if (!notes.update(entry)) {
            failDatabase(notes.lastError(), true);
        }
        // True even if the update failed: the line still belongs to the entry, and the caller sees
        // the failure in the finished flags.
        return true;
    }
    return false;
}

void HistoryReader::returnUnmatchedSkips()
{
    // Messages shown live whose lines this reading did not meet: a later reading looks for
    // them again.
    for (auto it = _skipList.crbegin(); it != _skipList.crend(); ++it) {
        // Walked from last to first so that adding each at the front restores the order: a and b
        // go back as b, then a.
        _dialog->pushfontSkipHistoryReaderNote(*it);
    }
    // Makes a second call do nothing, as when a backward block fails after the forward pass has
    // already returned the entries.
    _skipList.clear();
}

// Decodes a whole record at once, so no character is cut in two. A line that does not parse is
// logged and gives null, which callers must test.
HistoryReader::NotePointer HistoryReader::createHistoryNote(const QByteArray& record)
{
    const QString text = QString::fromUtf8(record);
    auto note = generateHistoryNote(text, userName(), _dialog->getPeerName());
    if (!note) {
        qWarning().noquote() << QStringLiteral("Can`t parse chat line ") + text;
    }
    return note;
}

// Needs no reader state, so a record can be parsed without an object; the names it cannot get from
// the line are passed in.
HistoryReader::NotePointer HistoryReader::generateHistoryNote(
    const QString& record, const QString& userName, const QString& peer)
{
    const QRegularExpressionMatch match = recordExpression().match(record);
    if (!match.hasMatch()) {
        return {};
    }
    auto note = NotePointer::create();
    const bool fromMe = match.captured(QStringLiteral("direction")) == QLatin1String(">");
    note->setFromMe(fromMe);
    if (fromMe) {
        note->setSender(userName);
    } else {
        QString name = unquoted(match.captured(QStringLiteral("username")).trimmed());
        const int open = name.indexOf(QLatin1Char('<'));
        if (open >= 0) {
            // Takes the part between the angle brackets and expects the closing one to be the last
            // character: in "Ann <ann>", 9 characters with the bracket at 4, it takes 3 from index
            // 5, giving "ann".
            name = name.mid(open + 1, name.size() - open - 2).trimmed();
        }
        note->setSender(name.isEmpty() ? peer : name);
    }
    // The outer quotes must go before the escapes are resolved. A text that is itself \"hi\" would
    // otherwise become "hi" in quotes and then lose them.
    QString text = unquoted(match.captured(QStringLiteral("text")));
    text.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    // A record is a single line, so a line break inside a message is written as \e and restored
    // here.
    text.replace(QStringLiteral("\\e"), QStringLiteral("\n"));
    note->setText(text);
    note->setDateTime(recordMoment(match.capturedRef(QStringLiteral("timestamp"))));
    note->setPeer(peer);
    // The note comes from the file itself, so it is marked as met there from the start and is not
    // left waiting for its line.
    note->setSyncHistoryFile(true);
    note->setObjectState(Kestrune::Environment::osSynced);
    return note;
}
