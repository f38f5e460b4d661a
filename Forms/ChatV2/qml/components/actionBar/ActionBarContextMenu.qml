import QtQuick 2.15
import "../../utils"
import "qrc:/Forms/QmlContextMenu"
import "../contextMenu"

Menu {
    id: menu
    objectName: "actionBarMenu"
    property var message: null
    readonly property var msgId: message ? message.id : -1
    MessageActionUtils { id: rules; message: menu.message }
    MenuItem { objectName: "Forward"; text: qsTr("Forward"); displayble: rules.canForward(); onTriggered: $QmlConnector.messageForward(menu.msgId) }
    MenuItem {
        objectName: "Pin"
        text: menu.message && menu.message.isPinned ? qsTr("Unpin") : qsTr("Pin")
        displayble: rules.canTogglePin()
        onTriggered: $QmlConnector.messageSetPin(menu.msgId, !menu.message.isPinned)
    }
    MenuItem { objectName: "Copy"; text: qsTr("Copy"); displayble: rules.canCopy(); onTriggered: $QmlConnector.messageCopy(menu.msgId) }
    MenuItem { objectName: "GoToMessage"; text: qsTr("Go to Message"); displayble: rules.canGoToMessage(); onTriggered: $QmlConnector.jumpToMessage(menu.msgId) }
    MenuItem { objectName: "Select"; text: qsTr("Select"); displayble: true; onTriggered: $QmlConnector.setSelection(menu.msgId, true) }
}
