import QtQuick 2.15
import "../utils"
import Kestrune.Message 1.0 as Message
import "qrc:/Forms/QmlContextMenu"

// What a message shows below its header: forwarded block, quoted replies, text, attachments,
// link preview and send error.
Column {
    id: root
    property string userName
    property string displayName
    property string fwdUserName
    property string fwdDisplayName
    property var replyModel: null
    property var attachmentModel: null
    property var webSnippet: null
    property string contents
    property var messageId: -1
    property bool isForward: false
    property bool isDeleted: false
    property bool isEdited: false
    property int error: 0
    readonly property bool foreignForward: isForward && !$IsSavedMessages
    spacing: 8

    // The parts most messages lack are made only for the messages that have them.
    Loader {
        width: root.width
        active: root.foreignForward
        visible: active
        sourceComponent: ForwardMessage {
            messageId: root.messageId
            displayName: root.fwdDisplayName
            contents: root.contents
            attachmentModel: root.attachmentModel
        }
    }
    Repeater {
        model: root.replyModel
        ReplyMessage {
            width: root.width
            replyId: model.id
            displayName: model.displayName || ""
            content: model.content || ""
        }
    }
    MessageTextContent {
        width: root.width
        messageId: root.messageId
        // Not `text.length`: a rich text's `text` is its document written out as HTML each time
        // it is read, and never empty.
        visible: !root.foreignForward
        content: {
            if (!root.isEdited)
                return root.contents
            var edited = "<span style='font-style: italic; font-size: 12px; color: " + ThemeManager.textAlt + "'>"
                + qsTr("(edited)") + "</span>"
            return root.contents.length > 0 ? root.contents + " " + edited : edited
        }
    }
    Loader {
        width: root.width
        active: root.attachmentModel !== null && root.attachmentModel !== undefined && !root.foreignForward
        visible: active
        sourceComponent: AttachmentList {
            messageId: root.messageId
            attachmentModel: root.attachmentModel
        }
    }
    // Every message carries a link preview object, empty until a preview is set: the preview
    // is made only once the object holds one worth showing (the row's data changes with it).
    Loader {
        active: root.webSnippet !== null && root.webSnippet !== undefined && root.webSnippet.isValid()
        visible: active && item !== null && item.ready
        sourceComponent: WebSnippetEmbed {
            webSnippet: root.webSnippet
        }
    }
    // A send error is rare: its row is made only when there is one.
    Loader {
        active: root.error !== Message.Error.NoError
        visible: active
        sourceComponent: Row {
            objectName: "sendError"
            spacing: 4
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
                    switch (root.error) {
                    case Message.Error.NoError: return qsTr("No Error")
                    case Message.Error.FileDoesNotExists: return qsTr("Message cannot be sent because some files are missing")
                    case Message.Error.UnknownFileError: return qsTr("Message cannot be sent because some files have errors")
                    case Message.Error.CharacterLimit: return qsTr("Message is too long")
                    case Message.Error.UnknownError: return qsTr("Failed to send. Try again")
                    case Message.Error.OperationProhibited: return qsTr("This action is not allowed")
                    default: return qsTr("An error has occured, try again later")
                    }
                }
            }
        }
    }
}
