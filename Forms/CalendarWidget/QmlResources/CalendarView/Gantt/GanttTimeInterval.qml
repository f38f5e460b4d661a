import QtQuick 2.12
import "GanttHelpers.js" as Helpers

// The event's own block: dragged as a whole or by its edges in steps of roundingFactor
// minutes; the new times go back to the model in the application's zone.
Item {
    id: block
    property int zoomScale: 1
    property int roundingFactor: 1
    property var timelineStart
    property var eventStart
    property var eventEnd
    property real availableWidth: 0
    property var appSettingsObject
    readonly property bool isReadOnly: typeof $isReadOnly === "boolean" ? $isReadOnly : false
    readonly property bool isVisible: typeof $isVisible === "boolean" ? $isVisible : true
    readonly property int borderWidth: 2
    property var colors

    readonly property bool known: Helpers.valid(timelineStart) && Helpers.valid(eventStart) && Helpers.valid(eventEnd)
    x: known ? Helpers.minutesBetween(timelineStart, eventStart) / zoomScale : 0
    width: known ? Math.max(0, Helpers.minutesBetween(eventStart, eventEnd) / zoomScale) : 0
    visible: isVisible && known
    readonly property bool editable: !isReadOnly && isVisible

    function rounded(pixels) {
        return Math.round(pixels * zoomScale / roundingFactor) * roundingFactor
    }
    function toModel(date) {
        return Helpers.fromQmlTimeZone(date, appSettingsObject)
    }

    Rectangle {
        anchors.fill: parent
        color: block.colors.accent20
        border.width: block.borderWidth
        border.color: block.colors.accent
    }

    MouseArea {
        id: move
        objectName: "ganttMoveArea"
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        enabled: block.editable
        hoverEnabled: true
        cursorShape: Qt.OpenHandCursor
        drag.target: block
        drag.axis: Drag.XAxis
        drag.minimumX: 0
        drag.maximumX: block.availableWidth - block.width
        drag.threshold: 0
        onReleased: {
            var start = Helpers.addMinutes(block.timelineStart, block.rounded(block.x))
            var end = Helpers.addMinutes(start, block.rounded(block.width))
            ganttModelList.setEventStart(block.toModel(start))
            ganttModelList.setEventEnd(block.toModel(end))
            block.x = Qt.binding(function() {
                return block.known ? Helpers.minutesBetween(block.timelineStart, block.eventStart) / block.zoomScale : 0
            })
        }
    }

    Rectangle {
        id: leftEdge
        objectName: "ganttLeftEdge"
        width: block.borderWidth
        height: parent.height
        color: block.colors.accent
        MouseArea {
            anchors.fill: parent
            anchors.leftMargin: -4
            anchors.rightMargin: -4
            enabled: block.editable
            cursorShape: Qt.SizeHorCursor
            drag.target: leftEdge
            drag.axis: Drag.XAxis
            drag.minimumX: -block.x
            drag.maximumX: block.width - leftEdge.width
            drag.threshold: 0
            onReleased: {
                var minutes = block.rounded(block.x + leftEdge.x)
                ganttModelList.setEventStart(block.toModel(Helpers.addMinutes(block.timelineStart, minutes)))
                leftEdge.x = 0
            }
        }
    }

    Rectangle {
        id: rightEdge
        objectName: "ganttRightEdge"
        width: block.borderWidth
        height: parent.height
        x: block.width - width
        color: block.colors.accent
        MouseArea {
            anchors.fill: parent
            anchors.leftMargin: -4
            anchors.rightMargin: -4
            enabled: block.editable
            cursorShape: Qt.SizeHorCursor
            drag.target: rightEdge
            drag.axis: Drag.XAxis
            drag.minimumX: rightEdge.width
            drag.maximumX: block.availableWidth - block.x
            drag.threshold: 0
            onReleased: {
                var minutes = block.rounded(block.x + rightEdge.x + rightEdge.width)
                ganttModelList.setEventEnd(block.toModel(Helpers.addMinutes(block.timelineStart, minutes)))
                rightEdge.x = Qt.binding(function() { return block.width - rightEdge.width })
            }
        }
    }
}
