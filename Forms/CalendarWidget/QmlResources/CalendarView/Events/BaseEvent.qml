import QtQuick 2.12

// What every shape of an event carries: the event's own values as the views' rows give them
// (texts from events are shown as plain text by the forms), and where the shape came from.
Item {
    property var colors
    property color calendarColor
    property string summary
    property string location
    property var dateStart
    property var dateEnd
    // The wall-clock minutes of the start and end in the application's zone.
    property int beginMinute
    property int endMinute
    property bool allDay
    property int duration: 1
    property int priority: -1
    property int busyStatus: -1
    property bool recurrent
    property bool attachments
    property bool isOrganizer: true
    property string strAttendeesList
    property bool hasSyncStatus
    property string objectStateIcon
    // Where the shape came from, for the drop: the day of its proxy and its row there.
    property var sourceDate
    property int sourceRow: -1
}
