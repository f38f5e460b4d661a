import QtQuick 2.12
import "GanttHelpers.js" as Helpers

// One attendee's busy bars.
Item {
    id: line
    property var lineModel
    property int zoomScale: 1
    property var timelineStart
    property var appSettingsObject

    Repeater {
        model: line.lineModel
        Rectangle {
            objectName: "ganttBar"
            readonly property var shiftedStart: Helpers.toQmlTimeZone(model.start, line.appSettingsObject)
            readonly property var shiftedEnd: Helpers.toQmlTimeZone(model.end, line.appSettingsObject)
            anchors.verticalCenter: parent.verticalCenter
            height: 20
            radius: 2
            clip: true
            x: Helpers.minutesBetween(line.timelineStart, shiftedStart) / line.zoomScale
            width: Helpers.minutesBetween(shiftedStart, shiftedEnd) / line.zoomScale
            color: model.color
            border.color: model.borderColor
            z: model.priority
        }
    }
}
