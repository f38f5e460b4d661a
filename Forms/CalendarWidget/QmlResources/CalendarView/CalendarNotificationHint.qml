import QtQuick 2.12

// The hint that an event went into a calendar that is not shown, with a button that shows
// that calendar. It hides itself 12 s after it appeared or was last refreshed.
Rectangle {
    id: hint

    property string calendarName
    property color accent: "#2f6fde"
    signal switchOn(string calendarName)
    signal expired(string calendarName)

    function refresh() { timer.restart() }

    height: 52
    radius: 4
    color: "#3f464a"

    Text {
        objectName: "hintText"
        anchors { left: parent.left; leftMargin: 12; right: button.left; rightMargin: 16; verticalCenter: parent.verticalCenter }
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 14
        color: "#ffffff"
        text: qsTr("You have added the event to the hidden calendar ") + hint.calendarName
    }
    Rectangle {
        id: button
        objectName: "hintSwitchOn"
        anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
        width: 146
        height: 36
        radius: 4
        color: hint.accent
        Text {
            anchors.centerIn: parent
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: "#ffffff"
            text: qsTr("Switch on this Calendar")
        }
        MouseArea {
            anchors.fill: parent
            onClicked: hint.switchOn(hint.calendarName)
        }
    }
    Timer {
        id: timer
        interval: 12000
        running: true
        onTriggered: hint.expired(hint.calendarName)
    }
}
