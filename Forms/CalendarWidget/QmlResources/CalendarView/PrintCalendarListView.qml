import QtQuick 2.12
import "DateHelpers.js" as DateHelpers

// The printed list: every listed event on a row of its own, on white paper. The rows are
// the children of "ListView", along which the print is cut into pages.
Rectangle {
    id: root

    property var currentDate: new Date()
    property var firstDay: new Date()
    property int firstWeekDay: 0
    property int workingWeek: 62
    property int beginWorkingTime: 540
    property int endWorkingTime: 1080
    readonly property var events: calendarModel ? calendarModel.listView() : null

    width: 700
    height: content.height
    color: "white"

    Column {
        id: content
        objectName: "ListView"
        width: root.width

        Repeater {
            model: root.events
            delegate: Item {
                objectName: "printRow"
                width: content.width
                height: 56
                // A row leaving the list (index -1) has no row above it to compare with.
                readonly property bool newDay: index <= 0
                    || !DateHelpers.sameDay(root.events.get(index - 1).dBegin, model.dBegin)

                Rectangle {
                    anchors { left: parent.left; right: parent.right; top: parent.top }
                    height: 1
                    color: "#DDDDDD"
                    visible: parent.newDay && index > 0
                }
                Text {
                    x: 8
                    width: 140
                    anchors.verticalCenter: parent.verticalCenter
                    visible: parent.newDay
                    text: model.dBegin.toLocaleDateString(Qt.locale(), "ddd d MMM yyyy")
                    font.family: "Open Sans"
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: "black"
                }
                Text {
                    x: 156
                    width: 110
                    anchors.verticalCenter: parent.verticalCenter
                    font.family: "Open Sans"
                    font.pixelSize: 12
                    color: "#555555"
                    text: model.allDay ? qsTr("All day")
                                       : DateHelpers.minuteText(model.beginMinute) + " – " + DateHelpers.minuteText(model.endMinute)
                }
                Rectangle {
                    x: 270
                    anchors.verticalCenter: parent.verticalCenter
                    width: 10
                    height: 10
                    radius: 5
                    color: model.dColor
                }
                Column {
                    x: 290
                    width: parent.width - x - 8
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        width: parent.width
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.family: "Open Sans"
                        font.pixelSize: 13
                        color: "black"
                        text: model.name
                    }
                    Text {
                        width: parent.width
                        visible: text.length > 0
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.family: "Open Sans"
                        font.pixelSize: 11
                        color: "#555555"
                        text: model.dLocation
                    }
                }
            }
        }
    }
}
