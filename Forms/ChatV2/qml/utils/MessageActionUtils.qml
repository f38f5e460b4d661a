import QtQuick 2.15

// Which actions a message allows; every rule is false without a message.
QtObject {
    property var message: null

    function has() { return message !== null && message !== undefined && message.id !== undefined }
    function abortable() { return has() && !!message.isAbortable }

    function canAbort() { return abortable() }
    function canGoToMessage() { return has() && typeof $IsPinnedFeed !== "undefined" && !!$IsPinnedFeed }
    function canEdit() { return has() && !abortable() && !!message.isEditable }
    function canForward() { return has() && !abortable() && !!message.IsForwardable && !message.isDeleted }
    function canReply() { return has() && !abortable() && !!message.IsAnswerable && !message.isDeleted }
    function canCopy() { return has() && !abortable() && !!message.content && message.content.length > 0 }
    function canCopySelected() { return canCopy() && $QmlConnector.selectedTextId() === message.id }
    function canDelete() { return has() && !abortable() }
    function canTogglePin() { return has() && !abortable() && !!message.IsPinable }
    function canCheckSeen() { return has() && !!message.isFromMe && !!message.IsFromGroup && message.status > 1 }
    function hasOneLink() { return has() && !abortable() && message.linksCount === 1 }
}
