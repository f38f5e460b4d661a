#pragma once

#include <QtCore/QSize>
#include <QtGui/QPixmap>

namespace AclAvatar {
/// A round picture with the first letter of @p name, in a colour derived from the
/// name; stands for the contact's avatar until the contact records module's avatar cache
/// provides one.
QPixmap of(const QString& name, const QSize& size);
} // namespace AclAvatar
