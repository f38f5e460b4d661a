import QtQuick 2.15
import Kestrune.ChatFeed 1.0
import Kestrune.Message 1.0 as Message
import "qrc:/Forms/QmlContextMenu"

// What stands below a message's text (MessageContent): its attachments, its link preview and
// its send error.
Column {
    id: root
    property var content
    readonly property var rowModel: content.rowModel
    y: content.belowTop
    width: content.width
    spacing: 8
    Loader {
        width: root.width
        active: !!root.rowModel.attachmentModel && !root.content.foreignForward
        visible: active
        sourceComponent: AttachmentList {
            messageId: root.content.messageId
            attachmentModel: root.rowModel.attachmentModel
        }
    }
    // Every message carries a link preview object, empty until a preview is set: the preview
    // is made only once the object holds one worth showing (the row's data changes with it).
    Loader {
        active: !!root.rowModel.webSnippet && root.rowModel.webSnippet.isValid()
        visible: active && item !== null && item.ready
        sourceComponent: WebSnippetEmbed {
            webSnippet: root.rowModel.webSnippet
        }
    }
    Loader {
        active: !root.content.card && (root.rowModel.error || 0) !== Message.Error.NoError
        visible: active
        sourceComponent: Row {
            id: errorRow
            objectName: "sendError"
            spacing: 4
            // "Try again" and a file error can be tried again: a click sends once more.
            readonly property bool retryable: root.rowModel.error === Message.Error.UnknownError
                                              || root.rowModel.error === Message.Error.UnknownFileError
            IconText {
                code: 0xF06A
                medium: true
                font.pixelSize: 12
                color: ThemeManager.error
            }
            Text {
                objectName: "sendErrorText"
                textFormat: Text.PlainText
                font.family: "Open Sans"
                font.pixelSize: 12
                color: ThemeManager.error
                text: {
                    switch (root.rowModel.error) {
                    case Message.Error.NoError: return qsTr("No Error")
                    case Message.Error.FileDoesNotExists: return qsTr("Message cannot be sent because some files are missing")
                    case Message.Error.UnknownFileError: return qsTr("Message cannot be sent because some files have errors")
                    case Message.Error.CharacterLimit: return qsTr("Message is too long")
                    case Message.Error.UnknownError: return qsTr("Failed to send. Try again")
                    case Message.Error.OperationProhibited: return qsTr("This action is not allowed")
                    default: return qsTr("An error has occured, try again later")
                    }
                }
                MouseArea {
                    objectName: "sendErrorRetry"
                    anchors.fill: parent
                    enabled: errorRow.retryable
                    cursorShape: errorRow.retryable ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: $QmlConnector.messageRetry(root.content.messageId)
                }
            }
        }
    }
}
