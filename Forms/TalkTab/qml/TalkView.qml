import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Styles"
import "MessageHelper.js" as Helper

// The feed of the conversation pane: the notes of one dialog as bubbles, with date
// separators, the unread line, a scroll button with the unread counter and search hits.
Item {
    id: root

    readonly property bool holiday: typeof holidaysStyle !== "undefined" && holidaysStyle && holidaysStyle.isActivated()

    Rectangle {
        anchors.fill: parent
        color: root.holiday ? "transparent" : Style.backgroundLight
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: listView.currentIndex = -1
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

        footer: Item { width: 1; height: 16 }
        footerPositioning: ListView.OverlayFooter
        ScrollBar.vertical: ScrollBar { position: 1; stepSize: 0.1 }

        // Rows that leave the view are kept and given the next rows' notes: made anew, each
        // row's items and text document cost more than the rest of a paging step.
        reuseItems: true
        delegate: MessageDelegate {}

        function toEnd() { positionViewAtEnd() }

        onModelChanged: {
            autoScrolling = true
            currentIndex = -1
            positionViewAtEnd()
        }
        onCountChanged: {
            if (autoScrolling) {
                isScrollLater = true
                Qt.callLater(listView.toEnd)
            }
        }
        onHeightChanged: if (autoScrolling) positionViewAtEnd()
        onAtYEndChanged: {
            scrollButton.visible = !atYEnd
            if (!isScrollLater) {
                autoScrolling = atYEnd
            } else {
                isScrollLater = false
                positionViewAtEnd()
            }
        }
        onContentYChanged: {
            if (!chatHistoryModel)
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
                    listView.positionViewAtEnd()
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
