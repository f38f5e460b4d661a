#pragma once

#include <QtCore/QString>

#include <memory>

#include "Utils/Gui/Ui/ChatAvatarProvider.h"
#include "Utils/Gui/Ui/FileFormatProvider.h"

class QQmlEngine;

// The image providers of the QML views, under the ids their image URLs use:
// "image://avatar/..." and "image://fileFormat/...".
namespace QmlImageProviders {

inline QString avatarId()
{
    return QStringLiteral("avatar");
}

inline QString fileFormatId()
{
    return QStringLiteral("fileFormat");
}

// Adds both providers to the engine, which owns them.
void addTo(QQmlEngine& engine, std::shared_ptr<ChatAvatarProvider::AvatarSource> avatars);

} // namespace QmlImageProviders
