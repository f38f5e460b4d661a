import QtQuick 2.15
import "../utils"
import "../utils/Layout.js" as Layout
import "qrc:/Forms/QmlContextMenu"

// One row of the feed: the loading line of a hole before it, date divider, unread divider and
// the message.
Column {
    id: row
    objectName: "feedRow"
    property var rowModel
    property int rowIndex: -1
    property var listView
    property var previous: null
    property bool hasHover: false
    // Whether the message is in the connector's selection (the feed sets it when that changes).
    property bool selected: false
    readonly property var messageId: rowModel ? rowModel.id : -1
    readonly property bool isService: rowModel ? !!rowModel.isServiceMessage : false
    readonly property bool showDate: rowIndex === 0 || (previous !== null && previous.dateDay < rowModel.dateDay)
    readonly property bool showGap: rowModel ? !!rowModel.gapBefore : false
    readonly property bool showUnread: typeof $UnreadStartPosition !== "undefined" && $UnreadStartPosition === messageId
    readonly property bool opensGroup: Layout.opensGroup(
        { dateDay: rowModel.dateDay, isServiceMessage: isService, replyModel: rowModel.replyModel,
          isForward: rowModel.isForward, isPinned: rowModel.isPinned, userName: rowModel.userName },
        previous, showDate || showUnread)
    readonly property alias messagePart: message
    readonly property alias glow: glowRect
    // Only a loaded message counts: while its content loads, the row is no taller than its
    // dividers. Nothing counts while the list is handed a new model (it is one pixel high then).
    readonly property bool fullyVisible: listView && !listView.gathering && loader.status === Loader.Ready
                                         ? (Math.round(y - listView.contentY + height) <= listView.height
                                            && y - listView.contentY + height >= 0) : false

    function refreshPrevious() {
        previous = rowIndex > 0 && listView && listView.model ? listView.model.groupKeys(rowIndex - 1) : null
    }
    onRowIndexChanged: refreshPrevious()
    Component.onCompleted: {
        refreshPrevious()
        selected = $QmlConnector.isSelected(messageId)
        if (fullyVisible && rowIndex >= 0)
            $QmlConnector.markAsRead(messageId)
    }
    onFullyVisibleChanged: if (fullyVisible && rowIndex >= 0) $QmlConnector.markAsRead(messageId)

    // Whether the global point lies inside the message part (not the dividers).
    function messageContains(globalX, globalY) {
        var p = message.mapFromGlobal(globalX, globalY)
        return p.x >= 0 && p.y >= 0 && p.x < message.width && p.y < message.height
    }


    onHasHoverChanged: {
        var first = opensGroup
        var point = message.mapToGlobal(0, -(first ? 16 : 24))
        $Signaller.activateQuickBar(rowModel, !isService && hasHover && !$QmlConnector.hasSelected, point)
    }

    // The dividers, the debug label and the selection's check box are made only for the rows
    // that show them: most rows show none, and every item a row holds counts at each opening.
    Loader {
        width: row.width
        active: row.showGap
        visible: active
        sourceComponent: DividerGap { messageId: row.messageId }
    }
    Loader {
        width: row.width
        active: row.showDate
        visible: active
        sourceComponent: DividerDate {
            date: row.rowModel.date
            implicitHeight: 56
        }
    }
    Loader {
        width: row.width
        active: row.showUnread
        visible: active
        sourceComponent: DividerUnread {
            height: 50
        }
    }
    Rectangle {
        id: message
        objectName: "messageDelegate"
        width: row.width
        height: loader.item ? loader.item.height : 0
        color: row.selected ? ThemeManager.backgroundMedium : row.hasHover ? ThemeManager.foregroundLine2 : "transparent"
        // The glow of a row jumped to; the feed fades it (one fade for all its rows).
        Rectangle {
            id: glowRect
            objectName: "highlight"
            anchors.fill: parent
            color: ThemeManager.accent20
            opacity: 0
        }
        Loader {
            id: loader
            width: parent.width
            asynchronous: true
            sourceComponent: row.rowIndex === -1 ? null : row.isService ? serviceComponent
                                                  : row.opensGroup ? firstComponent : consecutiveComponent
        }
        Loader {
            anchors.right: parent.right
            active: typeof $IsDebugBuild !== "undefined" && $IsDebugBuild
            visible: active
            sourceComponent: Text {
                // Our own fixed markup around two numbers.
                textFormat: Text.StyledText
                text: "id: <b>" + Number(row.messageId) + "</b>, index: <b>" + Number(row.rowIndex) + "</b>"
                font.pixelSize: 12
                color: row.fullyVisible ? "green" : "red"
            }
        }
        Loader {
            anchors.fill: parent
            active: !!$QmlConnector && $QmlConnector.hasSelected && !row.isService
            visible: active
            sourceComponent: Item {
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
        }
    }

    function toggleSelected() {
        selected = !selected
        $QmlConnector.setSelection(messageId, selected)
        $Signaller.messageTextSelected(-1)
    }

    Component {
        id: serviceComponent
        ServiceMessage {
            width: message.width
            messageId: row.messageId
            attachmentModel: row.rowModel.attachmentModel
            content: row.rowModel.content
        }
    }
    Component {
        id: firstComponent
        UserMessageFirst {
            width: message.width
            userName: row.rowModel.userName
            displayName: row.rowModel.displayName
            sharedDisplayName: row.rowModel.sharedDisplayName || false
            avatarId: row.rowModel.avatarId
            fwdUserName: row.rowModel.forwardUserName
            fwdDisplayName: row.rowModel.forwardDisplayName
            fwdAvatarId: row.rowModel.forwardAvatarId
            date: row.rowModel.date
            status: row.rowModel.status
            messageId: row.messageId
            contents: row.rowModel.content
            isDeleted: row.rowModel.isDeleted
            isEdited: row.rowModel.isEdited
            isFromMe: row.rowModel.isFromMe
            isLocal: row.rowModel.isLocal
            isPinned: row.rowModel.isPinned
            isForward: row.rowModel.isForward
            error: row.rowModel.error
            replyModel: row.rowModel.replyModel
            attachmentModel: row.rowModel.attachmentModel
            webSnippet: row.rowModel.webSnippet
        }
    }
    Component {
        id: consecutiveComponent
        UserMessageConsecutive {
            width: message.width
            date: row.rowModel.date
            status: row.rowModel.status
            messageId: row.messageId
            contents: row.rowModel.content
            isDeleted: row.rowModel.isDeleted
            isEdited: row.rowModel.isEdited
            isFromMe: row.rowModel.isFromMe
            isLocal: row.rowModel.isLocal
            isPinned: row.rowModel.isPinned
            isForward: row.rowModel.isForward
            error: row.rowModel.error
            fwdUserName: row.rowModel.forwardUserName
            fwdDisplayName: row.rowModel.forwardDisplayName
            replyModel: row.rowModel.replyModel
            attachmentModel: row.rowModel.attachmentModel
            webSnippet: row.rowModel.webSnippet
            showTime: row.hasHover
        }
    }
}
