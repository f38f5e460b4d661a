import QtQuick 2.15
import "../utils"
import "../utils/DateUtils.js" as DateUtils

// A following message of a group: the time and status show while it is hovered.
Item {
    id: root
    objectName: "messageConsecutive"
    property var date
    property int status: 0
    property var messageId: -1
    property string contents
    property bool isDeleted: false
    property bool isEdited: false
    property bool isFromMe: false
    property bool isLocal: false
    property bool isPinned: false
    property bool isForward: false
    property int error: 0
    property string fwdUserName
    property string fwdDisplayName
    property var replyModel: null
    property var attachmentModel: null
    property var webSnippet: null
    property bool showTime: false
    implicitHeight: 10 + Math.max(content.height, 16) + 14
    height: implicitHeight

    // The time and the indicators show only while hovered (the local one also while local): the
    // column is made only then.
    Loader {
        id: side
        x: 7
        y: 10 + 3
        width: 48
        active: root.showTime || root.isLocal
        sourceComponent: Column {
            width: 48
            Text {
                objectName: "hoverTime"
                width: 48
                horizontalAlignment: Text.AlignRight
                text: root.showTime && root.date ? DateUtils.time(root.date, $TimeZone) : ""
                textFormat: Text.PlainText
                font.family: "Open Sans"
                font.pixelSize: 12
                color: ThemeManager.textAltSecondary
            }
            Item {
                width: 48
                height: 12
                Indicators {
                    anchors.right: parent.right
                    status: root.status
                    isLocal: root.isLocal
                    showStatus: root.showTime
                }
            }
        }
    }
    MessageContent {
        id: content
        x: side.x + side.width + 8
        y: 10
        width: root.width - x - root.width * 0.1
        fwdUserName: root.fwdUserName
        fwdDisplayName: root.fwdDisplayName
        replyModel: root.replyModel
        attachmentModel: root.attachmentModel
        webSnippet: root.webSnippet
        contents: root.contents
        messageId: root.messageId
        isForward: root.isForward
        isDeleted: root.isDeleted
        isEdited: root.isEdited
        error: root.error
    }
}
