import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Styles"
import "MessageHelper.js" as Helper
import "MessageContents"

// One note of the feed: the unread line, the date separator, the sender's avatar and name,
// and the bubble with its contents, check mark and time.
//
// Rows are reused while the feed scrolls, so a row is cheap to bind to another note: its
// parts stand at positions worked out once (no anchors), what the view shares is read from
// the view, and the parts few notes have (the unread line, a quote, a file, picture or sound,
// rich text, "Show more", the menu) are made only for the notes that have them. The common
// note's text is a plain Text; it becomes a selectable field when the pointer comes over the
// bubble or a search hit lies in it, and stays one until the row takes another note.
Item {
    id: row

    readonly property var listView: ListView.view
    readonly property bool myMessage: model.fromMe
    // The part of the text the row lays out; the whole text only on demand (showWholeText).
    readonly property string messageText: model.shownText
    readonly property bool hasPane: typeof dialogWidget !== "undefined" && dialogWidget !== null
    // What the note starts (ChatHistoryModel::RowStart): a day, a run of one sender's notes.
    readonly property int starts: chatHistoryModel ? chatHistoryModel.rowStarts(index) : Helper.startsDay
    readonly property bool showDate: (starts & Helper.startsDay) !== 0
    readonly property bool showSender: !myMessage && starts !== 0
    // "plain", "rich", "file" or "image" (ChatContainer::noteShape).
    readonly property string shape: hasPane ? dialogWidget.noteShape(messageText) : "rich"
    readonly property bool plainText: shape === "plain"
    readonly property bool isCurrent: listView.currentIndex === index
    readonly property bool searched: listView.searchIndex === index
        && (listView.searchStartIndex !== 0 || listView.searchEndIndex !== 0)
    // A plain note's text is shown by the selectable field (see above).
    property bool selectable: false
    readonly property bool fieldShown: !plainText || selectable || searched

    readonly property real blockY: (unreadLoader.item ? unreadLoader.item.height : 0) + dateSeparator.height
    readonly property real nameHeight: showSender ? senderName.height : 0
    // The plain Text is as wide as the field would be: its widest line, or the whole limit once
    // a line wraps; as high, with the field's last line.
    readonly property real plainWidth: plain.lineCount > Helper.lineBreaks(plain.text) + 1 ? plain.width : plain.contentWidth
    readonly property real contentWidth: plainText ? plainWidth : contentLoader.width
    readonly property real contentHeight: (plainText ? plain.height + listView.messageLastLineExtra : contentLoader.height)
        + (moreLoader.item ? moreLoader.item.height : 0)

    objectName: "messageDelegateItem" + index
    width: listView.width
    height: blockY + Math.max(showSender ? avatar.height : 0, nameHeight + bubble.height)

    ListView.onReused: selectable = hover.hovered

    function calcTextBubbleWidth() {
        return listView.textBubbleWidth
    }
    function convertTextAsLink(text) {
        return hasPane ? dialogWidget.convertTextAsLink(text, shape === "file") : ""
    }
    // Whether the point p of the row lies on the note's bubble.
    function onBubble(p) {
        return p.x >= bubble.x && p.x < bubble.x + bubble.width && p.y >= bubble.y && p.y < bubble.y + bubble.height
    }
    function deselectAll() {
        if (contentLoader.item && contentLoader.item.deselectAll)
            contentLoader.item.deselectAll()
    }

    Loader {
        id: unreadLoader
        width: row.width
        // A row the view has let go of (index -1) shows no line, also while none is unread.
        active: index >= 0 && index === row.listView.unreadRow
        sourceComponent: Component {
            UnreadMessagesSeparator {
                id: unreadLine
                shown: true
                // Its time runs while the user has it before him: in view, in the active window.
                // An inactive window's feed keeps the line and the count.
                counting: row.listView.userReads && row.y < row.listView.contentY + row.listView.height
                    && row.y + unreadLine.height > row.listView.contentY
                // Its time over with the feed at its end, what it marked has been read (a feed
                // too short to scroll never moves its content, so nothing else would count it).
                onExpiredChanged: {
                    if (expired && row.listView.userReads && row.listView.atYEnd && chatHistoryModel) {
                        row.listView.unreadCounter = 0
                        chatHistoryModel.setUnreadMessages(0)
                    }
                }
            }
        }
    }

    DateSeparator {
        id: dateSeparator
        objectName: "dateSeparator"
        y: unreadLoader.item ? unreadLoader.item.height : 0
        width: row.width
        shown: row.showDate
        text: row.showDate ? model.dateLabel : ""
        color: row.listView.dateColor
    }

    DialogAvatar {
        id: avatar
        x: row.listView.outerPadding
        y: row.blockY
        visible: row.showSender
        sender: row.showSender ? model.sender : ""
    }

    Text {
        id: senderName
        objectName: "senderName"
        x: row.listView.outerPadding + 56
        y: row.blockY
        visible: row.showSender
        text: !row.showSender || model.sender === undefined ? "" : row.hasPane ? dialogWidget.senderDisplayName(model.sender) : model.sender
        textFormat: Text.PlainText
        font.pixelSize: 14
        font.weight: Font.Medium
        color: row.listView.senderColor
    }

    Rectangle {
        id: bubble
        objectName: "bubble"
        x: row.myMessage ? row.width - row.listView.outerPadding - width : row.listView.outerPadding + 56
        y: row.blockY + row.nameHeight
        width: Math.max(row.contentWidth + 24, 100)
        height: Math.max(row.contentHeight + 8 + timeLabel.height, 24)
        radius: 16
        color: row.myMessage
            ? (row.isCurrent ? row.listView.myCurrentBubbleColor : row.listView.myBubbleColor)
            : (row.isCurrent ? row.listView.otherCurrentBubbleColor : row.listView.otherBubbleColor)

        HoverHandler {
            id: hover
            onHoveredChanged: if (hovered) row.selectable = true
        }

        Rectangle {
            width: 16
            height: 16
            color: bubble.color
            x: row.myMessage ? bubble.width - width : 0
            y: row.myMessage ? bubble.height - height : 0
        }

        // Handlers, not an item: nothing to lay out again when the row takes another note.
        TapHandler {
            acceptedButtons: Qt.LeftButton
            onTapped: row.listView.currentIndex = index
        }
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: {
                row.listView.currentIndex = index
                menuLoader.active = true
                menuLoader.item.popup()
            }
        }

        // The common note's text, laid out as the selectable field lays it out; it keeps the
        // bubble's size while the field shows it.
        Text {
            id: plain
            objectName: "messageText"
            x: 12 - (effectiveHorizontalAlignment === Text.AlignRight ? width - row.plainWidth : 0)
            y: 8
            visible: row.plainText && !row.fieldShown
            width: row.listView.textBubbleWidth
            text: row.plainText ? row.messageText.trim() : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            lineHeightMode: Text.FixedHeight
            lineHeight: row.listView.messageLinePitch
            color: Style.textMain
            font.family: "Open Sans"
            font.pixelSize: 14
        }

        Loader {
            id: contentLoader
            x: 12
            y: 8
            active: row.fieldShown
            sourceComponent: !active ? null
                : row.shape === "image" ? imageContent
                : row.shape !== "file" ? textContent
                : Helper.isAudio(row.messageText) ? audioContent : fileContent
        }

        Loader {
            id: moreLoader
            x: 12
            y: item ? 8 + row.contentHeight - item.height : 0
            active: model.cut && (row.plainText || row.shape === "rich")
            sourceComponent: Component {
                Text {
                    objectName: "showMore"
                    text: qsTr("Show more")
                    textFormat: Text.PlainText
                    font.family: "Open Sans"
                    font.pixelSize: 14
                    font.underline: showMoreArea.containsMouse
                    color: Style.link
                    MouseArea {
                        id: showMoreArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: dialogWidget.showWholeText(index)
                    }
                }
            }
        }

        Text {
            id: check
            x: row.myMessage ? timeLabel.x - width - 4 : 0
            y: row.myMessage ? bubble.height - height - 4 : 0
            visible: row.myMessage
            text: "\uf00c"
            textFormat: Text.PlainText
            font.family: "Font Awesome 6 Pro"
            font.weight: Font.Black
            font.pixelSize: 10
            color: model.objectState ? row.listView.syncedCheckColor : row.listView.pendingCheckColor
        }

        Text {
            id: timeLabel
            objectName: "timeLabel"
            x: bubble.width - width - 8
            y: bubble.height - height - 4
            text: model.timeLabel
            textFormat: Text.PlainText
            font.family: "Open Sans"
            font.pixelSize: 10
            color: Style.textAltSecondary
        }
    }

    Component {
        id: textContent
        ContentText {
            maxWidth: row.calcTextBubbleWidth()
            messageText: row.messageText
            converter: row.convertTextAsLink
            searchStartIndex: row.searched ? row.listView.searchStartIndex : 0
            searchEndIndex: row.searched ? row.listView.searchEndIndex : 0
            onSelectedText: {
                row.listView.currentIndex = index
                var rows = row.listView.contentItem.children
                for (var i = 0; i < rows.length; ++i) {
                    var other = rows[i]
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
                    row.listView.currentIndex = -1
                    dialogWidget.focusOnTextEdit()
                }
                onCopy: {
                    chatHistoryModel.copyToClipboard(index)
                    row.listView.currentIndex = -1
                }
            }
        }
    }
}
