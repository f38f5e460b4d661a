import QtQuick 2.12
import "DateHelpers.js" as DateHelpers
import "Events" as Events

// The agenda: every shown event of the loaded months in start order, grouped by day; it
// opens at the current date, and its header and footer buttons load a further month before
// or after the loaded ones.
Item {
    id: agenda

    property var root
    readonly property var colors: root.colors

    ListView {
        id: list
        objectName: "agendaList"
        anchors.fill: parent
        clip: true
        model: (agenda.root.modelRevision, calendarModel.listView())
        boundsBehavior: Flickable.StopAtBounds
        headerPositioning: ListView.OverlayHeader

        // The loaded months, and a button that loads the month before them.
        header: Rectangle {
            z: 2
            width: list.width
            height: 40
            color: agenda.colors.background
            RangeButton {
                id: earlier
                objectName: "showEarlierEvents"
                anchors { left: parent.left; leftMargin: 16; top: parent.top; topMargin: 4 }
                colors: agenda.colors
                text: qsTr("Show Earlier Events")
                onClicked: calendarModel.updateViewRange(true)
            }
            Text {
                id: rangeText
                objectName: "agendaRange"
                anchors { left: earlier.right; right: parent.right; leftMargin: 8; rightMargin: earlier.width + 24 }
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                textFormat: Text.PlainText
                font.pixelSize: 18
                font.weight: Font.Medium
                color: agenda.colors.text
                text: (agenda.root.modelRevision, agenda.rangeText())
            }
        }
        // A button that loads the month after the loaded ones.
        footer: Item {
            width: list.width
            height: 40
            RangeButton {
                objectName: "showUpcomingEvents"
                anchors { left: parent.left; leftMargin: 16; bottom: parent.bottom; bottomMargin: 4 }
                colors: agenda.colors
                text: qsTr("Show Upcoming Events")
                onClicked: calendarModel.updateViewRange(false)
            }
        }

        Component.onCompleted: positionAtCurrentDate()
        onCountChanged: positionAtCurrentDate()
        function positionAtCurrentDate() {
            if (model && count > 0)
                positionViewAtIndex(Math.max(0, model.findIndex(agenda.root.currentDate)), ListView.Beginning)
        }

        delegate: Events.EventLineDelegate {
            width: list.width
            view: agenda
            listModel: list.model
        }
    }

    // The loaded months as the model names them ("May 2024 - July 2024"), first letters
    // upper-cased, joined by a dash.
    function rangeText() {
        var parts = calendarModel.viewRange().split(" - ")
        for (var i = 0; i < parts.length; ++i)
            parts[i] = parts[i].charAt(0).toUpperCase() + parts[i].slice(1)
        return parts.join(" \u2014 ")
    }

    Text {
        anchors.centerIn: parent
        visible: list.count === 0
        text: qsTr("No events")
        font.pixelSize: 14
        color: agenda.colors.textSecondary
    }
}
