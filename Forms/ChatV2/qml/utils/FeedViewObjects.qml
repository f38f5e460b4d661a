import QtQuick 2.15

// The objects of one feed view, read from one file (on a new engine each file read costs the
// opening of its first feed).
QtObject {
    // Feed-wide signals between delegates and the feed root.
    readonly property QtObject signaller: QtObject {
        id: signaller
        // A message's text selected (-1: none); the text holding a selection of another message
        // is deselected.
        signal messageTextSelected(var id)
        property Item selectionHolder: null
        onMessageTextSelected: {
            if (selectionHolder && selectionHolder.messageId !== id) {
                var held = selectionHolder
                selectionHolder = null
                held.deselect()
            }
        }
        signal moveToMessage(var id)
        signal activateQuickBar(var model, bool show, point point)
        signal activateTextContextMenu(string url, point point)
        signal openUserCard(string userName, string displayName)
    }

    // The last known global cursor position; whichever overlay holds the cursor blocks the
    // signal so that the message under it keeps its hover.
    readonly property QtObject cursorTracker: QtObject {
        property int mousePosX: 0
        property int mousePosY: 0
        property var blocker: null

        signal posChanged(point pos)

        onMousePosXChanged: if (!blocker) posChanged(Qt.point(mousePosX, mousePosY))
        onMousePosYChanged: if (!blocker) posChanged(Qt.point(mousePosX, mousePosY))

        function contains(item) {
            if (!item || !item.visible)
                return false
            var local = item.mapFromGlobal(mousePosX, mousePosY)
            return local.x >= 0 && local.y >= 0 && local.x < item.width && local.y < item.height
        }
        function position() {
            return Qt.point(mousePosX, mousePosY)
        }
        function updatePosition() {
            posChanged(Qt.point(mousePosX, mousePosY))
        }
        function blockSignals(item) {
            if (blocker)
                return
            blocker = item
            console.log("signals blocked by", item)
        }
        function releaseSignals(item) {
            if (blocker !== item)
                return
            blocker = null
            console.log("signals released")
        }
        function setBlockSignals(block, item) {
            if (block)
                blockSignals(item)
            else
                releaseSignals(item)
        }
        function hasSignalsBlocked() {
            return blocker !== null
        }
    }
}
