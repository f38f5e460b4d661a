#include "LibFontAwesome/FontAwesome.h"

#include <QCache>
#include <QHash>
#include <QThread>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>
#include <QtCore/QtMath>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRawFont>

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "LibFontAwesome/DuotoneGlyphIndex.h"
#include "LibFontAwesome/IconEngine.h"

// Q_INIT_RESOURCE must stand outside any namespace.
static void InitializeFontsBundle()
{
    Q_INIT_RESOURCE(Fonts);
}

namespace LibFontAwesome {

namespace {

const char kResourceFolder[] = ":/resources/";
const char kDuotoneFile[] = ":/resources/Font Awesome 6 Duotone-Solid-900.otf";
// The names of the commercial edition; used only until the fonts are registered.
const char kDefaultFamily[] = "Font Awesome 6 Pro";
const char kDefaultDuotoneFamily[] = "Font Awesome 6 Duotone";

// What the font database reported for the registered files. Written once
// under the once-flag, read afterwards.
struct Registry
{
    QString family; // the family of Thin, Light, Regular and Solid
    QString duotoneFamily; // empty when no Duotone font is embedded
    QList<int> weights; // the weights available in `family`
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

std::once_flag& initializeFlag()
{
    static std::once_flag flag;
    return flag;
}

bool isRegistered()
{
    return !registry().family.isEmpty() || !registry().duotoneFamily.isEmpty();
}

// The weight a style asks the font for (Regular keeps the default, normal).
int requestedWeight(Style style)
{
    switch (style) {
    case Style::Thin:
        return QFont::Thin;
    case Style::Light:
        return QFont::Light;
    case Style::Solid:
    case Style::Duotone:
        return QFont::Bold;
    case Style::Regular:
    default:
        return -1;
    }
}

QFont makeFont(const QString& family, int weight, int pixelSize)
{
    QFont font(family, -1, weight, false);
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    return font;
}

qreal applicationRatio()
{
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

// Glyphs of the full edition that the tree names and the free edition lacks, each with the
// free glyph nearest in meaning; anything else is drawn as it is.
Glyph freeEditionGlyph(Glyph glyph)
{
    static const QHash<uint, uint> nearest {
        { 0xE1CB, 0xF15B }, // a file of a kind → file
        { 0xE247, 0xF071 }, // a warning → triangle with exclamation mark
        { 0xE24F, 0xF0DB }, // the side pane → columns
        { 0xF2F7, 0xF505 }, // trusted addresses → user with shield
        { 0xF356, 0xF064 }, // forwarded as attachment → share
        { 0xF5F3, 0xF0A3 }, // certificate file → certificate
        { 0xF63D, 0xF2C2 }, // identities → identity card
        { 0xF65C, 0xF2BB }, // a person's file → address card
        { 0xF813, 0xF109 }, // devices of an account → laptop
        { 0xF87A, 0xF3CD }, // devices → mobile phone
    };
    const auto it = nearest.constFind(GlyphToCodepoint(glyph));
    return it == nearest.constEnd() ? glyph : Glyph(*it);
}

QString glyphText(Glyph glyph)
{
    return QString(QChar(ushort(freeEditionGlyph(glyph))));
}

// The font that draws the glyph in the style. The free edition's Regular file
// holds only part of the glyphs that its Solid file has; a glyph it lacks is
// drawn in Solid rather than as the system's missing-glyph box.
QFont drawingFont(Style style, Glyph glyph, int pixelSize)
{
    const QFont font = FontFromStyle(style, pixelSize);
    if (style == Style::Solid || !isRegistered())
        return font;
    if (QRawFont::fromFont(font).supportsCharacter(GlyphToCodepoint(freeEditionGlyph(glyph))))
        return font;
    return SolidFont(pixelSize);
}

QPixmap drawOneColor(Style style, Glyph glyph, const QColor& color, int pixelSize);

// Rows of lists set their icons again at every paint: each glyph is drawn once per style,
// colour, size, device pixel ratio and font registration, on the GUI thread (pixmaps live there).
QPixmap rasterizeOneColor(Style style, Glyph glyph, const QColor& color, int pixelSize)
{
    if (pixelSize <= 0)
        return QPixmap();
    if (!qGuiApp || QThread::currentThread() != qGuiApp->thread())
        return drawOneColor(style, glyph, color, pixelSize);
    static QCache<QString, QPixmap> drawn(1024);
    const QString key = QStringLiteral("%1/%2/%3/%4/%5/%6")
                            .arg(int(style))
                            .arg(uint(GlyphToCodepoint(glyph)))
                            .arg(color.isValid() ? QString::number(color.rgba()) : QStringLiteral("-"))
                            .arg(pixelSize)
                            .arg(applicationRatio())
                            .arg(isRegistered());
    if (const QPixmap* found = drawn.object(key))
        return *found;
    const QPixmap pixmap = drawOneColor(style, glyph, color, pixelSize);
    drawn.insert(key, new QPixmap(pixmap));
    return pixmap;
}

QPixmap drawOneColor(Style style, Glyph glyph, const QColor& color, int pixelSize)
{
    const QFont font = drawingFont(style, glyph, pixelSize);
    const QString text = glyphText(glyph);
    const int advance = qCeil(QFontMetricsF(font).horizontalAdvance(text));
    const int width = std::max(advance, pixelSize);

    const qreal ratio = applicationRatio();
    QPixmap pixmap(qRound(width * ratio), qRound(pixelSize * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);

    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRectF(0, 0, width, pixelSize), Qt::AlignCenter, text);
    return pixmap;
}

QPixmap rasterizeDuotone(Glyph glyph, const QColor& color, int pixelSize)
{
    const DuotoneGlyphIndex index = DuotoneGlyphs().value(glyph);
    if (index.isNull()) {
        qDebug().noquote() << "Glyph" << QStringLiteral("0x%1").arg(GlyphToCodepoint(glyph), 0, 16)
                           << "doesnt have Duotone data!";
        qDebug().noquote() << "You need to update 'duotone-glyphs.txt' and rerun generation script.";
        return QPixmap();
    }
    if (pixelSize <= 0)
        return QPixmap();

    const QRawFont font(QString::fromLatin1(kDuotoneFile), pixelSize);
    if (!font.isValid())
        return QPixmap();
    const QPainterPath primary = font.pathForGlyph(index.primary);
    const QPainterPath secondary = font.pathForGlyph(index.secondary);
    const QRectF primaryRect = primary.boundingRect();
    const QRectF secondaryRect = secondary.boundingRect();

    const int height = int(std::max(primaryRect.height(), secondaryRect.height()));
    if (height <= 0)
        return QPixmap();
    QPixmap pixmap(pixelSize, height);
    pixmap.fill(Qt::transparent);

    QPainter painter(&pixmap);
    const int top = qCeil(std::min(primaryRect.top(), secondaryRect.top()));
    painter.translate(0, std::abs(top));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(primary, color);
    QColor secondaryColor = color;
    secondaryColor.setAlphaF(0.5);
    painter.fillPath(secondary, secondaryColor);
    return pixmap;
}

} // namespace

void InitializeResources()
{
    std::call_once(initializeFlag(), [] {
        InitializeFontsBundle();
        Registry& reg = registry();
        const QFileInfoList files = QDir(QString::fromLatin1(kResourceFolder)).entryInfoList(QDir::Files, QDir::NoSort);
        for (const QFileInfo& file : files) {
            const int id = QFontDatabase::addApplicationFont(file.filePath());
            if (id < 0) {
                qCritical() << "Failed to register font" << file.fileName();
                continue;
            }
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            for (const QString& family : families) {
                // The Duotone file is a family of its own; every other file
                // adds a weight to the one main family.
                if (family.contains(QLatin1String("Duotone"), Qt::CaseInsensitive)) {
                    if (reg.duotoneFamily.isEmpty())
                        reg.duotoneFamily = family;
                } else if (reg.family.isEmpty()) {
                    reg.family = family;
                }
            }
        }
        if (!reg.family.isEmpty()) {
            QFontDatabase database;
            for (const QString& styleName : database.styles(reg.family)) {
                const int weight = database.weight(reg.family, styleName);
                if (weight >= 0 && !reg.weights.contains(weight))
                    reg.weights.append(weight);
            }
            std::sort(reg.weights.begin(), reg.weights.end());
            // Style sheets and QML name the font by the commercial edition's family: that name
            // stands for the embedded font, whatever the embedded one is called.
            if (reg.family != QLatin1String(kDefaultFamily)) {
                QFont::insertSubstitution(QString::fromLatin1(kDefaultFamily), reg.family);
            }
        }
    });
}

QString FontFamily(Style style)
{
    const Registry& reg = registry();
    if (!isRegistered())
        return QString::fromLatin1(style == Style::Duotone ? kDefaultDuotoneFamily : kDefaultFamily);
    if (style == Style::Duotone && !reg.duotoneFamily.isEmpty())
        return reg.duotoneFamily;
    return reg.family;
}

Style StyleFallback(Style style)
{
    const Registry& reg = registry();
    if (!isRegistered())
        return style;
    if (style == Style::Duotone)
        return reg.duotoneFamily.isEmpty() ? StyleFallback(Style::Solid) : Style::Duotone;
    if (reg.weights.isEmpty())
        return style;
    // The font database picks the available weight nearest to the requested one.
    int wanted = requestedWeight(style);
    if (wanted < 0)
        wanted = QFont::Normal;
    int nearest = reg.weights.first();
    for (int weight : reg.weights) {
        if (std::abs(weight - wanted) < std::abs(nearest - wanted))
            nearest = weight;
    }
    if (nearest < (QFont::Thin + QFont::Light) / 2)
        return Style::Thin;
    if (nearest < (QFont::Light + QFont::Normal) / 2)
        return Style::Light;
    if (nearest < (QFont::Normal + QFont::DemiBold) / 2)
        return Style::Regular;
    return Style::Solid;
}

QFont ThinFont(int pixelSize)
{
    return makeFont(FontFamily(Style::Thin), requestedWeight(Style::Thin), pixelSize);
}

QFont LightFont(int pixelSize)
{
    return makeFont(FontFamily(Style::Light), requestedWeight(Style::Light), pixelSize);
}

QFont RegularFont(int pixelSize)
{
    return makeFont(FontFamily(Style::Regular), requestedWeight(Style::Regular), pixelSize);
}

QFont SolidFont(int pixelSize)
{
    return makeFont(FontFamily(Style::Solid), requestedWeight(Style::Solid), pixelSize);
}

QFont DuotoneFont(int pixelSize)
{
    // Without a Duotone font the family falls back to the main one, where the
    // Solid weight is the nearest drawing.
    if (isRegistered() && registry().duotoneFamily.isEmpty())
        return SolidFont(pixelSize);
    return makeFont(FontFamily(Style::Duotone), -1, pixelSize);
}

QFont FontFromStyle(Style style, int pixelSize)
{
    switch (style) {
    case Style::Thin:
        return ThinFont(pixelSize);
    case Style::Light:
        return LightFont(pixelSize);
    case Style::Solid:
        return SolidFont(pixelSize);
    case Style::Duotone:
        return DuotoneFont(pixelSize);
    case Style::Regular:
    default:
        return RegularFont(pixelSize);
    }
}

int GlyphWidth(Style style, Glyph glyph, int pixelSize)
{
    return qCeil(QFontMetricsF(drawingFont(style, glyph, pixelSize)).horizontalAdvance(glyphText(glyph)));
}

QPixmap Rasterize(Style style, Glyph glyph, QColor color, int pixelSize)
{
    if (style == Style::Duotone)
        return rasterizeDuotone(glyph, color, pixelSize);
    return rasterizeOneColor(style, glyph, color, pixelSize);
}

QPixmap Rasterize(Style style, Glyph glyph, QColor color, const QSize& size)
{
    return Rasterize(style, glyph, color, size.height());
}

QPixmap RasterizeLight(Glyph glyph, QColor color, int pixelSize)
{
    return rasterizeOneColor(Style::Light, glyph, color, pixelSize);
}

QPixmap RasterizeLight(Glyph glyph, QColor color, const QSize& size)
{
    return RasterizeLight(glyph, color, size.height());
}

QPixmap RasterizeRegular(Glyph glyph, QColor color, int pixelSize)
{
    return rasterizeOneColor(Style::Regular, glyph, color, pixelSize);
}

QPixmap RasterizeRegular(Glyph glyph, QColor color, const QSize& size)
{
    return RasterizeRegular(glyph, color, size.height());
}

QPixmap RasterizeSolid(Glyph glyph, QColor color, int pixelSize)
{
    return rasterizeOneColor(Style::Solid, glyph, color, pixelSize);
}

QPixmap RasterizeSolid(Glyph glyph, QColor color, const QSize& size)
{
    return RasterizeSolid(glyph, color, size.height());
}

void Paint(QPainter& painter, QColor color, const QRectF& rect, Style style, Glyph glyph, int pixelSize)
{
    painter.save();
    const QPixmap pixmap = Rasterize(style, glyph, color, pixelSize);
    const qreal ratio = applicationRatio();
    const int drawnWidth = qRound(pixmap.width() / ratio);
    const int drawnHeight = qRound(pixmap.height() / ratio);
    painter.drawPixmap(
        QPointF(rect.left() + (rect.width() - drawnWidth) / 2, rect.top() + (rect.height() - drawnHeight) / 2), pixmap);
    painter.restore();
}

void Paint(QPainter& painter, QColor color, const QRectF& rect, Style style, Glyph glyph, const QSize& size)
{
    Paint(painter, color, rect, style, glyph, size.height());
}

void Paint(QPainter& painter, QColor color, const QRect& rect, Style style, Glyph glyph, int pixelSize)
{
    Paint(painter, color, QRectF(rect.left(), rect.top(), rect.width(), rect.height()), style, glyph, pixelSize);
}

void Paint(QPainter& painter, QColor color, const QRect& rect, Style style, Glyph glyph, const QSize& size)
{
    Paint(painter, color, rect, style, glyph, size.height());
}

void PaintDuotone(QPainter& painter, QColor color, const QRectF& rect, Glyph glyph, int pixelSize, float)
{
    Paint(painter, color, rect, Style::Duotone, glyph, pixelSize);
}

void PaintDuotone(QPainter& painter, QColor color, const QRect& rect, Glyph glyph, int pixelSize, float)
{
    Paint(painter, color, rect, Style::Duotone, glyph, pixelSize);
}

QIcon ConstructIcon(Style style, Glyph glyph, QColor color)
{
    return QIcon(new IconEngine(style, glyph, color));
}

} // namespace LibFontAwesome
