#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QPixmap>

#include <functional>

#include <LibFontAwesome/Glyph.h>

// Generated avatars for contacts, chats and groups without a picture: the
// initials on a light disc (persons) or rounded square (groups) framed by a
// ring whose colour is derived from the address, so that one address always
// gets the same colour. All avatars are 132 x 132 logical pixels at the
// application's device pixel ratio. GUI thread, except ReadAvatarData().
namespace AvatarGeneration {

// A stored contact picture: Base64 text of an image in any format Qt reads,
// with the application's ratio set; a null pixmap when it does not decode or
// announces a size beyond the bounds of AppUtils::Image::readBoundedImage().
// Safe from any thread.
QPixmap ReadAvatarData(const QByteArray& base64);

// The default avatar: the user glyph, round, in the colour of "MRLN".
QPixmap PlaceholderAvatar();
// The avatar of the saved-messages chat: a bookmark.
QPixmap SavedMessagesAvatar();
// The avatar of a person (true) or group (false): the initials of the name, or
// of the address's local part when the name is blank or is the address or its
// local part; a user or users glyph when there are no initials. The address of
// the calendar-alarm dialog gets the bell.
QPixmap GenerateAvatar(const QString& address, const QString& name, bool person);
// The same avatar made at @p size (logical pixels) instead of 132 x 132: the same drawing
// scaled, for lists that show many small avatars.
//
// Both keep what they drew in one process-wide store, by everything the drawing reads (the
// address, the name, the shape, the size, the pixel ratio, the two theme colours and whether
// the address is the calendar alarm's), bounded to DrawnBudget bytes of pixels (least
// recently used dropped): a list of thousands of chats asks for each row's picture again as
// it scrolls. The store has a lock of its own.
QPixmap GenerateAvatar(const QString& address, const QString& name, bool person, const QSize& size);

// The most the store of drawn avatars keeps, in bytes of pixels (64 MiB: the 52-pixel
// pictures of some 6,200 rows at pixel ratio 1, of 1,550 at ratio 2; a full-size picture,
// 70 KB at ratio 1 and 279 KB at ratio 2, counts against the same budget).
constexpr int DrawnBudget = 64 * 1024 * 1024;
// Empties the store (another account: its pictures are not asked for again).
void ForgetDrawn();
// The bytes of pixels the store keeps now, and how many pictures (tests, diagnostics).
int DrawnBytes();
int DrawnCount();

// Where GenerateAvatar() learns the address of the messenger's calendar-alarm
// dialog ("Calendar-Alarm@<server of the current account>", empty when no
// account is current). The chat module installs it; while it is not built,
// the address is empty.
void SetCalendarAlarmAddressSource(std::function<QString()> source);

namespace internal {

// The address's palette colour: a hash of its UTF-8 bytes (ASCII letters
// case-folded) picks one of ten colours.
QColor ColorForEmail(const QString& text);
// A glyph on the light disc inside a ring of the colour.
QPixmap ImageAvatar(const QColor& ring, LibFontAwesome::Glyph glyph);
QPixmap ImageAvatar(const QColor& ring, LibFontAwesome::Glyph glyph, const QSize& size);
// The at most two upper-case initials GenerateAvatar() draws.
QString Initials(const QString& address, const QString& name);

} // namespace internal

} // namespace AvatarGeneration
