import QtQuick 2.15
import "../utils"
import "../utils/DateUtils.js" as DateUtils

// The first message of a group: avatar, author, date and indicators above the content.
Item {
    id: root
    objectName: "messageFirst"
    property string userName
    property string displayName
    // Another member shows under the same name: the address is shown beside it.
    property bool sharedDisplayName: false
    property string avatarId
    property string fwdUserName
    property string fwdDisplayName
    property string fwdAvatarId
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
    property var replyModel: null
    property var attachmentModel: null
    property var webSnippet: null
    property int paddingLeft: 24
    property real paddingRightFactor: 0.1
    readonly property bool asForwardAuthor: $IsSavedMessages && isForward
    readonly property string shownUserName: asForwardAuthor ? fwdUserName : userName
    readonly property string shownDisplayName: asForwardAuthor ? fwdDisplayName : displayName
    readonly property string shownAvatarId: asForwardAuthor ? fwdAvatarId : avatarId
    implicitHeight: 8 + Math.max(34, header.height + 3 + content.height) + 11
    height: implicitHeight

    function openCard() {
        $Signaller.openUserCard(shownUserName, shownDisplayName)
        var link = "mrln://mention?userName=" + shownUserName + "&displayName=" + shownDisplayName
        Qt.callLater(function () { $QmlConnector.openUrl(link) })
    }

    Image {
        id: avatar
        objectName: "avatar"
        x: root.paddingLeft
        y: 8 + 2
        width: 32
        height: 32
        source: "image://avatar/" + root.shownAvatarId
        sourceSize: Qt.size(32, 32)
        cache: false
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.openCard()
        }
    }
    Row {
        id: header
        x: avatar.x + avatar.width + 8
        y: 8
        spacing: 4
        Text {
            objectName: "authorName"
            text: root.shownDisplayName
            textFormat: Text.PlainText
            font.family: "Open Sans"
            font.pixelSize: 14
            font.weight: Font.Medium
            font.underline: nameArea.containsMouse
            color: root.isFromMe && !root.asForwardAuthor ? "#F16822" : ThemeManager.link
            MouseArea {
                id: nameArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: root.openCard()
            }
        }
        // The author's address, where the name alone does not tell who wrote (another member
        // has the same name) and while the pointer is on the name.
        Text {
            objectName: "authorAddress"
            visible: !root.asForwardAuthor && (root.sharedDisplayName || nameArea.containsMouse)
            text: root.shownUserName
            textFormat: Text.PlainText
            font.family: "Open Sans"
            font.pixelSize: 12
            color: ThemeManager.textAlt
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "messageDate"
            text: root.date ? DateUtils.headerText(root.date, $TimeZone, Qt.locale()) : ""
            textFormat: Text.PlainText
            font.family: "Open Sans"
            font.pixelSize: 12
            color: ThemeManager.textAlt
            anchors.verticalCenter: parent.verticalCenter
        }
        Indicators {
            anchors.verticalCenter: parent.verticalCenter
            status: root.status
            isLocal: root.isLocal
            isPinned: root.isPinned
        }
    }
    MessageContent {
        id: content
        x: header.x
        y: header.y + header.height + 3
        width: root.width - x - root.width * root.paddingRightFactor
        userName: root.userName
        displayName: root.displayName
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
