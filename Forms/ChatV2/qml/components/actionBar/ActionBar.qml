import QtQuick 2.15
import "../../utils"
import Kestrune.ChatFeed 1.0
import "../"

// The hover bar at the right edge of the message under the cursor.
Rectangle {
    id: bar
    objectName: "actionBar"
    property var model: null
    // The "More" menu is made at its first use: made with the feed, it costs every opening of a
    // chat although most never open it.
    property var barMenu: null
    readonly property bool hasContextMenu: barMenu !== null && barMenu.visible
    readonly property bool hovered: $CursorTracker.contains(bar)
    visible: false
    x: parent ? parent.width - 14 - width : 0
    width: buttons.implicitWidth + 8
    height: buttons.implicitHeight + 8
    radius: 6
    color: ThemeManager.backgroundLight
    border.color: hovered ? ThemeManager.textAltTretiary : ThemeManager.foregroundLine

    MessageActionUtils { id: rules; message: bar.model }

    function closeMenu() {
        if (barMenu)
            barMenu.close()
    }
    function makeMenu() {
        if (barMenu)
            return barMenu
        // Read from its file here: named in this file, its types would load with every feed.
        var component = Qt.createComponent(Qt.resolvedUrl("ActionBarContextMenu.qml"))
        var menu = component.createObject(bar)
        if (!menu) {
            console.warn(component.errorString())
            return null
        }
        menu.aboutToShow.connect(function () {
            menu.fitWidth()
            $CursorTracker.blockSignals(menu)
        })
        menu.aboutToHide.connect(function () {
            $CursorTracker.releaseSignals(menu)
            if ($CursorTracker.contains(bar))
                $CursorTracker.blockSignals(bar)
            else
                $CursorTracker.updatePosition()
        })
        barMenu = menu
        return menu
    }

    onModelChanged: if (!model) { visible = false; closeMenu() }
    onVisibleChanged: {
        if (visible && hovered)
            $CursorTracker.blockSignals(bar)
        else if (!visible)
            $CursorTracker.releaseSignals(bar)
    }
    onHoveredChanged: {
        if (visible && hovered)
            $CursorTracker.blockSignals(bar)
        else
            $CursorTracker.releaseSignals(bar)
    }
    Component.onDestruction: {
        $CursorTracker.releaseSignals(bar)
        if (barMenu)
            $CursorTracker.releaseSignals(barMenu)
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
            down: bar.hasContextMenu
            onClicked: {
                $CursorTracker.releaseSignals(bar)
                if (bar.hasContextMenu) {
                    bar.barMenu.close()
                } else {
                    var menu = bar.makeMenu()
                    if (!menu)
                        return
                    menu.message = bar.model
                    menu.popup(bar, bar.width - menu.width, bar.height - 2)
                }
            }
        }
    }
}
