/*
 * Reduces the id of an avatar URL to an address and asks the shared source for the picture,
 * passing the requested size on only when neither dimension is negative.
 */
#include "Utils/Gui/Ui/ChatAvatarProvider.h"

#include <QtCore/QRegularExpression>

#include <LibAssertion/Assert.h>

#include <utility>

ChatAvatarProvider::ChatAvatarProvider(std::shared_ptr<AvatarSource> source)
    : QQuickImageProvider(QQmlImageProviderBase::Pixmap)
    , _source(std::move(source))
{
}

QString ChatAvatarProvider::peerFromId(const QString& id)
{
    QString peer = id;
    // Without both encoded brackets the whole id is taken as the address.
    if (peer.contains(QLatin1String("%3C")) && peer.contains(QLatin1String("%3E"))) {
        static const QRegularExpression pattern(QStringLiteral("(?:(?<username>.*)\\s)?<(?<peer>.*)>"));
        peer.replace(QLatin1String("%3C"), QLatin1String("<"));
        peer.replace(QLatin1String("%3E"), QLatin1String(">"));
        // A failed match captures nothing, so brackets in the wrong order give an empty address.
        peer = pattern.match(peer).captured(QStringLiteral("peer"));
    }
    return peer;
}

QPixmap ChatAvatarProvider::requestPixmap(const QString& id, QSize*, const QSize& requestedSize)
{
    LIB_ASSERT(_source, "Avatar source is not set!");
    const QString peerString = peerFromId(id);
    LIB_ASSERT(!peerString.isEmpty(), "Peer string is empty!");
    if (!_source)
        return QPixmap();
    const bool validSize = requestedSize.width() >= 0 && requestedSize.height() >= 0;
    return _source->avatarOf(peerString, validSize ? requestedSize : QSize());
}
