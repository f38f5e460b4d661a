#pragma once

#include <QMetaType>
#include <QString>

/// One span of a chat's history in the sync journal: the message ids from start up to end, and
/// whether its messages have been fetched and stored.
struct SyncRange
{
    QString name;
    qint64 start = 0;
    qint64 end = 0;
    bool synced = false;

    bool operator==(const SyncRange& other) const
    {
        return name == other.name && start == other.start && end == other.end && synced == other.synced;
    }
};

Q_DECLARE_METATYPE(SyncRange)
