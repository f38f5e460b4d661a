import QtQuick 2.15
import QtQuick.Templates 2.15 as T
import Kestrune.ChatFeed 1.0
import "components"

// The conversation and pinned-message feed.
Rectangle {
    id: feedRoot
    objectName: "feedRoot"
    color: ThemeManager.backgroundLight

    property var hoveredRow: null
    property alias list: list
    // The button back to the end (or the first unread message), null until it is first shown.
    readonly property Item scrollButton: scrollButtonLoader.item
    // The menus are made when one is first needed: made with the feed, the three of them
    // cost about a fifth of every opening of a chat.
    property var messageMenu: null
    property var linkMenu: null
    property var selectionMenu: null
    // The hover bar is made when a message is first hovered: made with the feed, it cost about
    // a tenth of every opening of a chat.
    property var actionBar: null
    property int unreadCount: 0

    function refreshUnread() {
        unreadCount = list.messageModel && list.messageModel.unreadCount ? list.messageModel.unreadCount() : 0
    }

    // The row under a global point, or null.
    function rowAt(globalPos) {
        var p = list.mapFromGlobal(globalPos.x, globalPos.y)
        return list.itemAt(p.x + list.contentX, p.y + list.contentY)
    }

    function updateHover(pos) {
        if (scrollBar.active)
            return
        // The bar stands over the top of its message, partly over the message above: while the
        // cursor is on the bar, its message keeps the hover (and the bar stays where it is).
        if (actionBar && actionBar.visible && hoveredRow) {
            var onBar = actionBar.mapFromGlobal(pos.x, pos.y)
            if (onBar.x >= 0 && onBar.y >= 0 && onBar.x < actionBar.width && onBar.y < actionBar.height)
                return
        }
        var row = pos.x < 0 ? null : rowAt(pos)
        var hover = row ? row.messageContains(pos.x, pos.y) : false
        if (!row) {
            if (hoveredRow)
                hoveredRow.hasHover = false
            hoveredRow = null
            return
        }
        if (row !== hoveredRow) {
            if (hoveredRow)
                hoveredRow.hasHover = false
            // Remembered first: the bar that the new hover brings stands on this row.
            hoveredRow = row
            row.hasHover = hover
        } else if (row.hasHover !== hover) {
            row.hasHover = hover
        }
    }

    // Whether the message of row @p index is made and its top lies in the view.
    function rowTopInView(index) {
        var item = list.itemAtIndex(index)
        if (!item || !item.messagePart)
            return false
        var top = item.y - list.contentY + item.messagePart.y
        return top >= 0 && top < list.height
    }
    // The hover follows a jump as it follows a wheel turn: the message now under the pointer is
    // the hovered one, and the bar stands on it.
    function rehover() {
        if (list && !feedRoot.hasContextMenuOpen() && !(actionBar && actionBar.hasContextMenu))
            $CursorTracker.posChanged($CursorTracker.position())
    }
    function jumpToEndOrUnread() {
        Qt.callLater(feedRoot.rehover)
        if (!list.messageModel)
            return
        // The row of the newest read message, centred, with the first unread one below it.
        var index = list.messageModel.firstUnreadIndex()
        // The first unread message already in view (a second click): on to the end.
        if (index !== -1 && rowTopInView(Math.min(index + 1, list.count - 1)))
            index = -1
        list.assumeAtEnd = index === -1
        list.unreadTarget = index
        if (index === -1) {
            list.watchContentHeight = true
            list.positionViewAtEnd()
        } else {
            // (The view may be gone by the end of the event.)
            Qt.callLater(function () { if (list) list.showUnreadTarget() })
        }
    }

    function jumpToRowAndHighlight(row) {
        Qt.callLater(feedRoot.rehover)
        list.assumeAtEnd = false
        list.unreadTarget = -1
        list.positionViewAtIndex(row, ListView.Center)
        list.currentIndex = row
        if (list.currentItem)
            glowRow(list.currentItem.makeGlow())
        list.currentIndex = -1
    }
    // The row jumped to glows and fades; a row still glowing from an earlier jump is put out.
    // One fade for the feed: a fade in every row was made with each row and almost never run.
    property Item glowing: null
    NumberAnimation {
        id: rowGlow
        property: "opacity"
        from: 1
        to: 0
        duration: 2000
        easing.type: Easing.InExpo
    }
    function glowRow(item) {
        rowGlow.stop()
        if (glowing && glowing !== item)
            glowing.opacity = 0
        glowing = item
        rowGlow.target = item
        rowGlow.restart()
    }
    function jumpToId(id) {
        if (list.messageModel)
            jumpToRowAndHighlight(list.messageModel.messageItemIndex(id))
    }
    function jumpToIdAndHighlight(id) { jumpToId(id) }

    // Menus (their rules and items are in the menu files). Their files are read at the first
    // use too: named in this file, their types and imports would load with every feed.
    function createMenu(file) {
        var component = Qt.createComponent(Qt.resolvedUrl(file))
        var menu = component.createObject(list, { parent: list })
        if (!menu)
            console.warn(component.errorString())
        return menu
    }
    function makeMenus() {
        if (!messageMenu) {
            messageMenu = createMenu("components/contextMenu/ContextMenu.qml")
            if (messageMenu)
                messageMenu.aboutToHide.connect(function () { $CursorTracker.updatePosition() })
        }
        if (!linkMenu)
            linkMenu = createMenu("components/contextMenu/LinkContextMenu.qml")
        if (!selectionMenu)
            selectionMenu = createMenu("components/contextMenu/SelectionContextMenu.qml")
    }
    function getContextMenu(pos, hasSelection) {
        var row = rowAt(pos)
        if (!row || !row.messageContains(pos.x, pos.y)) {
            console.log("invalid item")
            return null
        }
        if (!list.messageModel)
            return null
        var data = list.messageModel.get(row.rowIndex)
        if (data.isServiceMessage) {
            console.log("cant handle service message yet")
            return null
        }
        if (hasContextMenuOpen())
            closeContextMenus()
        makeMenus()
        var menu = hasSelection ? selectionMenu : messageMenu
        if (!menu)
            return null
        menu.message = data
        var local = list.mapFromGlobal(pos.x, pos.y)
        menu.x = local.x
        menu.y = local.y
        return menu
    }
    function openDefaultCtxMenu(pos) {
        var menu = getContextMenu(pos, false)
        if (!menu)
            return
        menu.fileId = ""
        menu.isImage = false
        menu.open()
    }
    function openSelectionCtxMenu(pos) {
        var menu = getContextMenu(pos, true)
        if (menu)
            menu.open()
    }
    function openFileMenu(pos, fileId, image) {
        var selection = $QmlConnector.hasSelected
        var menu = getContextMenu(pos, selection)
        if (!menu)
            return
        if (!selection) {
            menu.fileId = fileId
            menu.isImage = image
        }
        menu.open()
    }
    function openFileCtxMenu(pos, fileId) { openFileMenu(pos, fileId, false) }
    function openImageCtxMenu(pos, fileId) { openFileMenu(pos, fileId, true) }
    function hasContextMenuOpen() {
        return (messageMenu !== null && messageMenu.visible) || (linkMenu !== null && linkMenu.visible)
            || (selectionMenu !== null && selectionMenu.visible)
    }
    function closeContextMenus() {
        if (actionBar && actionBar.hasContextMenu)
            actionBar.closeMenu()
        if (messageMenu)
            messageMenu.close()
        if (linkMenu)
            linkMenu.close()
        if (selectionMenu)
            selectionMenu.close()
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        // A right press on a link of a message's text (the text passes it on) opens the link menu.
        property bool onLink: false
        onPressed: {
            onLink = false
            if (mouse.button !== Qt.RightButton)
                return
            var global = mapToGlobal(mouse.x, mouse.y)
            var row = feedRoot.rowAt(global)
            var link = row ? row.linkAt(global.x, global.y) : ""
            if (link) {
                onLink = true
                $Signaller.activateTextContextMenu(link, global)
            }
        }
        onClicked: {
            var global = mapToGlobal(mouse.x, mouse.y)
            if (onLink)
                return
            if (mouse.button === Qt.LeftButton)
                $Signaller.messageTextSelected(-1)
            else if ($QmlConnector.hasSelected)
                feedRoot.openSelectionCtxMenu(global)
            else
                feedRoot.openDefaultCtxMenu(global)
        }
    }

    ListView {
        id: list
        objectName: "feedList"
        anchors.fill: parent
        anchors.bottomMargin: gathering ? parent.height - 1 : 0
        interactive: false
        boundsBehavior: Flickable.StopAtBounds
        cacheBuffer: 2500
        spacing: 0
        highlightFollowsCurrentItem: false
        currentIndex: -1
        property bool assumeAtEnd: true
        property bool watchContentHeight: true
        // While a new model is handed over (onModelChanged).
        property bool gathering: false
        // The row of the newest read message that the scroll button jumped to (-1: none). It
        // is centred, and the first unread message below it is brought into view whole where it
        // fits (centred, it would stand half under the bottom edge and never be read). The rows
        // are made after the jump and change their heights as their content loads: the rows
        // are put in view again each time, until the list reaches its end or the user scrolls.
        property int unreadTarget: -1
        function showUnreadTarget() {
            if (unreadTarget < 0 || assumeAtEnd)
                return
            positionViewAtIndex(unreadTarget, ListView.Center)
            positionViewAtIndex(Math.min(unreadTarget + 1, count - 1), ListView.Contain)
            Qt.callLater(feedRoot.rehover)
            // At the end, the list follows the end from now on.
            if (atYEnd) {
                unreadTarget = -1
                assumeAtEnd = true
            }
        }
        // The model shown, for the calls of the feed and its rows: unlike `model`, it reads null
        // once the model is gone (a chat removed while shown), where a call would reach a
        // destroyed object.
        property QtObject messageModel: null

        delegate: CompleteDelegate {
            width: list.width - scrollBar.width
            rowModel: model
            rowIndex: index
            listView: list
        }

        onHeightChanged: if (assumeAtEnd) positionViewAtEnd()
        onContentHeightChanged: {
            feedRoot.refreshUnread()
            if (watchContentHeight && assumeAtEnd)
                Qt.callLater(function () { if (list && list.assumeAtEnd) list.positionViewAtEnd() })
            else if (unreadTarget >= 0)
                Qt.callLater(function () { if (list) list.showUnreadTarget() })
        }
        onContentYChanged: feedRoot.refreshUnread()
        onAtYEndChanged: feedRoot.scrollButtonShown = !atYEnd

        // The scroll bar of the controls' default style, drawn here: through the style, its
        // imports and files loaded with every feed on a new engine (a tenth of its opening).
        T.ScrollBar.vertical: T.ScrollBar {
            id: scrollBar
            objectName: "feedScrollBar"
            policy: T.ScrollBar.AlwaysOn
            implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                    implicitContentWidth + leftPadding + rightPadding)
            implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                                     implicitContentHeight + topPadding + bottomPadding)
            padding: 2
            contentItem: Rectangle {
                implicitWidth: scrollBar.interactive ? 6 : 2
                implicitHeight: scrollBar.interactive ? 6 : 2
                radius: width / 2
                color: scrollBar.pressed ? scrollBar.palette.dark : scrollBar.palette.mid
                opacity: 0.75
            }
            minimumSize: 0.10
            visible: size < 1
            background: Rectangle {
                color: ThemeManager.backgroundLight
                Rectangle { width: 1; height: parent.height; color: ThemeManager.foregroundLine }
            }
            onPressedChanged: if (pressed && active) { list.assumeAtEnd = false; list.unreadTarget = -1 }
            onPositionChanged: if (position < 0.15 && typeof $PagingController !== "undefined" && $PagingController)
                                   Qt.callLater($PagingController.fetch)
        }

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.NoButton
            onWheel: {
                list.assumeAtEnd = false
                list.unreadTarget = -1
                list.contentY = list.contentY - wheel.angleDelta.y
                if (list.contentY <= list.originY) {
                    list.positionViewAtBeginning()
                } else if (list.contentY >= list.originY + list.contentHeight - list.height) {
                    list.assumeAtEnd = true
                    list.positionViewAtEnd()
                }
                if (!feedRoot.hasContextMenuOpen() && !(actionBar && actionBar.hasContextMenu))
                    $CursorTracker.posChanged($CursorTracker.position())
            }
        }
    }

    function makeActionBar() {
        if (!actionBar) {
            var component = Qt.createComponent(Qt.resolvedUrl("components/actionBar/ActionBar.qml"))
            actionBar = component.createObject(feedRoot)
            if (!actionBar)
                console.warn(component.errorString())
        }
        return actionBar
    }

    // The button back to the end shows when the feed is made, then hides each time the list
    // reaches its end and shows each time it leaves it. It is read from its file at the end of
    // the event in which it is first to show, if it still is then: a feed mostly opens at the end
    // of its chat (passing away from it while it fills), where the button hides at once, and
    // made with the feed, its file, states and glyph cost about a tenth of the opening of a
    // feed on a new engine.
    property bool scrollButtonShown: true
    onScrollButtonShownChanged: if (scrollButtonShown) Qt.callLater(feedRoot.makeScrollButton)
    Component.onCompleted: Qt.callLater(feedRoot.makeScrollButton)
    function makeScrollButton() {
        if (scrollButtonShown)
            scrollButtonLoader.active = true
    }
    Loader {
        id: scrollButtonLoader
        // Above the hover bar, which is made later.
        z: 1
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        active: false
        visible: feedRoot.scrollButtonShown
        source: "components/ScrollButton.qml"
        onLoaded: {
            item.unreadCount = Qt.binding(function () { return feedRoot.unreadCount })
            item.clicked.connect(feedRoot.jumpToEndOrUnread)
        }
    }

    Connections {
        target: $ModelController
        function onModelChanged(model) {
            // A list that follows the end of a chat read to its end goes to the end of the new
            // model before it is filled: at its whole height the model would first fill the top
            // of the chat with rows that the move to the end then throws away (about half the
            // rows of an opening). One pixel high, it makes one row at the top and one at the
            // end, then fills up from the end at its height again. (With unread messages the
            // jump that follows decides where the list goes.)
            var toEnd = list.assumeAtEnd && !!model && model.firstUnreadIndex() === -1
            var following = list.assumeAtEnd
            list.watchContentHeight = false
            list.assumeAtEnd = false
            list.unreadTarget = -1
            list.gathering = true
            list.messageModel = model
            list.model = model
            // A new model makes row 0 current, and the list would keep that row made for good.
            list.currentIndex = -1
            if (toEnd)
                list.positionViewAtEnd()
            list.gathering = false
            if (toEnd)
                list.positionViewAtEnd()
            list.assumeAtEnd = following
            list.watchContentHeight = true
            feedRoot.refreshUnread()
        }
    }
    Connections {
        target: $QmlConnector
        function onJumpToEnd() { Qt.callLater(feedRoot.jumpToEndOrUnread) }
        function onJumpToRow(row) { Qt.callLater(feedRoot.jumpToRowAndHighlight, row) }
        // The rows made show the selection as it is now (one listener for the feed's rows).
        function onSelectionChanged() {
            var rows = list.contentItem.children
            var selecting = $QmlConnector.hasSelected
            for (var i = 0; i < rows.length; ++i) {
                if (rows[i].objectName === "feedRow") {
                    rows[i].selected = $QmlConnector.isSelected(rows[i].messageId)
                    rows[i].selecting = selecting
                }
            }
        }
    }
    Connections {
        target: $MouseTracker
        function onPositionChanged(pos) {
            $CursorTracker.mousePosX = pos.x
            $CursorTracker.mousePosY = pos.y
        }
    }
    Connections {
        target: typeof $FocusHandler !== "undefined" ? $FocusHandler : null
        ignoreUnknownSignals: true
        function onFocusChanged(focus) {
            if (!focus) {
                $Signaller.messageTextSelected(-1)
                feedRoot.closeContextMenus()
            }
        }
    }
    Connections {
        target: $CursorTracker
        function onPosChanged(pos) { feedRoot.updateHover(pos) }
    }
    Connections {
        target: $Signaller
        function onMoveToMessage(id) { Qt.callLater(function () { $QmlConnector.requestJumpToMessage(id) }) }
        function onMessageTextSelected(id) { feedRoot.closeContextMenus() }
        function onActivateTextContextMenu(url, point) {
            var local = list.mapFromGlobal(point.x, point.y)
            feedRoot.makeMenus()
            if (!linkMenu)
                return
            linkMenu.url = url
            linkMenu.x = local.x
            linkMenu.y = local.y
            linkMenu.open()
        }
        function onActivateQuickBar(model, show, point) {
            if (model && model.isAbortable)
                return
            if (!show && !actionBar)
                return
            var bar = feedRoot.makeActionBar()
            if (!bar)
                return
            var local = feedRoot.mapFromGlobal(point.x, point.y)
            // The bar of the hovered row stays on it as the list scrolls or rows above it
            // change their height (a picture that loads): its buttons act on that row's message.
            var row = feedRoot.hoveredRow
            if (show && row && row.rowModel === model)
                bar.y = Qt.binding(function () {
                    // (A row scrolled far away is destroyed; its bar is hidden with its model.)
                    return row && typeof row.barY === "function" ? row.barY() : local.y
                })
            else
                bar.y = local.y
            bar.model = model
            bar.visible = show
        }
    }
}
