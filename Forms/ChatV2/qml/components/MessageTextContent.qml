import QtQuick 2.15
import "../utils"

// A message's text: read-only rich text (already escaped by the model), selectable; links
// open through the connector, and a right click on a link opens the link menu.
TextEdit {
    id: edit
    objectName: "messageText"
    property var messageId: -1
    property color textColor: ThemeManager.textMain
    // The rich text shown. It reaches the edit once the edit is complete, and so as wide as its
    // row: given before, the document is laid out at no width first (a line for every letter),
    // then again at its width. The column holding the edit has placed its items by then: it
    // places them again at once, so that the row is as tall as its text when the list sees it.
    property string content
    property bool completed: false
    text: completed ? content : ""
    Component.onCompleted: {
        completed = true
        if (parent && parent.forceLayout)
            parent.forceLayout()
    }
    readOnly: true
    selectByMouse: true
    selectByKeyboard: true
    persistentSelection: true
    textFormat: TextEdit.RichText
    wrapMode: TextEdit.WrapAtWordBoundaryOrAnywhere
    font.family: "Open Sans"
    font.pixelSize: 14
    font.letterSpacing: -0.3
    color: textColor
    selectionColor: ThemeManager.accent30
    selectedTextColor: ThemeManager.textMain
    // Shown even when empty, as before: the visibility used to read `text`, which for rich text
    // is the document written out as HTML (never empty) and cost that writing at every read.

    onLinkActivated: $QmlConnector.openUrl(link)
    // The feed keeps one text selection: the signaller puts out the text holding it when
    // another message's text is selected (it knows that text, no text listens for it).
    onSelectedTextChanged: {
        if (selectedText.length > 0) {
            $Signaller.messageTextSelected(messageId)
            $Signaller.selectionHolder = edit
            $QmlConnector.setSelectedText(messageId, selectedText)
        } else if ($QmlConnector.selectedTextId() === messageId) {
            $QmlConnector.setSelectedText(-1, "")
        }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        cursorShape: edit.linkAt(mouseX, mouseY) ? Qt.PointingHandCursor : Qt.IBeamCursor
        hoverEnabled: true
        onPressed: {
            var link = edit.linkAt(mouse.x, mouse.y)
            if (link) {
                $Signaller.activateTextContextMenu(link, edit.mapToGlobal(mouse.x, mouse.y))
            } else {
                mouse.accepted = false
            }
        }
    }
}
