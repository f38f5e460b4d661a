/*
 * Walks a folder tree and hands the accepted entries to a callback, under settings guarded by one
 * mutex. Concrete iterators supply the filters, flags and acceptance test through virtual
 * functions. A root and a handle must be set before start(), which otherwise warns and returns. A
 * refused setting leaves the previous value in place.
 */
#include "Utils/EntryIterator.h"

#include "LibAssertion/ArgumentWarning.h"

#include <QDebug>
#include <exception>
#include <memory>
#include <new>
#include <utility>

// The lambda puts off the virtual call until the walk, when the concrete class is fully
// constructed.
EntryIterator::EntryIterator()
    : m_entryValid([this](const QFileInfo& info) { return defaultEntryValid(info); })
{
}

void EntryIterator::setRootPath(const QString& path)
{
    if (path.isEmpty()) {
        LibAssertion::warnInputArgument("path", "' is empty!");
        return;
    }
    if (!QFileInfo(path).isDir()) {
        LibAssertion::warnInputArgument("path", "' is not dir!");
        return;
    }
    QMutexLocker lock(&m_mutex);
    m_rootPath = path;
}

QString EntryIterator::rootPath() const
{
    QMutexLocker lock(&m_mutex);
    return m_rootPath;
}

void EntryIterator::setHandle(Handle&& handle)
{
    replaceHandle(m_handle, std::move(handle));
}

void EntryIterator::setEntryValidHandle(EntryValidHandle&& handle)
{
    replaceHandle(m_entryValid, std::move(handle));
}

template <typename Callback>
void EntryIterator::replaceHandle(Callback& current, Callback&& handle)
{
    if (!handle) {
        LibAssertion::warnInputArgument("handle", "' equal nullptr!");
        return;
    }
    QMutexLocker lock(&m_mutex);
    current = std::move(handle);
}

void EntryIterator::setIteratorFlags(QDirIterator::IteratorFlags flags)
{
    QMutexLocker lock(&m_mutex);
    m_flags = flags;
}

QDirIterator::IteratorFlags EntryIterator::iteratorFlags() const
{
    QMutexLocker lock(&m_mutex);
    return m_flags;
}

void EntryIterator::setFilters(QDir::Filters filters)
{
    // Every default flag must be present: for folders, Dirs | Hidden is refused because
    // NoDotAndDotDot is missing.
    const QDir::Filters defaults = defaultFilters();
    if ((filters & defaults) != defaults) {
        qWarning() << "Input argument '"
                   << "filters"
                   << "' do not contain '" << defaults << "'!";
        return;
    }
    QMutexLocker lock(&m_mutex);
    m_filters = filters;
}

QDir::Filters EntryIterator::filters() const
{
    QMutexLocker lock(&m_mutex);
    return m_filters;
}

void EntryIterator::setStop(bool stop)
{
    m_stop.store(stop);
}

void EntryIterator::stop()
{
    m_stop.store(true);
}

bool EntryIterator::isStop() const
{
    return m_stop.load();
}

// The base constructor cannot do this itself, because the default functions are still pure virtual
// there.
void EntryIterator::resetToDefaults()
{
    QMutexLocker lock(&m_mutex);
    m_filters = defaultFilters();
    m_flags = defaultIteratorFlags();
}

void EntryIterator::start()
{
    QMutexLocker lock(&m_mutex);
    // Clears an earlier request, so a stop() made before this point does not end the new walk.
    m_stop.store(false);
    if (m_rootPath.isEmpty()) {
        qWarning() << "Root path is not set!";
        return;
    }
    if (!m_handle) {
        qWarning() << "Handle is not set!";
        return;
    }
    std::unique_ptr<QDirIterator> iterator;
    try {
        iterator = std::make_unique<QDirIterator>(m_rootPath, m_filters, m_flags);
    } catch (const std::bad_alloc& exception) {
        qCritical() << "Not enough memory for '"
                    << "QDirIterator"
                    << "'! Exception text: '" << exception.what() << "'!";
        return;
    }
    while (iterator->hasNext()) {
        if (m_stop.load()) {
            qInfo() << "Stop signal accepted!";
            break;
        }
        iterator->next();
        const QFileInfo info = iterator->fileInfo();
        // The test decides what is handed over, not where the walk goes: with Subdirectories set,
        // entries below a refused folder still come up.
        if (m_entryValid(info)) {
            m_handle(info);
        }
    }
}
