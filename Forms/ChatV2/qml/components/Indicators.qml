import QtQuick 2.15
import "../utils"

// The local, status and pin indicators beside a message's date.
Row {
    property int status: 0
    property bool isLocal: false
    property bool isPinned: false
    property bool showStatus: true
    spacing: 4
    IconText {
        objectName: "localIndicator"
        visible: isLocal
        code: 0xF017
        font.pixelSize: 10
        color: ThemeManager.accent
        anchors.verticalCenter: parent.verticalCenter
    }
    Image {
        objectName: "statusIndicator"
        visible: showStatus && !isLocal && status > 0
        source: visible ? "image://messagestatus/" + encodeURIComponent("?&status=" + status + "&selected=false") : ""
        sourceSize: Qt.size(20, 10)
        cache: false
        anchors.verticalCenter: parent.verticalCenter
    }
    IconText {
        objectName: "pinIndicator"
        visible: isPinned
        code: 0xF08D
        font.pixelSize: 10
        color: ThemeManager.accent
        anchors.verticalCenter: parent.verticalCenter
    }
}
