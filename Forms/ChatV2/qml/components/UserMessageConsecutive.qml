import QtQuick 2.15

// A following message of a group: the time and status show while it is hovered.
Item {
    id: root
    objectName: "messageConsecutive"
    // The row's data (its model object, or a map of the same roles).
    property var rowModel
    property bool showTime: false
    implicitHeight: 10 + Math.max(content.height, 16) + 14
    height: implicitHeight

    // The time and the indicators show only while hovered (the local one also while local): the
    // column is made when it first shows.
    readonly property bool showsSide: showTime || !!rowModel.isLocal
    property Item side: null
    onShowsSideChanged: updateSide()
    Component.onCompleted: updateSide()
    function updateSide() {
        if (showsSide && !side) {
            var component = Qt.createComponent("ConsecutiveSide.qml")
            side = component.createObject(root, { message: root })
            if (!side)
                console.warn(component.errorString())
        }
        if (side)
            side.visible = showsSide
    }

    function linkAt(globalX, globalY) { return content.linkAt(globalX, globalY) }
    // The pointer is over the message (the feed's hover): the areas it needs are made.
    function pointerOver() { content.pointerOver() }

    MessageContent {
        id: content
        // Beside the 48-pixel column of the time, 7 from the left, 8 apart.
        x: 63
        y: 10
        width: root.width - 63 - root.width * 0.1
        rowModel: root.rowModel
    }
}
