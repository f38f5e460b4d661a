import QtQuick 2.15
import Kestrune.ChatFeed 1.0
import Kestrune.Names 1.0

// The author's address beside the name in a group's first message (UserMessageFirst).
Text {
    property var message
    objectName: "authorAddress"
    x: message.authorNameRight + 4
    y: message.headerY(height)
    text: Names.shown(message.shownUserName)
    textFormat: Text.PlainText
    font.family: "Open Sans"
    font.pixelSize: 12
    color: ThemeManager.textAlt
}
