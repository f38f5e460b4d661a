#pragma once

// The process-wide cache of the pictures of people and groups, by address (or group id).
// A first request for an address answers at once with a generated picture while a
// background task looks for the contact's stored photo in the current account's contacts
// and puts it in when found. At most 250 entries are kept (least recently used dropped);
// a change of the current account empties it except the accounts' own pictures. Generated
// pictures drawn at a list's size outlive their entry in a store bounded by bytes (see
// AvatarCollection), so a list longer than the cache does not draw each row's picture again.
//
// Every operation may be called from any thread; pictures are made under the cache's lock.

#include "Contacts/Avatars/AvatarCollection.h"
#include "Types/Contacts/Peer.h"
#include "Utils/LruMapCache.h"

#include <QObject>
#include <QPixmap>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QSize>
#include <QString>

#include <functional>

class AvatarStorage : public QObject
{
    Q_OBJECT

public:
    static constexpr int Capacity = 250;

    static AvatarStorage* instance();

    QPixmap userAvatar(const QString& id, const QString& name);
    QPixmap userAvatar(const QString& id, const QString& name, const QSize& size);
    QPixmap groupAvatar(const QString& id, const QString& name);
    QPixmap groupAvatar(const QString& id, const QString& name, const QSize& size);
    void resetUserAvatar(const QString& id, const QString& name);
    void resetGroupAvatar(const QString& id, const QString& name);
    void setUserAvatar(const QString& id, const QPixmap& picture);
    void setGroupAvatar(const QString& id, const QPixmap& picture);

    /// A new User entry with @p picture when @p key is absent; otherwise the entry takes it.
    void updateAvatar(const QString& key, const QPixmap& picture);
    void updateAvatar(const QSharedPointer<Peer>& record, const QPixmap& picture);
    /// Takes the record's stored photo, when it has one.
    void updateAvatar(const QSharedPointer<Peer>& record);

    /// True when @p key has a real photo.
    bool hasAvatar(const QString& key);
    /// The base picture of @p key; null when absent.
    QPixmap baseAvatar(const QString& key);

    /// The picture of a contact: its stored photo, else one generated from its address and name.
    /// A null record logs "Unexpected nullptr!" and gives the placeholder.
    QPixmap avatarOf(const QSharedPointer<Peer>& record);
    QPixmap avatarOf(const QSharedPointer<Peer>& record, const QSize& size);
    QPixmap avatarOf(const Peer* record, const QSize& size);
    /// The entry of the record's address and name only: a stored photo is not read.
    QPixmap avatarOf(const Peer* record);

    QPixmap defaultAvatar() const;

    /// Empties the cache except the entries of the accounts' own addresses, and the store of
    /// drawn generated pictures.
    void clear();
    /// How many pictures the cache keeps now (at most Capacity).
    int cachedCount() const;

    /// Where the background lookup finds a stored photo. Called on the thread that asks for a
    /// new address (it may look at the accounts there); it returns the task that then runs on
    /// a worker thread and gives the contact record of the address in the current account's
    /// contacts, reading with a database connection of that worker thread. An empty task, or
    /// no lookup set, means no lookup. Set once at start-up.
    using LookupTask = std::function<QSharedPointer<Peer>()>;
    using ContactLookup = std::function<LookupTask(const QString& address)>;
    static void setContactLookup(ContactLookup lookup);
    /// The addresses whose entries clear() keeps. Unset, clear() keeps nothing.
    using OwnAddresses = std::function<QStringList()>;
    static void setOwnAddresses(OwnAddresses addresses);

    /// The cache's keys, most recently used first (for tests and diagnostics).
    QStringList keys() const;

    /// Whether @p record carries a stored photo, and that photo as a picture.
    static bool peerHasAvatar(const QSharedPointer<Peer>& record);
    static QPixmap readPeerAvatar(const QSharedPointer<Peer>& record);

private:
    AvatarStorage();

    AvatarCollection& entryFor(const QString& id, const QString& name, AvatarCollection::Type type);
    AvatarCollection& entryFor(const QString& id, const QPixmap& picture, AvatarCollection::Type type);
    AvatarCollection& entryOf(const Peer& record, const QPixmap& photo);
    void fetchAvatarFromDatabase(const QString& key);

    mutable QRecursiveMutex m_lock;
    LruMapCache<QString, AvatarCollection> m_cache { Capacity };
};
