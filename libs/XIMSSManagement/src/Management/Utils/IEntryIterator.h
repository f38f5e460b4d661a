#pragma once

#include <QFileInfo>
#include <QString>
#include <functional>

/// Walks a folder tree and hands every accepted entry to a callback.
class IEntryIterator
{
public:
    /// Called for each accepted entry.
    using Handle = std::function<void(const QFileInfo&)>;
    /// Decides whether an entry is accepted.
    using EntryValidHandle = std::function<bool(const QFileInfo&)>;

    virtual ~IEntryIterator() = default;

    virtual void setRootPath(const QString& path) = 0;
    virtual QString rootPath() const = 0;
    virtual void setHandle(Handle&& handle) = 0;
    /// Walks the tree on the caller's thread.
    virtual void start() = 0;
    /// Asks a running walk to end before its next entry; callable from any thread.
    virtual void stop() = 0;
    virtual bool isStop() const = 0;
};
