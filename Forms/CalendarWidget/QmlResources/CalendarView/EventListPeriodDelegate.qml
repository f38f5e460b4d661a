import QtQuick 2.12
import "DateHelpers.js" as DateHelpers
import "DayLayout.js" as DayLayout
import "Events" as Events
import "Events/EventHelpers.js" as EventHelpers

// One day column of the time grid: its working hours, its timed events as blocks, side by side
// where they overlap, a double click that asks for a new event at that hour, and the drop of a
// dragged block (its start snapped to 5 minutes, from this day or another).
Item {
    id: dayColumn
    objectName: "period_" + Qt.formatDate(day, "yyyy-MM-dd")

    // The week view: its scale, colours, working hours and selection.
    property var view
    property var filteringDate
    readonly property var day: filteringDate
    readonly property bool working: (view.root.workingWeek & (1 << day.getDay())) !== 0
    readonly property var events: (view.root.modelRevision, calendarModel.weekViewPeriodEvents(day))
    property var layout: DayLayout.packDay(events)
    width: view.columnWidth
    height: 24 * view.hourHeight

    function relayout() { layout = DayLayout.packDay(events) }
    // A relayout replaces the binding: a new day's model (another day, a model revision) that
    // arrives already filled tells no row change, so it is packed here.
    onEventsChanged: relayout()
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
        y: dayColumn.view.root.beginWorkingTime * dayColumn.view.minuteHeight
        width: parent.width
        height: (dayColumn.view.root.endWorkingTime - dayColumn.view.root.beginWorkingTime) * dayColumn.view.minuteHeight
        color: dayColumn.view.colors.accentFaint
        opacity: 0.5
    }
    Rectangle { anchors { right: parent.right; top: parent.top; bottom: parent.bottom } width: 1; color: dayColumn.view.colors.line }

    MouseArea {
        anchors.fill: parent
        onDoubleClicked: {
            var start = DateHelpers.withMinutes(dayColumn.day, Math.floor(mouse.y / dayColumn.view.hourHeight) * 60)
            calendarWidget.createEvent(start, new Date(start.getTime() + 3600000), false)
        }
    }

    DropArea {
        id: columnDrop
        anchors.fill: parent
        keys: [ "calendarEvent" ]
        onDropped: {
            var block = drop.source
            var minutes = EventHelpers.getNearestToStepMinutes(block.dropY / dayColumn.view.minuteHeight, 5)
            var days = DateHelpers.daysBetween(block.sourceDate, dayColumn.day)
            minutes = Math.min(24 * 60 - 5, Math.max(0, minutes))
            if (days === 0 && minutes === block.beginMinute)
                return
            // The model keeps the event's length and turns the wall clock into its zone.
            Qt.callLater(calendarModel.movePeriodEvent, block.sourceDate, block.sourceRow,
                dayColumn.day, minutes)
        }
    }

    Repeater {
        model: dayColumn.events
        delegate: Events.EventBlockFormDelegate {
            column: dayColumn
            view: dayColumn.view
            colors: dayColumn.view.colors
            filteringDate: dayColumn.day
        }
    }
}
