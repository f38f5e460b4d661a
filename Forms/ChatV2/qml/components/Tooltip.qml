import QtQuick 2.15
import Kestrune.ChatFeed 1.0

Item {
    id: tip
    property color background: ThemeManager.backgroundDark
    property color foreground: ThemeManager.foregroundSelected
    property string text
    width: bubble.width
    height: bubble.height + 5
    Rectangle {
        id: arrow
        width: 10
        height: 10
        radius: 1
        rotation: 45
        color: tip.background
        x: (bubble.width - width) / 2
        y: bubble.height - 2 - height / 2
    }
    Rectangle {
        id: bubble
        radius: 5
        color: tip.background
        width: label.implicitWidth + 24
        height: label.implicitHeight + 16
        Text {
            id: label
            anchors.centerIn: parent
            text: tip.text
            textFormat: Text.PlainText
            font.pixelSize: 15
            color: tip.foreground
        }
    }
}
