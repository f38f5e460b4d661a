#pragma once

// Checkpoints of the local databases' write-ahead logs, on a thread of their own.
//
// SQLite copies a database's log back into the database file (a checkpoint, with a sync of
// the disk before and after) inside the commit that lets the log pass 1,000 pages: on
// whichever thread commits, the GUI thread or a worker, which then waits for the disk for
// milliseconds. A connection given to watch() asks the checkpointer's thread instead: the
// commit returns at once, and that thread copies back what it can on a connection of its own
// to the same file, without waiting for anybody (a passive checkpoint: readers and the next
// writer go on meanwhile).
//
// What a commit makes durable does not change: a commit is in the log when it returns, and a
// crash or a kill at any moment, in a checkpoint or not, leaves the database with every commit
// the log holds (SQLite replays the log when the file is next opened).

#include <QByteArray>

#include <functional>

struct sqlite3;

namespace WalCheckpointer {

/// The log's length in pages from which a commit asks for a checkpoint (SQLite's own).
constexpr int PagesBeforeCheckpoint = 1000;
/// A log this long is copied back by the committing connection itself, as SQLite would: the
/// bound on the log while the checkpointer cannot keep up (or cannot open the file).
constexpr int PagesBeforeOwnCheckpoint = 10 * PagesBeforeCheckpoint;

/// Replaces the checkpoints that @p handle's commits would run themselves by requests to the
/// checkpointer's thread (up to PagesBeforeOwnCheckpoint). Call it on the connection's thread
/// once it is open; a connection whose database is not in WAL mode is not affected.
void watch(sqlite3* handle);

/// For tests: @p observer runs on the checkpointer's thread after each checkpoint, with the
/// database file, the log's length in pages and the pages copied back (-1 for both when the
/// file could not be opened). Empty (the default) turns it off. Once it returns, no call of the
/// observer before is under way or follows, so that one may go; not to be called by an observer.
void setObserver(std::function<void(const QByteArray& file, int logPages, int copiedPages)> observer);

} // namespace WalCheckpointer
