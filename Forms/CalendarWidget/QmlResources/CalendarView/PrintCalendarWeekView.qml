import QtQuick 2.12
import "DateHelpers.js" as DateHelpers
import "DayLayout.js" as DayLayout

// The printed day (countDays 1) or week (7 days from firstDay): the dates and the all-day
// events of each day ("WeekHeader"), then 24 hour rows of 72 px ("TimeLine", along whose
// rows the print is cut) with each day's timed events over them, overlapping ones side by
// side as on the screen. All days share the page's width.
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
    readonly property real columnWidth: (width - timeLineWidth) / Math.max(1, countDays)

    function dayAt(index) { return DateHelpers.addDays(DateHelpers.dayStart(firstDay), index) }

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
            // Over the day columns: the page's white mask covers the corner of the time line.
            leftPadding: root.timeLineWidth
            font.family: "Open Sans"
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: "black"
            text: root.countDays === 1 ? root.firstDay.toLocaleDateString(Qt.locale(), "dddd d MMMM yyyy")
                                       : root.dayAt(0).toLocaleDateString(Qt.locale(), "d MMMM") + " – "
                                         + root.dayAt(root.countDays - 1).toLocaleDateString(Qt.locale(), "d MMMM yyyy")
        }
        Row {
            x: root.timeLineWidth
            Repeater {
                model: root.countDays
                delegate: Column {
                    id: headerDay
                    objectName: "printDay_" + Qt.formatDate(day, "yyyy-MM-dd")
                    readonly property var day: root.dayAt(index)
                    readonly property var events: calendarModel ? calendarModel.weekViewAllDayEvents(day) : null
                    width: root.columnWidth
                    spacing: 2
                    Text {
                        visible: root.countDays > 1
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        font.family: "Open Sans"
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        color: "black"
                        text: headerDay.day.toLocaleDateString(Qt.locale(), "ddd d")
                    }
                    Repeater {
                        model: headerDay.events
                        delegate: Rectangle {
                            width: headerDay.width - 4
                            height: 22
                            radius: 4
                            color: Qt.rgba(model.dColor.r, model.dColor.g, model.dColor.b, 0.3)
                            Text {
                                objectName: "printAllDay"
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

    // Each day's timed events over the hour rows; overlapping ones share the day's width.
    Row {
        anchors { top: timeLine.top }
        x: root.timeLineWidth
        Repeater {
            model: root.countDays
            delegate: Item {
                id: printDay
                readonly property var events: calendarModel ? calendarModel.weekViewPeriodEvents(root.dayAt(index)) : null
                readonly property var layout: DayLayout.packDay(events)
                width: root.columnWidth
                height: timeLine.height
                Rectangle {
                    visible: index > 0
                    width: 1
                    height: parent.height
                    color: "#DDDDDD"
                }
                Repeater {
                    model: printDay.events
                    delegate: Rectangle {
                        objectName: "printBlock"
                        readonly property string summary: model.name
                        readonly property var place: printDay.layout[index] || { column: 0, columns: 1 }
                        x: 2 + place.column * (printDay.width - 4) / place.columns
                        y: model.beginMinute * root.hourHeight / 60
                        width: (printDay.width - 4) / place.columns - 2
                        height: Math.max(18, (Math.min(model.endMinute, 24 * 60) - model.beginMinute) * root.hourHeight / 60)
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
                                text: DateHelpers.minuteText(model.beginMinute) + " – " + DateHelpers.minuteText(model.endMinute)
                            }
                        }
                    }
                }
            }
        }
    }
}
