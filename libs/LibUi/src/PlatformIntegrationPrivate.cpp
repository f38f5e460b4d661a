/*
 * Keeps the plain application icon and tray picture and paints decorations on copies of them: a
 * counter badge for the window icon, a dot for the tray. Both decorations are sized from the
 * height of the picture they go on and placed by the same corner-drawing helper. Because the
 * stored pictures stay unpainted, turning a decoration off just sets the stored one again. The
 * tray's own signal comes back in here to run the menu's default action.
 */
#include "LibUi/PlatformIntegrationPrivate.h"

#include "LibUi/Font.h"
#include "LibUi/PainterHighQualityEnabler.h"
#include "LibUi/PlatformIntegration.h"

#include <LibCore/DeviceIndependentSize.h>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <algorithm>
#include <cmath>

namespace LibUi {

PlatformIntegrationPrivate::PlatformIntegrationPrivate(QObject* parent)
    : QObject(parent)
{
    connect(&m_trayIcon, &QSystemTrayIcon::activated, this, &PlatformIntegrationPrivate::trayActivated);
}

PlatformIntegrationPrivate::~PlatformIntegrationPrivate() = default;

// The icon goes up without a badge, so a counter shown before has to be set again afterwards.
void PlatformIntegrationPrivate::setApplicationIcon(const QPixmap& icon)
{
    m_applicationIcon = icon;
    QApplication::setWindowIcon(QIcon(icon));
}

void PlatformIntegrationPrivate::setTrayIcon(const QPixmap& icon)
{
    m_trayIconPicture = icon;
    m_trayIcon.setIcon(QIcon(icon));
    m_trayIcon.show();
}

void PlatformIntegrationPrivate::setTrayMenu(QMenu* menu)
{
    m_trayIcon.setContextMenu(menu);
}

void PlatformIntegrationPrivate::setTrayIndicatorVisible(bool visible)
{
    if (visible)
        setTrayIndicatorVisibleImpl();
    else
        m_trayIcon.setIcon(QIcon(m_trayIconPicture));
}

void PlatformIntegrationPrivate::setApplicationCounter(int counter)
{
    if (counter <= 0) {
        QApplication::setWindowIcon(QIcon(m_applicationIcon));
        return;
    }
    QApplication::setWindowIcon(
        QIcon(drawInBottomRightCorner(m_applicationIcon, makeCounterBadge(counter, m_applicationIcon))));
}

bool PlatformIntegrationPrivate::confirmQuit(const QString&)
{
    return true;
}

bool PlatformIntegrationPrivate::doesSupportTransparency() const
{
    return true;
}

// Starts from the stored picture rather than the tray's current icon, so repeated calls do not
// stack dots.
void PlatformIntegrationPrivate::setTrayIndicatorVisibleImpl()
{
    const QPixmap picture = drawInBottomRightCorner(m_trayIconPicture, makeTrayIndicatorPixmap(m_trayIconPicture));
    m_trayIcon.setIcon(QIcon(picture));
}

QPixmap PlatformIntegrationPrivate::makeCounterBadge(int counter, const QPixmap& icon)
{
    const int iconHeight = LibCore::DeviceIndependentSize(icon).height();
    // An icon 64 high gives a badge 25 high with 17-pixel text. A null icon has height 0, and the
    // null badge returned then leaves the icon as it is.
    const int badgeHeight = static_cast<int>(std::floor(0.4f * iconHeight));
    if (badgeHeight <= 0)
        return QPixmap();

    const QFont font = Font().setWeight(QFont::Medium).setPixelSize(static_cast<int>(std::ceil(0.65f * badgeHeight)));
    const QString text = QString::number(counter);
    const int advance = QFontMetrics(font).horizontalAdvance(text);
    // Never narrower than high, so short numbers sit in a round badge: at height 25 an advance of
    // 10 gives 12 and is raised to 25, while 30 gives 38.
    const int badgeWidth = std::max(static_cast<int>(std::floor(1.28f * advance)), badgeHeight);
    const int pixmapHeight = static_cast<int>(std::floor(1.1f * badgeHeight));

    const qreal ratio = qApp->devicePixelRatio();
    QPixmap pixmap(QSize(qRound(badgeWidth * ratio), qRound(pixmapHeight * ratio)));
    // The pixmap is allocated in physical pixels; with the ratio set before painting, the drawing
    // below uses logical units.
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);

    QPainter painter(&pixmap);
    PainterHighQualityEnabler highQuality(painter);
    QRect badge(0, 0, badgeWidth, badgeHeight);
    badge.moveCenter(QRect(0, 0, badgeWidth, pixmapHeight).center());
    const int radius = badgeHeight / 2;

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(0x66000000u));
    // The shifted shadow is painted first so that the badge covers most of it.
    painter.drawRoundedRect(badge.translated(0, 4), radius, radius);
    painter.setBrush(BadgeColor);
    painter.drawRoundedRect(badge, radius, radius);
    painter.setPen(QColor(0xff, 0xff, 0xff));
    painter.setFont(font);
    painter.drawText(badge, Qt::AlignCenter, text);
    return pixmap;
}

QPixmap PlatformIntegrationPrivate::makeTrayIndicatorPixmap(const QPixmap& trayPicture)
{
    const int diameter = static_cast<int>(std::floor(0.4f * LibCore::DeviceIndependentHeightF(trayPicture)));
    if (diameter <= 0)
        return QPixmap();
    const qreal ratio = qApp->devicePixelRatio();
    QPixmap pixmap(QSize(qRound(diameter * ratio), qRound(diameter * ratio)));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);

    QPainter painter(&pixmap);
    PainterHighQualityEnabler highQuality(painter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(BadgeColor);
    painter.drawRoundedRect(QRect(0, 0, diameter, diameter), diameter / 2, diameter / 2);
    return pixmap;
}

// Takes the base by value: painting detaches the copy, and the caller's stored picture is not
// changed.
QPixmap PlatformIntegrationPrivate::drawInBottomRightCorner(QPixmap base, const QPixmap& overlay)
{
    // A null base (no picture set yet) shows nothing, with or without the overlay.
    if (base.isNull() || overlay.isNull())
        return base;
    const QSize baseSize = LibCore::DeviceIndependentSize(base);
    const QSize overlaySize = LibCore::DeviceIndependentSize(overlay);
    QPainter painter(&base);
    // Logical sizes match the painter's coordinates: an overlay of 25 by 25 on a base of 64 by 64
    // goes to (39, 39).
    painter.drawPixmap(
        QPoint(baseSize.width() - overlaySize.width(), baseSize.height() - overlaySize.height()), overlay);
    return base;
}

// Only a double click acts, and only if the menu set by setTrayMenu() has a default action.
void PlatformIntegrationPrivate::trayActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason != QSystemTrayIcon::DoubleClick)
        return;
    QMenu* menu = m_trayIcon.contextMenu();
    if (menu && menu->defaultAction())
        menu->defaultAction()->trigger();
}

} // namespace LibUi
