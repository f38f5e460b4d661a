/*
 * Makes the pictures shown for contacts and groups and keeps the drawn ones for reuse.
 * GenerateAvatar() gathers everything the drawing depends on into a DrawnKey, looks it up in the
 * shared store and, on a miss, has drawAvatar() choose between the bell, initials and a fallback
 * glyph. Two caches work one behind the other: finished pictures in a QCache bounded by bytes, and
 * bare rings in a hash bounded by entry count. Each cache has its own mutex, and a third guards
 * the calendar-alarm callback. Theme colours and pixel ratio are part of both keys, so changing
 * them causes new drawings without clearing anything.
 */
#include "Utils/Gui/AvatarGeneration.h"

#include <QtCore/QCache>
#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <QtGui/QFont>
#include <QtGui/QPainter>
#include <QtGui/QPen>

#include <LibFontAwesome/FontAwesome.h>

#include <utility>

#include "Utils/Gui/BoundedImage.h"
#include "Utils/Gui/ColorName.h"
#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/ThemeManager.h"

namespace AvatarGeneration {

namespace {

constexpr int kAvatarSize = 132;

const QVector<QRgb>& rgbs()
{
    // The entries carry no alpha; QColor::fromRgb() ignores that byte and gives opaque colours.
    // ColorForEmail() indexes with a literal modulo of 10, so the list must keep at least ten
    // entries, and reordering them recolours addresses.
    static const QVector<QRgb> palette { 0xE84949, 0xF2B5D1, 0xFFAE3A, 0x997C6D, 0x9BBD81, 0x73C5C1, 0x73CAE8, 0x59AFFF,
        0x5986FF, 0x464599 };
    return palette;
}

const QRegularExpression& separators()
{
    static const QRegularExpression pattern(QStringLiteral("[^\\p{L}^\\d]+"));
    return pattern;
}

QMutex& sourceMutex()
{
    static QMutex mutex;
    return mutex;
}

std::function<QString()>& calendarAlarmSource()
{
    static std::function<QString()> source;
    return source;
}

QString calendarAlarmAddress()
{
    // The callback runs while the mutex is held, so it must not call GenerateAvatar() or
    // SetCalendarAlarmAddressSource(): the mutex is not recursive and the thread would block on
    // itself.
    QMutexLocker locker(&sourceMutex());
    return calendarAlarmSource() ? calendarAlarmSource()() : QString();
}

QPixmap avatarCanvas(const QSize& size)
{
    // The pixmap is allocated in device pixels but painted in logical ones: 132 at ratio 1.5 gives
    // 198 pixels a side. The fill is needed because a new QPixmap has undefined content.
    const double ratio = AppUtils::Image::devicePixelRatio();
    QPixmap pixmap(qRound(size.width() * ratio), qRound(size.height() * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QSize fullSize()
{
    return QSize(kAvatarSize, kAvatarSize);
}

// The drawing is made in the coordinates of the 132-pixel avatar; a smaller one is the same
// drawing scaled, which costs far less than drawing it big and scaling the pixels down.
void scaleToCanvas(QPainter& painter, const QSize& size)
{
    if (size != fullSize())
        painter.scale(qreal(size.width()) / kAvatarSize, qreal(size.height()) / kAvatarSize);
}

// Antialiased painter with the ring pen and the light brush of every avatar.
void setUpAvatarPainter(QPainter& painter, const QColor& ring)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // The pen straddles the outline, so half its width falls outside: the circle from 6 to 126
    // reaches from 1 to 131 and still fits the 132 units.
    painter.setPen(QPen(QBrush(ring), 10, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(ThemeManager::instance()->color(ColorName::BgLight));
}

// The ring and its filling, drawn once per colour, shape, pixel ratio and background: a long
// list of chats asks for hundreds of avatars, and the antialiased ring was most of each.
QPixmap ringedCanvas(const QColor& ring, bool person, const QSize& size)
{
    const QColor background = ThemeManager::instance()->color(ColorName::BgLight);
    const QString key = QStringLiteral("%1/%2/%3/%4/%5x%6")
                            .arg(ring.rgba())
                            .arg(person)
                            .arg(AppUtils::Image::devicePixelRatio())
                            .arg(background.rgba())
                            .arg(size.width())
                            .arg(size.height());
    // The lock is held through the drawing too, so two threads asking for the same ring do not
    // both paint it.
    static QMutex lock;
    static QHash<QString, QPixmap> drawn;
    QMutexLocker locker(&lock);
    if (const auto found = drawn.constFind(key); found != drawn.constEnd())
        return *found;
    QPixmap pixmap = avatarCanvas(size);
    {
        // The inner block destroys the painter before the pixmap is copied into the map and
        // returned.
        QPainter painter(&pixmap);
        scaleToCanvas(painter, size);
        setUpAvatarPainter(painter, ring);
        if (person)
            painter.drawEllipse(QRect(6, 6, 120, 120));
        else
            painter.drawRoundedRect(QRect(10, 10, 112, 112), 24, 24);
    }
    // Ten ring colours, two shapes, the few sizes the lists show: a theme or ratio change adds
    // a few more.
    if (drawn.size() > 256)
        drawn.clear();
    // The size test comes before the insertion, so the map can reach 257 entries; the next miss
    // then empties it completely. Pixmaps already handed out are unaffected, as they share the
    // pixel data by reference count.
    drawn.insert(key, pixmap);
    return pixmap;
}

// Everything a generated avatar's drawing reads.
struct DrawnKey
{
    QString address;
    QString name;
    QSize size;
    // Compared exactly, so pictures made at another ratio are simply not found and age out of the
    // store.
    double ratio = 1;
    QRgb background = 0;
    QRgb text = 0;
    bool person = true;
    // Holds the outcome of the comparison with the alarm address, so when that address changes the
    // same contact gets a different key instead of an outdated picture.
    bool alarm = false;

    bool operator==(const DrawnKey& other) const
    {
        return address == other.address && name == other.name && size == other.size && ratio == other.ratio
            && background == other.background && text == other.text && person == other.person && alarm == other.alarm;
    }
};

// Must cover no field that operator== ignores, or equal keys would hash differently. The factor 31
// keeps address and name from cancelling out under XOR when both are the same text, and 17 does
// the same for the two colours.
uint qHash(const DrawnKey& key, uint seed = 0)
{
    const uint flags = (uint(key.person) << 1) | uint(key.alarm);
    return ::qHash(key.address, seed) ^ (::qHash(key.name, seed) * 31u)
        ^ ::qHash(key.size.width() * 4099 + key.size.height()) ^ ::qHash(key.ratio) ^ ::qHash(key.background)
        ^ (::qHash(key.text) * 17u) ^ flags;
}

struct DrawnStore
{
    QMutex lock;
    // The cache owns its pixmaps and deletes them on eviction, so a pointer from object() may be
    // used only while the lock is held.
    QCache<DrawnKey, QPixmap> pictures { DrawnBudget };
};

DrawnStore& drawnStore()
{
    static DrawnStore store;
    return store;
}

// The cost unit of the store. A 132 x 132 picture of depth 32 costs 132 * 132 * 4 = 69,696 bytes;
// a null pixmap costs 0.
int pixelBytes(const QPixmap& pixmap)
{
    return pixmap.width() * pixmap.height() * qMax(1, pixmap.depth() / 8);
}

// The alarm test comes first and so overrides any initials. The glyph fallbacks go through
// ImageAvatar(), which draws a disc, so a group without initials is round, not a rounded square.
QPixmap drawAvatar(const QString& address, const QString& name, bool person, const QSize& size, bool alarm)
{
    if (alarm)
        return internal::ImageAvatar(QColor(0x59, 0x86, 0xFF), LibFontAwesome::Glyph(0xF0F3), size);

    const QString initials = internal::Initials(address, name);
    const QColor ring = internal::ColorForEmail(address);
    if (initials.isEmpty())
        return internal::ImageAvatar(
            ring, person ? LibFontAwesome::Glyph(0xF007) : LibFontAwesome::Glyph(0xF0C0), size);

    // This copy shares its pixels with the cached ring; opening a painter on it detaches it, so
    // the initials do not end up in the cache.
    QPixmap pixmap = ringedCanvas(ring, person, size);
    QPainter painter(&pixmap);
    scaleToCanvas(painter, size);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(ThemeManager::instance()->color(ColorName::TxtMain));
    QFont font(QStringLiteral("Open Sans"));
    font.setWeight(QFont::Bold);
    // In units of the 132-unit drawing: at size 52 the text comes out about 45 * 52 / 132 = 17.7
    // logical pixels high.
    font.setPixelSize(45);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, kAvatarSize, kAvatarSize), Qt::AlignCenter, initials);
    painter.end();
    return pixmap;
}

} // namespace

QPixmap ReadAvatarData(const QByteArray& base64)
{
    const QImage picture = AppUtils::Image::readBoundedImage(QByteArray::fromBase64(base64));
    if (picture.isNull())
        return QPixmap();
    QPixmap pixmap = QPixmap::fromImage(picture);
    // Only labels the pixels and does not resample: a 264-pixel photo at ratio 2 counts as 132
    // logical pixels wide.
    pixmap.setDevicePixelRatio(AppUtils::Image::devicePixelRatio());
    return pixmap;
}

QPixmap PlaceholderAvatar()
{
    return AppUtils::Image::imageFromIcon(
        LibFontAwesome::Glyph(0xF007), LibFontAwesome::Style::Solid, internal::ColorForEmail(QStringLiteral("MRLN")));
}

QPixmap SavedMessagesAvatar()
{
    return internal::ImageAvatar(QColor(0x59, 0x86, 0xFF), LibFontAwesome::Glyph(0xF02E));
}

QPixmap GenerateAvatar(const QString& address, const QString& name, bool person)
{
    return GenerateAvatar(address, name, person, fullSize());
}

QPixmap GenerateAvatar(const QString& address, const QString& name, bool person, const QSize& size)
{
    const ThemeManager* theme = ThemeManager::instance();
    DrawnKey key;
    key.address = address;
    key.name = name;
    key.size = size;
    key.ratio = AppUtils::Image::devicePixelRatio();
    key.background = theme->color(ColorName::BgLight).rgba();
    key.text = theme->color(ColorName::TxtMain).rgba();
    key.person = person;
    key.alarm = address == calendarAlarmAddress();
    DrawnStore& store = drawnStore();
    {
        // The lock covers the lookup alone, so drawing does not hold up other callers. Two threads
        // may then draw the same picture; the later insert replaces the earlier one.
        QMutexLocker locker(&store.lock);
        if (const QPixmap* kept = store.pictures.object(key))
            return *kept;
    }
    const QPixmap made = drawAvatar(address, name, person, size, key.alarm);
    const int cost = pixelBytes(made);
    if (cost > 0 && cost <= DrawnBudget) {
        QMutexLocker locker(&store.lock);
        // The cache takes ownership of the new object. It shares pixels with the local copy, which
        // therefore stays valid even if the entry is evicted at once.
        store.pictures.insert(key, new QPixmap(made), cost);
    }
    return made;
}

// Empties the finished pictures but leaves the rings held by ringedCanvas(), which contain no
// address or name.
void ForgetDrawn()
{
    QMutexLocker locker(&drawnStore().lock);
    drawnStore().pictures.clear();
}

int DrawnBytes()
{
    QMutexLocker locker(&drawnStore().lock);
    return drawnStore().pictures.totalCost();
}

int DrawnCount()
{
    QMutexLocker locker(&drawnStore().lock);
    return drawnStore().pictures.count();
}

void SetCalendarAlarmAddressSource(std::function<QString()> source)
{
    QMutexLocker locker(&sourceMutex());
    calendarAlarmSource() = std::move(source);
}

namespace internal {

// Hashes up to the first NUL byte. For "A" or "a" the value is 97: (37 * 54059) ^ (97 * 76963) =
// 7302388, whose remainder 8 picks 0x5986FF. Empty text leaves 37 and picks entry 7.
QColor ColorForEmail(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);

    quint32 hash = 37;
    for (const char byte : qAsConst(bytes)) {
        // The byte as a signed value; only ASCII letters are folded.
        int value = static_cast<signed char>(byte);
        if (value >= 'A' && value <= 'Z')
            value += 'a' - 'A';
        // Unsigned arithmetic wraps at 32 bits by definition, and the colours depend on it; a
        // wider or signed type would change them.
        hash = (hash * 54059u) ^ (quint32(value) * 76963u);
    }
    return QColor::fromRgb(rgbs().at(int(hash % 10u)));
}

QPixmap ImageAvatar(const QColor& ring, LibFontAwesome::Glyph glyph)
{
    return ImageAvatar(ring, glyph, fullSize());
}

QPixmap ImageAvatar(const QColor& ring, LibFontAwesome::Glyph glyph, const QSize& size)
{
    QPixmap pixmap = avatarCanvas(size);
    QPainter painter(&pixmap);
    scaleToCanvas(painter, size);
    setUpAvatarPainter(painter, ring);
    painter.drawEllipse(QRect(6, 6, 120, 120));
    // The 40-unit glyph box is centred: 46 + 40 + 46 = 132.
    LibFontAwesome::Paint(painter, ThemeManager::instance()->color(ColorName::TxtMain), QRect(46, 46, 40, 40),
        LibFontAwesome::Style::Solid, glyph, 40);
    painter.end();
    return pixmap;
}

// With a blank name, "anna.berg@host" yields the local part "anna.berg", then "anna berg", then
// "AB". Text made of punctuation alone leaves no parts and returns an empty string, which makes
// drawAvatar() use a glyph.
QString Initials(const QString& address, const QString& name)
{
    const QString local = address.section(QLatin1Char('@'), 0, 0);
    const bool useLocal = !address.isEmpty() && (name.trimmed().isEmpty() || name == address || name == local);
    QString source = useLocal ? local : name;
    source.replace(separators(), QStringLiteral(" "));

    QString initials;
    // Skipping empty parts guarantees that at(0) below has a character to read.
    const QStringList parts = source.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& part : parts)
        initials += part.at(0);
    return initials.left(2).toUpper();
}

} // namespace internal

} // namespace AvatarGeneration
