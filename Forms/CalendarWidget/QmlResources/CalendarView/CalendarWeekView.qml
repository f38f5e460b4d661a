import QtQuick 2.12
import "DateHelpers.js" as DateHelpers
import "DayLayout.js" as DayLayout
import "Events" as Events

// The day (countDays 1) and week (7) views: a date header, the all-day strip (all-day events
// and timed ones across days) and the time grid, 72 px an hour, where overlapping events sit
// side by side. A timed event is moved by dragging (15-minute steps, also to another day)
// and lengthened by its lower edge.
Item {
    id: week

    property var root
    property int countDays: 7
    readonly property var colors: root.colors
    readonly property real hourHeight: 72
    readonly property real minuteHeight: hourHeight / 60
    readonly property real timeLineWidth: 60
    readonly property var firstDay: countDays === 1 ? DateHelpers.dayStart(root.currentDate)
                                                     : DateHelpers.weekStart(root.currentDate, root.firstWeekDay)
    readonly property real columnWidth: (width - timeLineWidth) / countDays

    function snap(minutes) { return Math.round(minutes / 15) * 15 }

    // Date header
    Row {
        id: dateHeader
        x: week.timeLineWidth
        height: 44
        Repeater {
            model: week.countDays
            Item {
                readonly property var day: DateHelpers.addDays(week.firstDay, index)
                readonly property bool isToday: DateHelpers.sameDay(day, new Date())
                width: week.columnWidth
                height: dateHeader.height
                Text {
                    anchors.centerIn: parent
                    text: Qt.formatDate(parent.day, "ddd d")
                    font.pixelSize: 14
                    font.weight: parent.isToday ? Font.Bold : Font.Normal
                    color: parent.isToday ? week.colors.accent : week.colors.text
                }
            }
        }
    }

    // All-day strip
    Row {
        id: allDayStrip
        anchors { top: dateHeader.bottom }
        x: week.timeLineWidth
        Repeater {
            model: week.countDays
            Rectangle {
                id: stripDay
                objectName: "allDay_" + Qt.formatDate(day, "yyyy-MM-dd")
                readonly property var day: DateHelpers.addDays(week.firstDay, index)
                readonly property var events: (week.root.modelRevision, calendarModel.weekViewAllDayEvents(day))
                width: week.columnWidth
                height: Math.max(28, stripColumn.implicitHeight + 6)
                color: week.colors.backgroundAlt
                Rectangle { anchors { right: parent.right; top: parent.top; bottom: parent.bottom } width: 1; color: week.colors.line }
                MouseArea {
                    anchors.fill: parent
                    onDoubleClicked: calendarWidget.createEvent(stripDay.day, DateHelpers.addDays(stripDay.day, 1), true)
                }
                Column {
                    id: stripColumn
                    anchors { left: parent.left; right: parent.right; top: parent.top; margins: 3 }
                    spacing: 2
                    Repeater {
                        model: stripDay.events
                        delegate: Events.EventAllDayForm {
                            width: stripColumn.width
                            colors: week.colors
                            summary: model.name
                            calendarColor: model.dColor
                            dateStart: model.dBegin
                            dateEnd: model.dEnd
                            beginMinute: model.beginMinute
                            endMinute: model.endMinute
                            allDay: model.allDay
                            duration: model.duration
                            selected: week.root.selectedPointer === model.pointer
                            onClicked: {
                                week.root.selectedPointer = model.pointer
                                calendarModel.receiveFromAllDayQmlListLastSelectedItem(stripDay.day, index)
                            }
                            onDoubleClicked: calendarModel.receiveFromAllDayQmlList(stripDay.day, index)
                        }
                    }
                }
            }
        }
    }
    // The strip's row height is the tallest day's.
    Rectangle {
        anchors { left: parent.left; right: parent.right; top: allDayStrip.bottom }
        height: 1
        color: week.colors.line
    }

    Flickable {
        id: scroller
        objectName: "timeGrid"
        anchors { left: parent.left; right: parent.right; top: allDayStrip.bottom; topMargin: 1; bottom: parent.bottom }
        contentHeight: 24 * week.hourHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Component.onCompleted: contentY = Math.min(contentHeight - height, Math.max(0, (week.root.beginWorkingTime - 60) * week.minuteHeight))

        // Hours
        Repeater {
            model: 24
            Item {
                y: index * week.hourHeight
                width: scroller.width
                height: week.hourHeight
                Text {
                    x: 8
                    y: -7
                    visible: index > 0
                    width: week.timeLineWidth - 16
                    horizontalAlignment: Text.AlignRight
                    font.pixelSize: 11
                    color: week.colors.textSecondary
                    text: DateHelpers.pad(index) + ":00"
                }
                Rectangle {
                    x: week.timeLineWidth
                    width: parent.width - week.timeLineWidth
                    height: 1
                    color: week.colors.line
                }
            }
        }

        Row {
            x: week.timeLineWidth
            Repeater {
                model: week.countDays
                Item {
                    id: dayColumn
                    objectName: "period_" + Qt.formatDate(day, "yyyy-MM-dd")
                    readonly property var day: DateHelpers.addDays(week.firstDay, index)
                    readonly property bool working: (week.root.workingWeek & (1 << day.getDay())) !== 0
                    readonly property var events: (week.root.modelRevision, calendarModel.weekViewPeriodEvents(day))
                    property var layout: DayLayout.packDay(events)
                    width: week.columnWidth
                    height: 24 * week.hourHeight

                    function relayout() { layout = DayLayout.packDay(events) }
                    Connections {
                        target: dayColumn.events
                        function onRowsInserted() { dayColumn.relayout() }
                        function onRowsRemoved() { dayColumn.relayout() }
                        function onModelReset() { dayColumn.relayout() }
                        function onLayoutChanged() { dayColumn.relayout() }
                        function onDataChanged() { dayColumn.relayout() }
                    }

                    Rectangle {
                        // Working hours
                        visible: dayColumn.working
                        y: week.root.beginWorkingTime * week.minuteHeight
                        width: parent.width
                        height: (week.root.endWorkingTime - week.root.beginWorkingTime) * week.minuteHeight
                        color: week.colors.accentFaint
                        opacity: 0.5
                    }
                    Rectangle { anchors { right: parent.right; top: parent.top; bottom: parent.bottom } width: 1; color: week.colors.line }

                    MouseArea {
                        anchors.fill: parent
                        onDoubleClicked: {
                            var start = DateHelpers.withMinutes(dayColumn.day, Math.floor(mouse.y / week.hourHeight) * 60)
                            calendarWidget.createEvent(start, new Date(start.getTime() + 3600000), false)
                        }
                    }

                    DropArea {
                        id: columnDrop
                        anchors.fill: parent
                        keys: [ "calendarEvent" ]
                        onDropped: {
                            var block = drop.source
                            var minutes = week.snap(block.dropY / week.minuteHeight)
                            var days = DateHelpers.daysBetween(block.sourceDate, dayColumn.day)
                            minutes = Math.min(24 * 60 - 15, Math.max(0, minutes))
                            if (days === 0 && minutes === block.beginMinute)
                                return
                            // The model keeps the event's length and turns the wall clock into its zone.
                            Qt.callLater(calendarModel.movePeriodEvent, block.sourceDate, block.sourceRow,
                                dayColumn.day, minutes)
                        }
                    }

                    Repeater {
                        model: dayColumn.events
                        delegate: Rectangle {
                            id: block
                            objectName: "eventBlock"
                            readonly property string summary: model.name
                            readonly property var place: dayColumn.layout[index] || { column: 0, columns: 1 }
                            // Wall-clock minutes of the day in the application's zone.
                            readonly property int beginMinute: model.beginMinute
                            readonly property int endMinute: model.endMinute
                            property var sourceDate: dayColumn.day
                            property int sourceRow: index
                            property bool allDay: false
                            readonly property bool selected: week.root.selectedPointer === model.pointer
                            // An occurrence of a series moves alone, as the composer's "This
                            // instance only" changes it.
                            readonly property bool draggable: model.accessEdit
                            // The resize strips; a short block keeps room to be grabbed between them.
                            readonly property real edge: Math.min(10, Math.floor(height / 4))
                            readonly property real restY: beginMinute * week.minuteHeight
                            property real extraHeight: 0
                            // How far the top edge is being dragged by the upper resize strip.
                            property real topShift: 0
                            // Where the pointer puts the block's top on release; the block
                            // itself starts following only past the drag threshold.
                            property real dropY: restY

                            x: place.column * (dayColumn.width - 4) / place.columns
                            y: restY + topShift
                            z: dragArea.drag.active || resizeArea.pressed || topResizeArea.pressed ? 10 : 1
                            width: (dayColumn.width - 4) / place.columns - 2
                            height: Math.max(18, (endMinute - beginMinute) * week.minuteHeight - 2 + extraHeight - topShift)
                            radius: 4
                            color: Qt.rgba(model.dColor.r, model.dColor.g, model.dColor.b, selected ? 0.5 : 0.25)
                            border.width: 1
                            border.color: model.dColor

                            Drag.active: dragArea.drag.active
                            Drag.hotSpot.x: width / 2
                            Drag.hotSpot.y: 4
                            Drag.keys: [ "calendarEvent" ]

                            Rectangle {
                                width: 3
                                anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
                                color: model.dColor
                                radius: 2
                            }
                            Column {
                                anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 7; rightMargin: 3; topMargin: 2 }
                                Text {
                                    width: parent.width
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font.pixelSize: 12
                                    font.weight: Font.DemiBold
                                    color: week.colors.text
                                    text: model.name
                                }
                                Text {
                                    objectName: "blockTime"
                                    width: parent.width
                                    visible: block.height > 34
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font.pixelSize: 11
                                    color: week.colors.textSecondary
                                    text: DateHelpers.minuteText(block.beginMinute) + " – " + DateHelpers.minuteText(block.endMinute)
                                          + (model.dLocation ? "  " + model.dLocation : "")
                                }
                            }

                            Events.EventToolTip {
                                colors: week.colors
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
                                    week.root.selectedPointer = model.pointer
                                    calendarModel.receiveFromPeriodQmlListLastSelectedItem(dayColumn.day, index)
                                    if (mouse.button === Qt.RightButton && calendarWidget) calendarWidget.showEventMenu()
                                }
                                onDoubleClicked: calendarModel.receiveFromPeriodQmlList(dayColumn.day, index)
                                onReleased: {
                                    block.dropY = mapToItem(dayColumn, mouse.x, mouse.y).y - grabOffset
                                    if (drag.active)
                                        block.Drag.drop()
                                    block.x = Qt.binding(function() { return block.place.column * (dayColumn.width - 4) / block.place.columns })
                                    block.y = Qt.binding(function() { return block.restY })
                                }
                            }
                            MouseArea {
                                id: topResizeArea
                                objectName: "topResizeArea"
                                anchors { left: parent.left; right: parent.right; top: parent.top }
                                height: block.edge
                                enabled: block.draggable
                                cursorShape: Qt.SizeVerCursor
                                // In the column's coordinates: the strip moves with the edge it drags.
                                property real pressY
                                onPressed: pressY = mapToItem(dayColumn, mouse.x, mouse.y).y
                                onPositionChanged: block.topShift = mapToItem(dayColumn, mouse.x, mouse.y).y - pressY
                                onReleased: {
                                    var shift = week.snap(block.topShift / week.minuteHeight)
                                    block.topShift = 0
                                    var length = block.endMinute - block.beginMinute
                                    shift = Math.max(-block.beginMinute, Math.min(shift, length - 15))
                                    if (shift !== 0)
                                        Qt.callLater(calendarModel.resizePeriodEvent, dayColumn.day, index,
                                            block.beginMinute + shift, block.endMinute)
                                }
                            }
                            MouseArea {
                                id: resizeArea
                                objectName: "bottomResizeArea"
                                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                                height: block.edge
                                enabled: block.draggable
                                cursorShape: Qt.SizeVerCursor
                                // In the column's coordinates: the strip moves with the edge it drags.
                                property real pressY
                                onPressed: pressY = mapToItem(dayColumn, mouse.x, mouse.y).y
                                onPositionChanged: block.extraHeight = mapToItem(dayColumn, mouse.x, mouse.y).y - pressY
                                onReleased: {
                                    var minutes = week.snap(block.endMinute - block.beginMinute
                                                            + block.extraHeight / week.minuteHeight)
                                    block.extraHeight = 0
                                    var newEnd = Math.min(24 * 60, block.beginMinute + Math.max(15, minutes))
                                    if (newEnd !== block.endMinute)
                                        Qt.callLater(calendarModel.resizePeriodEvent, dayColumn.day, index,
                                            block.beginMinute, newEnd)
                                }
                            }
                        }
                    }
                }
            }
        }

        // The current time
        Rectangle {
            id: nowLine
            property var now: new Date()
            readonly property int dayIndex: DateHelpers.daysBetween(week.firstDay, now)
            visible: dayIndex >= 0 && dayIndex < week.countDays
            x: week.timeLineWidth + dayIndex * week.columnWidth
            y: DateHelpers.minutesOfDay(now) * week.minuteHeight
            width: week.columnWidth
            height: 2
            color: "#FF0000"
            Rectangle { width: 8; height: 8; radius: 4; color: "#FF0000"; x: -4; y: -3 }
            Timer { interval: 20000; running: true; repeat: true; onTriggered: nowLine.now = new Date() }
        }
    }
}
