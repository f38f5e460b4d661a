/*
 * Draws and alters small pixmaps with QPainter: file-type icons, status dots and badges on
 * avatars, loading placeholders and the splash screen. One process-wide pixel ratio is set by
 * setDevicePixelRatio() and read by the helpers that size or measure pixmaps, so it should be set
 * before any are made. Functions that alter a picture take it by value and return the result,
 * leaving the caller's pixmap untouched thanks to Qt's implicit sharing. Overlays work in two
 * steps: a hole is cleared in the picture, then the dot or icon is painted into it, which leaves a
 * transparent gap around it.
 */
#include "Utils/Gui/ImageUtils.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMimeDatabase>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtGui/QFont>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPen>

#include <LibFontAwesome/FontAwesome.h>

#include <algorithm>
#include <atomic>

#include "Utils/FileSystemUtils.h"
#include "Utils/Gui/ColorName.h"
#include "Utils/Gui/PixmapManipulation.h"
#include "Utils/Gui/PixmapManipulator.h"
#include "Utils/Gui/ThemeManager.h"

namespace AppUtils::Image {

namespace {

// Atomic so that a thread reading the ratio does not race with the one setting it. It is 1.0 until
// set.
std::atomic<double> g_devicePixelRatio { 1.0 };

using Glyph = LibFontAwesome::Glyph;

// Text that is not a colour name or "#" form gives an invalid QColor.
QColor colorFromText(const char* text)
{
    QColor color;
    color.setNamedColor(QLatin1String(text));
    return color;
}

// A transparent pixmap of the logical size at the application's ratio.
QPixmap transparentPixmap(const QSizeF& logicalSize)
{
    // Read once so that the pixel size and the ratio stored in the pixmap agree even if the global
    // changes in between: 48 logical units at 1.5 give 72 pixels.
    const double ratio = devicePixelRatio();
    QPixmap pixmap(qRound(logicalSize.width() * ratio), qRound(logicalSize.height() * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// The pixmap with an alpha channel, so that clearing makes it transparent: an
// opaque pixmap (a photo, a filled colour) would otherwise turn black where
// it is cleared.
QPixmap withAlphaChannel(const QPixmap& pixmap)
{
    // A null pixmap is returned as it is, since there is nothing to copy.
    if (pixmap.isNull() || pixmap.hasAlphaChannel())
        return pixmap;
    QPixmap result(pixmap.size());
    // The ratio has to be set before painting; drawPixmap() below then places the source pixel for
    // pixel.
    result.setDevicePixelRatio(pixmap.devicePixelRatio());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.drawPixmap(0, 0, pixmap);
    return result;
}

// Divides by the ratio the caller passes, not by one read from a pixmap: 264 pixels at ratio 2 are
// 132 logical units.
int logicalOf(int devicePixels, double ratio)
{
    return qRound(devicePixels / ratio);
}

QFont openSans(int pixelSize, int weight = -1)
{
    QFont font(QStringLiteral("Open Sans"));
    font.setPixelSize(pixelSize);
    // The default of -1 leaves the weight that QFont chose.
    if (weight >= 0)
        font.setWeight(weight);
    return font;
}

} // namespace

// Affects pixmaps made from now on; existing ones keep the ratio stored in them.
void setDevicePixelRatio(double ratio)
{
    g_devicePixelRatio.store(ratio);
}

double devicePixelRatio()
{
    return g_devicePixelRatio.load();
}

// Picks a glyph and a colour by suffix. No suffix appears in two sets, so the order of the tests
// does not affect the result; a new entry should keep it that way. The sets are built on the first
// call and reused.
QPair<LibFontAwesome::Glyph, QColor> extensionToCodeColor(const QString& fileName)
{
    static const QSet<QString> officeText { QStringLiteral("doc"), QStringLiteral("docx"), QStringLiteral("odt") };
    static const QSet<QString> officeTable { QStringLiteral("xls"), QStringLiteral("xlsx"), QStringLiteral("ods") };
    static const QSet<QString> officePresentation { QStringLiteral("ppt"), QStringLiteral("pptx"),
        QStringLiteral("odp") };
    static const QSet<QString> text { QStringLiteral("txt"), QStringLiteral("log"), QStringLiteral("md"),
        QStringLiteral("htm") };
    static const QSet<QString> video { QStringLiteral("avi"), QStringLiteral("mpg4"), QStringLiteral("mp4"),
        QStringLiteral("mkv"), QStringLiteral("mov") };
    static const QSet<QString> image { QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("bmp"),
        QStringLiteral("dib"), QStringLiteral("jpeg"), QStringLiteral("jpe"), QStringLiteral("jfif"),
        QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("gif"), QStringLiteral("heic"),
        QStringLiteral("psd"), QStringLiteral("jpg") };
    static const QSet<QString> audio { QStringLiteral("wav"), QStringLiteral("mp3"), QStringLiteral("mpg3"),
        QStringLiteral("flac"), QStringLiteral("m4a") };
    static const QSet<QString> archive { QStringLiteral("zip"), QStringLiteral("rar"), QStringLiteral("7z"),
        QStringLiteral("tar"), QStringLiteral("tar.gz"), QStringLiteral("tar.xz") };
    static const QSet<QString> code { QStringLiteral("xml"), QStringLiteral("json"), QStringLiteral("yml"),
        QStringLiteral("c"), QStringLiteral("cc"), QStringLiteral("cpp"), QStringLiteral("h"), QStringLiteral("hpp"),
        QStringLiteral("qml"), QStringLiteral("cs"), QStringLiteral("java"), QStringLiteral("py"),
        QStringLiteral("js") };

    // The MIME database recognises compound suffixes, so "a.tar.gz" gives "tar.gz" and not "gz".
    // For a suffix it does not know it returns an empty string, which falls through to the generic
    // file glyph. Lower-casing lets "Report.DOCX" match "docx".
    const QString suffix = QMimeDatabase().suffixForFileName(fileName).toLower();
    if (officeText.contains(suffix))
        return { Glyph(0xF1C2), colorFromText("#91B6FF") };
    if (officeTable.contains(suffix))
        return { Glyph(0xF1C3), colorFromText("#55C988") };
    if (officePresentation.contains(suffix))
        return { Glyph(0xF1C4), colorFromText("#F96900") };
    if (text.contains(suffix))
        return { Glyph(0xF15C), colorFromText("#91B6FF") };
    if (video.contains(suffix))
        return { Glyph(0xF1C8), colorFromText("#007AFF") };
    if (image.contains(suffix))
        return { Glyph(0xF1C5), colorFromText("#007AFF") };
    if (audio.contains(suffix))
        return { Glyph(0xF1C7), colorFromText("#F3B600") };
    if (archive.contains(suffix))
        return { Glyph(0xF1C6), colorFromText("#5F6D74") };
    if (code.contains(suffix))
        return { Glyph(0xF1C9), colorFromText("#3591FF") };
    if (suffix == QLatin1String("pdf"))
        return { Glyph(0xF1C1), colorFromText("#FF655E") };
    if (suffix == QLatin1String("vcf"))
        return { Glyph(0xF65C), colorFromText("#91B6FF") };
    if (suffix == QLatin1String("eml"))
        return { Glyph(0xF0E0), ThemeManager::instance()->color(ColorName::TxtAlt) };
    return { Glyph(0xF15B), colorFromText("#007AFF") };
}

QIcon filenameToIcon(const QString& fileName, QColor color)
{
    // An invalid colour argument means that the file type's own colour is used.
    const auto glyphAndColor = extensionToCodeColor(fileName);
    return LibFontAwesome::ConstructIcon(
        LibFontAwesome::Style::Solid, glyphAndColor.first, color.isValid() ? color : glyphAndColor.second);
}

// Draws a tile in the file type's colour with the suffix as its label. A name whose prefix is the
// whole name has no suffix and gets "?"; otherwise the first character of the suffix is dropped.
QPixmap imageForExtention(const QString& fileName)
{
    QString text = QStringLiteral("?");
    if (AppUtils::FileSystem::filePrefix(fileName) != fileName)
        text = AppUtils::FileSystem::fileSuffix(fileName).mid(1);

    QPixmap pixmap = transparentPixmap(QSizeF(48, 48));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(extensionToCodeColor(fileName).second);
    painter.drawRoundedRect(QRectF(0, 0, 48, 48), 4, 4);

    QFont font = openSans(13, QFont::Medium);
    // The font does the upper-casing while drawing; the text itself stays as it was in the file
    // name.
    font.setCapitalization(QFont::AllUppercase);
    painter.setFont(font);
    painter.setPen(colorFromText("#FFFFFF"));
    painter.drawText(QRectF(0, 0, 48, 48), Qt::AlignCenter, text);
    painter.end();
    return pixmap;
}

// Cuts a round hole. Centre and radius are in logical units because the painter follows the
// pixmap's ratio.
QPixmap drawTransparentEllipse(QPixmap pixmap, const QPointF& center, double radius)
{
    // Without an alpha channel the cleared area would have no way to be transparent.
    pixmap = withAlphaChannel(pixmap);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Clear mode sets covered pixels to transparent whatever the brush colour; the brush only has
    // to be solid so that the inside is covered.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setBrush(QBrush(Qt::transparent, Qt::SolidPattern));
    painter.drawEllipse(QRectF(center - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)));
    painter.end();
    return pixmap;
}

QPixmap drawIconOverBigIcon(QPixmap big, QPixmap small)
{
    // Both pixmaps are measured with the application's ratio, not their own, so they are expected
    // to have been made at that ratio; otherwise the corner position is off.
    const double ratio = devicePixelRatio();
    const int bigWidth = logicalOf(big.width(), ratio);
    const int bigHeight = logicalOf(big.height(), ratio);
    const int smallWidth = logicalOf(small.width(), ratio);
    const int smallHeight = logicalOf(small.height(), ratio);

    big = withAlphaChannel(big);
    QPainter painter(&big);
    // DestinationIn multiplies what is there by the source's alpha, and opacity 0 makes that zero,
    // so the rectangle is wiped. For a 40-unit icon on 132 units it starts at 132 - 44 = 88 while
    // the icon starts at 92, leaving a gap of 4 units to the left and above.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    painter.setOpacity(0);
    painter.drawRect(QRect(QPoint(bigWidth - qRound(1.1 * smallWidth), bigHeight - qRound(1.1 * smallHeight)),
        QPoint(bigWidth - 1, bigHeight - 1)));

    // Mode and opacity must be put back, or the icon would erase instead of being painted.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(Qt::NoPen);
    painter.setOpacity(1);
    painter.drawPixmap(bigWidth - smallWidth, bigHeight - smallHeight, small);
    painter.end();
    return big;
}

QPixmap drawSharedStatus(QPixmap pixmap, QColor color)
{
    const double ratio = devicePixelRatio();
    const int width = logicalOf(pixmap.width(), ratio);
    const int height = logicalOf(pixmap.height(), ratio);
    // The badge takes three fifths of each side: 132 gives 396 / 5 = 79.2, rounded to 79.
    const QSize badge(qRound(qRound(3.0 * width) / 5.0), qRound(qRound(3.0 * height) / 5.0));
    return drawIconOverBigIcon(pixmap, LibFontAwesome::RasterizeSolid(Glyph(0xF1E1), color, badge));
}

QPixmap drawStatusOverAvatar(QPixmap avatar, int status)
{
    QColor color;
    switch (status) {
    case 1: // dnd
    case 2: // on-phone
    case 4: // busy
    case 5: // in-meeting
        color = colorFromText("#FF0000");
        break;
    case 3: // be-back
    case 6: // out-lunch
    case 7: // away
        color = colorFromText("#FFBB00");
        break;
    case 8: // online
        color = colorFromText("#8ADC2E");
        break;
    default: // offline, mobile and anything else
        return avatar;
    }

    // Only the width is read, so the avatar is taken to be square. At 132 units the centre is 112,
    // the dot radius 15 and the hole radius 20, all truncated, which leaves a transparent ring 5
    // units wide; the hole ends at 112 + 20 = 132, right at the edge.
    const int size = int(avatar.width() / avatar.devicePixelRatio());
    const int centre = int(0.85 * size);
    const int dot = int(0.1171875 * size);
    const int ring = int(0.15625 * size);
    // The hole has to be cut first; clearing afterwards would remove the dot.
    QPixmap result = drawTransparentEllipse(avatar, QPointF(centre, centre), ring);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setOpacity(1);
    painter.setBrush(QBrush(color, Qt::SolidPattern));
    painter.drawEllipse(QRect(centre - dot, centre - dot, 2 * dot, 2 * dot));
    painter.end();
    return result;
}

QPixmap drawIconOverAvatar(QPixmap avatar, LibFontAwesome::Glyph glyph, QColor color)
{
    // Brings any avatar to one fixed size so that the constants below fit; one that is not square
    // is stretched.
    QPixmap scaled = avatar.scaled(256, 256, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // Integer division: 16 * 256 / 20 = 204. The glyph's top left corner is then 144, the corner
    // of the square around the hole.
    const QPoint centre(16 * scaled.width() / 20, 16 * scaled.height() / 20);
    QPixmap result = drawTransparentEllipse(scaled, centre, 60);
    QPainter painter(&result);
    painter.setPen(Qt::NoPen);
    painter.setOpacity(1);
    painter.drawPixmap(centre - QPoint(60, 60), LibFontAwesome::RasterizeSolid(glyph, color, 120));
    painter.end();
    return result;
}

QPixmap drawOpacityAvatar(QPixmap avatar, QColor color, double opacity)
{
    QPainter painter(&avatar);
    // SourceAtop tints only where the avatar already has pixels and keeps its alpha, so
    // transparent corners stay transparent.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.setOpacity(opacity);
    // The painter counts in logical units, so the pixel size is divided by the pixmap's ratio to
    // cover it exactly.
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(avatar.size()) / avatar.devicePixelRatio()), color);
    painter.end();
    return avatar;
}

QPixmap drawPixmap(QPixmap target, QPixmap source, const QRect& rect)
{
    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing);
    // The target rectangle is in logical units, the source rectangle in the source's own pixels.
    // The whole source is stretched to fit, whatever its aspect ratio.
    painter.drawPixmap(QRectF(rect.left(), rect.top(), rect.width(), rect.height()), source, QRectF(source.rect()));
    painter.end();
    return target;
}

QPixmap drawCircle(const QColor& color, unsigned int diameter)
{
    QPixmap pixmap = transparentPixmap(QSizeF(diameter, diameter));
    // Halving in whole numbers makes an odd diameter lose one unit: 15 gives radius 7 and a circle
    // 14 wide in a pixmap of 15.
    const int radius = int(diameter / 2);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(color, Qt::SolidPattern));
    painter.drawEllipse(QRect(0, 0, 2 * radius, 2 * radius));
    painter.end();
    return pixmap;
}

QPixmap busyStatusIcon(QSize size, const QColor& fill, const QColor& border)
{
    // The size is used as plain pixels here, with no ratio applied.
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by one on every side so that the one-pixel border is not clipped: 16 x 16 leaves 14 x
    // 14 starting at (1, 1).
    const QRect rect(QPoint(1, 1), size - QSize(2, 2));
    QPainterPath path;
    path.addRoundedRect(rect, 4, 4);
    painter.fillPath(path, fill);
    painter.setPen(QPen(border, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.end();
    return pixmap;
}

// Layers a full square of the colour, a white sheen and a white glyph, in that order, so that the
// sheen does not lie over the glyph. Scaling and corners are left to PixmapManipulator, which
// receives the pixmap after the inner block has ended the painter.
QPixmap imageFromIcon(LibFontAwesome::Glyph glyph, LibFontAwesome::Style style, const QColor& color)
{
    QPixmap pixmap(256, 256);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.fillRect(QRect(0, 0, 256, 256), color);
        // The sheen fades from 35 % white at the top to nothing at 192, three quarters of the
        // height; below that the plain colour shows.
        QLinearGradient sheen(QPointF(0, 0), QPointF(0, 192));
        sheen.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.35));
        sheen.setColorAt(1, Qt::transparent);
        painter.fillRect(QRect(0, 0, 256, 256), sheen);
        LibFontAwesome::Paint(painter, QColor(Qt::white), QRect(0, 0, 256, 256), style, glyph, 120);
    }
    return PixmapManipulator(pixmap).Upscale().RoundUserCorners();
}

// Puts two pictures side by side, with the lower one centred vertically. Widths and heights are
// added and compared in device pixels after upscaling, then divided by the ratio for painting.
QPixmap joinPixmaps(const QPixmap& left, const QPixmap& right)
{
    const QPixmap leftUp = PixmapManipulation::Upscale(left);
    const QPixmap rightUp = PixmapManipulation::Upscale(right);
    const double ratio = devicePixelRatio();

    QPixmap result(leftUp.width() + rightUp.width(), std::max(leftUp.height(), rightUp.height()));
    result.setDevicePixelRatio(ratio);
    result.fill(Qt::transparent);

    // Half the height difference, in whole device pixels: heights 40 and 30 give 5, which at ratio
    // 2 is an offset of 2.5 logical units. At most one of the two pictures is shifted.
    const int difference = std::abs(leftUp.height() - rightUp.height()) / 2;
    const double offset = difference / ratio;
    QPainter painter(&result);
    painter.drawPixmap(QPointF(0, leftUp.height() < rightUp.height() ? offset : 0), leftUp);
    painter.drawPixmap(QPointF(leftUp.width() / ratio, rightUp.height() < leftUp.height() ? offset : 0), rightUp);
    painter.end();
    return result;
}

QPixmap drawWaitLoadingPixmap(int width, bool selected)
{
    QPixmap pixmap(width, 28);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setBackground(QBrush(Qt::transparent));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Adding one to the role number moves from TxtAlt10 (13) to FgSelected (14), so the selected
    // colour depends on the numbering in ColorName; inserting a role between them would change it.
    painter.setBrush(ThemeManager::instance()->color(ColorName(int(ColorName::TxtAlt10) + (selected ? 1 : 0))));
    // Two bars stand in for lines of text: at width 200 they are 80 and 160 wide, with rows 4 to 9
    // and 16 to 21 filled in a height of 28.
    painter.drawRoundedRect(QRect(0, 4, int(0.4 * width), 6), 4, 4);
    painter.drawRoundedRect(QRect(0, 16, int(0.8 * width), 6), 4, 4);
    painter.end();
    return pixmap;
}

QPixmap splashScreenPixmap(const QPixmap& background)
{
    QPixmap pixmap = PixmapManipulation::Upscale(background);
    // The right edge in logical units, the same units as the text rectangles below.
    const int right = qRound(pixmap.width() / pixmap.devicePixelRatio());
    QPainter painter(&pixmap);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(colorFromText("#8DC3FF"));

    const Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    painter.setFont(openSans(16, QFont::Medium));
    // A QRect made from two points includes both, so 275 to 298 is 24 rows and the next line
    // starts at 299 without overlap. The positions are fixed and have to suit the background
    // picture.
    painter.drawText(QRect(QPoint(196, 275), QPoint(right, 275 + 23)), alignment, QObject::tr("Unified"));
    painter.drawText(QRect(QPoint(196, 299), QPoint(right, 299 + 23)), alignment, QObject::tr("Communication"));
    painter.drawText(QRect(QPoint(196, 323), QPoint(right, 323 + 23)), alignment, QObject::tr("Solution"));

    painter.setFont(openSans(14));
    painter.drawText(QRect(QPoint(96, 440), QPoint(right, 440 + 18)), alignment,
        QObject::tr("Version %1").arg(QCoreApplication::applicationVersion()));
    painter.end();
    return pixmap;
}

} // namespace AppUtils::Image
