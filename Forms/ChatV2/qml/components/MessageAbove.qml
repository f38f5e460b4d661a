import QtQuick 2.15

// What stands above a message's text (MessageContent): the forwarded block of a forward from
// outside the chat with oneself, and a quote of each replied-to message.
Column {
    id: root
    property var content
    width: content.width
    spacing: 8
    function pointerOver() {
        if (forward.item)
            forward.item.pointerOver()
    }
    function linkAt(globalX, globalY) {
        return forward.item ? forward.item.linkAt(globalX, globalY) : ""
    }
    Loader {
        id: forward
        width: root.width
        active: root.content.foreignForward
        visible: active
        sourceComponent: ForwardMessage {
            messageId: root.content.messageId
            displayName: root.content.rowModel.forwardDisplayName || ""
            contents: root.content.rowModel.content || ""
            attachmentModel: root.content.rowModel.attachmentModel || null
        }
    }
    Repeater {
        model: root.content.card ? null : root.content.rowModel.replyModel
        ReplyMessage {
            width: root.width
            replyId: model.id
            displayName: model.displayName || ""
            content: model.content || ""
        }
    }
}
