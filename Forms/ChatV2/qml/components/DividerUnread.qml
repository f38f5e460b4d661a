import QtQuick 2.15
import Kestrune.ChatFeed 1.0

Item {
    objectName: "unreadDivider"
    height: 20 + 22 + 8
    Rectangle {
        x: 24
        y: 20
        width: parent.width - 48
        height: 22
        radius: 10
        color: ThemeManager.backgroundMedium
        Text {
            anchors.centerIn: parent
            text: qsTr("Unread messages").toUpperCase()
            textFormat: Text.PlainText
            font.family: "Open Sans"
            font.pixelSize: 10
            font.weight: Font.Medium
            font.letterSpacing: 1.2
            color: ThemeManager.textAltSecondary
        }
    }
}
