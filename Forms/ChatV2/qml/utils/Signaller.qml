import QtQuick 2.15

// Feed-wide signals between delegates and the feed root.
QtObject {
    id: signaller
    // A message's text selected (-1: none); the text holding a selection of another message
    // is deselected.
    signal messageTextSelected(var id)
    property Item selectionHolder: null
    onMessageTextSelected: {
        if (selectionHolder && selectionHolder.messageId !== id) {
            var held = selectionHolder
            selectionHolder = null
            held.deselect()
        }
    }
    signal moveToMessage(var id)
    signal activateQuickBar(var model, bool show, point point)
    signal activateTextContextMenu(string url, point point)
    signal openUserCard(string userName, string displayName)
}
