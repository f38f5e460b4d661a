/*
 * Produces a contact's round picture in the requested size. A photo is looked up in the pixmap
 * cache, else decoded, cropped to a circle and cached; a record without a readable photo gets a
 * circle with initials, painted anew at each call.
 */
#include "Forms/ContactsWidget/ContactAvatar.h"

#include "Types/Contacts/ExtendedPeer.h"
#include "Utils/Gui/BoundedImage.h"

#include <QtCore/QCryptographicHash>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmapCache>

namespace ContactAvatar {

QPixmap placeholder(const QString& address, const QString& name, const QSize& size)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    const QByteArray hash = QCryptographicHash::hash(address.toLower().toUtf8(), QCryptographicHash::Md5);
    // The first hash byte, 0 to 255, is spread over the hues 0 to 359: 128 gives 180. The cast
    // matters because a char may be signed and would give negative hues. Lower-casing the address
    // above keeps the colour independent of its spelling.
    const QColor colour = QColor::fromHsv(static_cast<unsigned char>(hash.at(0)) * 359 / 255, 140, 200);
    QString initials;
    // The first two words count: "Anna Maria Berg" gives "AM". Skipping empty parts guarantees
    // that at(0) exists.
    for (const QString& word : name.split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(0, 2))
        initials += word.at(0).toUpper();
    if (initials.isEmpty() && !address.isEmpty())
        initials = address.at(0).toUpper();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRect(QPoint(0, 0), size));
    QFont font = painter.font();
    // Two fifths of the height, 38 pixels for a 96 pixel picture, but not below 8.
    font.setPixelSize(qMax(8, size.height() * 2 / 5));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, initials);
    return picture;
}

QPixmap pixmap(const Peer& peer, const QSize& size)
{
    if (const auto* card = dynamic_cast<const ExtendedPeer*>(&peer); card && card->hasAvatar()) {
        // Lists paint every visible card at each repaint: a photo is decoded and rounded once
        // per size, and found again by its content.
        const QString key = QStringLiteral("contact-avatar:%1:%2x%3")
                                .arg(QString::fromLatin1(
                                    QCryptographicHash::hash(card->getAvatar(), QCryptographicHash::Sha256).toHex()))
                                .arg(size.width())
                                .arg(size.height());
        QPixmap cached;
        if (QPixmapCache::find(key, &cached)) {
            return cached;
        }
        const QImage picture = AppUtils::Image::readBoundedImage(QByteArray::fromBase64(card->getAvatar()));
        if (!picture.isNull()) {
            const QPixmap photo = QPixmap::fromImage(picture);
            // Expanding fills the whole square: a 200x100 photo for 96x96 becomes 192x96 and is
            // drawn at x = -48, so its middle shows.
            const QPixmap scaled = photo.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            QPixmap round(size);
            round.fill(Qt::transparent);
            QPainter painter(&round);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath clip;
            clip.addEllipse(QRectF(QPointF(0, 0), size));
            painter.setClipPath(clip);
            painter.drawPixmap((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2, scaled);
            painter.end();
            QPixmapCache::insert(key, round);
            return round;
        }
    }
    return placeholder(peer.getPeer(), peer.getDisplayOrPeerName(), size);
}

} // namespace ContactAvatar
