import QtQuick 2.15
import Kestrune.ChatFeed 1.0

// Where messages are known to be missing between two rows: a loading line until they come, or,
// when their page could not be had, a line that says so and asks again when clicked.
Item {
    id: gap
    objectName: "gapDivider"
    // The message below the hole.
    property var messageId: -1
    readonly property bool pages: typeof $PagingController !== "undefined" && !!$PagingController
    readonly property bool failed: pages && $PagingController.failedGaps.indexOf(messageId) >= 0
    height: 8 + 24 + 8
    // Shown: the hole is asked for at once, whether or not the history sync still runs.
    Component.onCompleted: if (pages && messageId > 0)
                               $PagingController.fillGap(messageId)
    Row {
        anchors.centerIn: parent
        spacing: 8
        CircleBusyIndicator {
            objectName: "gapBusyIndicator"
            // Hidden, it stops turning.
            visible: !gap.failed
            width: 24
            height: 24
            primaryColor: ThemeManager.accent
            secondaryColor: ThemeManager.backgroundMedium
        }
        Text {
            objectName: "gapText"
            anchors.verticalCenter: parent.verticalCenter
            height: 24
            verticalAlignment: Text.AlignVCenter
            text: gap.failed ? qsTr("Messages could not be loaded. Click to try again")
                             : qsTr("Loading messages…")
            textFormat: Text.PlainText
            font.family: "Open Sans"
            font.pixelSize: 12
            font.underline: gap.failed
            color: gap.failed ? ThemeManager.link : ThemeManager.textAlt
        }
    }
    MouseArea {
        objectName: "gapRetry"
        anchors.fill: parent
        enabled: gap.failed
        cursorShape: gap.failed ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: $PagingController.fillGap(gap.messageId)
    }
}
