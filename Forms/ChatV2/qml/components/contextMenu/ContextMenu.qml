import QtQuick 2.15
import "../../utils"
import "qrc:/Forms/QmlContextMenu"

// The message menu.
Menu {
    id: menu
    objectName: "messageMenu"
    property var message: null
    property bool isImage: false
    property string fileId: ""
    readonly property var msgId: message ? message.id : -1
    readonly property bool abortable: rules.canAbort()

    MessageActionUtils { id: rules; message: menu.message }

    onAboutToShow: {
        infoItem.reset()
        $CursorTracker.blockSignals(menu)
        if (message)
            $QmlConnector.getMessageInfo(msgId)
    }
    onAboutToHide: $CursorTracker.releaseSignals(menu)
    onClosed: infoItem.reset()

    MenuItem { objectName: "Reply"; text: qsTr("Reply"); displayble: rules.canReply(); onTriggered: $QmlConnector.messageReply(menu.msgId) }
    MenuItem { objectName: "Forward"; text: qsTr("Forward"); displayble: rules.canForward(); onTriggered: $QmlConnector.messageForward(menu.msgId) }
    Separator { displayble: rules.canReply() || rules.canForward() }
    MenuItem {
        objectName: "OpenFile"
        text: menu.isImage ? qsTr("Open Image") : qsTr("Open File")
        displayble: menu.fileId.length > 0
        onTriggered: menu.isImage ? $QmlConnector.previewImage(menu.msgId, menu.fileId) : $QmlConnector.fileOpen(menu.msgId, menu.fileId)
    }
    MenuItem {
        objectName: "DownloadFile"
        text: menu.isImage ? qsTr("Download Image") : qsTr("Download File")
        displayble: menu.fileId.length > 0
        onTriggered: $QmlConnector.fileDownload(menu.msgId, menu.fileId)
    }
    Separator { displayble: menu.fileId.length > 0 }
    MenuItem {
        objectName: "Pin"
        text: menu.message && menu.message.isPinned ? qsTr("Unpin") : qsTr("Pin")
        displayble: rules.canTogglePin()
        onTriggered: $QmlConnector.messageSetPin(menu.msgId, !menu.message.isPinned)
    }
    MenuItem { objectName: "Copy"; text: qsTr("Copy"); displayble: rules.canCopy(); onTriggered: $QmlConnector.messageCopy(menu.msgId) }
    MenuItem { objectName: "CopySelectedText"; text: qsTr("Copy selected text"); displayble: rules.canCopySelected(); onTriggered: $QmlConnector.messageCopySelectedText() }
    MenuItem { objectName: "Edit"; text: qsTr("Edit"); displayble: rules.canEdit(); onTriggered: $QmlConnector.messageEdit(menu.msgId) }
    MenuItem { objectName: "Delete"; text: qsTr("Delete"); displayble: rules.canDelete(); onTriggered: $QmlConnector.messageRemove(menu.msgId) }
    MenuItem { objectName: "Abort"; text: qsTr("Abort"); displayble: rules.canAbort(); onTriggered: $QmlConnector.messageAbort(menu.msgId) }
    Separator { displayble: rules.hasOneLink() }
    MenuItem { objectName: "CopyLink"; text: qsTr("Copy link"); displayble: rules.hasOneLink(); onTriggered: $QmlConnector.copyLink(menu.msgId) }
    MenuItem { objectName: "OpenLink"; text: qsTr("Open link"); displayble: rules.hasOneLink(); onTriggered: $QmlConnector.openLink(menu.msgId) }
    Separator { displayble: menu.message !== null && !menu.abortable }
    MenuItem { objectName: "GoToMessage"; text: qsTr("Go to Message"); displayble: rules.canGoToMessage(); onTriggered: $QmlConnector.jumpToMessage(menu.msgId) }
    MenuItem { objectName: "Select"; text: qsTr("Select"); displayble: menu.message !== null && !menu.abortable; onTriggered: $QmlConnector.setSelection(menu.msgId, true) }
    Separator { displayble: rules.canCheckSeen() }
    MessageInfoItem {
        id: infoItem
        objectName: "MessageInfo"
        message: menu.message
        displayble: rules.canCheckSeen()
        onTriggered: $QmlConnector.showMessageInfo(menu.msgId)
    }
}
