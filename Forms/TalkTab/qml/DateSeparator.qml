import QtQuick 2.15
import "MessageHelper.js" as Helper

Item {
    property bool shown: false
    property date date
    property color textColor
    height: shown ? 28 : 0
    visible: shown
    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: Helper.dateText(parent.date)
        font.pixelSize: 12
        font.weight: Font.Medium
        color: parent.textColor
    }
}
