#pragma once

// The search of the storage tree by name: an entry matches when its name (the last path
// component) contains the pattern, letter case ignored. StorageFileFinder runs as a task on
// a thread pool and reports each match on its future as it is found; it can be cancelled at
// any time and works on copies of the child lists, so the tree may change meanwhile. The
// blocking variants search on the caller's thread. SimpleStorageFileFinder is the views'
// front: one search at a time, each match announced on the GUI thread.

#include "Storage/StorageBase.h"

#include <QException>
#include <QFutureInterface>
#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QRecursiveMutex>
#include <QRunnable>
#include <QSharedPointer>

#include <stdexcept>

class QThreadPool;

enum class StorageFindMode { None = 0, Recursive = 1, NotRecursive = 2 };

/// Why a search could not run, reported on its future.
class StorageFileFinderException : public QException
{
public:
    explicit StorageFileFinderException(const QString& message);
    explicit StorageFileFinderException(const std::runtime_error& error);

    void raise() const override { throw *this; }
    StorageFileFinderException* clone() const override { return new StorageFileFinderException(*this); }
    const std::runtime_error& error() const { return m_error; }

private:
    std::runtime_error m_error;
};

class StorageFileFinder : public QFutureInterface<QSharedPointer<Kestrune::Storage::StorageBase>>, public QRunnable
{
public:
    using Entry = QSharedPointer<Kestrune::Storage::StorageBase>;
    using Folder = QSharedPointer<Kestrune::Storage::StorageFileDir>;

    StorageFileFinder();
    StorageFileFinder(Folder root, const QString& pattern, StorageFindMode mode = StorageFindMode::None);

    void setRoot(Folder root);
    /// An entry that is not a folder clears the root.
    void setRoot(Entry root);
    void setPattern(const QString& pattern);
    void setMode(StorageFindMode mode);
    Folder root() const;
    QString pattern() const;
    StorageFindMode mode() const;

    /// Starts the search on Qt's global thread pool.
    QFuture<Entry> start();
    QFuture<Entry> start(QThreadPool* pool);
    void run() override;

    static QList<Entry> findBlocking(Folder root, const QString& pattern, StorageFindMode mode);
    static QList<Entry> findRecursivelyBlocking(Folder root, const QString& pattern);
    static QList<Entry> findNotRecursivelyBlocking(Folder root, const QString& pattern);

private:
    static bool matches(const Entry& entry, const QString& pattern);
    void refuse(const QString& message);
    /// Whether the search was cancelled (run() then reports its end).
    bool stopIfCancelled();
    void test(const Entry& entry, const QString& pattern);
    void searchFlat(const Folder& root, const QString& pattern);
    void searchRecursively(const Folder& root, const QString& pattern);

    mutable QRecursiveMutex m_fieldsMutex;
    Folder m_root;
    QString m_pattern;
    StorageFindMode m_mode = StorageFindMode::None;
    int m_lastResult = -1;
};

class SimpleStorageFileFinder : public QObject
{
    Q_OBJECT

public:
    explicit SimpleStorageFileFinder(QObject* parent = nullptr);
    ~SimpleStorageFileFinder() override;

    /// Ends the running search and starts one below @p root; refused arguments keep the
    /// running search.
    void start(QSharedPointer<Kestrune::Storage::StorageBase> root, const QString& pattern, StorageFindMode mode);
    bool isFinished() const;

Q_SIGNALS:
    void nextResult(QSharedPointer<Kestrune::Storage::StorageBase> entry);
    /// The search has ended, also after a cancellation.
    void findFinished();

private Q_SLOTS:
    void onResultReadyAt(int index);

private:
    void endCurrent();

    StorageFileFinder* m_finder = nullptr;
    QFutureWatcher<QSharedPointer<Kestrune::Storage::StorageBase>>* m_watcher = nullptr;
};
