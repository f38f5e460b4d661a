#pragma once

#include <QtCore/QPair>
#include <QtCore/QPointF>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>

#include <type_traits>
#include <utility>

#include <LibFontAwesome/Glyph.h>
#include <LibFontAwesome/Style.h>

// Painting helpers shared by the GUI. Pixmaps are taken by value and the
// painted pixmap is returned. The only state is the device pixel ratio that
// every generated pixmap carries. GUI thread, except devicePixelRatio().
namespace AppUtils::Image {

// The one device pixel ratio of generated pixmaps: 1.0 until start-up sets it
// to QGuiApplication::devicePixelRatio().
void setDevicePixelRatio(double ratio);
double devicePixelRatio();

// The glyph and colour of a file type, by the suffix the system's MIME
// database gives for the name (lower-cased); an unknown suffix gives the plain
// file glyph.
QPair<LibFontAwesome::Glyph, QColor> extensionToCodeColor(const QString& fileName);
// The file type's glyph (Solid) in the colour, or in the type's own colour when
// the colour is invalid.
QIcon filenameToIcon(const QString& fileName, QColor color);
// A 48-pixel badge with the file's suffix (or "?") on the type's colour.
QPixmap imageForExtention(const QString& fileName);

// The circle around the centre, outline included, made fully transparent.
QPixmap drawTransparentEllipse(QPixmap pixmap, const QPointF& center, double radius);
// The small icon in the bottom-right corner of the big one, on a cleared area
// 10 per cent larger than the small icon.
QPixmap drawIconOverBigIcon(QPixmap big, QPixmap small);
// The shared badge (square-share-nodes) over a folder or file icon.
QPixmap drawSharedStatus(QPixmap pixmap, QColor color);
// The presence dot, by the value of the peer status (0 offline, 1 dnd,
// 2 on-phone, 3 be-back, 4 busy, 5 in-meeting, 6 out-lunch, 7 away, 8 online,
// 9 mobile); offline, mobile and unknown values leave the avatar unchanged.
QPixmap drawStatusOverAvatar(QPixmap avatar, int status);
template <typename Status, typename = std::enable_if_t<std::is_enum_v<Status>>>
QPixmap drawStatusOverAvatar(QPixmap avatar, Status status)
{
    return drawStatusOverAvatar(std::move(avatar), int(status));
}
// A glyph badge over an avatar scaled to 256 x 256.
QPixmap drawIconOverAvatar(QPixmap avatar, LibFontAwesome::Glyph glyph, QColor color);
// The avatar dimmed with the colour at the opacity, where it is not transparent.
QPixmap drawOpacityAvatar(QPixmap avatar, QColor color, double opacity);
// The whole source drawn scaled into the rectangle of the target.
QPixmap drawPixmap(QPixmap target, QPixmap source, const QRect& rect);

// A filled circle at the top-left of a square of the diameter.
QPixmap drawCircle(const QColor& color, unsigned int diameter);
// The swatch of a busy status: a rounded rectangle with a 1-pixel border.
QPixmap busyStatusIcon(QSize size, const QColor& fill, const QColor& border);
// A round 256-pixel picture: the glyph in white on the colour with a sheen.
QPixmap imageFromIcon(LibFontAwesome::Glyph glyph, LibFontAwesome::Style style, const QColor& color);
// Both side by side; the lower one centred vertically.
QPixmap joinPixmaps(const QPixmap& left, const QPixmap& right);
// Two bars standing for the two text lines of a list row still loading.
QPixmap drawWaitLoadingPixmap(int width, bool selected);
// The splash screen: the title lines and the version over the background.
QPixmap splashScreenPixmap(const QPixmap& background);

} // namespace AppUtils::Image
