# XIMSSCalendar: the calendar core: the event record with its XML iCalendar form and its
# server forms, alarms, busy states and the calendar value names, the recurrence rule with the
# walk of its days, the event tables of the account's "calendar" database, the calendar
# reader and the account's calendars manager plug-in, and the models of the calendar views
# the free/busy answers and the schedule chart's models (Gantt/), (Models/: the calendar tree, the event list with its view range, its proxies and the
# aggregate model the views use). (Attendees are value types of
# XIMSSTypes, which the task records share.)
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
        Calendar/CalendarEventServer.cpp
        Calendar/Database/CalendarEventDbProvider.h Calendar/Database/CalendarEventDbProvider.cpp
        Calendar/Database/CalendarDatabaseUpdate.h Calendar/Database/CalendarDatabaseUpdate.cpp
        Calendar/CalendarReader.h Calendar/CalendarReader.cpp
        Calendar/Commands/CalendarRequests.h Calendar/Commands/CalendarRequests.cpp
        Calendar/Commands/EventTransactionExecutor.h Calendar/Commands/EventTransactionExecutor.cpp
        Calendar/Commands/EventCommands.h Calendar/Commands/EventCommands.cpp
        Calendar/Commands/CalendarCommandSynchronizer.h Calendar/Commands/CalendarCommandSynchronizer.cpp
        Calendar/CalendarsManager.h Calendar/CalendarsManager.cpp Calendar/CalendarColors.cpp
        Calendar/CalendarItemSettings.h Calendar/CalendarItemSettings.cpp
        Calendar/CalendarSettings.h Calendar/CalendarSettings.cpp
        Calendar/EventAlarmController.h Calendar/EventAlarmController.cpp
        Calendar/AppliedReply.h Calendar/AppliedReplies.h Calendar/AppliedReplies.cpp
        Calendar/EventRecurrencyHelpers.h Calendar/EventRecurrencyHelpers.cpp
        Calendar/CalendarEventItem.h Calendar/CalendarEventItem.cpp
        Calendar/FreeBusyData.h Calendar/FreeBusyData.cpp
        Calendar/Gantt/GanttModelItem.h Calendar/Gantt/GanttModelItem.cpp
        Calendar/Gantt/GanttLineModel.h Calendar/Gantt/GanttLineModel.cpp
        Calendar/Gantt/GanttModelList.h Calendar/Gantt/GanttModelList.cpp
        Calendar/Models/EventModel.h Calendar/Models/EventModel.cpp
        Calendar/Models/EventProxyModelBase.h Calendar/Models/EventProxyModelBase.cpp
        Calendar/Models/EventDaySpans.h Calendar/Models/EventDaySpans.cpp
        Calendar/Models/EventListProxyModel.h Calendar/Models/EventDayProxyModel.h
        Calendar/Models/EventMonthProxyModel.h Calendar/Models/EventProxyModels.cpp
        Calendar/Models/CalendarAggregateModel.h Calendar/Models/CalendarAggregateModel.cpp
        Calendar/Models/CalendarItemModel.h Calendar/Models/CalendarItemModel.cpp
    PUBLIC Qt5::Sql XIMSSMail XIMSSFolders XIMSSAccounts XIMSSDatabase XIMSSTransactions XIMSSTypes xmlParser
    PRIVATE XIMSSUtils XIMSSLogging XIMSSTheme LibAssertion
    RESOURCES Calendar/Resources/CalendarDatabase.qrc)
