import QtQuick 2.15
import Kestrune.ChatFeed 1.0
import "qrc:/Forms/QmlContextMenu"

// The local, status and pin indicators beside a message's date; each is made only while it
// shows (most messages show none of them).
Row {
    id: indicators
    property int status: 0
    property bool isLocal: false
    property bool isPinned: false
    property bool showStatus: true
    spacing: 4
    Loader {
        anchors.verticalCenter: parent.verticalCenter
        active: indicators.isLocal
        visible: active
        sourceComponent: IconText {
            objectName: "localIndicator"
            code: 0xF017
            font.pixelSize: 10
            color: ThemeManager.accent
        }
    }
    Loader {
        anchors.verticalCenter: parent.verticalCenter
        active: indicators.showStatus && !indicators.isLocal && indicators.status > 0
        visible: active
        sourceComponent: Image {
            objectName: "statusIndicator"
            source: "image://messagestatus/" + encodeURIComponent("?&status=" + indicators.status + "&selected=false")
            sourceSize: Qt.size(20, 10)
            cache: false
        }
    }
    Loader {
        anchors.verticalCenter: parent.verticalCenter
        active: indicators.isPinned
        visible: active
        sourceComponent: IconText {
            objectName: "pinIndicator"
            code: 0xF08D
            font.pixelSize: 10
            color: ThemeManager.accent
        }
    }
}
