import QtQuick 2.15
import Kestrune.ChatFeed 1.0
import "../"
import "qrc:/Forms/QmlContextMenu"

Rectangle {
    id: button
    property int code: 0
    property string tooltip
    property bool down: false
    readonly property bool hovered: $CursorTracker.contains(button)
    signal clicked
    width: 32
    height: 32
    radius: 4
    color: area.pressed || down ? ThemeManager.foregroundLine : hovered ? ThemeManager.foregroundLine2 : ThemeManager.backgroundLight
    IconText {
        anchors.centerIn: parent
        code: button.code
        color: button.hovered || area.pressed ? ThemeManager.textMain : ThemeManager.textAlt
    }
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: button.clicked()
    }
    Tooltip {
        visible: button.hovered && button.visible
        text: button.tooltip
        x: (button.width - width) / 2
        y: -button.height * 1.5
        z: 10
    }
}
