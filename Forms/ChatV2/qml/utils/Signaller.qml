import QtQuick 2.15

// Feed-wide signals between delegates and the feed root.
QtObject {
    signal messageTextSelected(var id)
    signal moveToMessage(var id)
    signal activateQuickBar(var model, bool show, point point)
    signal activateTextContextMenu(string url, point point)
    signal openUserCard(string userName, string displayName)
}
