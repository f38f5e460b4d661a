#pragma once

#include "Utils/IEntryIterator.h"

#include <QDir>
#include <QDirIterator>
#include <QMutex>
#include <atomic>

/// The walk shared by the folder and file iterators. Configuration and the
/// walk take one mutex, and start() holds it for the whole walk: the handles
/// must therefore not call the iterator's setters or getters (they would wait
/// for the walk they are part of). stop() and isStop() take no lock and may be
/// called from anywhere, the handles included; the walk sees the request before
/// its next entry.
class EntryIterator : public IEntryIterator
{
public:
    EntryIterator();

    /// Refuses, with a warning, an empty path or one that is not an existing folder.
    void setRootPath(const QString& path) override;
    QString rootPath() const override;
    /// Refuses, with a warning, an empty handle.
    void setHandle(Handle&& handle) override;
    /// Replaces the acceptance test (by default defaultEntryValid()); refuses an empty one.
    void setEntryValidHandle(EntryValidHandle&& handle);

    void setIteratorFlags(QDirIterator::IteratorFlags flags);
    QDirIterator::IteratorFlags iteratorFlags() const;
    /// Accepts filters that contain every flag of defaultFilters(); refuses others with a warning.
    void setFilters(QDir::Filters filters);
    QDir::Filters filters() const;

    void setStop(bool stop);
    void stop() override;
    bool isStop() const override;

    /// Walks the tree below the root with the current filters and flags and
    /// hands each entry that the acceptance test takes to the handle.
    void start() override;

protected:
    virtual bool defaultEntryValid(const QFileInfo& info) const = 0;
    virtual QDir::Filters defaultFilters() const = 0;
    virtual QDirIterator::IteratorFlags defaultIteratorFlags() const = 0;

    /// Called by the constructors of the concrete iterators.
    void resetToDefaults();

private:
    /// Replaces @p current under the mutex; refuses an empty @p handle with a warning.
    template <typename Callback>
    void replaceHandle(Callback& current, Callback&& handle);

    mutable QMutex m_mutex;
    QDirIterator::IteratorFlags m_flags = QDirIterator::NoIteratorFlags;
    QDir::Filters m_filters = QDir::NoFilter;
    QString m_rootPath;
    Handle m_handle;
    EntryValidHandle m_entryValid;
    std::atomic_bool m_stop { false };
};
