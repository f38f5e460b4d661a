import QtQuick 2.15
import QtQuick.Controls 2.15 as Controls
import Kestrune.ChatFeed 1.0
import "components"

// The found messages as cards; a click shows the message in the conversation.
Rectangle {
    id: root
    objectName: "searchRoot"
    color: ThemeManager.backgroundMedium

    ListView {
        id: list
        objectName: "searchList"
        anchors.fill: parent
        anchors.margins: 8
        anchors.rightMargin: 2
        anchors.topMargin: 2
        interactive: false
        boundsBehavior: Flickable.StopAtBounds
        cacheBuffer: 500
        spacing: 8
        model: $MessageModel
        delegate: Rectangle {
            objectName: "searchCard"
            width: list.width - scrollBar.width - 14
            height: card.height
            radius: 4
            color: ThemeManager.backgroundLight
            clip: true
            UserMessageFirst {
                id: card
                width: parent.width
                paddingLeft: 8
                paddingRightFactor: 0.05
                rowModel: model
                card: true
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: $QmlConnector.jumpToMessage(model.id)
            }
        }
        Controls.ScrollBar.vertical: Controls.ScrollBar {
            id: scrollBar
            policy: Controls.ScrollBar.AlwaysOn
            minimumSize: 0.10
            visible: size < 1
            background: Rectangle { color: ThemeManager.backgroundMedium }
        }
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.NoButton
            onWheel: {
                list.contentY = list.contentY - wheel.angleDelta.y
                if (list.contentY <= list.originY)
                    list.positionViewAtBeginning()
                else if (list.contentY >= list.originY + list.contentHeight - list.height)
                    list.positionViewAtEnd()
            }
        }
    }
}
