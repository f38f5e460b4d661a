import QtQuick 2.15
import "../../Styles"

// The quote a reply starts with: a bar, the quoted sender and time, the quoted text.
Row {
    id: quote
    property real maxWidth: 300
    property string header
    property string quoted
    signal activated(string link)
    signal selectionMade()
    spacing: 8
    bottomPadding: 4

    function deselect() { senderField.deselect(); textField.deselect() }
    function selectSender(s, e) { textField.deselect(); senderField.select(s, e) }
    function selectText(s, e) { senderField.deselect(); textField.select(s, e) }

    Rectangle {
        width: 3
        height: fields.height
        radius: 4
        color: Style.accent
    }
    Column {
        id: fields
        TextEdit {
            id: senderField
            objectName: "quoteSender"
            width: Math.min(implicitWidth, quote.maxWidth - 11)
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.RichText
            wrapMode: TextEdit.Wrap
            font.family: "Open Sans"
            font.pixelSize: 12
            color: Style.link
            selectionColor: Style.accent50
            persistentSelection: true
            text: quote.header
            onSelectedTextChanged: if (selectedText.length > 0) { textField.deselect(); quote.selectionMade() }
        }
        TextEdit {
            id: textField
            objectName: "quoteText"
            width: Math.min(implicitWidth, quote.maxWidth - 11)
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.RichText
            wrapMode: TextEdit.Wrap
            font.family: "Open Sans"
            font.pixelSize: 12
            color: Style.textAlt
            selectionColor: Style.accent50
            persistentSelection: true
            text: quote.quoted
            onLinkActivated: quote.activated(link)
            onSelectedTextChanged: if (selectedText.length > 0) { senderField.deselect(); quote.selectionMade() }
        }
    }
}
