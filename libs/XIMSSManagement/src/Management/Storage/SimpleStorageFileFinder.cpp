/*
 * Walks a storage folder on a pool thread and hands the matching entries back through queued calls
 * on the thread that called start(). Finder, worker and queued calls share one stop flag per
 * search: stop() sets it, and both the walk and each delivery look at it. stop() does not wait, so
 * a worker may still be running for a while after it returns.
 */
#include "Storage/SimpleStorageFileFinder.h"

#include <QDebug>
#include <QPointer>
#include <QThreadPool>

#include <functional>

using Kestrune::Storage::StorageBase;
using Kestrune::Storage::StorageFileDir;

SimpleStorageFileFinder::SimpleStorageFileFinder(QObject* parent)
    : QObject(parent)
{
}

SimpleStorageFileFinder::~SimpleStorageFileFinder()
{
    stop();
}

void SimpleStorageFileFinder::stop()
{
    if (m_stopped) {
        *m_stopped = true;
    }
    // Only the finder's own shares go here; a worker still running keeps flag and relay alive
    // through its captured copies.
    m_stopped.reset();
    m_relay.reset();
}

namespace {
void findBelow(const QSharedPointer<StorageBase>& folder, const QString& pattern, bool recursive,
    const std::atomic<bool>& stopped, const std::function<void(QSharedPointer<StorageBase>)>& report)
{
    const auto dir = folder.dynamicCast<StorageFileDir>();
    if (!dir) {
        return;
    }
    for (const QSharedPointer<StorageBase>& entry : dir->getChildren()) {
        if (stopped) {
            return;
        }
        if (entry->name().contains(pattern, Qt::CaseInsensitive)) {
            report(entry);
        }
        // With the pattern "rep", a folder "Reports" holding "a.txt" and "Rep1.doc" is reported
        // itself and then, if recursive, so is "Rep1.doc".
        if (recursive && entry->isDir()) {
            findBelow(entry, pattern, recursive, stopped, report);
        }
    }
}
} // namespace

void SimpleStorageFileFinder::start(QSharedPointer<StorageBase> root, const QString& pattern, StorageFindMode mode)
{
    // Runs before the argument checks, so a refused call also ends the search in progress.
    stop();
    if (!root || !root->isDir()) {
        qWarning() << "Input argument 'root' is null or not a folder!";
        return;
    }
    if (pattern.isEmpty()) {
        qWarning() << "Input argument 'pattern' is empty!";
        return;
    }
    if (mode == StorageFindMode::None) {
        qWarning() << "Input argument 'mode' is none!";
        return;
    }
    // Each search needs a flag of its own: setting a shared one back to false would revive
    // deliveries of the search just stopped.
    auto stopped = std::make_shared<std::atomic<bool>>(false);
    // Results travel through a relay object of the GUI thread that lives as long as either
    // side needs it, so the worker never posts to a finder that is gone.
    std::shared_ptr<QObject> relay(new QObject, [](QObject* object) { object->deleteLater(); });
    m_stopped = stopped;
    m_relay = relay;
    QPointer<SimpleStorageFileFinder> self(this);
    const bool recursive = mode == StorageFindMode::Recursive;
    QThreadPool::globalInstance()->start([root, pattern, recursive, stopped, relay, self]() {
        findBelow(root, pattern, recursive, *stopped, [&](QSharedPointer<StorageBase> entry) {
            QMetaObject::invokeMethod(
                relay.get(),
                [self, stopped, entry]() {
                    if (self && !*stopped) {
                        Q_EMIT self->nextResult(entry);
                    }
                },
                Qt::QueuedConnection);
        });
        // Posted to the same relay after the results, so it is delivered after them. A stopped
        // walk gets here too; the flag then suppresses the signal.
        QMetaObject::invokeMethod(
            relay.get(),
            [self, stopped]() {
                if (self && !*stopped) {
                    Q_EMIT self->finished();
                }
            },
            Qt::QueuedConnection);
    });
}
