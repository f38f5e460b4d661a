import QtQuick 2.15

// What the pointer needs over a group's first message (UserMessageFirst), made when it is first
// hovered: the avatar and the author's name open the author's card, the name shows it is hovered.
Item {
    id: pointer
    property var message
    readonly property bool nameHovered: nameArea.containsMouse
    MouseArea {
        x: message.avatarItem.x
        y: message.avatarItem.y
        width: message.avatarItem.width
        height: message.avatarItem.height
        cursorShape: Qt.PointingHandCursor
        onClicked: pointer.message.openCard()
    }
    MouseArea {
        id: nameArea
        x: message.nameItem.x
        y: message.nameItem.y
        width: message.nameItem.width
        height: message.nameItem.height
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: pointer.message.openCard()
    }
}
