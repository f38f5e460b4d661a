import QtQuick 2.12
import QtQuick.Controls 2.12

// The attendee schedule chart: the attendees on the left, their busy bars and the event's
// own block on a scrollable, zoomable time axis on the right.
Rectangle {
    id: root
    readonly property var colors: (typeof ganttColors !== "undefined" && ganttColors)
                                  ? ganttColors
                                  : { "backgroundLight": "#ffffff", "foregroundLine": "#e1e3e6",
                                      "textMain": "#1f2329", "textAlt": "#80858c", "accent": "#2f6fde",
                                      "accent20": "#332f6fde" }
    color: colors.backgroundLight

    ScrollBar {
        id: sharedScroll
        anchors.left: users.right
        anchors.top: parent.top
        anchors.topMargin: diagram.timeLineHeight
        anchors.bottom: parent.bottom
        anchors.bottomMargin: diagram.hScroll.height
        policy: ScrollBar.AsNeeded
        z: 5
    }

    GanttUsersList {
        id: users
        objectName: "ganttUsers"
        width: 200
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        colors: root.colors
        topMargin: diagram.timeLineHeight
        ganttViewContentY: diagram.ganttViewContentY
    }

    GanttDiagram {
        id: diagram
        objectName: "ganttDiagram"
        anchors.left: users.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        colors: root.colors
        verticalScrollBar: sharedScroll
    }

    MouseArea {
        anchors.fill: diagram
        acceptedButtons: Qt.NoButton
        onWheel: {
            var up = wheel.angleDelta.y > 0
            if (wheel.modifiers & Qt.ControlModifier) {
                if (up && diagram.zoomScale > 1)
                    diagram.zoomScale -= 1
                else if (!up && diagram.zoomScale <= 8)
                    diagram.zoomScale += 1
            } else {
                diagram.hScroll.position = Math.max(0, Math.min(1 - diagram.hScroll.size,
                                                                diagram.hScroll.position + (up ? -0.1 : 0.1)))
            }
        }
    }

    Rectangle { anchors.top: parent.top; width: parent.width; height: 1; color: root.colors.foregroundLine }
    Rectangle { x: users.width; height: parent.height; width: 1; color: root.colors.foregroundLine }
    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: root.colors.foregroundLine }
}
