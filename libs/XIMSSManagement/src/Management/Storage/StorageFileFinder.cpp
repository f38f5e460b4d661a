/*
 * Searches the storage tree by name, either as a pool task that reports matches through a future
 * or directly on the caller's thread in the static functions. StorageFileFinder is runnable and
 * future interface in one: start() queues the object itself, run() copies the fields and walks the
 * tree, and test() reports the hits. SimpleStorageFileFinder owns one finder and one watcher and
 * turns the watcher's events into its own signals. A finder may be deleted only after its future
 * has finished, because until then a pool thread may still be working in it.
 */
#include "Storage/StorageFileFinder.h"

#include "LibAssertion/ArgumentWarning.h"

#include <QMutexLocker>
#include <QThreadPool>
#include <QVector>

using Kestrune::Storage::StorageBase;
using Kestrune::Storage::StorageFileDir;

// The text is kept as UTF-8 bytes, since std::runtime_error holds a plain byte string; read what()
// back as UTF-8.
StorageFileFinderException::StorageFileFinderException(const QString& message)
    : m_error(message.toUtf8().toStdString())
{
}

StorageFileFinderException::StorageFileFinderException(const std::runtime_error& error)
    : m_error(error)
{
}

StorageFileFinder::StorageFileFinder()
{
    // The pool must not delete the task when run() returns: this object also carries the future's
    // state, and its owner still asks it isFinished() and deletes it.
    setAutoDelete(false);
}

StorageFileFinder::StorageFileFinder(Folder root, const QString& pattern, StorageFindMode mode)
    : m_root(root)
    , m_pattern(pattern)
    , m_mode(mode)
{
    setAutoDelete(false);
}

void StorageFileFinder::setRoot(Folder root)
{
    QMutexLocker locker(&m_fieldsMutex);
    // A null root is refused and the earlier root stays in force.
    if (!root) {
        LibAssertion::warnInputArgument("value", "' is null!");
        return;
    }
    m_root = root;
}

void StorageFileFinder::setRoot(Entry root)
{
    QMutexLocker locker(&m_fieldsMutex);
    if (!root) {
        LibAssertion::warnInputArgument("value", "' is null!");
        return;
    }
    // The cast gives null for an entry that is not a folder, so unlike a null argument such an
    // entry replaces the earlier root, and a later run() ends with "Root element is null!".
    m_root = root.dynamicCast<StorageFileDir>();
}

void StorageFileFinder::setPattern(const QString& pattern)
{
    QMutexLocker locker(&m_fieldsMutex);
    if (pattern.isEmpty()) {
        LibAssertion::warnInputArgument("value", "' is empty!");
        return;
    }
    m_pattern = pattern;
}

void StorageFileFinder::setMode(StorageFindMode mode)
{
    QMutexLocker locker(&m_fieldsMutex);
    if (mode == StorageFindMode::None) {
        LibAssertion::warnInputArgument("value", "' is not valid!");
        return;
    }
    m_mode = mode;
}

StorageFileFinder::Folder StorageFileFinder::root() const
{
    QMutexLocker locker(&m_fieldsMutex);
    return m_root;
}

QString StorageFileFinder::pattern() const
{
    QMutexLocker locker(&m_fieldsMutex);
    return m_pattern;
}

StorageFindMode StorageFileFinder::mode() const
{
    QMutexLocker locker(&m_fieldsMutex);
    return m_mode;
}

QFuture<StorageFileFinder::Entry> StorageFileFinder::start()
{
    return start(QThreadPool::globalInstance());
}

// Queues this object on the pool and returns the future of its results. The fields mutex is held
// until the return, and run() begins with root(), which needs the same mutex, so the search cannot
// overtake this method and finish while it is still using the object.
QFuture<StorageFileFinder::Entry> StorageFileFinder::start(QThreadPool* pool)
{
    QMutexLocker locker(&m_fieldsMutex);
    if (!pool) {
        LibAssertion::warnInputArgument("pool", "' equal nullptr!");
        // A null pool gives a future that is already cancelled and finished, so a caller who waits
        // on it comes back at once. The finder's own future is not touched.
        QFutureInterface<Entry> refused;
        refused.reportStarted();
        refused.reportCanceled();
        refused.reportFinished();
        return refused.future();
    }
    // With the pool and the runnable known to the future, a thread that waits for the end can take
    // a task that is still queued and run it itself instead of waiting for a free pool thread.
    setThreadPool(pool);
    setRunnable(this);
    // Reported before the task is queued, so the returned future already counts as running while
    // the task waits for its turn.
    reportStarted();
    QFuture<Entry> future = this->future();
    pool->start(this, 0);
    return future;
}

// A null entry never matches, which lets callers pass children unchecked. The pattern "rep"
// matches "Annual Report.txt". An empty pattern would match every entry that is not null; run()
// turns it away beforehand.
bool StorageFileFinder::matches(const Entry& entry, const QString& pattern)
{
    return entry && entry->name().contains(pattern, Qt::CaseInsensitive);
}

void StorageFileFinder::refuse(const QString& message)
{
    setProgressValue(0);
    // The exception has to come before reportFinished(), since a finished future takes no more
    // reports. Whoever waits for the future gets it thrown.
    reportException(StorageFileFinderException(message));
    reportFinished();
}

// Does not finish the future itself: the walk returns to run(), whose reportFinished() is then the
// single end of the search. Cancelling therefore takes effect between two entries, not in the
// middle of one.
bool StorageFileFinder::stopIfCancelled()
{
    if (!isCanceled()) {
        return false;
    }
    setProgressValue(progressMinimum());
    return true;
}

void StorageFileFinder::test(const Entry& entry, const QString& pattern)
{
    if (matches(entry, pattern)) {
        // The index grows before use, so from -1 the first match is stored at 0, the second at 1,
        // without gaps. The watcher hands the same index to onResultReadyAt().
        reportResult(entry, ++m_lastResult);
    }
}

void StorageFileFinder::run()
{
    // The search works on these copies; a setter called from here on changes nothing in the
    // running search.
    const Folder folder = root();
    const QString text = pattern();
    const StorageFindMode how = mode();
    if (isCanceled()) {
        refuse(QStringLiteral("Arleady canceled!"));
        return;
    }
    if (!folder) {
        refuse(QStringLiteral("Root element is null!"));
        return;
    }
    if (text.isEmpty()) {
        refuse(QStringLiteral("Pattern is empty!"));
        return;
    }
    if (how == StorageFindMode::None) {
        refuse(QStringLiteral("Current find flag is not valid!"));
        return;
    }
    m_lastResult = -1;
    if (how == StorageFindMode::Recursive) {
        searchRecursively(folder, text);
    } else if (how == StorageFindMode::NotRecursive) {
        searchFlat(folder, text);
    }
    // The last thing this object does: whoever waits for the end may delete it at once (the
    // search front does, and makes the next finder, often at the same address).
    reportFinished();
}

void StorageFileFinder::searchFlat(const Folder& root, const QString& pattern)
{
    const QVector<Entry> children = root->getChildren();
    // A root without children is tested itself, as a search of one step. When it has children, the
    // root's own name is not tested.
    if (children.isEmpty()) {
        setProgressRange(0, 1);
        setProgressValue(0);
        test(root, pattern);
        setProgressValue(1);
        return;
    }
    setProgressRange(0, children.size());
    setProgressValue(0);
    int tested = 0;
    for (const Entry& child : children) {
        if (stopIfCancelled()) {
            return;
        }
        // A null child is skipped and not counted as a step.
        if (!child) {
            continue;
        }
        test(child, pattern);
        setProgressValue(++tested);
    }
}

// Tests every entry below the root, folders included, using a stack of its own instead of calling
// itself, so a deep tree does not use up the thread's call stack. With the folders A and B below
// the root, A and B are tested first; then B, pushed last, is taken first, and its contents and
// subfolders are done before those of A.
void StorageFileFinder::searchRecursively(const Folder& root, const QString& pattern)
{
    const QVector<Entry> children = root->getChildren();
    if (children.isEmpty()) {
        test(root, pattern);
        return;
    }
    QVector<Folder> stack;
    setProgressRange(0, children.size());
    setProgressValue(0);
    int handled = 0;
    for (const Entry& child : children) {
        if (stopIfCancelled()) {
            return;
        }
        if (!child) {
            continue;
        }
        setProgressValue(++handled);
        if (const auto folder = child.dynamicCast<StorageFileDir>()) {
            stack.append(folder);
        }
        test(child, pattern);
    }
    setProgressValue(progressMinimum());
    while (!stack.isEmpty()) {
        if (stopIfCancelled()) {
            return;
        }
        const Folder folder = stack.takeLast();
        const QVector<Entry> below = folder->getChildren();
        if (below.isEmpty()) {
            continue;
        }
        // Progress is counted per folder, because the size of the whole tree is not known
        // beforehand: the range starts again with each folder that has children.
        setProgressRange(0, below.size());
        setProgressValue(0);
        handled = 0;
        for (const Entry& child : below) {
            if (stopIfCancelled()) {
                return;
            }
            if (!child) {
                continue;
            }
            setProgressValue(++handled);
            test(child, pattern);
            // The folder has just been tested by name; on the stack it waits only to have its
            // children looked at.
            if (const auto childFolder = child.dynamicCast<StorageFileDir>()) {
                stack.append(childFolder);
            }
        }
    }
}

// Runs on the calling thread and cannot be cancelled. The mode None gives an empty list.
QList<StorageFileFinder::Entry> StorageFileFinder::findBlocking(
    Folder root, const QString& pattern, StorageFindMode mode)
{
    switch (mode) {
    case StorageFindMode::Recursive:
        return findRecursivelyBlocking(root, pattern);
    case StorageFindMode::NotRecursive:
        return findNotRecursivelyBlocking(root, pattern);
    default:
        return {};
    }
}

// Differs from searchRecursively() in what it tests: a folder directly below the root is only
// opened, while folders further down are both tested and opened. If "docs" lies below the root and
// holds the folder "docs-old", the pattern "docs" finds just "docs-old".
QList<StorageFileFinder::Entry> StorageFileFinder::findRecursivelyBlocking(Folder root, const QString& pattern)
{
    QList<Entry> found;
    if (!root) {
        return found;
    }
    const QVector<Entry> children = root->getChildren();
    if (children.isEmpty()) {
        if (matches(root, pattern)) {
            found.append(root);
        }
        return found;
    }
    // The folders right below the root are searched but not tested: the caller looks for
    // what lies inside another user's shared folders, not for the folders themselves.
    QVector<Folder> stack;
    for (const Entry& child : children) {
        // A null child passes through both branches: its cast is null, and matches() rejects it.
        if (const auto folder = child.dynamicCast<StorageFileDir>()) {
            stack.append(folder);
        } else if (matches(child, pattern)) {
            found.append(child);
        }
    }
    while (!stack.isEmpty()) {
        const Folder folder = stack.takeLast();
        for (const Entry& child : folder->getChildren()) {
            if (!child) {
                continue;
            }
            if (matches(child, pattern)) {
                found.append(child);
            }
            if (const auto childFolder = child.dynamicCast<StorageFileDir>()) {
                stack.append(childFolder);
            }
        }
    }
    return found;
}

QList<StorageFileFinder::Entry> StorageFileFinder::findNotRecursivelyBlocking(Folder root, const QString& pattern)
{
    QList<Entry> found;
    if (!root) {
        return found;
    }
    const QVector<Entry> children = root->getChildren();
    if (children.isEmpty()) {
        if (matches(root, pattern)) {
            found.append(root);
        }
        return found;
    }
    for (const Entry& child : children) {
        if (matches(child, pattern)) {
            found.append(child);
        }
    }
    return found;
}

SimpleStorageFileFinder::SimpleStorageFileFinder(QObject* parent)
    : QObject(parent)
{
}

SimpleStorageFileFinder::~SimpleStorageFileFinder()
{
    // The watcher goes first, so no result is announced from a half-destroyed object. Cancelling
    // only asks the search to stop; the wait is needed because a pool thread may still be inside
    // the finder that is deleted below.
    if (m_watcher) {
        m_watcher->cancel();
        if (!m_watcher->isFinished()) {
            m_watcher->waitForFinished();
        }
        delete m_watcher;
    }
    if (m_finder) {
        m_finder->cancel();
        if (!m_finder->isFinished()) {
            m_finder->waitForFinished();
        }
        delete m_finder;
    }
}

bool SimpleStorageFileFinder::isFinished() const
{
    // Before the first start() there is no finder, and that counts as finished.
    return !m_finder || m_finder->isFinished();
}

// Blocks the calling thread until the search notices the cancellation, which it checks before each
// entry. The pointer is cleared so that isFinished() does not touch the deleted finder.
void SimpleStorageFileFinder::endCurrent()
{
    if (m_finder) {
        m_finder->cancel();
        if (!m_finder->isFinished()) {
            m_finder->waitForFinished();
        }
        delete m_finder;
        m_finder = nullptr;
    }
}

void SimpleStorageFileFinder::start(QSharedPointer<StorageBase> root, const QString& pattern, StorageFindMode mode)
{
    if (!root) {
        LibAssertion::warnInputArgument("root", "' is null!");
        return;
    }
    if (pattern.isEmpty()) {
        LibAssertion::warnInputArgument("pattern", "' is empty!");
        return;
    }
    if (mode == StorageFindMode::None) {
        LibAssertion::warnInputArgument("mode", "' is not valid!");
        return;
    }
    const auto folder = root.dynamicCast<StorageFileDir>();
    if (!folder) {
        LibAssertion::warnInputArgument("root", "' is not folder or directory!");
        return;
    }
    // Comes after all the argument checks, because from here on the earlier search is lost.
    endCurrent();
    m_finder = new StorageFileFinder(folder, pattern, mode);
    if (m_watcher) {
        m_watcher->cancel();
        if (!m_watcher->isFinished()) {
            m_watcher->waitForFinished();
        }
        // Deleting the old watcher also drops its events that are still waiting to be delivered,
        // so late results of the earlier search are not mixed into the new one; its findFinished()
        // is dropped with them if it was still waiting.
        delete m_watcher;
    }
    m_watcher = new QFutureWatcher<QSharedPointer<StorageBase>>(this);
    // Both connections are made before setFuture(), so nothing the new search reports is missed,
    // even if it ends at once.
    connect(m_watcher, &QFutureWatcherBase::resultReadyAt, this, &SimpleStorageFileFinder::onResultReadyAt);
    connect(m_watcher, &QFutureWatcherBase::finished, this, &SimpleStorageFileFinder::findFinished);
    m_watcher->setFuture(m_finder->start());
}

void SimpleStorageFileFinder::onResultReadyAt(int index)
{
    if (!m_watcher) {
        return;
    }
    const QSharedPointer<StorageBase> entry = m_watcher->resultAt(index);
    if (entry) {
        Q_EMIT nextResult(entry);
    }
}
