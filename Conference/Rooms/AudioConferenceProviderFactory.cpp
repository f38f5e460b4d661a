/*
 * Offers one fixed room whose key serves as both id and link, so listing it, matching it and
 * giving its link need no request to a server.
 */
#include "Conference/Rooms/AudioConferenceProviderFactory.h"

#include "Conference/Rooms/RoomFutures.h"

#include <LibFontAwesome/Glyph.h>
#include <LibUi/ContextMenuIcon.h>

const QString AudioConferenceProviderFactory::AudioConferenceKey = QStringLiteral("phone");

AudioConferenceProviderFactory::AudioConferenceProviderFactory(QObject* parent)
    : QObject(parent)
{
}

QString AudioConferenceProviderFactory::DisplayNameLocale()
{
    return tr("Audio Conference");
}

QList<ConferenceProvider::Room> AudioConferenceProviderFactory::rooms() const
{
    return { { AudioConferenceKey, DisplayNameLocale(),
        LibUi::MakeContextMenuIcon(static_cast<LibFontAwesome::Glyph>(0xF130)) } };
}

QFuture<QString> AudioConferenceProviderFactory::createRoom()
{
    // No new rooms can be made here, so the caller gets a cancelled future instead of a link.
    return RoomFutures::cancelled();
}

QFuture<QString> AudioConferenceProviderFactory::createRoomUrl(QStringView roomId)
{
    Q_UNUSED(roomId)
    return RoomFutures::later(AudioConferenceKey, this);
}

bool AudioConferenceProviderFactory::doesIdMatch(QStringView roomId)
{
    // Case is ignored, so "PHONE" matches as well as "phone".
    return roomId.compare(AudioConferenceKey, Qt::CaseInsensitive) == 0;
}

QString AudioConferenceProviderFactory::displayNameForId(QStringView roomId)
{
    // With a single room the name does not depend on the id.
    Q_UNUSED(roomId)
    return DisplayNameLocale();
}
