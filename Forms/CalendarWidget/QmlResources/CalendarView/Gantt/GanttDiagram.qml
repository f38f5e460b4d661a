import QtQuick 2.12
import QtQuick.Controls 2.12
import "GanttHelpers.js" as Helpers

// The time axis, the grid, one line of busy bars per attendee and the event's block.
Flickable {
    id: diagram
    property var colors
    property var verticalScrollBar
    property alias ganttViewContentY: lines.contentY
    property int timeLineHeight: 52
    property int zoomScale: 1
    readonly property int secondsInHour: 3600
    property alias hScroll: horizontal

    readonly property var shiftedMin: Helpers.toQmlTimeZone(ganttModelList.minDt, appSettings)
    readonly property var shiftedMax: Helpers.toQmlTimeZone(ganttModelList.maxDt, appSettings)
    readonly property var shiftedEventStart: Helpers.toQmlTimeZone(ganttModelList.eventStart, appSettings)
    readonly property var shiftedEventEnd: Helpers.toQmlTimeZone(ganttModelList.eventEnd, appSettings)
    readonly property int secondsFromHourStart: Helpers.valid(shiftedMin)
        ? shiftedMin.getMinutes() * 60 + shiftedMin.getSeconds() : 0
    readonly property real minutesFromHourStart: secondsFromHourStart / 60
    readonly property real minutesFromHourEnd: Helpers.valid(shiftedMax)
        ? (secondsInHour - (shiftedMax.getMinutes() * 60 + shiftedMax.getSeconds())) / 60 : 0
    readonly property real totalWidth: Helpers.valid(shiftedMin) && Helpers.valid(shiftedMax)
        ? Helpers.secondsBetween(shiftedMin, shiftedMax) / 60 : 0
    readonly property int cells: Math.max(0, Math.ceil((totalWidth + minutesFromHourStart + minutesFromHourEnd) / zoomScale / 60))
    readonly property real listWidth: cells * 60
    // The axis and grid start on the whole hour before minDt; the bars count from minDt.
    readonly property var firstCellTime: Helpers.valid(shiftedMin)
        ? new Date(shiftedMin.getTime() - secondsFromHourStart * 1000) : new Date()
    readonly property real hourOffset: minutesFromHourStart / zoomScale

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    flickableDirection: Flickable.HorizontalFlick
    contentWidth: listWidth + 12
    contentHeight: height - horizontal.height
    ScrollBar.horizontal: ScrollBar {
        id: horizontal
        policy: ScrollBar.AlwaysOn
        Rectangle { anchors.top: parent.top; width: parent.width; height: 1; color: diagram.colors.foregroundLine }
    }

    function autoPosition() {
        if (contentWidth <= width || !Helpers.valid(shiftedEventStart) || !Helpers.valid(shiftedEventEnd)) {
            contentX = 0
            return
        }
        var m = Helpers.minutesBetween(firstCellTime, shiftedEventStart)
        var w = Helpers.minutesBetween(shiftedEventStart, shiftedEventEnd) / zoomScale
        var target = w > width ? m / zoomScale - 0.2 * width : m / zoomScale - (width - w) / 2
        contentX = Math.max(0, Math.min(target, contentWidth - width))
    }
    onWidthChanged: autoPosition()
    onContentWidthChanged: autoPosition()

    GanttTimeLine {
        id: timeLine
        objectName: "ganttTimeLine"
        x: 12
        height: diagram.timeLineHeight
        colors: diagram.colors
        cells: diagram.cells
        zoomScale: diagram.zoomScale
        firstCellTime: diagram.firstCellTime
    }

    Rectangle {
        id: grid
        x: 0
        y: diagram.timeLineHeight
        width: diagram.contentWidth
        height: diagram.contentHeight - diagram.timeLineHeight
        color: diagram.colors.backgroundLight
        Rectangle { width: 12; height: 2; color: diagram.colors.foregroundLine }
        Rectangle { x: 12; width: 1; height: parent.height; color: diagram.colors.foregroundLine }
        Row {
            x: 12
            Repeater {
                model: diagram.cells
                Item {
                    width: 60
                    height: grid.height
                    Rectangle { width: parent.width; height: 2; color: diagram.colors.foregroundLine }
                    Rectangle { anchors.right: parent.right; width: 1; height: parent.height; color: diagram.colors.foregroundLine }
                }
            }
        }

        ListView {
            id: lines
            objectName: "ganttLines"
            x: 12
            y: 2
            width: diagram.listWidth
            height: parent.height - 2
            interactive: false
            clip: true
            model: ganttModelList
            ScrollBar.vertical: diagram.verticalScrollBar
            delegate: Column {
                width: lines.width
                readonly property bool hasHeader: index > 0
                    && (index === 1 || ganttModelList.get(index - 1).currentRole !== currentRole)
                Rectangle {
                    visible: hasHeader
                    width: parent.width
                    height: hasHeader ? 34 : 0
                    color: diagram.colors.backgroundLight
                    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 2; color: diagram.colors.foregroundLine }
                }
                Item {
                    width: parent.width
                    height: 28
                    clip: true
                    GanttLine {
                        objectName: "ganttLine"
                        x: diagram.hourOffset
                        width: parent.width - x
                        height: 20
                        anchors.verticalCenter: parent.verticalCenter
                        lineModel: ganttModel
                        zoomScale: diagram.zoomScale
                        timelineStart: diagram.shiftedMin
                        appSettingsObject: appSettings
                    }
                }
                Rectangle { width: parent.width; height: index === 0 ? 2 : 1; color: diagram.colors.foregroundLine }
            }
        }

        GanttTimeInterval {
            id: interval
            objectName: "ganttTimeInterval"
            y: 2
            height: lines.height
            // Positions count from minDt, which lies hourOffset pixels into the list.
            readonly property real originX: 12 + diagram.hourOffset
            transform: Translate { x: interval.originX }
            colors: diagram.colors
            zoomScale: diagram.zoomScale
            roundingFactor: 10
            availableWidth: diagram.listWidth - diagram.hourOffset
            timelineStart: diagram.shiftedMin
            eventStart: diagram.shiftedEventStart
            eventEnd: diagram.shiftedEventEnd
            appSettingsObject: appSettings
        }
    }
}
