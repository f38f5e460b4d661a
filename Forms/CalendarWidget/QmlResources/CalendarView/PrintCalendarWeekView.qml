import QtQuick 2.12
import "DateHelpers.js" as DateHelpers

// The printed day: its date and all-day events ("WeekHeader"), then 24 hour rows of 72 px
// ("TimeLine", along whose rows the print is cut) with the timed events drawn over them.
Rectangle {
    id: root

    property var currentDate: new Date()
    property var firstDay: new Date()
    property int firstWeekDay: 0
    property int workingWeek: 62
    property int beginWorkingTime: 540
    property int endWorkingTime: 1080
    property int countDays: 1
    readonly property real hourHeight: 72
    readonly property int timeLineWidth: 60
    readonly property var allDayEvents: calendarModel ? calendarModel.weekViewAllDayEvents(firstDay) : null
    readonly property var periodEvents: calendarModel ? calendarModel.weekViewPeriodEvents(firstDay) : null

    width: 700
    height: header.height + timeLine.height
    color: "white"

    Column {
        id: header
        objectName: "WeekHeader"
        width: root.width
        Text {
            width: parent.width
            height: 36
            verticalAlignment: Text.AlignVCenter
            leftPadding: 8
            font.family: "Open Sans"
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: "black"
            text: Qt.formatDate(root.firstDay, "dddd d MMMM yyyy")
        }
        Repeater {
            model: root.allDayEvents
            delegate: Rectangle {
                x: root.timeLineWidth
                width: root.width - root.timeLineWidth - 4
                height: 22
                radius: 4
                color: Qt.rgba(model.dColor.r, model.dColor.g, model.dColor.b, 0.3)
                Text {
                    anchors { fill: parent; leftMargin: 6 }
                    verticalAlignment: Text.AlignVCenter
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: "Open Sans"
                    font.pixelSize: 12
                    color: "black"
                    text: model.name
                }
            }
        }
        Item { width: 1; height: 4 }
    }

    Column {
        id: timeLine
        objectName: "TimeLine"
        anchors.top: header.bottom
        width: root.width
        Repeater {
            model: 24
            delegate: Item {
                width: timeLine.width
                height: root.hourHeight
                Rectangle {
                    x: root.timeLineWidth
                    width: parent.width - root.timeLineWidth
                    height: 1
                    color: "#DDDDDD"
                }
                Text {
                    width: root.timeLineWidth - 8
                    y: -height / 2
                    horizontalAlignment: Text.AlignRight
                    visible: index > 0
                    font.family: "Open Sans"
                    font.pixelSize: 12
                    color: "#555555"
                    text: DateHelpers.pad(index) + ":00"
                }
            }
        }
    }

    // The timed events over the hour rows; overlapping ones share the width.
    Item {
        anchors { top: timeLine.top; left: parent.left; right: parent.right }
        height: timeLine.height
        Repeater {
            model: root.periodEvents
            delegate: Rectangle {
                readonly property real startMinutes: DateHelpers.sameDay(model.dBegin, root.firstDay)
                                                     ? DateHelpers.minutesOfDay(model.dBegin) : 0
                readonly property real endMinutes: DateHelpers.sameDay(model.dEnd, root.firstDay)
                                                   ? DateHelpers.minutesOfDay(model.dEnd) : 24 * 60
                readonly property int columns: Math.max(1, model.columns || 1)
                readonly property int column: model.column || 0
                x: root.timeLineWidth + column * (root.width - root.timeLineWidth) / columns
                y: startMinutes * root.hourHeight / 60
                width: (root.width - root.timeLineWidth) / columns - 2
                height: Math.max(18, (endMinutes - startMinutes) * root.hourHeight / 60)
                radius: 4
                color: Qt.rgba(model.dColor.r, model.dColor.g, model.dColor.b, 0.25)
                border.color: model.dColor
                Column {
                    anchors { fill: parent; leftMargin: 6; topMargin: 2 }
                    Text {
                        width: parent.width
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.family: "Open Sans"
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        color: "black"
                        text: model.name
                    }
                    Text {
                        width: parent.width
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.family: "Open Sans"
                        font.pixelSize: 11
                        color: "#555555"
                        text: DateHelpers.timeText(model.dBegin) + " – " + DateHelpers.timeText(model.dEnd)
                    }
                }
            }
        }
    }
}
