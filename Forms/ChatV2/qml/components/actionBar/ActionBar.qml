import QtQuick 2.15
import "../../utils"
import "../"

// The hover bar at the right edge of the message under the cursor.
Rectangle {
    id: bar
    objectName: "actionBar"
    property var model: null
    readonly property bool hasContextMenu: barMenu.visible
    readonly property bool hovered: MouseTracker.contains(bar)
    visible: false
    x: parent ? parent.width - 14 - width : 0
    width: buttons.implicitWidth + 8
    height: buttons.implicitHeight + 8
    radius: 6
    color: ThemeManager.backgroundLight
    border.color: hovered ? ThemeManager.textAltTretiary : ThemeManager.foregroundLine

    MessageActionUtils { id: rules; message: bar.model }

    function closeMenu() { barMenu.close() }

    onModelChanged: if (!model) { visible = false; barMenu.close() }
    onVisibleChanged: {
        if (visible && hovered)
            MouseTracker.blockSignals(bar)
        else if (!visible)
            MouseTracker.releaseSignals(bar)
    }
    onHoveredChanged: {
        if (visible && hovered)
            MouseTracker.blockSignals(bar)
        else
            MouseTracker.releaseSignals(bar)
    }
    Component.onDestruction: {
        MouseTracker.releaseSignals(bar)
        MouseTracker.releaseSignals(barMenu)
    }

    Row {
        id: buttons
        x: 4
        y: 4
        spacing: 4
        ActionBarButton { objectName: "barGoTo"; code: 0xF0A9; tooltip: qsTr("Go to Message"); visible: rules.canGoToMessage(); onClicked: $QmlConnector.jumpToMessage(bar.model.id) }
        ActionBarButton {
            objectName: "barGoToOriginal"
            code: 0xF0A9
            tooltip: qsTr("Go to Message")
            visible: bar.model !== null && !!bar.model.IsReturned
            onClicked: $QmlConnector.jumpToOriginalMessage(bar.model.OriginalChatName, bar.model.OriginalMessageID)
        }
        ActionBarButton { objectName: "barEdit"; code: 0xF040; tooltip: qsTr("Edit"); visible: rules.canEdit(); onClicked: $QmlConnector.messageEdit(bar.model.id) }
        ActionBarButton { objectName: "barReply"; code: 0xF3E5; tooltip: qsTr("Reply"); visible: rules.canReply(); onClicked: $QmlConnector.messageReply(bar.model.id) }
        ActionBarButton { objectName: "barDelete"; code: 0xF1F8; tooltip: qsTr("Delete"); onClicked: $QmlConnector.messageRemove(bar.model.id) }
        ActionBarButton {
            id: more
            objectName: "barMore"
            code: 0xF141
            tooltip: qsTr("More")
            down: barMenu.visible
            onClicked: {
                MouseTracker.releaseSignals(bar)
                if (barMenu.visible) {
                    barMenu.close()
                } else {
                    barMenu.message = bar.model
                    barMenu.popup(bar, bar.width - barMenu.width, bar.height - 2)
                }
            }
        }
    }
    ActionBarContextMenu {
        id: barMenu
        onAboutToShow: { fitWidth(); MouseTracker.blockSignals(barMenu) }
        onAboutToHide: {
            MouseTracker.releaseSignals(barMenu)
            if (MouseTracker.contains(bar))
                MouseTracker.blockSignals(bar)
            else
                MouseTracker.updatePosition()
        }
    }
}
