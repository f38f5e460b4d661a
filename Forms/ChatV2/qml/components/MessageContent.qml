import QtQuick 2.15
import Kestrune.ChatFeed 1.0

// What a message shows below its header: forwarded block, quoted replies, text, attachments,
// link preview and send error, 8 pixels apart.
//
// Most messages show only their text. The parts above it (forwarded block, quotes) and below it
// (attachments, link preview, send error) are made, read from their files, for the messages
// that show them, also when a message gains one while it is shown (a preview fetched, a send
// failed, a quoted message loaded).
Item {
    id: root
    // The row's data (its model object, or a map of the same roles).
    property var rowModel
    // A search result's card: no quotes, forwarded block or send error.
    property bool card: false
    readonly property var messageId: rowModel.id
    readonly property bool foreignForward: !card && !!rowModel.isForward && !$IsSavedMessages
    readonly property bool hasAbove: foreignForward || (!card && !!rowModel.replyModel)
    readonly property bool hasBelow: (!!rowModel.attachmentModel && !foreignForward)
                                     || (!!rowModel.webSnippet && rowModel.webSnippet.isValid())
                                     || (!card && !!rowModel.error)
    property Item above: null
    property Item below: null
    onHasAboveChanged: makeParts()
    onHasBelowChanged: makeParts()
    Component.onCompleted: makeParts()
    function make(file) {
        var component = Qt.createComponent(file)
        var made = component.createObject(root, { content: root })
        if (!made)
            console.warn(component.errorString())
        return made
    }
    function makeParts() {
        if (hasAbove && !above)
            above = make("MessageAbove.qml")
        if (hasBelow && !below)
            below = make("MessageBelow.qml")
    }

    // The places of the column: the text below what stands above it, the rest below the text.
    readonly property real textTop: above !== null && above.height > 0 ? above.height + 8 : 0
    readonly property real textBottom: text.visible ? textTop + text.height : Math.max(0, textTop - 8)
    readonly property real belowTop: textBottom > 0 ? textBottom + 8 : 0
    height: below !== null && below.height > 0 ? belowTop + below.height : textBottom

    function pointerOver() {
        text.pointerOver()
        if (above !== null)
            above.pointerOver()
    }
    function linkAt(globalX, globalY) {
        if (text.visible) {
            var p = text.mapFromGlobal(globalX, globalY)
            if (p.x >= 0 && p.y >= 0 && p.x < text.width && p.y < text.height)
                return text.linkAt(p.x, p.y)
        }
        return above !== null ? above.linkAt(globalX, globalY) : ""
    }

    MessageTextContent {
        id: text
        y: root.textTop
        width: root.width
        messageId: root.messageId
        // Not `text.length`: a rich text's `text` is its document written out as HTML each time
        // it is read, and never empty.
        visible: !root.foreignForward
        content: {
            if (!root.rowModel.isEdited)
                return root.rowModel.content || ""
            var edited = "<span style='font-style: italic; font-size: 12px; color: " + ThemeManager.textAlt + "'>"
                + qsTr("(edited)") + "</span>"
            var contents = root.rowModel.content || ""
            return contents.length > 0 ? contents + " " + edited : edited
        }
    }
}
