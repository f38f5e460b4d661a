import QtQuick 2.15
import "../utils"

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
                text: root.displayName
                textFormat: Text.PlainText
                font.family: "Open Sans"
                font.pixelSize: 14
                font.weight: Font.Medium
                color: ThemeManager.textAlt
            }
        }
        MessageTextContent {
            width: parent.width
            messageId: root.messageId
            content: root.active ? root.contents : ""
            textColor: ThemeManager.textAlt
        }
        AttachmentList {
            width: parent.width
            visible: root.active && root.attachmentModel !== null
            messageId: root.messageId
            attachmentModel: visible ? root.attachmentModel : null
        }
    }
}
