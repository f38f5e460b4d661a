/*
 * Guards the one-time database load of a folder's records and decides how a record leaves it,
 * under one recursive lock; subclasses supply the storage through doInitFromDb(), remove() and
 * update().
 */
#include "Contacts/Books/AbstractPeerReader.h"

#include "Types/Agent/ObjectState.h"

#include <LibAssertion/Assert.h>

AbstractPeerReader::AbstractPeerReader(
    QSharedPointer<Kestrune::Mail::Mailbox> folder, Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
    , m_folder(std::move(folder))
{
}

void AbstractPeerReader::initFromDb()
{
    QMutexLocker locker(&m_mutex);
    if (!m_initialized) {
        // Set before the load, so a nested call on this thread, which the recursive lock lets in,
        // returns at once.
        m_initialized = true;
        doInitFromDb();
    }
}

bool AbstractPeerReader::removeOrUpdate(QSharedPointer<UniquePeer> record)
{
    QMutexLocker locker(&m_mutex);
    LIB_ASSERT(record, "record");
    if (!record) {
        return false;
    }
    if (record->objectState() == Kestrune::Environment::osNew) {
        remove(record);
        return true;
    }
    record->setObjectState(Kestrune::Environment::osRemoved);
    update(record);
    return false;
}
