# XIMSSCalendar: the calendar core: the event record with its XML iCalendar form, alarms,
# busy states and the calendar value names, and the recurrence rule with the walk of its
# days. (Attendees are value types of XIMSSTypes, which the task records share.)
#
# It sits above the mail data model: an event keeps the MIME parts of its message.
maerlune_core_library(XIMSSCalendar
    FOLDERS Calendar
    SOURCES
        Calendar/CalendarValues.h Calendar/CalendarValues.cpp
        Calendar/BusyStatus.h Calendar/BusyStatus.cpp
        Calendar/Alarm.h Calendar/Alarm.cpp
        Calendar/RecurrencyRule.h Calendar/RecurrencyRule.cpp
        Calendar/RecurrenceIterator.h Calendar/RecurrenceIterator.cpp
        Calendar/CalendarEvent.h Calendar/CalendarEvent.cpp Calendar/CalendarEventXml.cpp
        Calendar/EventRecurrencyHelpers.h Calendar/EventRecurrencyHelpers.cpp
    PUBLIC XIMSSMail XIMSSTypes xmlParser
    PRIVATE XIMSSUtils XIMSSLogging XIMSSTheme)
