/*
 * Draws the small pictures of the chat forms in code. The two photo pictures pass through one
 * helper that tints an image and puts a camera on it. The status icons start as SVG text, have
 * their colours replaced, are rendered to a pixmap and are kept in a static cache. The resources
 * must be registered before a template is read.
 */
#include "Forms/ChatV2/Widgets/Utils/ImageHelpers.h"

#include "Utils/FileSystemUtils.h"
#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>
#include <LibFontAwesome/FontAwesome.h>

#include <QHash>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <cmath>

// Q_INIT_RESOURCE must stand outside any namespace.
static void initChatWidgetsUtilsBundle()
{
    Q_INIT_RESOURCE(ChatWidgetsUtils);
}

namespace ImageHelpers {

void ensureResources()
{
    // A static initialiser runs once, even if threads race here, so later calls cost only a check.
    static const bool done = [] {
        initChatWidgetsUtilsBundle();
        return true;
    }();
    Q_UNUSED(done)
}

} // namespace ImageHelpers

namespace {

QPixmap DrawIconOverImage(const QPixmap& image, LibFontAwesome::Glyph glyph, const QColor& colour)
{
    const qreal ratio = image.devicePixelRatio();
    // The painter works in logical units: 176 pixels at ratio 2 are drawn as 88.
    const QSize logical(qRound(image.width() / ratio), qRound(image.height() / ratio));
    const QRect area(QPoint(0, 0), logical);
    QPixmap result = image;
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    // SourceAtop keeps the image's alpha, so transparent corners of a photo stay transparent;
    // black at alpha 128 turns white into grey 127.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(area, colour);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    LibFontAwesome::Paint(painter, Qt::white, area, LibFontAwesome::Style::Light, glyph, 24);
    return result;
}

QString colourText(const QColor& colour)
{
    // Alpha is left out; each channel is padded to two digits, so 255, 128, 0 gives #ff8000.
    return QStringLiteral("#%1%2%3")
        .arg(colour.red(), 2, 16, QLatin1Char('0'))
        .arg(colour.green(), 2, 16, QLatin1Char('0'))
        .arg(colour.blue(), 2, 16, QLatin1Char('0'));
}

/// The template with every fill and stroke in @p colour (and its alpha as the opacity).
QString ReplaceColorInSvg(const QString& path, const QColor& colour)
{
    // The lazy group ends at the first closing quote, and stroke-width does not match because the
    // equals sign must follow the name directly. A value of none is replaced too, so that shape
    // becomes painted.
    static const QRegularExpression attribute(QStringLiteral("(fill|stroke)=\"(.*?)\""));
    const QString text = AppUtils::FileSystem::textFileContent(path);
    const QString hex = colourText(colour);
    const QString alpha = QString::number(colour.alphaF(), 'g', 6);
    QString result;
    int last = 0;
    QRegularExpressionMatchIterator it = attribute.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // Copies the text between two matches; the tail follows after the loop, so a file with no
        // match comes back unchanged.
        result += text.midRef(last, match.capturedStart() - last);
        result += QStringLiteral("%1=\"%2\" %1-opacity=\"%3\"").arg(match.captured(1), hex, alpha);
        last = match.capturedEnd();
    }
    result += text.midRef(last);
    return result;
}

} // namespace

namespace ImageHelpers {

QPixmap CreateAvatarPickerImage(const QSize& size)
{
    const double ratio = AppUtils::Image::devicePixelRatio();
    QPixmap pixmap(QSize(qRound(size.width() * ratio), qRound(size.height() * ratio)));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::white);
    return DrawIconOverImage(pixmap, LibFontAwesome::Glyph::Camera, QColor(0, 0, 0, 128));
}

QPixmap AvatarPickerImage(const QPixmap& photo, float opacity)
{
    const bool valid = opacity >= 0 && opacity <= 1;
    LibAssertion::Assert(
        valid, "opacity >= 0 && opacity <= 1", "Opacity must be between 0 and 1", LIBASSERTION_LOCATION);
    // Whenever Assert returns, an invalid opacity, NaN included, gives a null pixmap.
    if (!valid) {
        return QPixmap();
    }
    // 0.5 gives 128, the same tint as the placeholder's; 1.0 gives 256, which has to be capped at
    // 255.
    const int alpha = std::min(255, int(opacity * 256));
    return DrawIconOverImage(photo, LibFontAwesome::Glyph::Camera, QColor(0, 0, 0, alpha));
}

QPixmap MessageStatusIndicator(MessageStatus::Value status, bool selected, const QSize& size)
{
    if (status == MessageStatus::Value::None) {
        QPixmap empty(size);
        empty.fill(Qt::transparent);
        return empty;
    }
    // The list repaints its rows often: each picture is drawn once per theme, ratio and size.
    static QHash<QString, QPixmap> drawn;
    const double ratio = AppUtils::Image::devicePixelRatio();
    // The key holds each input that changes the pixels; a new one must be added here, or an
    // outdated picture is returned.
    const QString key = QStringLiteral("%1/%2/%3x%4/%5/%6")
                            .arg(int(status))
                            .arg(selected)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(ratio)
                            .arg(ThemeManager::instance()->currentTheme());
    if (const auto found = drawn.constFind(key); found != drawn.constEnd()) {
        return *found;
    }
    ensureResources();
    QString path;
    ColorName colour = selected ? ColorName::FgSelected : ColorName::TxtAlt;
    switch (status) {
    case MessageStatus::Value::InProgress:
        path = QStringLiteral(":/Forms/ChatV2/qml/resources/clock_template.svg");
        break;
    case MessageStatus::Value::Delivered:
        path = QStringLiteral(":/Forms/ChatV2/qml/resources/single_checkmark_template.svg");
        break;
    case MessageStatus::Value::Received:
        path = QStringLiteral(":/Forms/ChatV2/qml/resources/double_checkmark_template.svg");
        break;
    // Read differs from Received only by the accent colour on an unselected row; an unknown status
    // is drawn as Read.
    case MessageStatus::Value::Read:
    default:
        path = QStringLiteral(":/Forms/ChatV2/qml/resources/double_checkmark_template.svg");
        if (!selected) {
            colour = ColorName::Accent;
        }
        break;
    }
    QSvgRenderer renderer(ReplaceColorInSvg(path, ThemeManager::instance()->color(colour)).toUtf8());
    QSizeF logical = renderer.defaultSize();
    // A 24 by 12 template fitted into 16 by 16 becomes 16 by 8, so the picture can be smaller than
    // asked.
    if (size.isValid()) {
        logical.scale(size, Qt::KeepAspectRatio);
    }
    QPixmap pixmap(QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio)));
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        // Renders in device pixels while the pixmap's ratio is still 1; setting the ratio first
        // would scale the drawing twice.
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixmap.size())));
    }
    pixmap.setDevicePixelRatio(ratio);
    drawn.insert(key, pixmap);
    return pixmap;
}

} // namespace ImageHelpers
