import QtQuick 2.15
import "../Styles"

// The round button that moves the feed to its end, with the unread counter on its top edge.
Rectangle {
    id: button
    property int counter: 0
    signal clicked()
    width: 48
    height: 48
    radius: 24
    color: mouse.pressed ? Style.accent : Style.backgroundLight
    border.color: mouse.containsMouse || mouse.pressed ? Style.accent : Style.foregroundLine
    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: "\uf107"
        font.family: "Font Awesome 6 Pro"
        font.weight: Font.Black
        font.pointSize: 24
        color: mouse.pressed ? Style.foregroundSelected : Style.textMain50
    }
    Rectangle {
        objectName: "badge"
        visible: button.counter > 0
        width: 36
        height: 16
        radius: 8
        anchors.horizontalCenter: parent.horizontalCenter
        y: -height / 2
        color: mouse.containsMouse || mouse.pressed ? Style.accent : Style.foregroundLine
        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: button.counter >= 100 ? "99+" : button.counter
            color: "white"
            font.pixelSize: 10
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
}
