import QtQuick 2.15
import Kestrune.ChatFeed 1.0
import Kestrune.Names 1.0

// A quoted reply: the replied-to author and two lines of its text; a click jumps to it.
Item {
    id: root
    objectName: "replyBlock"
    property var replyId: -1
    property string displayName
    property string content
    implicitHeight: column.implicitHeight
    height: implicitHeight
    Rectangle {
        width: 2
        height: root.height - 2
        y: 2
        radius: 2
        color: ThemeManager.textAltTretiary
    }
    Column {
        id: column
        x: 4
        width: root.width - 4
        Text {
            width: parent.width
            text: Names.shown(root.displayName)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: "Open Sans"
            font.pixelSize: 14
            font.weight: Font.Medium
            color: ThemeManager.textAlt
        }
        Text {
            width: parent.width
            visible: text.length > 0
            // Two lines of the quote, from its first few hundred characters: a quoted text of
            // megabytes is not laid out to show two lines.
            text: root.content.substring(0, 600).replace(/[\r\n\u2028\u2029]+/g, " ")
            textFormat: Text.PlainText
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            font.family: "Open Sans"
            font.pixelSize: 14
            font.letterSpacing: -0.3
            color: ThemeManager.textAlt
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        acceptedButtons: Qt.LeftButton
        onClicked: $Signaller.moveToMessage(root.replyId)
    }
}
