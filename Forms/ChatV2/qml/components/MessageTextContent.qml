import QtQuick 2.15
import Kestrune.ChatFeed 1.0

// A message's text: read-only rich text (already escaped by the model), selectable; links
// open through the connector. A right click on a link opens the link menu through the feed (the
// edit passes right clicks on), which asks the row for the link under the click; the pointing
// hand over links comes from an area made when the message is first hovered.
TextEdit {
    id: edit
    objectName: "messageText"
    property var messageId: -1
    // The rich text shown. It reaches the edit once the edit is complete, and so as wide as its
    // row: given before, the document is laid out at no width first (a line for every letter),
    // then again at its width. A column holding the edit has placed its items by then: it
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
    color: ThemeManager.textMain
    // Shown even when empty, as before: the visibility used to read `text`, which for rich text
    // is the document written out as HTML (never empty) and cost that writing at every read.

    property Item linkPointer: null
    function pointerOver() {
        if (linkPointer)
            return
        var component = Qt.createComponent("TextLinkPointer.qml")
        linkPointer = component.createObject(edit)
        if (!linkPointer)
            console.warn(component.errorString())
    }

    onLinkActivated: $QmlConnector.openUrl(link)
    // The feed keeps one text selection: the signaller puts out the text holding it when
    // another message's text is selected (it knows that text, no text listens for it).
    onSelectedTextChanged: {
        if (selectedText.length > 0) {
            // The selection's colours, given when a text is first selected (most never are).
            if (selectionColor !== ThemeManager.accent30) {
                selectionColor = ThemeManager.accent30
                selectedTextColor = ThemeManager.textMain
            }
            $Signaller.messageTextSelected(messageId)
            $Signaller.selectionHolder = edit
            $QmlConnector.setSelectedText(messageId, selectedText)
        } else if ($QmlConnector.selectedTextId() === messageId) {
            $QmlConnector.setSelectedText(-1, "")
        }
    }
}
