import QtQuick 2.12
import "." as Events
import "EventHelpers.js" as EventHelpers

// A bar bound to its row of a day's model (a month cell or a day of the all-day band): the
// row's values, whether it may be dragged, and where it came from for the drop.
Events.EventAllDayForm {
    // The day of the model the row belongs to.
    property var filteringDate

    summary: EventHelpers.titleOf(model.name, qsTr("(No Title)"))
    calendarColor: model.dColor
    location: model.dLocation
    dateStart: model.dBegin
    dateEnd: model.dEnd
    beginMinute: model.beginMinute
    endMinute: model.endMinute
    allDay: model.allDay
    duration: model.duration
    priority: model.dPriority
    busyStatus: model.busyStatus
    recurrent: model.isRecurrent
    attachments: model.attachments
    strAttendeesList: model.attendees
    hasSyncStatus: model.dObjectSync !== 5
    objectStateIcon: model.dObjectSync === 8 ? "\uf071" : "\uf2f1"
    draggable: model.accessEdit
    sourceDate: filteringDate
    sourceRow: index
}
