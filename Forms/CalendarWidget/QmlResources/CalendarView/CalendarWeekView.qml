import QtQuick 2.12
import "DateHelpers.js" as DateHelpers

// The day (countDays 1) and week (7) views: a date header, the all-day strip (all-day events
// and timed ones across days) and the time grid, 72 px an hour, where overlapping events sit
// side by side. A timed event is moved by dragging (15-minute steps, also to another day)
// and lengthened by its lower edge.
Item {
    id: week

    property var root
    property int countDays: 7
    readonly property var colors: root.colors
    readonly property real hourHeight: 72
    readonly property real minuteHeight: hourHeight / 60
    readonly property real timeLineWidth: 60
    readonly property var firstDay: countDays === 1 ? DateHelpers.dayStart(root.currentDate)
                                                     : DateHelpers.weekStart(root.currentDate, root.firstWeekDay)
    readonly property real columnWidth: (width - timeLineWidth) / countDays

    // Date header
    Row {
        id: dateHeader
        x: week.timeLineWidth
        height: 44
        Repeater {
            model: week.countDays
            Item {
                readonly property var day: DateHelpers.addDays(week.firstDay, index)
                readonly property bool isToday: DateHelpers.sameDay(day, new Date())
                width: week.columnWidth
                height: dateHeader.height
                Text {
                    anchors.centerIn: parent
                    text: parent.day.toLocaleDateString(Qt.locale(), "ddd d")
                    font.pixelSize: 14
                    font.weight: parent.isToday ? Font.Bold : Font.Normal
                    color: parent.isToday ? week.colors.accent : week.colors.text
                }
            }
        }
    }

    // All-day strip
    Row {
        id: allDayStrip
        anchors { top: dateHeader.bottom }
        x: week.timeLineWidth
        Repeater {
            model: week.countDays
            Rectangle {
                id: stripDay
                objectName: "allDay_" + Qt.formatDate(day, "yyyy-MM-dd")
                readonly property var day: DateHelpers.addDays(week.firstDay, index)
                width: week.columnWidth
                height: Math.max(28, stripColumn.implicitHeight + 6)
                color: week.colors.backgroundAlt
                Rectangle { anchors { right: parent.right; top: parent.top; bottom: parent.bottom } width: 1; color: week.colors.line }
                MouseArea {
                    anchors.fill: parent
                    onDoubleClicked: calendarWidget.createEvent(stripDay.day, DateHelpers.addDays(stripDay.day, 1), true)
                }
                EventListAllDayDelegate {
                    id: stripColumn
                    anchors { left: parent.left; right: parent.right; top: parent.top; margins: 3 }
                    view: week
                    filteringDate: stripDay.day
                }
            }
        }
    }
    // The strip's row height is the tallest day's.
    Rectangle {
        anchors { left: parent.left; right: parent.right; top: allDayStrip.bottom }
        height: 1
        color: week.colors.line
    }

    Flickable {
        id: scroller
        objectName: "timeGrid"
        anchors { left: parent.left; right: parent.right; top: allDayStrip.bottom; topMargin: 1; bottom: parent.bottom }
        contentHeight: 24 * week.hourHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Component.onCompleted: contentY = Math.min(contentHeight - height, Math.max(0, (week.root.beginWorkingTime - 60) * week.minuteHeight))

        // Hours
        Repeater {
            model: 24
            Item {
                y: index * week.hourHeight
                width: scroller.width
                height: week.hourHeight
                Text {
                    x: 8
                    y: -7
                    visible: index > 0
                    width: week.timeLineWidth - 16
                    horizontalAlignment: Text.AlignRight
                    font.pixelSize: 11
                    color: week.colors.textSecondary
                    text: DateHelpers.pad(index) + ":00"
                }
                Rectangle {
                    x: week.timeLineWidth
                    width: parent.width - week.timeLineWidth
                    height: 1
                    color: week.colors.line
                }
            }
        }

        Row {
            x: week.timeLineWidth
            Repeater {
                model: week.countDays
                EventListPeriodDelegate {
                    view: week
                    filteringDate: DateHelpers.addDays(week.firstDay, index)
                }
            }
        }

        // The current time
        Rectangle {
            id: nowLine
            property var now: new Date()
            readonly property int dayIndex: DateHelpers.daysBetween(week.firstDay, now)
            visible: dayIndex >= 0 && dayIndex < week.countDays
            x: week.timeLineWidth + dayIndex * week.columnWidth
            y: DateHelpers.minutesOfDay(now) * week.minuteHeight
            width: week.columnWidth
            height: 2
            color: "#FF0000"
            Rectangle { width: 8; height: 8; radius: 4; color: "#FF0000"; x: -4; y: -3 }
            Timer { interval: 20000; running: true; repeat: true; onTriggered: nowLine.now = new Date() }
        }
    }
}
