import QtQuick 2.15
import "../utils"
import "../utils/Layout.js" as Layout
import "qrc:/Forms/QmlContextMenu"

// Back to the end (or the first unread message), with the unread count.
Item {
    id: root
    objectName: "scrollButton"
    property int unreadCount: 0
    signal clicked
    width: 48
    height: 48
    readonly property bool hovered: area.containsMouse || area.pressed
    state: (hovered ? "Hovered" : "Default") + (unreadCount > 0 ? "Unread" : "")
    states: [
        State { name: "Default"; PropertyChanges { target: circle; border.color: ThemeManager.textAltTretiary }
                                 PropertyChanges { target: glyph; color: ThemeManager.textAltSecondary } },
        State { name: "DefaultUnread"; PropertyChanges { target: circle; border.color: ThemeManager.accent }
                                       PropertyChanges { target: glyph; color: ThemeManager.textAltSecondary } },
        State { name: "Hovered"; PropertyChanges { target: circle; border.color: ThemeManager.textAltTretiary }
                                 PropertyChanges { target: glyph; color: ThemeManager.accent } },
        State { name: "HoveredUnread"; PropertyChanges { target: circle; border.color: ThemeManager.accent }
                                       PropertyChanges { target: glyph; color: ThemeManager.accent } }
    ]
    Rectangle {
        id: circle
        anchors.fill: parent
        radius: 24
        color: ThemeManager.backgroundLight
        border.width: 1
        IconText {
            id: glyph
            anchors.centerIn: parent
            // The arrow down to a line (U+F322) is in the commercial edition only; the free
            // edition's double chevron down stands in.
            code: 0xF103
            font.pixelSize: 24
        }
    }
    Rectangle {
        objectName: "unreadBadge"
        visible: root.unreadCount > 0
        width: 36
        height: 16
        radius: 8
        color: ThemeManager.accent
        anchors.horizontalCenter: parent.horizontalCenter
        y: -height / 2
        Text {
            objectName: "unreadBadgeText"
            anchors.centerIn: parent
            text: Layout.badgeText(root.unreadCount)
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 10
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
