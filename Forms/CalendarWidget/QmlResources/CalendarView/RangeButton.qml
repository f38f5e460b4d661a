import QtQuick 2.12

// A flat button of the agenda's header and footer that loads a further month.
Rectangle {
    id: button

    property alias text: label.text
    property var colors
    signal clicked()

    width: label.implicitWidth + 24
    height: 32
    radius: 4
    color: area.pressed ? colors.selected : (area.containsMouse ? colors.accentFaint : "transparent")

    Text {
        id: label
        anchors.centerIn: parent
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: button.colors.textSecondary
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
}
