import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
// After QtQuick, whose Binding has no restoreMode.
import QtQml 2.15
import "../Styles"
import "MessageHelper.js" as Helper

// The feed of the conversation pane: the notes of one dialog as bubbles, with date
// separators, the unread line, a scroll button with the unread counter and search hits.
Item {
    id: root

    readonly property bool holiday: typeof holidaysStyle !== "undefined" && holidaysStyle && holidaysStyle.isActivated()

    // The page's colour is the colour the window is cleared with: a rectangle of the page's size
    // over it had every pixel filled twice a frame. Under the holiday theme the page is clear.
    Binding {
        target: root.Window.window
        property: "color"
        value: Style.backgroundLight
        when: !root.holiday && root.Window.window !== null
        restoreMode: Binding.RestoreBindingOrValue
    }

    // The holiday's picture, repeated across the page at the feed's height. Made only under
    // the holiday theme: the ordinary page is the window's colour alone.
    Loader {
        anchors.fill: parent
        active: root.holiday
        sourceComponent: Component {
            Image {
                objectName: "holidayBackground"
                readonly property string path: holidaysStyle.chatBackground()
                source: path !== "" ? "file:" + path : ""
                sourceSize.height: root.height
                fillMode: Image.TileHorizontally
            }
        }
    }

    ListView {
        id: listView
        objectName: "listView"
        anchors.fill: parent
        model: chatHistoryModel
        spacing: 4
        clip: true
        currentIndex: -1
        highlightMoveDuration: 1000
        highlightMoveVelocity: -1

        property int searchIndex: 0
        property int searchStartIndex: 0
        property int searchEndIndex: 0
        property bool autoScrolling: true
        property bool isScrollLater: false
        property int unreadCounter: 0
        // The user has the feed before him (the pane shown in the active window): only then
        // does what the feed shows count as read. A feed without its pane counts as read.
        readonly property bool userReads: typeof dialogWidget !== "undefined" && dialogWidget ? dialogWidget.userReads : true

        // What every row reads, worked out once for the view: the rows are reused and bound
        // anew while paging, and a theme lookup or colour blend of their own made up a good
        // part of each row's cost.
        readonly property bool holiday: root.holiday
        readonly property color senderColor: holiday ? holidaysStyle.chatTextColor() : Style.accent
        readonly property color dateColor: holiday ? holidaysStyle.chatTextColor() : Style.textAlt
        readonly property color myBubbleColor: Style.withoutOpacity(Style.accent20, Style.backgroundLight)
        readonly property color myCurrentBubbleColor: Style.withoutOpacity(Style.accent30, Style.backgroundLight)
        readonly property color otherBubbleColor: Style.withoutOpacity(Style.textAlt10, Style.backgroundLight)
        readonly property color otherCurrentBubbleColor: Style.withoutOpacity(Style.textAlt20, Style.backgroundLight)
        readonly property color syncedCheckColor: Style.accent
        readonly property color pendingCheckColor: Style.textAlt
        // The row's left and right margins, and the width limit of a text bubble's content.
        readonly property real outerPadding: width > 907 ? Math.max((width - 542 - 364) / 2, 36) : 36
        readonly property real textBubbleWidth: width < 699 ? width - 2 * 36 - 84 : 542
        // The line pitch of a message's text as the rich text field lays it out (a line's
        // height with the font's leading; the last line without it): a plain Text given this
        // pitch shows a note exactly as the field does, to the pixel.
        readonly property FontMetrics messageMetrics: FontMetrics {
            font.family: "Open Sans"
            font.pixelSize: 14
        }
        readonly property real messageLinePitch: messageMetrics.lineSpacing
        readonly property real messageLastLineExtra: messageMetrics.height - messageMetrics.lineSpacing
        // The row that shows the "Unread messages" line above it (-1: none), as the model holds
        // it: read again from the view's count, it kept its old row until the view had laid out
        // the rows, and whenever the dialog's count changed without a row coming.
        readonly property int unreadRow: chatHistoryModel ? chatHistoryModel.unreadRow : -1

        footer: Item { width: 1; height: 16 }
        footerPositioning: ListView.OverlayFooter
        ScrollBar.vertical: ScrollBar { position: 1; stepSize: 0.1 }

        // Rows that leave the view are kept and given the next rows' notes: made anew, each
        // row's items and text document cost more than the rest of a paging step.
        reuseItems: true
        delegate: MessageDelegate {}

        // The follow of the end asked for when a row came: not once the user has scrolled away
        // in the meantime (the deferred call brought the feed back to its end under him). Once
        // it has run the follow is over, whatever it moved: a row that left the feed at its end
        // changes no atYEnd, and the user's next scroll would be taken for the follow.
        function toEnd() {
            if (autoScrolling)
                followEnd()
            isScrollLater = false
        }

        // Where the feed itself last put its content: at its end when a row came, or where it
        // moved it to follow the end. While a follow is pending, the feed leaves its end either
        // because the row came below (its content grew under it, the follow then runs at once)
        // or because the user scrolled up (its content moved back from there): his scroll is
        // his, and the follow is over (it took the scroll for the row and moved the feed back
        // to its end under him, whenever he scrolled before the deferred follow had run).
        property real followY: 0
        function followEnd() {
            positionViewAtEnd()
            followY = contentY
        }

        // A click on the page beside the notes lets the current note and its selected text
        // go. The list takes the presses on it, so the handler is the list's own, on an item
        // of the whole view under its content (a handler declared in the list would go to
        // the content, which ends below the last note). It only watches (a passive grab), and
        // leaves a click on a bubble to the bubble.
        Item {
            parent: listView
            anchors.fill: parent
            z: -1
            TapHandler {
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onTapped: {
                    var at = listView.contentItem.mapFromItem(null, eventPoint.scenePosition.x, eventPoint.scenePosition.y)
                    var row = listView.itemAt(at.x, at.y)
                    if (row && row.onBubble(listView.contentItem.mapToItem(row, at.x, at.y)))
                        return
                    if (listView.currentItem)
                        listView.currentItem.deselectAll()
                    listView.currentIndex = -1
                }
            }
        }

        // The pane reads the dialog live while the feed keeps to its end (and its window is
        // active): a message arriving then is read as it comes and gets no unread line.
        function tellFollowsEnd() {
            if (typeof dialogWidget !== "undefined" && dialogWidget)
                dialogWidget.setFeedFollowsEnd(autoScrolling)
        }
        onAutoScrollingChanged: tellFollowsEnd()
        Component.onCompleted: tellFollowsEnd()

        onModelChanged: {
            autoScrolling = true
            currentIndex = -1
            followEnd()
        }
        onCountChanged: {
            if (autoScrolling) {
                if (!isScrollLater)
                    followY = contentY
                isScrollLater = true
                Qt.callLater(listView.toEnd)
            }
        }
        onHeightChanged: if (autoScrolling) followEnd()
        onAtYEndChanged: {
            scrollButton.visible = !atYEnd
            if (!isScrollLater) {
                autoScrolling = atYEnd
            } else if (!atYEnd && contentY < followY - 0.5) {
                isScrollLater = false
                autoScrolling = false
            } else {
                isScrollLater = false
                followEnd()
            }
        }
        onContentYChanged: countRead()
        onUserReadsChanged: countRead()
        // The unread notes scrolled into view while the user reads count as read.
        function countRead() {
            if (!chatHistoryModel || !userReads)
                return
            var r = count - unreadCounter
            var t = indexAt(0, contentY + height - spacing)
            if (t > 0 && r <= t) {
                unreadCounter = count - t - 1
                chatHistoryModel.setUnreadMessages(unreadCounter)
            } else if (t <= 0 && atYEnd && unreadCounter > 0) {
                unreadCounter = 0
                chatHistoryModel.setUnreadMessages(0)
            }
        }

        Connections {
            target: chatHistoryModel
            ignoreUnknownSignals: true
            function onBeforeResetData() {
                listView.isScrollLater = false
                listView.autoScrolling = false
            }
            function onResetData() {
                var u = chatHistoryModel.unreadMessages()
                var r = listView.count - u
                listView.unreadCounter = u
                if (r > 0 && r < listView.count) {
                    listView.positionViewAtIndex(r, ListView.Center)
                } else {
                    listView.autoScrolling = true
                    listView.followEnd()
                }
            }
        }
        Connections {
            target: typeof dialogWidget !== "undefined" ? dialogWidget : null
            ignoreUnknownSignals: true
            function onSelectSearchResult(row, start, end) {
                listView.searchIndex = row
                listView.searchStartIndex = start
                listView.searchEndIndex = end
                if (row >= 0) {
                    listView.autoScrolling = false
                    listView.isScrollLater = false
                    listView.currentIndex = row
                    listView.positionViewAtIndex(row, ListView.Beginning)
                }
            }
        }
    }

    ScrollButton {
        id: scrollButton
        objectName: "scrollButton"
        visible: false
        counter: listView.unreadCounter
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 16
        anchors.bottomMargin: 10
        onClicked: listView.positionViewAtEnd()
    }
}
