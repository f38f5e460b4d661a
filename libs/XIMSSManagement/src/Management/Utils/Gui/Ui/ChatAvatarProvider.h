#pragma once

#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtQuick/QQuickImageProvider>

#include <memory>

// QML image provider "avatar": "image://avatar/<sender>" gives the avatar of
// the contact. The sender is a bare address, or a display name and the address
// in URL-encoded angle brackets ("Ann Lee %3Cann@example.com%3E").
class ChatAvatarProvider : public QQuickImageProvider
{
public:
    // Where the avatars come from: the account's contacts and avatar cache. For
    // the account's own address it answers the profile's avatar at 48 x 48;
    // otherwise the contact's avatar (a temporary record for an unknown
    // address) at the requested size, or at the cache's own size when
    // `requestedSize` is invalid.
    class AvatarSource
    {
    public:
        virtual ~AvatarSource() = default;
        virtual QPixmap avatarOf(const QString& address, const QSize& requestedSize) = 0;
    };

    explicit ChatAvatarProvider(std::shared_ptr<AvatarSource> source);

    QPixmap requestPixmap(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The address an id names; empty when an encoded id holds no address.
    static QString peerFromId(const QString& id);

private:
    std::shared_ptr<AvatarSource> _source;
};
