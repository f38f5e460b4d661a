/*
 * Keeps a list of the threads running a reader's callbacks and uses it to decide when the reader
 * may go. A Pass enters in its constructor and leaves in its destructor. Nothing here opens a shut
 * gate again.
 */
#include "Folders/ReaderGate.h"

#include <QMutexLocker>
#include <QObject>
#include <QThread>

namespace {

void* currentThreadId()
{
    return QThread::currentThreadId();
}

} // namespace

ReaderGate::ReaderGate(QObject* reader)
    : m_reader(reader)
{
}

// A null gate gives a pass that is not inside. The member m_gate is used for enter(), since the
// parameter has been moved from.
ReaderGate::Pass::Pass(std::shared_ptr<ReaderGate> gate)
    : m_gate(std::move(gate))
    , m_inside(m_gate && m_gate->enter())
{
}

ReaderGate::Pass::~Pass()
{
    if (m_inside) {
        m_gate->leave();
    }
}

bool ReaderGate::enter()
{
    QMutexLocker locker(&m_lock);
    if (m_shut) {
        return false;
    }
    m_inside.append(currentThreadId());
    return true;
}

void ReaderGate::leave()
{
    QMutexLocker locker(&m_lock);
    m_inside.removeOne(currentThreadId());
    if (m_inside.isEmpty() && m_deleteWhenEmpty) {
        m_deleteWhenEmpty = false;
        // Posted, not run: the reader goes on its own thread, after this callback has left.
        m_reader->deleteLater();
    }
    m_left.wakeAll();
}

void ReaderGate::retire()
{
    QMutexLocker locker(&m_lock);
    m_shut = true;
    if (m_inside.isEmpty()) {
        m_reader->deleteLater();
        return;
    }
    m_deleteWhenEmpty = true;
}

void ReaderGate::close()
{
    QMutexLocker locker(&m_lock);
    m_shut = true;
    // A later leave() must not post a deletion for a reader already being destroyed.
    m_deleteWhenEmpty = false;
    // With entries A, A, B and a caller on A, only B is waited for. The wait releases m_lock, so
    // leave() can get in.
    while (othersInside()) {
        m_left.wait(&m_lock);
    }
}

bool ReaderGate::isShut() const
{
    QMutexLocker locker(&m_lock);
    return m_shut;
}

bool ReaderGate::othersInside() const
{
    void* const self = currentThreadId();
    for (void* thread : m_inside) {
        if (thread != self) {
            return true;
        }
    }
    return false;
}
