#pragma once

// Stand-in of the storage search, reduced to what the storage picker uses: a name search
// below a folder on a pool thread. The storage file finder replaces it.

#include "Storage/StorageBase.h"

#include <QObject>
#include <QSharedPointer>

#include <atomic>
#include <memory>

enum class StorageFindMode { None = 0, Recursive = 1, DirectOnly = 2 };

/// Finds the entries below a folder whose names contain a text, ignoring case, on a pool
/// thread, and reports each on the GUI thread. A new start or the destructor stops the
/// search that runs.
class SimpleStorageFileFinder : public QObject
{
    Q_OBJECT

public:
    explicit SimpleStorageFileFinder(QObject* parent = nullptr);
    ~SimpleStorageFileFinder() override;

    void start(QSharedPointer<Kestrune::Storage::StorageBase> root, const QString& pattern, StorageFindMode mode);
    void stop();

Q_SIGNALS:
    void nextResult(QSharedPointer<Kestrune::Storage::StorageBase> entry);
    /// The search has looked at every entry (not emitted for a stopped search).
    void finished();

private:
    std::shared_ptr<std::atomic<bool>> m_stopped;
    std::shared_ptr<QObject> m_relay;
};
