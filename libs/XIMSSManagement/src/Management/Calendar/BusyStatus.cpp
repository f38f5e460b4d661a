/*
 * Turns a busy status into its iCalendar text, its translated label and its fill and border
 * colours, and reads the text back. The text table is indexed by the enumeration's value, while
 * labels and colours are chosen by switches with a fallback. Colours are asked of the theme
 * manager on each call and not kept here.
 */
#include "Calendar/BusyStatus.h"

#include "Utils/Gui/ThemeManager.h"

#include <QCoreApplication>

#include <array>

namespace Kestrune::Calendars {

namespace {

// The order must follow the values of Type, since both conversions use the index as the status:
// u"OOF" at index 4 is OOF = 4.
const std::array<QStringView, 7> Texts
    = { u"BUSY", u"FREE", u"TENTATIVE", u"UNAVAILABLE", u"OOF", u"BUSY-TENTATIVE", u"BUSY-UNAVAILABLE" };

// Type can hold a number cast from outside, so the sign is tested before the cast to size_t.
bool inRange(BusyStatus::Type type)
{
    return type >= 0 && size_t(type) < Texts.size();
}

} // namespace

BusyStatus::Type BusyStatus::fromString(const QString& text)
{
    // The comparison is exact, letter case included: "FREE" gives FREE, but "free" matches nothing
    // and ends as BUSY.
    for (size_t i = 0; i < Texts.size(); ++i) {
        if (text == Texts[i]) {
            return Type(i);
        }
    }
    return BUSY;
}

QString BusyStatus::toString(Type type)
{
    return inRange(type) ? Texts[size_t(type)].toString() : QString();
}

QString BusyStatus::toLocaleString(Type type)
{
    switch (type) {
    case BUSY:
        return QObject::tr("Busy");
    case FREE:
        return QObject::tr("Free");
    case TENTATIVE:
        return QObject::tr("Tentative");
    case UNAVAILABLE:
        return QObject::tr("Unavailable");
    case OOF:
        return QObject::tr("Out of office");
    default:
        return QString();
    }
}

QColor BusyStatus::color(Type type)
{
    switch (type) {
    case BUSY:
        return ThemeManager::instance()->color(ColorName::TxtAltSecondary);
    case TENTATIVE:
    case BUSY_TENTATIVE:
        return ThemeManager::instance()->color(ColorName::TxtAlt20);
    case UNAVAILABLE:
    case OOF:
    case BUSY_UNAVAILABLE:
        return ThemeManager::instance()->color(ColorName::FgLine);
    // FREE lands here too, so free time is drawn without a fill.
    default:
        return QColor(Qt::transparent);
    }
}

QColor BusyStatus::borderColor(Type type)
{
    switch (type) {
    case TENTATIVE:
    case BUSY_TENTATIVE:
        return ThemeManager::instance()->color(ColorName::TxtAltTretiary);
    case UNAVAILABLE:
    case OOF:
    case BUSY_UNAVAILABLE:
        return ThemeManager::instance()->color(ColorName::FgLine);
    // BUSY has a fill but no border, so it comes here together with FREE.
    default:
        return QColor(Qt::transparent);
    }
}

const QVector<BusyStatus::Type>& BusyStatus::legendStatuses()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QVector<Type> statuses = { BUSY, TENTATIVE, OOF };
    return statuses;
}

const QVector<BusyStatus::Type>& BusyStatus::eventStatuses()
{
    static const QVector<Type> statuses = { BUSY, TENTATIVE, OOF, FREE };
    return statuses;
}

} // namespace Kestrune::Calendars
