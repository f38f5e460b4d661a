#pragma once

#include "Utils/Gui/Ui/ChatAvatarProvider.h"

/// The pictures of the QML views' "image://avatar/<address>": the current account's contacts,
/// read when a picture is asked for, so that the provider follows the account by itself (a
/// temporary record for an address no contact has).
class CurrentAccountAvatars : public ChatAvatarProvider::AvatarSource
{
public:
    QPixmap avatarOf(const QString& address, const QSize& requestedSize) override;
};
