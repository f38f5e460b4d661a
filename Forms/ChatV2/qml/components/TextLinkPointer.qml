import QtQuick 2.15

// Over a message's text (MessageTextContent), made when the message is first hovered: a
// pointing hand over its links, an I-beam elsewhere. It takes no clicks.
MouseArea {
    anchors.fill: parent
    acceptedButtons: Qt.NoButton
    hoverEnabled: true
    cursorShape: parent.linkAt(mouseX, mouseY) ? Qt.PointingHandCursor : Qt.IBeamCursor
}
