import QtQuick 2.12
import "." as Events
import "../DateHelpers.js" as DateHelpers
import "EventHelpers.js" as EventHelpers

// The block of a timed event in a day column of the time grid: placed by its wall-clock minutes
// and its place among the overlapping events, moved by dragging (its start in 5-minute steps,
// also to another day) and resized by its edges (10-minute steps). A tentative event has a
// dotted outline. Its texts are plain text.
Events.BaseEvent {
    id: block
    objectName: "eventBlock"

    // The day column the block stands in (its width and the side-by-side places) and the
    // week view (its scale and the selection of every view).
    property Item column
    property var view
    // The same for every shape of one event; the selection of the views follows it.
    property string pointer
    property bool draggable: false
    readonly property var place: column.layout[sourceRow] || { column: 0, columns: 1 }
    // Side by side with the blocks it overlaps, or cascading over them in a narrow column.
    readonly property var placement: EventHelpers.blockPlacement(column.width, place.column, place.columns - 1)
    readonly property bool selected: view.root.selectedPointer === pointer
    readonly property bool tentative: busyStatus == EventHelpers.Tentative
    // The resize strips; a short block keeps room to be grabbed between them.
    readonly property real edge: Math.min(10, Math.floor(height / 4))
    readonly property real restY: beginMinute * block.view.minuteHeight
    property real extraHeight: 0
    // How far the top edge is being dragged by the upper resize strip.
    property real topShift: 0
    // Where the pointer puts the block's top on release; the block
    // itself starts following only past the drag threshold.
    property real dropY: restY

    x: placement.x
    y: restY + topShift
    // A cascade shows each later block above the one before; the block in hand, under the
    // pointer or selected is above them all.
    z: dragArea.drag.active || resizeArea.pressed || topResizeArea.pressed || dragArea.containsMouse || selected
       ? 100 : place.column
    width: placement.width
    // At least half an hour high, so that a short event shows its time and title.
    height: Math.max(36, (endMinute - beginMinute) * block.view.minuteHeight - 2 + extraHeight - topShift)

    Drag.active: dragArea.drag.active
    Drag.hotSpot.x: width / 2
    Drag.hotSpot.y: 4
    Drag.keys: [ "calendarEvent" ]

    Rectangle {
        objectName: "blockBackground"
        anchors.fill: parent
        radius: 4
        // Opaque (the tint laid over the view's background): a cascaded block hides the one below.
        color: Qt.tint(block.colors.background,
                       Qt.rgba(block.calendarColor.r, block.calendarColor.g, block.calendarColor.b, block.selected ? 0.5 : 0.25))
        border.width: block.tentative ? 0 : 1
        border.color: block.calendarColor
    }
    Events.DottedRectangle {
        objectName: "tentativeOutline"
        anchors.fill: parent
        visible: block.tentative
        color: block.calendarColor
    }
    Rectangle {
        width: 3
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
        color: block.calendarColor
        radius: 2
    }
    // The texts: the time on the first line, the bold title after it on the same line and
    // word-wrapped over the lines above the bottom row; then the location when the whole title
    // fit, else the rest of the title elided. 12 px at a fixed line height of 13.
    readonly property int lineHeight: 13
    readonly property int titleLines: Math.max(1, Math.floor((height - 21) / lineHeight))
    // While an edge is dragged, the times of the edges where they are now.
    property bool resizingTop: false
    property bool resizingBottom: false
    readonly property int shownBegin: resizingTop ? Math.floor(y / block.view.minuteHeight) : beginMinute
    readonly property int shownEnd: resizingTop || resizingBottom
                                    ? Math.floor((y + height) / block.view.minuteHeight) : endMinute
    // Set on a change of the width rather than bound: the width comes out of the column's
    // layout, which the texts must not take part in.
    property bool wide: false
    onWidthChanged: wide = width > 120
    Component.onCompleted: wide = width > 120
    readonly property string timeText: wide
                                       ? DateHelpers.minuteText(shownBegin) + "\u2013" + DateHelpers.minuteText(shownEnd)
                                       : DateHelpers.minuteText(shownBegin)
    Item {
        id: texts
        anchors { fill: parent; leftMargin: 7; rightMargin: 4; topMargin: 3; bottomMargin: 5 }
        clip: true
        Text {
            id: time
            objectName: "blockTime"
            textFormat: Text.PlainText
            font.pixelSize: 12
            lineHeight: block.lineHeight
            lineHeightMode: Text.FixedHeight
            color: block.colors.text
            text: block.timeText
        }
        Events.EventTextMetrics {
            id: wrapped
            objectName: "blockTitleMetrics"
            // Figure spaces as wide as the time's digits keep the title's first line after it.
            text: "\u2007".repeat(block.timeText.length) + " " + block.summary
            font.pixelSize: 12
            font.weight: Font.Bold
            lineWidth: texts.width
            maximumLines: block.titleLines
        }
        Text {
            id: title
            objectName: "blockTitle"
            width: texts.width
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.Bold
            lineHeight: block.lineHeight
            lineHeightMode: Text.FixedHeight
            color: block.colors.text
            text: wrapped.lines.join("\n")
        }
        Text {
            objectName: "blockDetail"
            y: wrapped.lines.length * block.lineHeight
            width: texts.width
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 12
            font.weight: wrapped.complete ? Font.Normal : Font.Bold
            lineHeight: block.lineHeight
            lineHeightMode: Text.FixedHeight
            color: block.colors.text
            text: wrapped.complete ? block.location : wrapped.rest
        }
    }

    Events.EventToolTip {
        colors: block.colors
        summary: block.summary
        timed: true
        beginMinute: block.beginMinute
        endMinute: block.endMinute
        pointerX: dragArea.mouseX
        shape: block
        shown: dragArea.containsMouse && !dragArea.pressed
    }

    MouseArea {
        id: dragArea
        property real grabOffset: 0
        hoverEnabled: true
        anchors.fill: parent
        anchors.bottomMargin: block.edge
        anchors.topMargin: block.edge
        drag.target: block.draggable ? block : null
        drag.axis: Drag.XAndYAxis
        drag.threshold: 6
        // From the block's top, where the block will be placed.
        onPressed: grabOffset = mapToItem(block, mouse.x, mouse.y).y
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: {
            block.view.root.selectedPointer = block.pointer
            calendarModel.receiveFromPeriodQmlListLastSelectedItem(block.sourceDate, block.sourceRow)
            if (mouse.button === Qt.RightButton)
                block.view.root.openEventMenu(block.isOrganizer)
        }
        onDoubleClicked: calendarModel.receiveFromPeriodQmlList(block.sourceDate, block.sourceRow)
        onReleased: {
            block.dropY = mapToItem(block.column, mouse.x, mouse.y).y - grabOffset
            if (drag.active)
                block.Drag.drop()
            block.x = Qt.binding(function() { return block.placement.x })
            block.y = Qt.binding(function() { return block.restY })
        }
    }
    MouseArea {
        id: topResizeArea
        objectName: "topResizeArea"
        // The grid's scrolling must not take an edge drag over.
        preventStealing: true
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: block.edge
        enabled: block.draggable
        cursorShape: Qt.SizeVerCursor
        // In the column's coordinates: the strip moves with the edge it drags.
        property real pressY
        onPressed: { pressY = mapToItem(block.column, mouse.x, mouse.y).y; block.resizingTop = true }
        onCanceled: { block.resizingTop = false; block.topShift = 0 }
        onPositionChanged: block.topShift = mapToItem(block.column, mouse.x, mouse.y).y - pressY
        onReleased: {
            block.resizingTop = false
            var shift = EventHelpers.getNearestToStepMinutes(block.topShift / block.view.minuteHeight, 10)
            block.topShift = 0
            var length = block.endMinute - block.beginMinute
            shift = Math.max(-block.beginMinute, Math.min(shift, length - 10))
            if (shift !== 0)
                Qt.callLater(calendarModel.resizePeriodEvent, block.sourceDate, block.sourceRow,
                    block.beginMinute + shift, block.endMinute)
        }
    }
    MouseArea {
        id: resizeArea
        objectName: "bottomResizeArea"
        // The grid's scrolling must not take an edge drag over.
        preventStealing: true
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: block.edge
        enabled: block.draggable
        cursorShape: Qt.SizeVerCursor
        // In the column's coordinates: the strip moves with the edge it drags.
        property real pressY
        onPressed: { pressY = mapToItem(block.column, mouse.x, mouse.y).y; block.resizingBottom = true }
        onCanceled: { block.resizingBottom = false; block.extraHeight = 0 }
        onPositionChanged: block.extraHeight = mapToItem(block.column, mouse.x, mouse.y).y - pressY
        onReleased: {
            block.resizingBottom = false
            var minutes = EventHelpers.getNearestToStepMinutes(block.endMinute - block.beginMinute
                + block.extraHeight / block.view.minuteHeight, 10)
            block.extraHeight = 0
            var newEnd = Math.min(24 * 60, block.beginMinute + Math.max(10, minutes))
            if (newEnd !== block.endMinute)
                Qt.callLater(calendarModel.resizePeriodEvent, block.sourceDate, block.sourceRow,
                    block.beginMinute, newEnd)
        }
    }
}
