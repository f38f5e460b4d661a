#pragma once

// How an event shows in free/busy schedules, with its iCalendar texts, local texts and
// theme colours. A gadget only, so that QML and QVariant can carry the enumeration.

#include <QColor>
#include <QObject>
#include <QString>
#include <QVector>

namespace Kestrune::Calendars {

class BusyStatus
{
    Q_GADGET

public:
    enum Type { BUSY = 0, FREE = 1, TENTATIVE = 2, UNAVAILABLE = 3, OOF = 4, BUSY_TENTATIVE = 5, BUSY_UNAVAILABLE = 6 };
    Q_ENUM(Type)

    /// The status of an exact text ("BUSY-TENTATIVE", …); BUSY for anything else.
    static Type fromString(const QString& text);
    /// The iCalendar text; a null string outside the enumeration.
    static QString toString(Type type);
    /// The translated text of BUSY to OOF; a null string for the others.
    static QString toLocaleString(Type type);
    /// The fill and border colours in the current theme; transparent outside the enumeration.
    static QColor color(Type type);
    static QColor borderColor(Type type);
    /// The statuses the schedule legend explains: BUSY, TENTATIVE, OOF.
    static const QVector<Type>& legendStatuses();
    /// The statuses offered for an event: BUSY, TENTATIVE, OOF, FREE.
    static const QVector<Type>& eventStatuses();
};

} // namespace Kestrune::Calendars

Q_DECLARE_METATYPE(Kestrune::Calendars::BusyStatus::Type)
