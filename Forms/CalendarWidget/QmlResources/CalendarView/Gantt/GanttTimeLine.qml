import QtQuick 2.12
import "GanttHelpers.js" as Helpers

// The time axis: one 60-pixel cell per grid cell, each with its hour and, on the first cell
// of a day, the date.
Row {
    id: axis
    property var colors
    property var firstCellTime
    property int cells: 0
    property int zoomScale: 1

    Repeater {
        model: axis.cells
        Item {
            width: 60
            height: axis.height
            readonly property date cellTime: new Date(axis.firstCellTime.getTime() + index * 60 * 60 * axis.zoomScale * 1000)
            Text {
                y: 11
                width: 60
                height: 20
                visible: cellTime.getHours() - axis.zoomScale < 0
                text: cellTime.toLocaleDateString(Qt.locale(), "dd MMMM, dddd")
                font.family: "Open Sans"
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: axis.colors.textMain
            }
            Text {
                y: 33
                width: 60
                height: 14
                text: Qt.formatTime(cellTime, "h")
                font.family: "Open Sans"
                font.pixelSize: 10
                color: axis.colors.textMain
            }
            Rectangle { anchors.bottom: parent.bottom; width: 1; height: 3; color: axis.colors.foregroundLine }
        }
    }
}
