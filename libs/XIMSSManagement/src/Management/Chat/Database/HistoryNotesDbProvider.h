#pragma once

#include "Chat/DialogHistoryNote.h"
#include "Database/DbProvider.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

/// "HistoryHotes" of the account's "messenger" database: the notes of every dialog. Its
/// trigger negates the identifier of a note that is the newest of its peer, so that for one
/// peer IID descending is chronological order (oldest first). Times are stored in UTC, so
/// that the order survives changes of the user's zone and of daylight-saving time.
/// Every query passes the peer and the texts as bound values.
class HistoryNotesDbProvider : public DbProvider<Kestrune::Messenger::DialogHistoryNote>
{
public:
    explicit HistoryNotesDbProvider(const QSqlDatabase& database);
    ~HistoryNotesDbProvider() override;

    /// The table, its DateTime index and its trigger, each when missing.
    bool prepare() override;

    /// The peer's newest note (smallest IID); null when it has none.
    Pointer selectLastNote(const QString& peer) const;
    /// The peer's notes not yet met in the server's history file, oldest first.
    Vector selectSkipedNotes(const QString& peer) const;
    /// The newest note of every peer that has notes (one statement for all dialogs).
    Vector selectLastNotes() const;
    /// Every peer's notes not yet met in the server's history file, oldest first.
    Vector selectAllSkipedNotes() const;
    /// The peer's notes in @p objectState, oldest first: the replay sends them in the order
    /// the user wrote them.
    Vector selectObjectState(const QString& peer, int objectState) const;
    bool deleteDialogHistory(const QString& peer);
    /// Forgets what was read of the peer's history file, keeping the notes the user wrote and
    /// the server has not accepted yet (object state 1): they are the only copy of them.
    bool forgetReadHistory(const QString& peer);
    /// The searcher's window: at most one row (IID, DateTime, Text, its index in IID-descending
    /// order) of the peer's notes beyond @p iid in @p order whose text contains @p text (LIKE,
    /// every note for an empty text). An empty query on failure (logged).
    QSqlQuery selectRow(const QString& peer, const QString& text, int iid, Qt::SortOrder order) const;

    static const QString& triggerStatement();
};
