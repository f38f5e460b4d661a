import QtQuick 2.12
import "." as Events
import "EventHelpers.js" as EventHelpers

// A block bound to its row of a day's model of the time grid: the row's values, whether it may
// be changed, and where it came from for the drop and the resize.
Events.EventBlockForm {
    // The day of the model the row belongs to.
    property var filteringDate

    summary: EventHelpers.titleOf(model.name, qsTr("(No Title)"))
    pointer: model.pointer
    calendarColor: model.dColor
    location: model.dLocation
    dateStart: model.dBegin
    dateEnd: model.dEnd
    // Wall-clock minutes of the day in the application's zone.
    beginMinute: model.beginMinute
    endMinute: model.endMinute
    allDay: false
    duration: model.duration
    priority: model.dPriority
    busyStatus: model.busyStatus
    recurrent: model.isRecurrent
    attachments: model.attachments
    isOrganizer: model.isOrganizer
    strAttendeesList: model.attendees
    hasSyncStatus: model.dObjectSync !== 5
    objectStateIcon: model.dObjectSync === 8 ? "\uf071" : "\uf2f1"
    // An occurrence of a series moves alone, as the composer's "This instance only" changes it.
    draggable: model.accessEdit
    sourceDate: filteringDate
    sourceRow: index
}
