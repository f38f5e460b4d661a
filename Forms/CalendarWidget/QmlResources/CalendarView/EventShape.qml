import QtQuick 2.12
import "DateHelpers.js" as DateHelpers
import "Events" as Events

// One event in a month cell, an all-day strip or the list: a bar in its calendar's colour
// for all-day and multi-day events, a dot and its time for timed ones. Texts from events are
// shown as plain text, never as markup.
Rectangle {
    id: shape

    property var colors
    property string summary
    property string location
    property color calendarColor
    property var begin
    property var end
    // The wall-clock minute of the start in the application's zone.
    property int beginMinute
    property int endMinute
    property bool allDay
    property int duration: 1
    property bool selected: false
    property bool draggable: false
    property bool showTime: true
    // Where the shape came from, for the drop: the day of its proxy and its row there.
    property var sourceDate
    property int sourceRow: -1
    readonly property bool asBar: allDay || duration > 1

    signal clicked()
    signal doubleClicked()
    signal dragFinished()

    height: 22
    radius: 4
    color: asBar ? Qt.rgba(calendarColor.r, calendarColor.g, calendarColor.b, selected ? 0.55 : 0.3)
                 : (selected ? colors.selected : (area.containsMouse ? colors.accentFaint : "transparent"))
    border.width: selected ? 1 : 0
    border.color: calendarColor

    Drag.active: area.drag.active
    Drag.hotSpot.x: 10
    Drag.hotSpot.y: height / 2
    Drag.keys: [ "calendarEvent" ]

    Rectangle {
        id: dot
        visible: !shape.asBar
        width: 8
        height: 8
        radius: 4
        color: shape.calendarColor
        anchors { left: parent.left; leftMargin: 6; verticalCenter: parent.verticalCenter }
    }

    Text {
        id: label
        objectName: "eventLabel"
        anchors { left: shape.asBar ? parent.left : dot.right; leftMargin: 6; right: parent.right;
                  rightMargin: 4; verticalCenter: parent.verticalCenter }
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 12
        color: shape.colors.text
        // A narrow cell has room for the title only: the time would take all of it.
        text: (!shape.asBar && shape.showTime && shape.width > 120 ? DateHelpers.minuteText(shape.beginMinute) + "  " : "")
              + shape.summary
    }

    Events.EventToolTip {
        colors: shape.colors
        summary: shape.summary
        timed: !shape.allDay
        beginMinute: shape.beginMinute
        endMinute: shape.endMinute
        pointerX: area.mouseX
        shape: area.parent
        shown: area.containsMouse && !area.pressed
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        drag.target: shape.draggable ? shape : null
        drag.threshold: 6
        property real startX
        property real startY
        onPressed: { startX = shape.x; startY = shape.y }
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: {
            shape.clicked()
            // A right click opens the event menu of the page (not in a printed view).
            if (mouse.button === Qt.RightButton && calendarWidget) calendarWidget.showEventMenu()
        }
        onDoubleClicked: shape.doubleClicked()
        onReleased: {
            if (drag.active) {
                shape.Drag.drop()
                shape.x = startX
                shape.y = startY
                shape.dragFinished()
            }
        }
    }
}
