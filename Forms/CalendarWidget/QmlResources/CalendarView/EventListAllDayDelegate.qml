import QtQuick 2.12
import "Events" as Events

// One day's column of bars: a month cell's events (longer spans first) or a day of the week's
// all-day band. A click selects the bar's event in every view, a double click opens it; in the
// month the bars can be dragged to another cell.
Column {
    id: column

    property var view
    property var filteringDate
    property bool isMonthView: false
    // Bars shown; the rest are counted by the cell's "+N more".
    property int maxLines: -1
    readonly property alias count: bars.count
    // True while one of its bars is dragged (its cell then stands above the others).
    property bool dragging: false

    spacing: 2

    Repeater {
        id: bars
        model: (column.view.root.modelRevision,
                column.isMonthView ? calendarModel.mountViewEvents(column.filteringDate)
                                   : calendarModel.weekViewAllDayEvents(column.filteringDate))
        delegate: Events.EventAllDayFormDelegate {
            width: column.width
            visible: column.maxLines < 0 || index < column.maxLines
            colors: column.view.colors
            filteringDate: column.filteringDate
            // Only a month cell takes a dropped bar.
            draggable: column.isMonthView && model.accessEdit
            selected: column.view.root.selectedPointer === model.pointer
            Drag.onActiveChanged: column.dragging = Drag.active
            onClicked: {
                column.view.root.selectedPointer = model.pointer
                if (column.isMonthView)
                    calendarModel.receiveFromMounthQmlListLastSelectedItem(column.filteringDate, index)
                else
                    calendarModel.receiveFromAllDayQmlListLastSelectedItem(column.filteringDate, index)
            }
            onRightClicked: column.view.root.openEventMenu(model.isOrganizer)
            onDoubleClicked: {
                if (column.isMonthView)
                    calendarModel.receiveFromMounthQmlList(column.filteringDate, index)
                else
                    calendarModel.receiveFromAllDayQmlList(column.filteringDate, index)
            }
        }
    }
}
