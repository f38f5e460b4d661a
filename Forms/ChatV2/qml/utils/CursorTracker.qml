import QtQuick 2.15

// The last known global cursor position; whichever overlay holds the cursor blocks the
// signal so that the message under it keeps its hover.
QtObject {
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
