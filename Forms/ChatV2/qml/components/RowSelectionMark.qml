import QtQuick 2.15
import Kestrune.ChatFeed 1.0
import "qrc:/Forms/QmlContextMenu"

// While messages are being selected: the click catcher over a message and its round check box.
Item {
    property var row
    anchors.fill: parent
    // Above the message's content.
    z: 2
    MouseArea {
        objectName: "selectionCatcher"
        anchors.fill: parent
        onClicked: row.toggleSelected()
    }
    IconText {
        objectName: "selectionCheck"
        width: 20
        height: 20
        x: parent.width - 18 - width
        y: parent.height > 48 ? 14 : (parent.height - height) / 2
        code: row.selected ? 0xF058 : 0xF111
        bold: row.selected
        font.pixelSize: 20
        color: row.selected ? ThemeManager.accent : ThemeManager.textAlt
    }
}
