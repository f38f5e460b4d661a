/*
 * Serves avatars from a shared cache of entries keyed by address or group id. A request finds or
 * creates its entry under the cache lock and returns a picture by value; creating a generated
 * entry also starts a lookup that may later replace the drawing with a stored photo. The two hooks
 * have their own mutex and are copied out before being called. References to cache entries stay
 * inside this class and are used only while the cache lock is held.
 */
#include "Contacts/Avatars/AvatarStorage.h"

#include "Types/Contacts/ExtendedPeer.h"
#include "Utils/Gui/AvatarGeneration.h"

#include <QDebug>
#include <QStringList>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <mutex>

namespace {

// Guards both hooks, apart from the cache lock, because the setters are static and may run before
// the storage exists.
std::mutex& hooksMutex()
{
    static std::mutex mutex;
    return mutex;
}

AvatarStorage::ContactLookup& contactLookup()
{
    static AvatarStorage::ContactLookup lookup;
    return lookup;
}

AvatarStorage::OwnAddresses& ownAddresses()
{
    static AvatarStorage::OwnAddresses addresses;
    return addresses;
}

} // namespace

AvatarStorage::AvatarStorage() = default;

// The instance is created on first use and not deleted here, which lets background tasks hold a
// plain pointer to it.
AvatarStorage* AvatarStorage::instance()
{
    static std::mutex creation;
    static AvatarStorage* storage = nullptr;
    std::lock_guard<std::mutex> guard(creation);
    if (!storage) {
        storage = new AvatarStorage();
    }
    return storage;
}

void AvatarStorage::setContactLookup(ContactLookup lookup)
{
    std::lock_guard<std::mutex> guard(hooksMutex());
    contactLookup() = std::move(lookup);
}

void AvatarStorage::setOwnAddresses(OwnAddresses addresses)
{
    std::lock_guard<std::mutex> guard(hooksMutex());
    ownAddresses() = std::move(addresses);
}

bool AvatarStorage::peerHasAvatar(const QSharedPointer<Peer>& record)
{
    // The cast gives null for a null record and for a plain Peer, so both count as having no
    // photo.
    const auto card = record.dynamicCast<ExtendedPeer>();
    return card && card->hasAvatar();
}

QPixmap AvatarStorage::readPeerAvatar(const QSharedPointer<Peer>& record)
{
    const auto card = record.dynamicCast<ExtendedPeer>();
    return card && card->hasAvatar() ? AvatarGeneration::ReadAvatarData(card->getAvatar()) : QPixmap();
}

// The caller must hold m_lock, and use the returned reference only while holding it, since a later
// insertion can drop the entry.
AvatarCollection& AvatarStorage::entryFor(const QString& id, const QString& name, AvatarCollection::Type type)
{
    if (m_cache.contains(id)) {
        AvatarCollection& entry = m_cache[id];
        // Asked for first by the address alone (a call log or a chat read before the contacts),
        // the entry would keep drawing the address's letter beside the name everywhere.
        if (entry.lacksName(name)) {
            entry.resetAvatar(id, name);
        }
        return entry;
    }
    // Without an id the name serves as the key, so nameless addresses and addressless names can
    // both be cached.
    const QString key = id.isEmpty() ? name : id;
    if (m_cache.contains(key)) {
        return m_cache[key];
    }
    // The lookup must start before the insertion, because it returns at once for a key already
    // cached. Its result cannot arrive too early: the caller holds m_lock, and the task needs that
    // lock to store the photo.
    fetchAvatarFromDatabase(key);
    m_cache.insert(key, AvatarCollection(id, name, type));
    return m_cache[key];
}

// The picture is used only for a new entry; an existing one is returned as it is, which is why the
// setters call setBaseAvatar() afterwards. The caller must hold m_lock.
AvatarCollection& AvatarStorage::entryFor(const QString& id, const QPixmap& picture, AvatarCollection::Type type)
{
    if (!m_cache.contains(id)) {
        m_cache.insert(id, AvatarCollection(picture, type));
    }
    return m_cache[id];
}

// A null photo selects the drawn entry, and with it the background lookup when the address is new.
AvatarCollection& AvatarStorage::entryOf(const Peer& record, const QPixmap& photo)
{
    if (!photo.isNull()) {
        return entryFor(record.getPeer(), photo, AvatarCollection::User);
    }
    return entryFor(record.getPeer(), record.getDisplayName(), AvatarCollection::User);
}

void AvatarStorage::fetchAvatarFromDatabase(const QString& key)
{
    // entryFor() calls this with the lock already held, so the mutex has to be recursive.
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    if (m_cache.contains(key) || key.isEmpty()) {
        return;
    }
    // The hook is copied so that it runs without the hooks mutex. It still runs under the cache
    // lock, so a slow hook holds up other requests for pictures.
    ContactLookup lookup;
    {
        std::lock_guard<std::mutex> hooks(hooksMutex());
        lookup = contactLookup();
    }
    QThreadPool* pool = QThreadPool::globalInstance();
    const LookupTask task = lookup ? lookup(key) : LookupTask();
    if (!task || !pool) {
        return;
    }
    // The task reads on its own thread and only then takes the cache's lock to store what it
    // found; an entry dropped meanwhile is made again with the photo.
    QtConcurrent::run(pool, [this, key, task] {
        // Reading and decoding happen without the cache lock; setUserAvatar() takes it just for
        // the store.
        const QSharedPointer<Peer> record = task();
        if (!peerHasAvatar(record)) {
            return;
        }
        // Stored data may fail to decode; the null check then leaves the drawing in place.
        const QPixmap photo = readPeerAvatar(record);
        if (!photo.isNull()) {
            setUserAvatar(key, photo);
        }
    });
}

QPixmap AvatarStorage::userAvatar(const QString& id, const QString& name)
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    return entryFor(id, name, AvatarCollection::User).avatar();
}

QPixmap AvatarStorage::userAvatar(const QString& id, const QString& name, const QSize& size)
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    return entryFor(id, name, AvatarCollection::User).avatar(size);
}

QPixmap AvatarStorage::groupAvatar(const QString& id, const QString& name)
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    return entryFor(id, name, AvatarCollection::Group).avatar();
}

QPixmap AvatarStorage::groupAvatar(const QString& id, const QString& name, const QSize& size)
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    return entryFor(id, name, AvatarCollection::Group).avatar(size);
}

void AvatarStorage::resetUserAvatar(const QString& id, const QString& name)
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    // Any photo in the entry is dropped in favour of a drawing. An absent entry is created first,
    // which also starts a lookup.
    entryFor(id, name, AvatarCollection::User).resetAvatar(id, name);
}

void AvatarStorage::resetGroupAvatar(const QString& id, const QString& name)
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    entryFor(id, name, AvatarCollection::Group).resetAvatar(id, name);
}

void AvatarStorage::setUserAvatar(const QString& id, const QPixmap& picture)
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    entryFor(id, picture, AvatarCollection::User).setBaseAvatar(picture);
}

void AvatarStorage::setGroupAvatar(const QString& id, const QPixmap& picture)
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    entryFor(id, picture, AvatarCollection::Group).setBaseAvatar(picture);
}

// Only the picture of an existing entry changes: a Group entry keeps its type and so its group
// corners, while a new entry is a User.
void AvatarStorage::updateAvatar(const QString& key, const QPixmap& picture)
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    if (!m_cache.contains(key)) {
        m_cache.insert(key, AvatarCollection(picture, AvatarCollection::User));
        return;
    }
    m_cache[key].setBaseAvatar(picture);
}

void AvatarStorage::updateAvatar(const QSharedPointer<Peer>& record, const QPixmap& picture)
{
    if (record) {
        updateAvatar(record->getPeer(), picture);
    }
}

void AvatarStorage::updateAvatar(const QSharedPointer<Peer>& record)
{
    // A record without a photo changes nothing, so a photo already cached stays.
    if (record && peerHasAvatar(record)) {
        updateAvatar(record, readPeerAvatar(record));
    }
}

bool AvatarStorage::hasAvatar(const QString& key)
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    return m_cache.contains(key) && !m_cache[key].isAutogen();
}

QPixmap AvatarStorage::baseAvatar(const QString& key)
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    return m_cache.contains(key) ? m_cache[key].baseAvatar() : QPixmap();
}

QPixmap AvatarStorage::avatarOf(const QSharedPointer<Peer>& record)
{
    if (!record) {
        qWarning() << "Unexpected nullptr!";
        return defaultAvatar();
    }
    // The photo is decoded before the lock is taken, so other threads need not wait for it.
    const QPixmap photo = readPeerAvatar(record);
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    return entryOf(*record, photo).avatar();
}

QPixmap AvatarStorage::avatarOf(const QSharedPointer<Peer>& record, const QSize& size)
{
    if (!record) {
        qWarning() << "Unexpected nullptr!";
        return defaultAvatar();
    }
    const QPixmap photo = readPeerAvatar(record);
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    return entryOf(*record, photo).avatar(size);
}

QPixmap AvatarStorage::avatarOf(const Peer* record, const QSize& size)
{
    if (!record) {
        qWarning() << "Unexpected nullptr!";
        return defaultAvatar();
    }
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    // The empty pixmap means the record's own photo is not read; a photo already cached under the
    // address is still shown.
    return entryOf(*record, QPixmap()).avatar(size);
}

QPixmap AvatarStorage::avatarOf(const Peer* record)
{
    if (!record) {
        qWarning() << "Unexpected nullptr!";
        return defaultAvatar();
    }
    // The temporary is a plain Peer, so the shared-pointer overload finds no photo in it and goes
    // by address and name.
    return avatarOf(QSharedPointer<Peer>::create(record->getPeer(), record->getDisplayName()));
}

QPixmap AvatarStorage::defaultAvatar() const
{
    return AvatarGeneration::PlaceholderAvatar();
}

void AvatarStorage::clear()
{
    OwnAddresses addresses;
    {
        std::lock_guard<std::mutex> hooks(hooksMutex());
        addresses = ownAddresses();
    }
    // The hook is called before the cache lock is taken and after the hooks mutex is released, so
    // it runs under neither.
    const QStringList own = addresses ? addresses() : QStringList();
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    QList<QPair<QString, AvatarCollection>> kept;
    for (const QString& address : own) {
        // Taking an entry out also handles repeated addresses: for a, b, a the second a is no
        // longer found, so it is kept once.
        if (m_cache.contains(address)) {
            kept.append({ address, m_cache.take(address) });
        }
    }
    // The own entries must be out by now, since this drops everything left; they are put back with
    // their pictures unchanged.
    m_cache.clear();
    AvatarGeneration::ForgetDrawn();
    for (const auto& entry : qAsConst(kept)) {
        m_cache.insert(entry.first, entry.second);
    }
}

QStringList AvatarStorage::keys() const
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    return m_cache.keys();
}

int AvatarStorage::cachedCount() const
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    return int(m_cache.size());
}
