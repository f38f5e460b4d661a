#pragma once

// The table "SyncJournal": the spans of each chat's history that the missed-history
// synchroniser planned and fetched, unique by chat, start and end (writing a span again
// replaces its row). Used on the chat database's worker only.

#include "ChatV2/Ids.h"
#include "Database/DbProvider.h"
#include "Forms/ChatV2/Database/SyncRange.h"

#include <QSqlDatabase>

class SyncRangeDbProvider : public DbProvider<SyncRange>
{
public:
    explicit SyncRangeDbProvider(QSqlDatabase database);
    ~SyncRangeDbProvider() override;

    /// Deletes the first range's chat's rows whose start is any of the starts and whose end is
    /// any of the ends (not only the exact pairs). An empty vector is reported and deletes
    /// nothing.
    bool remove(const QVector<QSharedPointer<SyncRange>>& ranges);
    bool remove(QSharedPointer<SyncRange> range);
    /// Every span of the chat.
    bool remove(const QString& name);
    /// The chat's spans, highest start first; an empty name is reported and reads nothing.
    QVector<QSharedPointer<SyncRange>> select(const ChatV2::ChatName& name);
};
