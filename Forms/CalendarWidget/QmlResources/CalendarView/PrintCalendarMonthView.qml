import QtQuick 2.12
import "DateHelpers.js" as DateHelpers

// The printed month: its title and weekday names ("MonthViewHeader"), then six week rows
// ("MonthViewContent", along whose rows the print is cut), each as high as its fullest day.
Rectangle {
    id: root

    property var currentDate: new Date()
    property var firstDay: new Date()
    property int firstWeekDay: 0
    property int workingWeek: 62
    property int beginWorkingTime: 540
    property int endWorkingTime: 1080
    readonly property var gridStart: DateHelpers.monthGridStart(currentDate, firstWeekDay)
    readonly property real cellWidth: width / 7

    width: 1000
    height: header.height + content.height
    color: "white"

    Column {
        id: header
        objectName: "MonthViewHeader"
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
            text: DateHelpers.monthTitle(root.currentDate)
        }
        Row {
            height: 24
            Repeater {
                model: 7
                Text {
                    width: root.cellWidth
                    height: 24
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.family: "Open Sans"
                    font.pixelSize: 12
                    color: "#555555"
                    text: Qt.locale().dayName((index + root.firstWeekDay + 1) % 7, Locale.ShortFormat)
                }
            }
        }
    }

    Column {
        id: content
        objectName: "MonthViewContent"
        anchors.top: header.bottom
        width: root.width
        Repeater {
            model: 6
            delegate: Row {
                id: week
                readonly property int weekIndex: index
                property int mostEvents: 0
                height: Math.max(110, 28 + mostEvents * 18)
                Repeater {
                    model: 7
                    delegate: Rectangle {
                        id: cell
                        readonly property var cellDate: DateHelpers.addDays(root.gridStart, week.weekIndex * 7 + index)
                        readonly property var events: calendarModel ? calendarModel.mountViewEvents(cellDate) : null
                        readonly property int eventCount: events ? events.count() : 0
                        onEventCountChanged: week.mostEvents = Math.max(week.mostEvents, eventCount)
                        Component.onCompleted: week.mostEvents = Math.max(week.mostEvents, eventCount)
                        width: root.cellWidth
                        height: week.height
                        color: cellDate.getMonth() === root.currentDate.getMonth() ? "white" : "#F4F4F4"
                        border.color: "#CCCCCC"
                        border.width: 1
                        Text {
                            anchors { right: parent.right; top: parent.top; rightMargin: 6; topMargin: 4 }
                            font.family: "Open Sans"
                            font.pixelSize: 12
                            color: "black"
                            text: Qt.formatDate(cell.cellDate, "d")
                        }
                        Column {
                            anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 24;
                                      leftMargin: 4; rightMargin: 4 }
                            Repeater {
                                model: cell.events
                                delegate: Text {
                                    width: parent.width
                                    height: 18
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font.family: "Open Sans"
                                    font.pixelSize: 11
                                    color: "black"
                                    text: (model.allDay || model.duration > 1 ? "" : DateHelpers.minuteText(model.beginMinute) + " ") + model.name
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
