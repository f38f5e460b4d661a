import QtQuick 2.15
import Kestrune.ChatFeed 1.0

// Where messages are known to be missing between two rows: a loading line until they come.
Item {
    objectName: "gapDivider"
    // The message below the hole.
    property var messageId: -1
    height: 8 + 24 + 8
    // Shown: the hole is asked for at once, whether or not the history sync still runs.
    Component.onCompleted: if (typeof $PagingController !== "undefined" && $PagingController && messageId > 0)
                               $PagingController.fillGap(messageId)
    Row {
        anchors.centerIn: parent
        spacing: 8
        CircleBusyIndicator {
            objectName: "gapBusyIndicator"
            width: 24
            height: 24
            primaryColor: ThemeManager.accent
            secondaryColor: ThemeManager.backgroundMedium
        }
        Text {
            objectName: "gapText"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Loading messages…")
            textFormat: Text.PlainText
            font.family: "Open Sans"
            font.pixelSize: 12
            color: ThemeManager.textAlt
        }
    }
}
