#pragma once

// Pictures of the chat forms: the group photo picker and the delivery-state indicator.

#include "Forms/ChatV2/MessageStatus.h"

#include <QPixmap>
#include <QSize>

namespace ImageHelpers {

/// Registers the bundle of the status templates, the conference badge and the picker's style
/// sheet (needed where the library is linked statically); safe to call more than once.
void ensureResources();

/// The placeholder of an empty group photo: mid-grey with a white camera, at the
/// application's device pixel ratio.
QPixmap CreateAvatarPickerImage(const QSize& size);
/// The photo darkened by @p opacity (0 to 1) with the camera on top; null outside [0, 1].
QPixmap AvatarPickerImage(const QPixmap& photo, float opacity);
/// The delivery state's icon (clock, one or two check marks) in theme colours; a
/// transparent pixmap of exactly @p size for None. An invalid size gives the default size.
QPixmap MessageStatusIndicator(MessageStatus::Value status, bool selected, const QSize& size = QSize());

} // namespace ImageHelpers
