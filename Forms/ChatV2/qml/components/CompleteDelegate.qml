import QtQuick 2.15
import Kestrune.ChatFeed 1.0
import "../utils/Layout.js" as Layout

// One row of the feed: the loading line of a hole before it, date divider, unread divider and
// the message.
//
// Every item and binding a row holds counts at each opening of a chat, so a row makes only
// what it shows: the dividers, the glow of a jump, the selection's check box and the debug
// label are made for the rows that show them, when they first do, and the parts of a message
// that most messages lack are made by the message (read from their files then). The places
// are fixed: the dividers stand one below the other above the message.
Item {
    id: row
    objectName: "feedRow"
    property var rowModel
    property int rowIndex: -1
    property var listView
    property var previous: null
    property bool hasHover: false
    // Whether the message is in the connector's selection, and whether any message is (the
    // feed sets both when the selection changes).
    property bool selected: false
    property bool selecting: false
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
    // Only a loaded message counts: while its content loads, the row is no taller than its
    // dividers. Nothing counts while the list is handed a new model (it is one pixel high then).
    readonly property bool fullyVisible: listView && !listView.gathering && loader.status === Loader.Ready
                                         ? (Math.round(y - listView.contentY + height) <= listView.height
                                            && y - listView.contentY + height >= 0) : false
    height: message.y + message.height

    // What the row made of its optional parts (null until made).
    property Item gapDivider: null
    property Item dateDivider: null
    property Item unreadDivider: null
    property Item glow: null
    property Item selectionMark: null

    function refreshPrevious() {
        previous = rowIndex > 0 && listView && listView.messageModel ? listView.messageModel.groupKeys(rowIndex - 1) : null
    }
    onRowIndexChanged: refreshPrevious()
    Component.onCompleted: {
        refreshPrevious()
        updateDividers()
        selected = $QmlConnector.isSelected(messageId)
        selecting = $QmlConnector.hasSelected
        if (typeof $IsDebugBuild !== "undefined" && $IsDebugBuild)
            make("RowDebugLabel.qml", message, { row: row })
        if (fullyVisible && rowIndex >= 0)
            $QmlConnector.markAsRead(messageId)
    }
    onFullyVisibleChanged: if (fullyVisible && rowIndex >= 0) $QmlConnector.markAsRead(messageId)

    // One of the row's parts, read from its file.
    function make(file, parent, properties) {
        var component = Qt.createComponent(file)
        var made = component.createObject(parent, properties)
        if (!made)
            console.warn(component.errorString())
        return made
    }

    // The dividers shown are made (once), the others hidden; the message stands below them.
    onShowGapChanged: updateDividers()
    onShowDateChanged: updateDividers()
    onShowUnreadChanged: updateDividers()
    function divider(made, shown, file, properties) {
        if (shown && !made) {
            properties.width = Qt.binding(function () { return row.width })
            made = make(file, row, properties)
        }
        if (made)
            made.visible = shown
        return made
    }
    function updateDividers() {
        gapDivider = divider(gapDivider, showGap, "DividerGap.qml", { messageId: messageId })
        dateDivider = divider(dateDivider, showDate, "DividerDate.qml",
                              { date: Qt.binding(function () { return row.rowModel.date }) })
        unreadDivider = divider(unreadDivider, showUnread, "DividerUnread.qml", {})
        var top = 0
        var dividers = [gapDivider, dateDivider, unreadDivider]
        // By what the row shows, not by the dividers' `visible`, which reads false while the
        // row itself is not visible (a row made or changed outside the view): the message
        // then stood under a divider that showed later.
        var shown = [showGap, showDate, showUnread]
        for (var i = 0; i < dividers.length; ++i) {
            if (dividers[i] && shown[i]) {
                dividers[i].y = top
                top += dividers[i].height
            }
        }
        message.y = top
    }

    // The glow of a row jumped to, made at the first jump to it; the feed fades it (one fade for
    // all its rows).
    function makeGlow() {
        if (!glow)
            glow = make("RowGlow.qml", message, {})
        return glow
    }

    // The selection's click catcher and check box, while messages are being selected.
    onSelectingChanged: {
        if (selecting && !isService && !selectionMark)
            selectionMark = make("RowSelectionMark.qml", message, { row: row })
        if (selectionMark)
            selectionMark.visible = selecting && !isService
    }

    // Whether the global point lies inside the message part (not the dividers).
    function messageContains(globalX, globalY) {
        var p = message.mapFromGlobal(globalX, globalY)
        return p.x >= 0 && p.y >= 0 && p.x < message.width && p.y < message.height
    }

    // The link of the message's text at the global point, or "".
    function linkAt(globalX, globalY) {
        return loader.item && loader.item.linkAt ? loader.item.linkAt(globalX, globalY) : ""
    }

    // Where the hover bar of this message stands in the feed: 16 pixels (first message of a
    // group) or 24 above the message's top; it follows the row as the list moves.
    function barY() {
        return listView.y + y - listView.contentY + message.y - (opensGroup ? 16 : 24)
    }

    onHasHoverChanged: {
        // What only the pointer needs is made when the message is first hovered.
        if (hasHover && loader.item && loader.item.pointerOver)
            loader.item.pointerOver()
        var first = opensGroup
        var point = message.mapToGlobal(0, -(first ? 16 : 24))
        $Signaller.activateQuickBar(rowModel, !isService && hasHover && !$QmlConnector.hasSelected, point)
    }

    Rectangle {
        id: message
        objectName: "messageDelegate"
        width: row.width
        height: loader.item ? loader.item.height : 0
        color: row.selected ? ThemeManager.backgroundMedium : row.hasHover ? ThemeManager.foregroundLine2 : "transparent"
        Loader {
            id: loader
            // Above the glow, below the selection's catcher.
            z: 1
            width: parent.width
            asynchronous: true
            onLoaded: if (row.hasHover && item.pointerOver) item.pointerOver()
            sourceComponent: row.rowIndex === -1 ? null : row.isService ? serviceComponent
                                                  : row.opensGroup ? firstComponent : consecutiveComponent
        }
    }

    function toggleSelected() {
        selected = !selected
        $QmlConnector.setSelection(messageId, selected)
        $Signaller.messageTextSelected(-1)
    }

    Component {
        id: serviceComponent
        // Read from its file: a service message's picture and its effects load only with the first.
        Loader {
            width: message.width
            Component.onCompleted: setSource("ServiceMessage.qml", { rowModel: row.rowModel })
        }
    }
    Component {
        id: firstComponent
        UserMessageFirst {
            width: message.width
            rowModel: row.rowModel
        }
    }
    Component {
        id: consecutiveComponent
        UserMessageConsecutive {
            width: message.width
            rowModel: row.rowModel
            showTime: row.hasHover
        }
    }
}
