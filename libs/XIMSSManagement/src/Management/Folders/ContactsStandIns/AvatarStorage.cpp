/*
 * Makes contact avatars on request and keeps a separate table of base avatars by key. avatarOf()
 * neither reads nor fills that table, so it takes no lock and builds the picture anew at each
 * call.
 */
#include "Folders/ContactsStandIns/AvatarStorage.h"

#include "Types/Contacts/AddressGroupPeer.h"
#include "Types/Contacts/ExtendedPeer.h"
#include "Utils/Gui/AvatarGeneration.h"
#include "Utils/Gui/PixmapManipulation.h"

#include <QDebug>
#include <QMutexLocker>

AvatarStorage* AvatarStorage::instance()
{
    static AvatarStorage storage;
    return &storage;
}

QPixmap AvatarStorage::avatarOf(QSharedPointer<Peer> peer, const QSize& size) const
{
    QPixmap pixmap;
    if (!peer) {
        qWarning() << "Unexpected nullptr!";
        pixmap = AvatarGeneration::PlaceholderAvatar();
    } else {
        if (const auto card = peer.dynamicCast<ExtendedPeer>(); card && !card->getAvatar().isEmpty())
            pixmap.loadFromData(card->getAvatar());
        // Picture data that cannot be decoded leaves the pixmap null, so such a contact gets a
        // generated avatar just like one without a picture.
        if (!pixmap.isNull())
            pixmap = PixmapManipulation::CropUserAvatar(pixmap, size);
        else
            pixmap = AvatarGeneration::GenerateAvatar(
                peer->getPeer(), peer->getDisplayName(), !peer.dynamicCast<AddressGroupPeer>());
    }
    return PixmapManipulation::Scale(pixmap, size);
}

QPixmap AvatarStorage::baseAvatar(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    return m_base.value(key);
}

void AvatarStorage::setBaseAvatar(const QString& key, const QPixmap& pixmap)
{
    QMutexLocker lock(&m_mutex);
    // Removing the key looks the same to baseAvatar(), which returns a null pixmap for unknown
    // keys.
    if (pixmap.isNull())
        m_base.remove(key);
    else
        m_base.insert(key, pixmap);
}
