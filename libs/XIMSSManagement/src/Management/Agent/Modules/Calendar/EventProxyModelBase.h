#pragma once

// Stand-in of the calendar models' proxy base, reduced to the flags of their text
// search (the calendar core provides the model and replaces it).

#include <QtCore/QFlags>

class EventProxyModelBase
{
public:
    enum CalendarFindFlag {
        FindSummary = 1,
        FindDescription = 2,
        FindAttendees = 4,
    };
    Q_DECLARE_FLAGS(CalendarFindFlags, CalendarFindFlag)
};
Q_DECLARE_OPERATORS_FOR_FLAGS(EventProxyModelBase::CalendarFindFlags)
