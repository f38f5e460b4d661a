#include "Forms/Common/QmlAvatars/CurrentAccountAvatars.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Contacts/Avatars/AvatarStorage.h"

QPixmap CurrentAccountAvatars::avatarOf(const QString& address, const QSize& requestedSize)
{
    const QSize size = requestedSize.isValid() ? requestedSize : QSize(48, 48);
    ContactsManager* contacts = AgentManager::instance()->getContactsManager();
    QSharedPointer<Peer> record = contacts ? contacts->findPeer(address) : QSharedPointer<Peer>();
    if (!record)
        record = QSharedPointer<Peer>::create(address, address);
    return AvatarStorage::instance()->avatarOf(record, size);
}
