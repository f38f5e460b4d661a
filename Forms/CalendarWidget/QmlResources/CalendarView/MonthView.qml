import QtQuick 2.12
import "DateHelpers.js" as DateHelpers

// Six weeks around the current month: every cell lists the events of its day (its own
// proxy of the calendar model), longer spans first. A double click on a cell asks the page
// for a new event; an event dragged to another cell moves by whole days.
Item {
    id: month

    property var root
    readonly property var colors: root.colors
    readonly property var gridStart: DateHelpers.monthGridStart(root.currentDate, root.firstWeekDay)
    readonly property real cellWidth: width / 7
    readonly property real cellHeight: (height - weekDays.height) / 6

    Row {
        id: weekDays
        height: 24
        Repeater {
            model: 7
            Text {
                width: month.cellWidth
                height: weekDays.height
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: month.colors.textSecondary
                font.pixelSize: 12
                text: Qt.locale().dayName((index + month.root.firstWeekDay + 1) % 7, Locale.ShortFormat)
            }
        }
    }

    Grid {
        id: grid
        objectName: "monthGrid"
        anchors { top: weekDays.bottom; left: parent.left }
        columns: 7

        Repeater {
            model: 42
            delegate: Rectangle {
                id: cell
                objectName: "monthCell_" + Qt.formatDate(cellDate, "yyyy-MM-dd")
                readonly property var cellDate: DateHelpers.addDays(month.gridStart, index)
                readonly property bool inMonth: cellDate.getMonth() === month.root.currentDate.getMonth()
                readonly property bool isToday: DateHelpers.sameDay(cellDate, new Date())
                // Lines of 22 pixels with 2 between them, from 29 pixels down; when not all
                // fit, the last line's room goes to "+N more" (16 pixels at the bottom).
                readonly property int fittingLines: Math.max(0, Math.floor((height - 27) / 24))
                readonly property int maxLines: lines.count > fittingLines
                    ? Math.max(0, Math.floor((height - 27 - 16) / 24)) : fittingLines

                width: month.cellWidth
                height: month.cellHeight
                color: dropArea.containsDrag ? month.colors.accentFaint
                     : inMonth ? month.colors.background : month.colors.backgroundAlt
                border.width: 0

                Rectangle { anchors { right: parent.right; top: parent.top; bottom: parent.bottom } width: 1; color: month.colors.line }
                Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: month.colors.line }

                Rectangle {
                    id: dayBadge
                    anchors { left: parent.left; top: parent.top; leftMargin: 6; topMargin: 4 }
                    width: Math.max(22, dayNumber.implicitWidth + 8)
                    height: 22
                    radius: 11
                    color: cell.isToday ? month.colors.accent : "transparent"
                    Text {
                        id: dayNumber
                        anchors.centerIn: parent
                        text: cell.cellDate.getDate() === 1 ? cell.cellDate.toLocaleDateString(Qt.locale(), "d MMM") : cell.cellDate.getDate()
                        font.pixelSize: 12
                        font.weight: cell.isToday ? Font.Bold : Font.Normal
                        color: cell.isToday ? "#ffffff" : (cell.inMonth ? month.colors.text : month.colors.textFaint)
                    }
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: month.root.currentDate = cell.cellDate
                    onDoubleClicked: calendarWidget.createEvent(cell.cellDate)
                }

                EventListAllDayDelegate {
                    id: lines
                    anchors { left: parent.left; right: parent.right; top: dayBadge.bottom; margins: 3 }
                    view: month
                    filteringDate: cell.cellDate
                    isMonthView: true
                    maxLines: cell.maxLines
                    onDraggingChanged: cell.z = dragging ? 10 : 0
                }

                Text {
                    objectName: "moreEvents"
                    visible: lines.count > cell.maxLines
                    anchors { left: parent.left; bottom: parent.bottom; leftMargin: 8; bottomMargin: 3 }
                    font.pixelSize: 11
                    color: month.colors.textSecondary
                    text: qsTr("+%1 more").arg(lines.count - cell.maxLines)
                }

                DropArea {
                    id: dropArea
                    anchors.fill: parent
                    keys: [ "calendarEvent" ]
                    onDropped: {
                        var shape = drop.source
                        var days = DateHelpers.daysBetween(shape.sourceDate, cell.cellDate)
                        if (days === 0)
                            return
                        // After the drag has ended: the change may replace the dragged shape.
                        Qt.callLater(calendarModel.moveMounthEvent, shape.sourceDate, shape.sourceRow, days)
                    }
                }
            }
        }
    }
}
