import QtQuick 2.15
import Kestrune.ChatFeed 1.0
import Kestrune.Names 1.0

// A forwarded message outside the chat with oneself: who wrote it, its text and attachments.
Item {
    id: root
    objectName: "forwardBlock"
    property bool active: true
    property var messageId: -1
    property string displayName
    property string contents
    property var attachmentModel: null
    implicitHeight: active ? column.implicitHeight : 0
    function pointerOver() { text.pointerOver() }
    // The link of the forwarded text at the global point, or "".
    function linkAt(globalX, globalY) {
        var p = text.mapFromGlobal(globalX, globalY)
        return p.x >= 0 && p.y >= 0 && p.x < text.width && p.y < text.height ? text.linkAt(p.x, p.y) : ""
    }
    height: implicitHeight
    Rectangle {
        width: 2
        height: root.height - 2
        y: 2
        radius: 2
        color: ThemeManager.textAltTretiary
    }
    Column {
        id: column
        x: 10
        width: root.width - 10
        spacing: 4
        Row {
            spacing: 4
            Text {
                text: qsTr("Forwarded from:")
                textFormat: Text.PlainText
                font.family: "Open Sans"
                font.pixelSize: 14
                color: ThemeManager.textAlt
            }
            Text {
                objectName: "forwardAuthor"
                text: Names.shown(root.displayName)
                textFormat: Text.PlainText
                font.family: "Open Sans"
                font.pixelSize: 14
                font.weight: Font.Medium
                color: ThemeManager.textAlt
            }
        }
        MessageTextContent {
            id: text
            width: parent.width
            messageId: root.messageId
            content: root.active ? root.contents : ""
            color: ThemeManager.textAlt
        }
        AttachmentList {
            width: parent.width
            visible: root.active && root.attachmentModel !== null
            messageId: root.messageId
            attachmentModel: visible ? root.attachmentModel : null
        }
    }
}
