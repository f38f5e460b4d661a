/*
 * Creates the providers with plain new because the engine takes ownership; the avatar source is
 * moved into the first one.
 */
#include "Utils/Gui/Ui/QmlImageProviders.h"

#include <QtQml/QQmlEngine>

#include <utility>

namespace QmlImageProviders {

void addTo(QQmlEngine& engine, std::shared_ptr<ChatAvatarProvider::AvatarSource> avatars)
{
    engine.addImageProvider(avatarId(), new ChatAvatarProvider(std::move(avatars)));
    engine.addImageProvider(fileFormatId(), new FileFormatProvider());
}

} // namespace QmlImageProviders
