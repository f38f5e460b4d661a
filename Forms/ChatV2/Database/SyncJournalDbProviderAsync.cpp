/*
 * Runs the sync journal's reads and writes through the front and returns futures for their
 * results. Each job captures its arguments by value, since it may run after the caller's objects
 * are gone, and converts between plain lists and shared rows inside the job. Replacing several
 * spans by a merged one is a single job with its own transaction.
 */
#include "SyncJournalDbProviderAsync.h"

#include "Forms/ChatV2/Database/SharedPointerUtils.h"

#include "LibCore/DatabaseTransaction.h"

SyncJournalDbProviderAsync::SyncJournalDbProviderAsync(QSqlDatabase database, QThreadPool* pool)
    : m_front(database, pool)
{
}

SyncJournalDbProviderAsync::~SyncJournalDbProviderAsync()
{
    m_front.release(false);
}

QFuture<QList<SyncRange>> SyncJournalDbProviderAsync::select(const QString& name) const
{
    return m_front.run(
        [name](SyncRangeDbProvider& provider) { return SharedPointerUtils::Unwrap(provider.select(name)); });
}

QFuture<bool> SyncJournalDbProviderAsync::upsert(const SyncRange& range)
{
    // The explicit list type selects the overload below; a bare range would call this method
    // again.
    return upsert(QList<SyncRange> { range });
}

QFuture<bool> SyncJournalDbProviderAsync::upsert(const QList<SyncRange>& ranges)
{
    return m_front.run(
        [ranges](SyncRangeDbProvider& provider) { return provider.replace(SharedPointerUtils::Wrap(ranges)); }, false);
}

QFuture<bool> SyncJournalDbProviderAsync::remove(const SyncRange& range)
{
    return m_front.run(
        [range](SyncRangeDbProvider& provider) { return provider.remove(QSharedPointer<SyncRange>::create(range)); },
        false);
}

QFuture<bool> SyncJournalDbProviderAsync::remove(const QList<SyncRange>& ranges)
{
    return m_front.run(
        [ranges](SyncRangeDbProvider& provider) { return provider.remove(SharedPointerUtils::Wrap(ranges)); }, false);
}

QFuture<bool> SyncJournalDbProviderAsync::remove(const QString& name)
{
    return m_front.run([name](SyncRangeDbProvider& provider) { return provider.remove(name); }, false);
}

QFuture<bool> SyncJournalDbProviderAsync::replace(const QList<SyncRange>& removed, const SyncRange& merged)
{
    return m_front.run(
        [removed, merged](SyncRangeDbProvider& provider) {
            // Removal comes before the write because the merged span may have the key of a removed
            // one: if 0 to 10 is replaced by 0 to 10 now synced, deleting last would take the new
            // row away. An empty list skips the removal, which asserts on it.
            LibCore::DatabaseTransaction transaction(provider.database());
            const bool ok = (removed.isEmpty() || provider.remove(SharedPointerUtils::Wrap(removed)))
                && provider.replace(QSharedPointer<SyncRange>::create(merged));
            transaction.setShouldCommit(ok);
            // end() stands first so that it also runs when a step failed; the result is true only
            // if both the steps and the ending succeeded.
            return transaction.end() && ok;
        },
        false);
}
