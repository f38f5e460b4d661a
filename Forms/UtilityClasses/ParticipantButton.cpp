/*
 * Draws people as small buttons and reports which mouse button was released on them. An address
 * button uses the tool button's own text, while an attendee button paints icon, name and note into
 * one picture and sets that as its icon. Both setters store the value and refresh what is shown,
 * and the constructors that take a value go through them.
 */
#include "Forms/UtilityClasses/ParticipantButton.h"

#include "Utils/Gui/ThemeManager.h"

#include <LibUi/PainterHighQualityEnabler.h>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

using Kestrune::Calendars::Attendee;

namespace {

constexpr int IconSide = 16;
constexpr int Gap = 6;

QFont chipFont(QFont::Weight weight)
{
    QFont font = QApplication::font();
    // A size in pixels, so the text keeps fitting the 16-pixel height of the picture whatever the
    // application font's size is.
    font.setPixelSize(12);
    font.setWeight(weight);
    return font;
}

QString toolTipFor(const Kestrune::Mail::Address& address)
{
    // Without a display name the button already shows the address, so the tool tip stays empty.
    return address.isRealNameSet() ? address.getPeer() : QString();
}

} // namespace

ParticipantButtonBase::ParticipantButtonBase(QWidget* parent)
    : QToolButton(parent)
{
}

void ParticipantButtonBase::mouseReleaseEvent(QMouseEvent* event)
{
    // A release after dragging off the button reports nothing. The signals go out before the base
    // handler runs, so a connected slot must not delete the button directly; deleteLater() is
    // fine.
    const bool inside = rect().contains(event->localPos().toPoint());
    if (inside && event->button() == Qt::RightButton)
        Q_EMIT rightClicked();
    else if (inside && event->button() == Qt::LeftButton)
        Q_EMIT leftClicked();
    QToolButton::mouseReleaseEvent(event);
}

AddressButtonBase::AddressButtonBase(QWidget* parent)
    : ParticipantButtonBase(parent)
    , m_address(QLatin1String(""), QLatin1String(""))
{
}

AddressButtonBase::AddressButtonBase(const Kestrune::Mail::Address& address, QWidget* parent)
    : ParticipantButtonBase(parent)
{
    setAddress(address);
}

void AddressButtonBase::setAddress(const Kestrune::Mail::Address& address)
{
    m_address = address;
    setText(address.realNameOrPeer());
    setToolTip(toolTipFor(address));
}

AttendeeButtonBase::AttendeeButtonBase(QWidget* parent)
    : ParticipantButtonBase(parent)
    , m_attendee(Kestrune::Mail::Address(QLatin1String(""), QLatin1String("")))
{
}

AttendeeButtonBase::AttendeeButtonBase(const Attendee& attendee, QWidget* parent)
    : ParticipantButtonBase(parent)
{
    setAttendee(attendee);
}

void AttendeeButtonBase::setAttendee(const Attendee& attendee)
{
    m_attendee = attendee;
    const QPixmap picture = buttonIcon(attendee);
    // The pixmap's size is in device pixels and the icon size in logical ones: at ratio 2, a
    // picture of 200 x 32 gives 100 x 16.
    setIconSize(picture.size() / picture.devicePixelRatio());
    setIcon(QIcon(picture));
    setToolTip(toolTipFor(attendee.getAddress()));
}

QIcon AttendeeButtonBase::attendeeIcon(const Attendee& attendee) const
{
    switch (attendee.getPartstat()) {
    // No answer yet and a tentative answer share one icon.
    case Kestrune::Calendars::NeedsAction:
    case Kestrune::Calendars::Tentative:
        return QIcon(QStringLiteral(":/Resources/Images/Events/tentative2x.svg"));
    case Kestrune::Calendars::Accepted:
        return QIcon(QStringLiteral(":/Resources/Images/Events/accepted2x.svg"));
    case Kestrune::Calendars::Declined:
        return QIcon(QStringLiteral(":/Resources/Images/Events/declined2x.svg"));
    default:
        // A null icon makes buttonIcon() leave out the icon's width.
        return QIcon();
    }
}

// Measures everything in logical pixels first, then creates a pixmap scaled by the device ratio
// and paints into it.
QPixmap AttendeeButtonBase::buttonIcon(const Attendee& attendee) const
{
    const QFont nameFont = chipFont(QFont::DemiBold);
    const QFont noteFont = chipFont(QFont::Normal);

    const QIcon icon = attendeeIcon(attendee);
    QPixmap iconPixmap;
    int iconWidth = 0;
    if (!icon.isNull()) {
        iconPixmap = icon.pixmap(QSize(IconSide, IconSide), QIcon::Normal, QIcon::Off);
        // Uses the width really delivered, as an icon may return a pixmap smaller than asked for.
        iconWidth = qRound(iconPixmap.width() / iconPixmap.devicePixelRatio());
    }

    const QString name = attendee.getAddress().realNameOrPeer();
    const int nameWidth = QFontMetrics(nameFont).horizontalAdvance(name);
    const QString note = tr("(Not necessary)");
    const bool optional = attendee.getRole() == Kestrune::Calendars::OptParticipant;

    // With an icon of 16 and a name of 50 this is 72; a note of 80 adds 86, giving 158. The note
    // then starts at 22 + 50 + 6 = 78 and exactly fills the remaining 80. Keep this sum in step
    // with the offsets used for drawing below.
    int width = iconWidth + nameWidth + Gap;
    if (optional)
        width += Gap + QFontMetrics(noteFont).horizontalAdvance(note);

    const qreal ratio = qApp->devicePixelRatio();
    QPixmap picture(qRound(width * ratio), qRound(IconSide * ratio));
    // Set before painting starts, so the painter takes logical coordinates.
    picture.setDevicePixelRatio(ratio);
    // A new pixmap's content is undefined until it is filled.
    picture.fill(Qt::transparent);

    QPainter painter(&picture);
    LibUi::PainterHighQualityEnabler quality(painter);
    if (!iconPixmap.isNull())
        painter.drawPixmap(0, 0, iconPixmap);
    const int nameLeft = iconWidth + Gap;
    painter.setFont(nameFont);
    // The colour becomes part of the picture, so a theme change shows only after setAttendee() is
    // called again.
    painter.setPen(ThemeManager::instance()->color(ColorName::TxtMain));
    painter.drawText(QRect(nameLeft, 0, width - nameLeft, IconSide), Qt::AlignLeft | Qt::AlignVCenter, name);
    if (optional) {
        const int noteLeft = nameLeft + nameWidth + Gap;
        painter.setFont(noteFont);
        painter.setPen(ThemeManager::instance()->color(ColorName::TxtAlt));
        painter.drawText(QRect(noteLeft, 0, width - noteLeft, IconSide), Qt::AlignLeft | Qt::AlignVCenter, note);
    }
    return picture;
}
