import QtQuick 2.15
import "qrc:/Forms/QmlContextMenu"

Menu {
    id: menu
    objectName: "selectionMenu"
    property var message: null
    property bool selected: false
    readonly property var msgId: message ? message.id : -1
    onAboutToShow: {
        selected = $QmlConnector.isSelected(msgId)
        $CursorTracker.blockSignals(menu)
    }
    onAboutToHide: $CursorTracker.releaseSignals(menu)
    MenuItem { objectName: "CopySelected"; text: qsTr("Copy selected"); displayble: menu.selected; onTriggered: $QmlConnector.messageCopySelected(menu.msgId) }
    MenuItem {
        objectName: "ToggleSelect"
        text: menu.selected ? qsTr("Deselect") : qsTr("Select")
        displayble: true
        onTriggered: $QmlConnector.setSelection(menu.msgId, !$QmlConnector.isSelected(menu.msgId))
    }
}
