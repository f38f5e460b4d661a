import QtQuick 2.15
import Kestrune.ChatFeed 1.0
import "../utils/Layout.js" as Layout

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
        // The icon font's glyph as the menus' IconText draws it, without the menus' imports.
        Text {
            id: glyph
            anchors.centerIn: parent
            // The arrow down to a line (U+F322) is in the commercial edition only; the free
            // edition's double chevron down stands in.
            text: String.fromCodePoint(0xF103)
            textFormat: Text.PlainText
            font.family: "Font Awesome 6 Pro"
            // Light, or solid where the embedded font has no light style.
            font.weight: typeof $IconFontSolidOnly === "undefined" || $IconFontSolidOnly ? Font.Black : Font.Light
            font.pixelSize: 24
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignHCenter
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
