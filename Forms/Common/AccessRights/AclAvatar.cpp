/*
 * Draws a round avatar for a name: the hash of the name picks the hue, so equal names share a
 * colour, and the first letter goes in the middle.
 */
#include "AccessRights/AclAvatar.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>

QPixmap AclAvatar::of(const QString& name, const QSize& size)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // Allocated in device pixels but painted in logical units: 32x32 at ratio 2 gives 64x64
    // pixels.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    const uint hue = qHash(name) % 360;
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsl(int(hue), 120, 150));
    painter.drawEllipse(QRectF(QPointF(0, 0), QSizeF(size)));
    QFont font = painter.font();
    font.setPixelSize(qMax(8, size.height() / 2));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QString initial = name.trimmed().left(1).toUpper();
    painter.drawText(QRectF(QPointF(0, 0), QSizeF(size)), Qt::AlignCenter, initial);
    return pixmap;
}
