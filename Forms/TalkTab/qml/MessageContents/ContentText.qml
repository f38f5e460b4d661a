import QtQuick 2.15
import "../../Styles"

// A message's text with the reply quote it starts with, and the selection of a search hit.
Column {
    id: content
    property real maxWidth: 300
    property string messageText
    property var converter
    property int searchStartIndex: 0
    property int searchEndIndex: 0
    signal selectedText()

    readonly property var noQuote: ["", "", ""]
    readonly property var quote: dialogWidget ? dialogWidget.findQuote(messageText) : noQuote
    readonly property bool hasQuote: quote[0].length > 0
    readonly property string rest: hasQuote ? messageText.replace(quote[0], "") : messageText
    readonly property Item quoteBlock: quoteLoader.item

    function activate(link) {
        if (dialogWidget.isStorageFileLink(link))
            dialogWidget.startFileDownload(link)
        else
            dialogWidget.openLink(link)
    }
    function deselectQuote() {
        if (quoteBlock)
            quoteBlock.deselect()
    }
    function deselectAll() {
        message.deselect()
        deselectQuote()
    }
    function selectSearchText() {
        var s = searchStartIndex, e = searchEndIndex
        if (s === 0 && e === 0) {
            deselectAll()
            return
        }
        var l0 = quote[0].length
        if (!hasQuote || !quoteBlock) {
            deselectQuote()
            message.select(s, e)
        } else if (s > l0) {
            deselectQuote()
            message.select(s - l0 - 1, e - l0 - 1)
        } else if (s > quote[1].length) {
            message.deselect()
            var k = quote[0].substring(0, s).split("\n>").length - 1
            quoteBlock.selectText(s - (l0 - quote[2].length) - k, e - (l0 - quote[2].length) - k)
        } else {
            message.deselect()
            quoteBlock.selectSender(s - 1, e - 1)
        }
    }
    onSearchStartIndexChanged: selectSearchText()
    onSearchEndIndexChanged: selectSearchText()
    Component.onCompleted: selectSearchText()

    width: Math.min(Math.max(message.implicitWidth, quoteBlock ? quoteBlock.implicitWidth : 0), maxWidth)

    // Made for the notes that start with a quote only.
    Loader {
        id: quoteLoader
        active: content.hasQuote
        sourceComponent: Component {
            MessageQuote {
                maxWidth: content.maxWidth
                header: content.converter(content.quote[1])
                quoted: content.converter(content.quote[2].replace(/^>/gm, ""))
                onActivated: content.activate(link)
                onSelectionMade: { message.deselect(); content.selectedText() }
            }
        }
    }

    TextEdit {
        id: message
        objectName: "messageText"
        width: Math.min(implicitWidth, content.maxWidth)
        readOnly: true
        selectByMouse: true
        mouseSelectionMode: TextEdit.SelectCharacters
        // Kept while the row becomes current (the list then focuses the row): a drag began
        // its selection anew from where the pointer was when the first character got selected.
        persistentSelection: true
        textFormat: TextEdit.RichText
        wrapMode: TextEdit.Wrap
        color: Style.textMain
        selectionColor: Style.accent50
        font.family: "Open Sans"
        font.pixelSize: 14
        text: content.converter(content.rest)
        onLinkActivated: content.activate(link)
        onSelectedTextChanged: if (selectedText.length > 0) { content.deselectQuote(); content.selectedText() }
    }
}
