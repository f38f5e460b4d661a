import QtQuick 2.15
import "../../Styles"

// The round play and pause button of an audio row.
Rectangle {
    id: button
    property int size: 36
    property bool playing: false
    signal clicked()
    width: size
    height: size
    radius: size / 2
    color: Style.accent

    Text {
        objectName: "playGlyph"
        anchors.centerIn: parent
        textFormat: Text.PlainText
        text: button.playing ? "\uf04c" : "\uf04b"
        font.family: "Font Awesome 6 Pro"
        font.weight: Font.Black
        font.pixelSize: Math.round(button.size * 0.4)
        color: Style.foregroundSelected
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
