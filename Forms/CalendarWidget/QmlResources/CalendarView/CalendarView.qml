import QtQuick 2.12
import "DateHelpers.js" as DateHelpers

// The calendar views of the calendar page: list (0), day (1), week (2) and month (3).
Rectangle {
    id: mainWidget

    property date currentDate: DateHelpers.dayStart(new Date())
    property int currentView: 3
    property int firstWeekDay: 0
    property int workingWeek: 62
    property int beginWorkingTime: 600
    property int endWorkingTime: 1200
    // Grows when the host's models are replaced: every view then asks for them again.
    property int modelRevision: 0
    // The "pointer" of the event last clicked, which the views mark.
    property string selectedPointer: ""
    readonly property var colors: (typeof calendarWidget !== "undefined" && calendarWidget)
                                  ? calendarWidget.palette
                                  : { "background": "#ffffff", "backgroundAlt": "#f4f5f7", "text": "#1f2329",
                                      "textSecondary": "#80858c", "textFaint": "#b3b6ba", "line": "#e1e3e6",
                                      "accent": "#2f6fde", "accentFaint": "#1a2f6fde", "selected": "#332f6fde",
                                      "error": "#d93025" }

    color: colors.background

    onCurrentDateChanged: {
        if (typeof calendarWidget !== "undefined" && calendarWidget)
            calendarWidget.qmlSetCurrentDate(currentDate)
    }

    Connections {
        target: (typeof calendarWidget !== "undefined") ? calendarWidget : null
        ignoreUnknownSignals: true
        function onAgentChanged() { mainWidget.modelRevision++ }
        function onShowNotificationTurnOnCalendar(calendarName) { mainWidget.showHiddenCalendarHint(calendarName) }
    }
    Connections {
        target: calendarModel
        function onViewRangeUpdated() { mainWidget.modelRevision++ }
    }

    function step(direction) {
        if (currentView === 3)
            currentDate = DateHelpers.addMonths(currentDate, direction)
        else if (currentView === 2)
            currentDate = DateHelpers.addDays(currentDate, 7 * direction)
        else if (currentView === 1)
            currentDate = DateHelpers.addDays(currentDate, direction)
        else
            currentDate = DateHelpers.addMonths(currentDate, direction)
    }

    function title() {
        if (currentView === 1)
            return currentDate.toLocaleDateString(Qt.locale(), "dddd, d MMMM yyyy")
        if (currentView === 2) {
            var first = DateHelpers.weekStart(currentDate, firstWeekDay)
            var last = DateHelpers.addDays(first, 6)
            return first.toLocaleDateString(Qt.locale(), "d MMM") + " – " + last.toLocaleDateString(Qt.locale(), "d MMM yyyy")
        }
        // A month on its own is named in its standalone form ("Январь 2027", not the genitive
        // "января 2027" that a date's "MMMM" gives).
        return DateHelpers.monthTitle(currentDate)
    }

    // A host that steps through the days itself (the side pane's calendar) shows no header.
    readonly property bool embedded: typeof $IsEmbeddedMode !== "undefined" && $IsEmbeddedMode

    NavigationHeader {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        visible: !mainWidget.embedded
        height: visible ? implicitHeight : 0
        text: mainWidget.title()
        colors: mainWidget.colors
        onBack: mainWidget.step(-1)
        onForward: mainWidget.step(1)
        onToday: mainWidget.currentDate = DateHelpers.dayStart(new Date())
    }

    Loader {
        id: viewLoader
        objectName: "viewLoader"
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom }
        sourceComponent: mainWidget.currentView === 3 ? monthView
                       : mainWidget.currentView === 2 ? weekView
                       : mainWidget.currentView === 1 ? dayView : listView
    }

    // The hints about events that went into hidden calendars, one per calendar.
    ListModel { id: hiddenCalendarHints }

    function hintIndex(calendarName) {
        for (var i = 0; i < hiddenCalendarHints.count; ++i) {
            if (hiddenCalendarHints.get(i).calendarName === calendarName)
                return i
        }
        return -1
    }
    function showHiddenCalendarHint(calendarName) {
        var at = hintIndex(calendarName)
        if (at < 0)
            hiddenCalendarHints.append({ "calendarName": calendarName })
        else
            hintRepeater.itemAt(at).refresh()
    }
    function removeHiddenCalendarHint(calendarName) {
        var at = hintIndex(calendarName)
        if (at >= 0)
            hiddenCalendarHints.remove(at)
    }

    Column {
        id: hintColumn
        objectName: "hiddenCalendarHints"
        z: 10
        width: parent.width * 3 / 4
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 8 }
        spacing: 8
        Repeater {
            id: hintRepeater
            model: hiddenCalendarHints
            delegate: CalendarNotificationHint {
                objectName: "hiddenCalendarHint"
                width: hintColumn.width
                calendarName: model.calendarName
                accent: mainWidget.colors.accent
                onSwitchOn: {
                    if (typeof calendarWidget !== "undefined" && calendarWidget)
                        calendarWidget.onSetCalendarChecked(calendarName)
                    mainWidget.removeHiddenCalendarHint(calendarName)
                }
                onExpired: mainWidget.removeHiddenCalendarHint(calendarName)
            }
        }
    }

    // The one event menu of the scene; a printed view has none.
    CalendarEventMenu { id: contextMenu }

    function openEventMenu(isOrganizer) {
        if (typeof calendarWidget !== "undefined" && calendarWidget)
            contextMenu.openFor(isOrganizer)
    }

    Component {
        id: monthView
        MonthView { root: mainWidget }
    }
    Component {
        id: weekView
        CalendarWeekView { root: mainWidget; countDays: 7 }
    }
    Component {
        id: dayView
        CalendarWeekView { root: mainWidget; countDays: 1 }
    }
    Component {
        id: listView
        CalendarListView { root: mainWidget }
    }
}
