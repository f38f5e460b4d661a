import QtQuick 2.12
import Kestrune.Names 1.0
import "../DateHelpers.js" as DateHelpers

// The tip of an event shape while the pointer rests on it: the times and the title of a timed
// event, the title alone of an all-day one. The title comes from other people: plain text.
// While open the tip is drawn in the scene's top item, above every view; it stays a child of
// its shape and goes with it.
Rectangle {
    id: tip
    objectName: "eventToolTip"

    // The shape the tip belongs to.
    property Item shape
    property var colors
    property string summary
    property bool timed: false
    property int beginMinute
    property int endMinute
    // Where the pointer is, in the shape's coordinates.
    property real pointerX: 0
    // True while the pointer rests on the shape; the tip opens 800 ms later.
    property bool shown: false
    readonly property bool opened: visible
    readonly property string text: (timed ? DateHelpers.minuteText(beginMinute) + "–"
                                            + DateHelpers.minuteText(endMinute) + " " : "") + Names.shown(summary)

    visible: false
    z: 1000
    width: Math.min(320, label.implicitWidth) + 12
    height: label.height + 12
    radius: 2
    color: colors ? colors.background : "#ffffff"
    border.width: 1
    border.color: colors ? colors.line : "#e1e3e6"

    function topItem(item) {
        while (item && item.parent)
            item = item.parent
        return item
    }

    function open() {
        var top = topItem(shape)
        if (!shape || !top || top === shape)
            return
        var origin = shape.mapToItem(top, 0, 0)
        parent = top
        // Centred on a narrower shape, else at the pointer; 6 px inside the scene's right edge.
        var left = shape.width < width ? origin.x + (shape.width - width) / 2 : origin.x + Math.max(6, pointerX)
        x = Math.max(0, Math.min(left, top.width - 6 - width))
        var below = origin.y + shape.height + 4
        y = below + height <= top.height ? below : Math.max(0, origin.y - height - 4)
        visible = true
    }

    function close() {
        delay.stop()
        visible = false
        parent = shape
    }

    onShownChanged: shown ? delay.restart() : close()
    Component.onDestruction: delay.stop()

    Timer {
        id: delay
        interval: 800
        onTriggered: tip.open()
    }

    Text {
        id: label
        x: 6
        y: 6
        width: Math.min(320, implicitWidth)
        text: tip.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: "Open Sans"
        font.pixelSize: 12
        color: tip.colors ? tip.colors.text : "#1f2329"
    }
}
