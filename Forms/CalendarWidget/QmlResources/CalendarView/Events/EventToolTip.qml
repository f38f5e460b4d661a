import QtQuick 2.12
import QtQuick.Controls 2.12
import "../DateHelpers.js" as DateHelpers

// The tip of an event shape while the pointer rests on it: the times and the title of a timed
// event, the title alone of an all-day one. The title comes from other people: plain text.
ToolTip {
    id: tip
    objectName: "eventToolTip"

    property var colors
    property string summary
    property bool timed: false
    property int beginMinute
    property int endMinute
    // Where the pointer is, in the shape's coordinates.
    property real pointerX: 0

    readonly property string tipText: (timed ? DateHelpers.minuteText(beginMinute) + "–"
                                               + DateHelpers.minuteText(endMinute) + " " : "") + summary

    delay: 800
    // The window keeps the tip 6 px inside its edges.
    margins: 6
    padding: 6
    text: tipText
    // Centred on a shape narrower than the tip, else at the pointer.
    x: parent && parent.width < width ? (parent.width - width) / 2 : Math.max(6, pointerX)

    contentItem: Text {
        text: tip.tipText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        width: Math.min(320, implicitWidth)
        font.family: "Open Sans"
        font.pixelSize: 12
        color: tip.colors ? tip.colors.text : "#1f2329"
    }
    contentWidth: Math.min(320, contentItem.implicitWidth)

    background: Rectangle {
        radius: 2
        color: tip.colors ? tip.colors.background : "#ffffff"
        border.width: 1
        border.color: tip.colors ? tip.colors.line : "#e1e3e6"
    }
}
