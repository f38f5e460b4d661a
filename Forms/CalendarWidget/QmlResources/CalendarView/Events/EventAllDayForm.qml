import QtQuick 2.12
import "." as Events
import "../DateHelpers.js" as DateHelpers
import "EventHelpers.js" as EventHelpers

// The bar of an event in a month cell or the all-day band: a bar in its calendar's colour for
// all-day and multi-day events, a dot and its time for timed ones. Its texts are plain text.
// A tentative event has a dotted outline instead of the border.
Events.BaseEventDelegate {
    id: bar

    property bool selected: false
    property bool showTime: true
    readonly property bool asBar: allDay || duration > 1
    readonly property bool tentative: busyStatus == EventHelpers.Tentative

    onSelectedChanged: setSelected(selected)
    Component.onCompleted: setSelected(selected)

    height: 22

    Rectangle {
        id: background
        anchors.fill: parent
        radius: 4
        color: bar.asBar ? Qt.rgba(bar.calendarColor.r, bar.calendarColor.g, bar.calendarColor.b, bar.isSelected() ? 0.55 : 0.3)
                         : (bar.isSelected() ? bar.colors.selected : (bar.hovered ? bar.colors.accentFaint : "transparent"))
        border.width: !bar.tentative && (bar.isSelected() || bar.state === Events.BaseEventStates.dropAccepted) ? 1 : 0
        border.color: bar.calendarColor
    }
    Events.DottedRectangle {
        objectName: "tentativeOutline"
        anchors.fill: parent
        visible: bar.tentative
        color: bar.calendarColor
    }

    Rectangle {
        id: dot
        visible: !bar.asBar
        width: 8
        height: 8
        radius: 4
        color: bar.calendarColor
        anchors { left: parent.left; leftMargin: 6; verticalCenter: parent.verticalCenter }
    }

    Text {
        id: label
        objectName: "eventLabel"
        anchors { left: bar.asBar ? parent.left : dot.right; leftMargin: 6; right: parent.right;
                  rightMargin: 4; verticalCenter: parent.verticalCenter }
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 12
        color: bar.colors.text
        // A narrow cell has room for the title only: the time would take all of it.
        text: (!bar.asBar && bar.showTime && bar.width > 120 ? DateHelpers.minuteText(bar.beginMinute) + "  " : "")
              + bar.summary
    }
}
