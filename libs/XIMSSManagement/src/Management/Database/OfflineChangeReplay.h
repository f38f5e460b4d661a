#pragma once

#include "OfflineChange.h"
#include "OfflineChangeCommand.h"
#include "OfflineChangesDbProvider.h"

#include <QHash>
#include <QSet>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVector>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

/// The rules that every module's journal of offline changes follows, for the replays and for
/// the commands that carry the rows out.
namespace OfflineJournal {

/// Whether a row is sent again: no error stored, or only a broken connection's (404, 499). Any
/// other stored error is a lasting refusal: the row stays with its error and its object in the
/// error state until the user acts, and no replay sends it again.
bool isReplayable(const OfflineChange& change);

/// @p rows in the order the user made the changes: by journal key, which the table hands out
/// increasing and never twice (AUTOINCREMENT), whatever order a select returned them in. A
/// change made again replaces its earlier row and so takes its place at the end.
void sortInUserOrder(QVector<QSharedPointer<OfflineChange>>& rows);

/// Runs @p steps in one database transaction on @p database: committed when they return true,
/// rolled back otherwise, so that either all of their writes stay or none. Inside a
/// transaction of the caller on that connection the steps join it and the caller commits;
/// steps that fail there undo only their own writes (a savepoint).
/// False when the steps failed (they report their own failures) or the commit failed; then
/// @p commitError, when given, receives the commit's error (and stays untouched otherwise).
bool commitTogether(QSqlDatabase database, const std::function<bool()>& steps, QSqlError* commitError = nullptr);

/// The booking of a success (or of a change the server turns out to hold already), in the
/// caller's transaction: the row leaves the journal and, when it was the last of its object,
/// @p markSynced puts the object in step with the server. False on a database failure: the
/// journal's own is in journal.lastError(); one of @p markSynced is reported by it.
bool bookSuccess(OfflineChangesDbProvider& journal, const QSharedPointer<OfflineChange>& change,
    const std::function<bool()>& markSynced);
/// The same for a caller that holds the number of the object's other rows (@p othersLeft,
/// read in the same transaction): no count of the journal is read.
bool bookSuccess(OfflineChangesDbProvider& journal, const QSharedPointer<OfflineChange>& change,
    const std::function<bool()>& markSynced, qint64 othersLeft);

/// The booking of a failure: the row keeps @p info (the last attempt's error), so that a lasting
/// refusal is not sent again and the views can say why. The row itself stays. False when the
/// row could not be written (journal.lastError()).
bool bookRefusal(
    OfflineChangesDbProvider& journal, const QSharedPointer<OfflineChange>& change, const TransactionErrorInfo& info);

/// Removes a row that has nothing left to send (its object is gone); false on a failure
/// (journal.lastError()).
bool dropRow(OfflineChangesDbProvider& journal, const QSharedPointer<OfflineChange>& change);

/// Logs a row whose command no factory rebuilds (an unknown name, unreadable parameters).
void logUnbuildable(const OfflineChange& change);

/// For crash tests: @p hook runs at the kill point of every change journalled from now on,
/// after the change's object has been written and before its journal row is, inside their one
/// transaction; a crash test ends the process there. Set before any command runs; empty (the
/// default) turns it off.
void setKillPoint(std::function<void()> hook);
/// The kill point between a change's two writes; does nothing unless a crash test set it.
void passKillPoint();

} // namespace OfflineJournal

/// The offline journal engine of a module: a registry from a command's stored name (the
/// journal's "Command" column) to the factory that rebuilds the command from its row and the
/// record it changes, and the one replay of a journal's rows that every module runs.
///
///     OfflineChangeReplay<CalendarEvent, EventCommand> replay;
///     replay.add("update", [this](const auto&, const auto& event) { return makeUpdate(event); });
///     ...
///     replay.replay(journal.selectByCalendar(name), journal, rules);
///
/// A replay takes the rows in the order the user made them and, for each: leaves a row whose
/// stored error is a lasting refusal, and one whose command is still under way; asks the module's rules for the row's
/// record and verdict (the record is gone: the row is dropped; a command of the row is still under way: it waits; the
/// server already holds the change: it is booked done); rebuilds the command through the registry, attaches the row to
/// it and runs it. The command then books its success or refusal on that row (OfflineJournal::bookSuccess,
/// bookRefusal). Database failures go to the rules' report and the replay goes on with the next row.
/// With Rules::inObjectOrder a row also waits, before its record is looked at, while an earlier
/// change of its object is still to be carried out, so that the changes of one object reach the
/// server in the order made whatever waits (a copy waiting for its destination holds the move
/// made after it), each naming what the one before it made.
///
/// @p Record is the type of the journalled objects (handled as QSharedPointer<Record>); a module
/// whose rows carry everything in their parameters uses OfflineChange itself and finds the
/// row as its record. @p Command is what the factories return, an OfflineChangeCommand.
///
/// Threads: an engine and its journal are used on the thread of the module's connection.
template <typename Record, typename Command = OfflineChangeCommand>
class OfflineChangeReplay
{
public:
    using Change = QSharedPointer<OfflineChange>;
    using RecordPointer = QSharedPointer<Record>;
    /// Rebuilds the command of @p row for @p record, not attached and not run; null when the
    /// row's parameters cannot be read (the row is left).
    using Factory = std::function<Command*(const Change& row, const RecordPointer& record)>;

    /// What a module says of a row whose record is present.
    enum class Verdict {
        Run, ///< rebuild and run it
        Wait, ///< leave it for a later replay (its command still runs, its folder is closed...)
        Drop, ///< remove it: it has nothing to send
        Done, ///< the server already holds the change: book it done without sending it
    };

    struct Rules
    {
        /// Whether a command of @p row is still under way (the user's own, or an earlier
        /// replay's): the row then waits, before its record is even looked at. Optional.
        std::function<bool(const OfflineChange& row)> busy;
        /// The record that @p row changes: null when it is gone (the row is dropped); nothing
        /// when it could not be read (the hook reports; the row waits). Required.
        std::function<std::optional<RecordPointer>(const OfflineChange& row)> find;
        /// The verdict on a row with its record; Run when not set.
        std::function<Verdict(const Change& row, const RecordPointer& record)> check;
        /// Puts the record in step with the server once its last row is booked done (Done).
        std::function<bool(const RecordPointer& record)> markSynced;
        /// Database failures of the replay's own steps.
        std::function<void(const QSqlError& error)> report;
        /// Keeps the changes of one object in the order they were made, whatever waits: a row
        /// waits while the journal holds an earlier row of its object that is still to be
        /// carried out (see waitsForEarlier()), so it goes only once that one is booked, and its
        /// record is read then, as that change left it (the server's UID, the uploaded file,
        /// the current name). Off unless set. A replay that sets it prepares its rows again
        /// when a command of it ends (replay() runs a chain of one object one row a pass).
        bool inObjectOrder = false;
    };

    /// What prepare() did with a row.
    enum class Outcome {
        Started, ///< its command came back, to be run
        Left, ///< left in the journal, not for this replay (a lasting refusal, a command under way, a
              ///< record that could not be read, a command that cannot be rebuilt)
        Waits, ///< left in the journal for a later step of this replay: the module's Wait, or an
               ///< earlier row of its object still to be carried out (Rules::inObjectOrder)
        Dropped, ///< removed: its record is gone or the module dropped it
        Done, ///< booked done without sending it
    };

    /// Registers the factory of the command stored under @p name; one line per command.
    void add(const QString& name, Factory factory) { m_factories.insert(name, std::move(factory)); }
    bool knows(const QString& name) const { return m_factories.contains(name); }

    /// One row's step: the command that replays @p row, rebuilt and attached but not run; null
    /// when the row is left, dropped or booked done.
    Command* prepare(const Change& row, OfflineChangesDbProvider& journal, const Rules& rules) const
    {
        return prepare(row, journal, rules, nullptr);
    }
    /// The same, telling in @p outcome (when given) what became of the row.
    Command* prepare(const Change& row, OfflineChangesDbProvider& journal, const Rules& rules, Outcome* outcome) const
    {
        Outcome step = Outcome::Left;
        Command* command = prepareRow(row, journal, rules, step);
        if (outcome) {
            *outcome = step;
        }
        return command;
    }

    /// Whether @p row waits for an earlier change of its object: the journal holds a row of the
    /// same object made before it that is still to be carried out, one sent again
    /// (OfflineJournal::isReplayable) whose command this registry rebuilds. A lasting refusal
    /// holds nothing back (the user acts on it), nor does a row no replay can carry out.
    /// Nothing when the journal could not be read (journal.lastError()).
    std::optional<bool> waitsForEarlier(const OfflineChange& row, const OfflineChangesDbProvider& journal) const
    {
        const auto earlier = journal.selectEarlier(row.iid(), row.id());
        if (journal.isError()) {
            return std::nullopt;
        }
        return std::any_of(earlier.cbegin(), earlier.cend(), [this](const Change& before) {
            return before && OfflineJournal::isReplayable(*before) && knows(before->command());
        });
    }

    /// The command of @p row for @p record through the registry, with the row attached; null
    /// (logged) for a name without a factory or parameters the factory cannot read.
    Command* rebuild(const Change& row, const RecordPointer& record) const
    {
        static_assert(
            std::is_base_of_v<OfflineChangeCommand, Command>, "A replayed command is an OfflineChangeCommand");
        if (!row) {
            return nullptr;
        }
        const auto factory = m_factories.constFind(row->command());
        Command* command = factory == m_factories.cend() ? nullptr : (*factory)(row, record);
        if (!command) {
            OfflineJournal::logUnbuildable(*row);
            return nullptr;
        }
        command->setOfflineChange(row);
        return command;
    }

    /// Replays @p rows in the order the user made them: every row's command is rebuilt first,
    /// then each runs, in that order (a command that ends at once, offline, finds the others
    /// made already). @p beforeRun sees the commands made, in that order, before the first
    /// runs (a caller that waits for them all connects to them there); each command's end then
    /// moves behind what the caller connected (OfflineChangeCommand::endAfterConnectedSlots()).
    void replay(QVector<Change> rows, OfflineChangesDbProvider& journal, const Rules& rules,
        const std::function<void(const QVector<Command*>&)>& beforeRun = {}) const
    {
        OfflineJournal::sortInUserOrder(rows);
        QVector<Command*> commands;
        for (const Change& row : qAsConst(rows)) {
            if (Command* command = prepare(row, journal, rules)) {
                commands.append(command);
            }
        }
        if (beforeRun) {
            beforeRun(commands);
        }
        for (Command* command : qAsConst(commands)) {
            command->endAfterConnectedSlots();
        }
        for (Command* command : qAsConst(commands)) {
            command->exec();
        }
    }

private:
    Command* prepareRow(const Change& row, OfflineChangesDbProvider& journal, const Rules& rules, Outcome& step) const
    {
        step = Outcome::Left;
        if (!row || !OfflineJournal::isReplayable(*row) || (rules.busy && rules.busy(*row))) {
            return nullptr;
        }
        if (rules.inObjectOrder) {
            const std::optional<bool> waits = waitsForEarlier(*row, journal);
            if (!waits) {
                if (rules.report) {
                    rules.report(journal.lastError());
                }
                step = Outcome::Waits;
                return nullptr;
            }
            if (*waits) {
                step = Outcome::Waits;
                return nullptr;
            }
        }
        const std::optional<RecordPointer> record = rules.find(*row);
        if (!record) {
            return nullptr;
        }
        if (record->isNull()) {
            drop(row, journal, rules);
            step = Outcome::Dropped;
            return nullptr;
        }
        switch (rules.check ? rules.check(row, *record) : Verdict::Run) {
        case Verdict::Wait:
            step = Outcome::Waits;
            return nullptr;
        case Verdict::Drop:
            drop(row, journal, rules);
            step = Outcome::Dropped;
            return nullptr;
        case Verdict::Done:
            bookDone(row, *record, journal, rules);
            step = Outcome::Done;
            return nullptr;
        case Verdict::Run:
            break;
        }
        Command* command = rebuild(row, *record);
        step = command ? Outcome::Started : Outcome::Left;
        return command;
    }

    static void drop(const Change& row, OfflineChangesDbProvider& journal, const Rules& rules)
    {
        if (!OfflineJournal::dropRow(journal, row) && rules.report) {
            rules.report(journal.lastError());
        }
    }
    static void bookDone(
        const Change& row, const RecordPointer& record, OfflineChangesDbProvider& journal, const Rules& rules)
    {
        QSqlError commitError;
        const bool booked = OfflineJournal::commitTogether(
            journal.database(),
            [&]() {
                return OfflineJournal::bookSuccess(
                    journal, row, [&]() { return rules.markSynced ? rules.markSynced(record) : true; });
            },
            &commitError);
        // A failure of markSynced is reported by it.
        const QSqlError failure = commitError.type() != QSqlError::NoError ? commitError : journal.lastError();
        if (!booked && rules.report && failure.type() != QSqlError::NoError) {
            rules.report(failure);
        }
    }

    QHash<QString, Factory> m_factories;
};

namespace OfflineJournal {

/// The usual find of a replay's rules: the row's object by its local key in @p table (a table
/// object whose key is the "IID" column), as a @p Record; a failed read goes to @p report.
/// The table must outlive the replay that uses the hook.
template <typename Record, typename Table>
auto findByKey(const Table& table, std::function<void(const QSqlError&)> report)
{
    return [&table, report = std::move(report)](const OfflineChange& row) -> std::optional<QSharedPointer<Record>> {
        const auto record = table.select(QList<QVariant> { row.iid() });
        if (table.isError()) {
            if (report) {
                report(table.lastError());
            }
            return std::nullopt;
        }
        return QSharedPointer<Record>(record);
    };
}

/// findByKey for a replay that reads the objects of @p rows (those of its rows it will look
/// up: a row it leaves before looking, as one under way, need not be read) in one select
/// first, instead of one select per row. Each object read is handed to the first row that
/// asks for it; a later row of the same object (one that runs after an earlier row was booked
/// done, say) and a row whose object the first read did not give read their own, as
/// findByKey does. A failed first read goes to @p report and leaves every row to its own
/// read. The table must outlive the replay that uses the hook, and the objects must not
/// change between this call and the replay's end (the replay prepares its rows at once).
/// @p keyOf gives an object's local key (the table's one key column) from the table's
/// pointer to it.
template <typename Record, typename Table, typename KeyOf>
auto findByKeyPrefetched(const Table& table, const QVector<QSharedPointer<OfflineChange>>& rows, KeyOf keyOf,
    std::function<void(const QSqlError&)> report)
{
    QVector<qint64> keys;
    QSet<qint64> seen;
    for (const auto& row : rows) {
        if (row && !seen.contains(row->iid())) {
            seen.insert(row->iid());
            keys.append(row->iid());
        }
    }
    auto read = std::make_shared<QHash<qint64, QSharedPointer<Record>>>();
    if (!keys.isEmpty()) {
        const auto objects = table.selectByKeys(keys);
        if (table.isError()) {
            if (report) {
                report(table.lastError());
            }
        } else {
            for (const auto& object : objects) {
                read->insert(qint64(keyOf(object)), QSharedPointer<Record>(object));
            }
        }
    }
    return [read, single = findByKey<Record>(table, std::move(report))](
               const OfflineChange& row) -> std::optional<QSharedPointer<Record>> {
        const QSharedPointer<Record> object = read->take(row.iid());
        return object ? std::optional<QSharedPointer<Record>>(object) : single(row);
    };
}

} // namespace OfflineJournal
