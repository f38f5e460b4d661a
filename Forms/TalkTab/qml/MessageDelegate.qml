import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Styles"
import "MessageHelper.js" as Helper
import "MessageContents"

// One note of the feed: the unread line, the date separator, the sender's avatar and name,
// and the bubble with its contents, check mark and time.
Item {
    id: row

    readonly property var listView: ListView.view
    readonly property bool myMessage: model.fromMe
    // The part of the text the row lays out; the whole text only on demand (showWholeText).
    readonly property string messageText: model.shownText
    readonly property bool textCut: model.cut
    // The note's day and time in the user's zone, as the model tells them (no script dates).
    readonly property var noteDay: model.day
    readonly property real contentWidth: listView ? listView.width : 0
    readonly property int outerPadding: contentWidth > 907 ? Math.max((contentWidth - 542 - 364) / 2, 36) : 36
    readonly property bool holiday: typeof holidaysStyle !== "undefined" && holidaysStyle && holidaysStyle.isActivated()
    readonly property var previous: index > 0 && chatHistoryModel ? chatHistoryModel.heading(index - 1) : null
    readonly property bool showDate: index === 0 || !previous || previous.day !== noteDay
    readonly property bool showSender: !myMessage && (index === 0 || showDate || !previous || previous.sender !== model.sender)
    readonly property bool storageLink: typeof dialogWidget !== "undefined" && dialogWidget !== null && dialogWidget.isStorageFileLink(messageText)
    readonly property bool imageLink: storageLink && dialogWidget.isImageLink(messageText)
    readonly property bool audioLink: storageLink && Helper.isAudio(messageText)
    readonly property bool isCurrent: listView && listView.currentIndex === index

    objectName: "messageDelegateItem" + index
    width: contentWidth
    height: unreadLine.height + dateSeparator.height + block.height

    function calcTextBubbleWidth() {
        return contentWidth < 699 ? contentWidth - 2 * 36 - 84 : 542
    }
    function convertTextAsLink(text) {
        return dialogWidget ? dialogWidget.convertTextAsLink(text, storageLink && !imageLink) : ""
    }
    function deselectAll() {
        if (contentLoader.item && contentLoader.item.deselectAll)
            contentLoader.item.deselectAll()
    }

    UnreadMessagesSeparator {
        id: unreadLine
        width: parent.width
        shown: chatHistoryModel && listView && index === listView.count - chatHistoryModel.unreadMessages()
            && chatHistoryModel.unreadMessages() > 0
        // Its time over with the feed at its end, what it marked has been read (a feed too
        // short to scroll never moves its content, so nothing else would count it read).
        onExpiredChanged: {
            if (expired && listView && listView.atYEnd && chatHistoryModel) {
                listView.unreadCounter = 0
                chatHistoryModel.setUnreadMessages(0)
            }
        }
    }

    DateSeparator {
        id: dateSeparator
        anchors.top: unreadLine.bottom
        width: parent.width
        shown: row.showDate
        label: model.dateLabel
        textColor: row.holiday ? holidaysStyle.chatTextColor() : Style.textAlt
    }

    Item {
        id: block
        anchors.top: dateSeparator.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: row.outerPadding
        anchors.rightMargin: row.outerPadding
        height: Math.max(avatar.visible ? avatar.height : 0, (senderName.visible ? senderName.height : 0) + bubble.height)

        DialogAvatar {
            id: avatar
            visible: row.showSender
            sender: model.sender
        }

        Text {
            id: senderName
            objectName: "senderName"
            visible: row.showSender
            anchors.left: avatar.right
            anchors.leftMargin: 8
            text: typeof dialogWidget !== "undefined" && dialogWidget ? dialogWidget.senderDisplayName(model.sender) : model.sender
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.weight: Font.Medium
            color: row.holiday ? holidaysStyle.chatTextColor() : Style.accent
        }

        Rectangle {
            id: bubble
            objectName: "bubble"
            anchors.top: senderName.visible ? senderName.bottom : parent.top
            x: row.myMessage ? parent.width - width : avatar.width + 8
            width: Math.max(contentLoader.width + 24, 100)
            height: Math.max(contentLoader.height + 8 + timeLabel.height, 24)
            radius: 16
            color: row.myMessage
                ? Style.withoutOpacity(row.isCurrent ? Style.accent30 : Style.accent20, Style.backgroundLight)
                : Style.withoutOpacity(row.isCurrent ? Style.textAlt20 : Style.textAlt10, Style.backgroundLight)

            Rectangle {
                width: 16
                height: 16
                color: bubble.color
                x: row.myMessage ? bubble.width - width : 0
                y: row.myMessage ? bubble.height - height : 0
            }

            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onClicked: {
                    listView.currentIndex = index
                    if (mouse.button === Qt.RightButton) {
                        menuLoader.active = true
                        menuLoader.item.popup()
                    }
                }
            }

            Loader {
                id: contentLoader
                x: 12
                y: 8
                sourceComponent: row.imageLink ? imageContent
                                                : row.audioLink ? audioContent
                                                                : (row.storageLink ? fileContent : textContent)
            }

            Text {
                textFormat: Text.PlainText
                id: check
                visible: row.myMessage
                anchors.right: timeLabel.left
                anchors.rightMargin: 4
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 4
                text: "\uf00c"
                font.family: "Font Awesome 6 Pro"
                font.weight: Font.Black
                font.pixelSize: 10
                color: model.objectState ? Style.accent : Style.textAlt
            }

            Text {
                textFormat: Text.PlainText
                id: timeLabel
                objectName: "timeLabel"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.rightMargin: 8
                anchors.bottomMargin: 4
                text: model.timeLabel
                font.family: "Open Sans"
                font.pixelSize: 10
                color: Style.textAltSecondary
            }
        }
    }

    Component {
        id: textContent
        ContentText {
            maxWidth: row.calcTextBubbleWidth()
            messageText: row.messageText
            cut: row.textCut
            converter: row.convertTextAsLink
            onShowWhole: dialogWidget.showWholeText(index)
            searchStartIndex: listView.searchIndex === index ? listView.searchStartIndex : 0
            searchEndIndex: listView.searchIndex === index ? listView.searchEndIndex : 0
            onSelectedText: {
                listView.currentIndex = index
                for (var i = 0; i < listView.contentItem.children.length; ++i) {
                    var other = listView.contentItem.children[i]
                    if (other !== row && other.objectName && other.objectName.indexOf("messageDelegateItem") === 0)
                        other.deselectAll()
                }
            }
        }
    }
    Component {
        id: fileContent
        ContentUrlFile {
            maxWidth: Math.min(355, row.calcTextBubbleWidth())
            messageText: row.messageText
            converter: row.convertTextAsLink
        }
    }
    Component {
        id: audioContent
        ContentAudio {
            messageText: row.messageText
            isAudioMessage: Helper.isAudioMessage(row.messageText)
            converter: row.convertTextAsLink
        }
    }
    Component {
        id: imageContent
        ContentImage { messageText: row.messageText }
    }

    // The menu is made on the first right click: made with every row, it was a good part of
    // each row's cost while paging through a long talk.
    Loader {
        id: menuLoader
        active: false
        sourceComponent: Component {
            ContextMenu {
                onReply: {
                    dialogWidget.setReplyText(model.sender + " (" + Helper.replyTime(model.datetime) + "): " + model.text)
                    listView.currentIndex = -1
                    dialogWidget.focusOnTextEdit()
                }
                onCopy: {
                    chatHistoryModel.copyToClipboard(index)
                    listView.currentIndex = -1
                }
            }
        }
    }
}
