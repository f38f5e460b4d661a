import QtQuick 2.15
import "../Styles"

// "Unread messages" above the first unread note, for five seconds of the user's reading.
Item {
    id: line
    property bool shown: false
    property bool expired: false
    // Whether the user reads what the line marks; its five seconds run only meanwhile, and
    // start again when he comes back.
    property bool counting: true
    objectName: "unreadLine"
    height: shown && !expired ? 24 : 0
    visible: shown && !expired
    onShownChanged: if (shown) expired = false
    Timer {
        interval: 5000
        running: line.shown && !line.expired && line.counting
        onTriggered: line.expired = true
    }
    Row {
        anchors.centerIn: parent
        spacing: 8
        Rectangle { width: line.width / 3; height: 1; color: Style.textMain50; anchors.verticalCenter: parent.verticalCenter }
        Text { text: qsTr("Unread messages"); font.pointSize: 10; color: Style.textMain50; textFormat: Text.PlainText }
        Rectangle { width: line.width / 3; height: 1; color: Style.textMain50; anchors.verticalCenter: parent.verticalCenter }
    }
}
