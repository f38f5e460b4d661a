import QtQuick 2.12
import "DateHelpers.js" as DateHelpers
import "Events" as Events

// The agenda: every shown event of the loaded months in start order, grouped by day; it
// opens at the current date, and its header and footer buttons load a further month before
// or after the loaded ones.
Item {
    id: agenda

    property var root
    readonly property var colors: root.colors

    ListView {
        id: list
        objectName: "agendaList"
        anchors.fill: parent
        clip: true
        model: (agenda.root.modelRevision, calendarModel.listView())
        boundsBehavior: Flickable.StopAtBounds
        headerPositioning: ListView.OverlayHeader

        // The loaded months, and a button that loads the month before them.
        header: Rectangle {
            z: 2
            width: list.width
            height: 40
            color: agenda.colors.background
            RangeButton {
                id: earlier
                objectName: "showEarlierEvents"
                anchors { left: parent.left; leftMargin: 16; top: parent.top; topMargin: 4 }
                colors: agenda.colors
                text: qsTr("Show Earlier Events")
                onClicked: calendarModel.updateViewRange(true)
            }
            Text {
                id: rangeText
                objectName: "agendaRange"
                anchors { left: earlier.right; right: parent.right; leftMargin: 8; rightMargin: earlier.width + 24 }
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                textFormat: Text.PlainText
                font.pixelSize: 18
                font.weight: Font.Medium
                color: agenda.colors.text
                text: (agenda.root.modelRevision, agenda.rangeText())
            }
        }
        // A button that loads the month after the loaded ones.
        footer: Item {
            width: list.width
            height: 40
            RangeButton {
                objectName: "showUpcomingEvents"
                anchors { left: parent.left; leftMargin: 16; bottom: parent.bottom; bottomMargin: 4 }
                colors: agenda.colors
                text: qsTr("Show Upcoming Events")
                onClicked: calendarModel.updateViewRange(false)
            }
        }

        Component.onCompleted: positionAtCurrentDate()
        onCountChanged: positionAtCurrentDate()
        function positionAtCurrentDate() {
            if (model && count > 0)
                positionViewAtIndex(Math.max(0, model.findIndex(agenda.root.currentDate)), ListView.Beginning)
        }

        delegate: Item {
            id: line
            objectName: "agendaLine"
            // What the line says, for the tests: its day, its times and its summary.
            readonly property string lineText: Qt.formatDate(model.dBegin, "yyyy-MM-dd") + " " + timeText.text + " " + model.name
            width: list.width
            height: 48
            // A line leaving the list (index -1) has no line above it to compare with.
            readonly property bool newDay: index <= 0
                || !DateHelpers.sameDay(list.model.get(index - 1).dBegin, model.dBegin)
            readonly property bool selected: agenda.root.selectedPointer === model.pointer

            Rectangle {
                anchors.fill: parent
                color: line.selected ? agenda.colors.selected : (hover.containsMouse ? agenda.colors.accentFaint : "transparent")
            }
            Text {
                // The day, on the first event of each day.
                x: 16
                width: 124
                anchors.verticalCenter: parent.verticalCenter
                visible: line.newDay
                text: Qt.formatDate(model.dBegin, "ddd d MMM yyyy")
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: DateHelpers.sameDay(model.dBegin, new Date()) ? agenda.colors.accent : agenda.colors.text
            }
            Text {
                id: timeText
                x: 150
                width: 110
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: 12
                color: agenda.colors.textSecondary
                text: model.allDay ? qsTr("All day")
                                   : DateHelpers.minuteText(model.beginMinute) + " – " + DateHelpers.minuteText(model.endMinute)
            }
            Rectangle {
                x: 266
                anchors.verticalCenter: parent.verticalCenter
                width: 10
                height: 10
                radius: 5
                color: model.dColor
            }
            Column {
                x: 286
                width: parent.width - x - 16
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    width: parent.width
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 13
                    color: agenda.colors.text
                    text: model.name
                }
                Text {
                    width: parent.width
                    visible: text.length > 0
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 11
                    color: agenda.colors.textSecondary
                    text: model.dLocation
                }
            }
            Rectangle {
                anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 16 }
                visible: line.newDay && index > 0
                height: 1
                color: agenda.colors.line
            }
            MouseArea {
                id: hover
                anchors.fill: parent
                hoverEnabled: true

                // An event over more than one day counts as all-day here.
                Events.EventToolTip {
                    colors: agenda.colors
                    summary: model.name
                    timed: !model.allDay && model.duration <= 1
                    beginMinute: model.beginMinute
                    endMinute: model.endMinute
                    pointerX: hover.mouseX
                    shape: line
                    shown: hover.containsMouse && !hover.pressed
                }
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onClicked: {
                    agenda.root.selectedPointer = model.pointer
                    calendarModel.receiveFromQmlListLastSelectedItem(index)
                    if (mouse.button === Qt.RightButton && calendarWidget) calendarWidget.showEventMenu()
                }
                onDoubleClicked: calendarModel.receiveFromQmlList(index)
            }
        }
    }

    // The loaded months as the model names them ("May 2024 - July 2024"), first letters
    // upper-cased, joined by a dash.
    function rangeText() {
        var parts = calendarModel.viewRange().split(" - ")
        for (var i = 0; i < parts.length; ++i)
            parts[i] = parts[i].charAt(0).toUpperCase() + parts[i].slice(1)
        return parts.join(" \u2014 ")
    }

    Text {
        anchors.centerIn: parent
        visible: list.count === 0
        text: qsTr("No events")
        font.pixelSize: 14
        color: agenda.colors.textSecondary
    }
}
