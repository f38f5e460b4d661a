import QtQuick 2.15

// The sender's picture, 48 by 48, fetched again when the pane reports changed avatars.
Item {
    id: avatar
    property string sender
    width: 48
    height: 48
    Image {
        id: picture
        anchors.fill: parent
        asynchronous: false
        cache: false
        sourceSize: Qt.size(48, 48)
        source: avatar.sender.length > 0 ? "image://avatar/" + avatar.sender : ""
    }
    Connections {
        target: typeof dialogWidget !== "undefined" ? dialogWidget : null
        function onAvatarChanged() {
            var s = picture.source
            picture.source = ""
            picture.source = s
        }
    }
}
