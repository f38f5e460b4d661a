import QtQuick 2.12
import "." as Events
import "../DateHelpers.js" as DateHelpers
import "EventHelpers.js" as EventHelpers

// One line of the agenda, bound to its row of the list's model: the day on the first event of
// each day, the times ("All day", or the number of days of an event over more than one day), a
// dot in the calendar's colour (dotted for a tentative event), the title and the location.
// A click selects the event in every view, a right click opens the page's event menu, a double
// click opens the event. Texts from events are plain text.
Item {
    id: line
    objectName: "agendaLine"

    // The agenda: its colours and the views' selection.
    property var view
    // The list's model, to compare the day with the line above.
    property var listModel
    readonly property var colors: view.colors
    readonly property string summary: EventHelpers.titleOf(model.name, qsTr("(No Title)"))
    readonly property bool tentative: model.busyStatus == EventHelpers.Tentative
    // What the line says, for the tests: its day, its times and its summary.
    readonly property string lineText: Qt.formatDate(model.dBegin, "yyyy-MM-dd") + " " + timeText.text + " " + summary
    height: 48
    // A line leaving the list (index -1) has no line above it to compare with.
    readonly property bool newDay: index <= 0
        || !DateHelpers.sameDay(listModel.get(index - 1).dBegin, model.dBegin)
    readonly property bool selected: view.root.selectedPointer === model.pointer

    Rectangle {
        anchors.fill: parent
        color: line.selected ? line.colors.selected : (hover.containsMouse ? line.colors.accentFaint : "transparent")
    }
    Text {
        // The day, on the first event of each day.
        x: 16
        width: 124
        anchors.verticalCenter: parent.verticalCenter
        visible: line.newDay
        text: model.dBegin.toLocaleDateString(Qt.locale(), "ddd d MMM yyyy")
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: DateHelpers.sameDay(model.dBegin, new Date()) ? line.colors.accent : line.colors.text
    }
    Text {
        id: timeText
        objectName: "lineTime"
        x: 150
        width: 110
        anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: 12
        color: line.colors.textSecondary
        text: model.allDay ? qsTr("All day")
            : model.duration > 1 ? model.duration + qsTr(" days")
            : DateHelpers.minuteText(model.beginMinute) + " – " + DateHelpers.minuteText(model.endMinute)
    }
    Rectangle {
        x: 266
        anchors.verticalCenter: parent.verticalCenter
        width: 10
        height: 10
        radius: 5
        color: line.tentative ? "transparent" : model.dColor
        border.width: line.tentative ? 0 : 1
        border.color: model.dColor
        Events.DottedRectangle {
            objectName: "tentativeOutline"
            anchors.fill: parent
            visible: line.tentative
            color: model.dColor
        }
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
            color: line.colors.text
            text: line.summary
        }
        Text {
            width: parent.width
            visible: text.length > 0
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 11
            color: line.colors.textSecondary
            text: model.dLocation
        }
    }
    Rectangle {
        anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 16 }
        visible: line.newDay && index > 0
        height: 1
        color: line.colors.line
    }
    MouseArea {
        id: hover
        anchors.fill: parent
        hoverEnabled: true

        // An event over more than one day counts as all-day here.
        Events.EventToolTip {
            colors: line.colors
            summary: line.summary
            timed: !model.allDay && model.duration <= 1
            beginMinute: model.beginMinute
            endMinute: model.endMinute
            pointerX: hover.mouseX
            shape: line
            shown: hover.containsMouse && !hover.pressed
        }
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: {
            line.view.root.selectedPointer = model.pointer
            calendarModel.receiveFromQmlListLastSelectedItem(index)
            if (mouse.button === Qt.RightButton)
                line.view.root.openEventMenu(model.isOrganizer)
        }
        onDoubleClicked: calendarModel.receiveFromQmlList(index)
    }
}
