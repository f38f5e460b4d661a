import QtQuick 2.15

Item {
    property bool shown: false
    property string label
    property color textColor
    height: shown ? 28 : 0
    visible: shown
    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: parent.label
        font.pixelSize: 12
        font.weight: Font.Medium
        color: parent.textColor
    }
}
