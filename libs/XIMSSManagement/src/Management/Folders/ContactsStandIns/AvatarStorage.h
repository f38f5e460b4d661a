#pragma once

// Stand-in of the process-wide avatar cache: base avatars by key (a user name or a chat
// name) that their owners put in, and contact avatars made from the card's picture or
// generated. The contact-records subsystem replaces it.

#include "Types/Contacts/Peer.h"

#include <QHash>
#include <QMutex>
#include <QPixmap>
#include <QSharedPointer>
#include <QSize>
#include <QString>

class AvatarStorage
{
public:
    static AvatarStorage* instance();

    /// The contact's avatar at @p size: its card's picture, else a generated one. A null
    /// @p peer logs "Unexpected nullptr!" and gives the default avatar.
    QPixmap avatarOf(QSharedPointer<Peer> peer, const QSize& size) const;
    /// The cached base avatar of @p key; a null pixmap when the key is not cached. Thread-safe.
    QPixmap baseAvatar(const QString& key) const;
    /// Caches @p pixmap as the base avatar of @p key (a null pixmap removes it). Thread-safe.
    void setBaseAvatar(const QString& key, const QPixmap& pixmap);

private:
    AvatarStorage() = default;

    mutable QMutex m_mutex;
    QHash<QString, QPixmap> m_base;
};
