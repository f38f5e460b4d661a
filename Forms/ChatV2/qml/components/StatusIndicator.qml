import QtQuick 2.15

// The status indicator of a group's first message (UserMessageFirst) that shows no other
// indicator, where Indicators would place it.
Image {
    property var message
    objectName: "statusIndicator"
    x: message.indicatorsX
    y: message.headerY(height)
    source: "image://messagestatus/" + encodeURIComponent("?&status=" + (message.rowModel.status || 0) + "&selected=false")
    sourceSize: Qt.size(20, 10)
    cache: false
}
