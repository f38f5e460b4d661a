/*
 * Converts the small calendar enumerations to and from their texts and numbers. Methods and days
 * are looked up in arrays whose positions equal the enum values, so arrays and enums must change
 * together. Unknown input does not raise an error: each reader falls back to a fixed value.
 */
#include "Calendar/CalendarValues.h"

#include "Utils/StringUtils.h"

#include <QHash>

#include <array>

namespace Kestrune::Calendars {

namespace {

const std::array<QStringView, 5> MethodTexts = { u"PUBLISH", u"REQUEST", u"REPLY", u"CANCEL", u"COUNTER" };
const std::array<QStringView, 7> DayCodes = { u"SU", u"MO", u"TU", u"WE", u"TH", u"FR", u"SA" };

} // namespace

QString MethodToString(Method method)
{
    // Checked before the cast to size_t, since a negative value would turn into a huge index.
    if (method < 0 || size_t(method) >= MethodTexts.size()) {
        return QString();
    }
    return MethodTexts[size_t(method)].toString();
}

Method MethodFromString(QStringView text)
{
    for (size_t i = 0; i < MethodTexts.size(); ++i) {
        if (CompareIgnoringCase(text, MethodTexts[i])) {
            return Method(i);
        }
    }
    return PUBLISH;
}

QString PriorityToString(Priority priority)
{
    return QString::number(int(priority));
}

Priority PriorityFromRfc5545(QStringView text)
{
    bool isNumber = false;
    const int number = text.toString().toInt(&isNumber);
    // Any number is settled in this block: 5 gives normal, 0 or 12 gives none. The letter codes
    // are consulted just for text that toInt() rejects, such as "B2".
    if (isNumber) {
        if (number >= 1 && number <= 4) {
            return PriorityHigh;
        }
        if (number == 5) {
            return PriorityNormal;
        }
        if (number >= 6 && number <= 9) {
            return PriorityLow;
        }
        return PriorityNone;
    }
    static const QHash<QString, Priority> cuaPriority = {
        { QStringLiteral("A1"), PriorityHigh },
        { QStringLiteral("A2"), PriorityHigh },
        { QStringLiteral("A3"), PriorityHigh },
        { QStringLiteral("B1"), PriorityHigh },
        { QStringLiteral("B2"), PriorityNormal },
        { QStringLiteral("B3"), PriorityLow },
        { QStringLiteral("C1"), PriorityLow },
        { QStringLiteral("C2"), PriorityLow },
        { QStringLiteral("C3"), PriorityLow },
    };
    return cuaPriority.value(text.toString(), PriorityNone);
}

Priority PriorityFromEmailHeader(QStringView text)
{
    if (CompareIgnoringCase(text, u"High")) {
        return PriorityHigh;
    }
    if (CompareIgnoringCase(text, u"Low")) {
        return PriorityLow;
    }
    return PriorityNormal;
}

QString WeekDayCode(WeekDay day)
{
    if (day < 0 || size_t(day) >= DayCodes.size()) {
        return QString();
    }
    return DayCodes[size_t(day)].toString();
}

WeekDay WeekDayFromCode(QStringView code)
{
    for (size_t i = 0; i < DayCodes.size(); ++i) {
        if (code == DayCodes[i]) {
            return WeekDay(i);
        }
    }
    return NoDay;
}

int WeekDayToQt(WeekDay day)
{
    // Both scales agree from Monday 1 to Saturday 6; Sunday alone moves, from 0 to 7.
    if (day == Sunday) {
        return 7;
    }
    return day >= Monday && day <= Saturday ? int(day) : 0;
}

WeekDay WeekDayFromQt(int qtDay)
{
    // The argument must be 1 to 7, as other numbers are cast unchecked: 3 becomes Wednesday, 7
    // Sunday.
    return qtDay == 7 ? Sunday : WeekDay(qtDay);
}

} // namespace Kestrune::Calendars
