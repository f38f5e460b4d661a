#pragma once

// The sync journal from the GUI thread (see AsyncFront.h). The database service keeps this
// front for its whole life and hands it to the missed-history synchronisers.

#include "Forms/ChatV2/Database/AsyncFront.h"
#include "Forms/ChatV2/Database/SyncRangeDbProvider.h"

#include <QFuture>
#include <QList>
#include <QSqlDatabase>

class QThreadPool;

class SyncJournalDbProviderAsync
{
public:
    SyncJournalDbProviderAsync(QSqlDatabase database, QThreadPool* pool);
    ~SyncJournalDbProviderAsync();

    SyncJournalDbProviderAsync(const SyncJournalDbProviderAsync&) = delete;
    SyncJournalDbProviderAsync& operator=(const SyncJournalDbProviderAsync&) = delete;

    /// The chat's spans, highest start first.
    QFuture<QList<SyncRange>> select(const QString& name) const;
    QFuture<bool> upsert(const SyncRange& range);
    QFuture<bool> upsert(const QList<SyncRange>& ranges);
    QFuture<bool> remove(const SyncRange& range);
    QFuture<bool> remove(const QList<SyncRange>& ranges);
    QFuture<bool> remove(const QString& name);
    /// Deletes the rows of @p removed and writes @p merged, committed together: a process that
    /// stops in between leaves the journal as it was, never without the chat's rows.
    QFuture<bool> replace(const QList<SyncRange>& removed, const SyncRange& merged);

private:
    ChatDatabase::SingleProviderFront<SyncRangeDbProvider> m_front;
};
