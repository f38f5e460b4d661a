import QtQuick 2.15

// The sender's picture, 48 by 48, fetched again when the pane reports changed avatars.
Image {
    id: avatar
    property string sender
    width: 48
    height: 48
    asynchronous: false
    cache: false
    sourceSize: Qt.size(48, 48)
    source: pictureOf(sender)

    function pictureOf(sender) {
        return sender.length > 0 ? "image://avatar/" + sender : ""
    }

    Connections {
        target: typeof dialogWidget !== "undefined" ? dialogWidget : null
        function onAvatarChanged() {
            // Emptied and bound again: the picture is fetched anew, and a row given another
            // note later still shows that note's sender.
            avatar.source = ""
            avatar.source = Qt.binding(function() { return avatar.pictureOf(avatar.sender) })
        }
    }
}
