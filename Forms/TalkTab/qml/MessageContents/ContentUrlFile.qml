import QtQuick 2.15
import "../../Styles"

// A link to a file of the account's storage: its type icon and its name.
Row {
    id: content
    property real maxWidth: 355
    property string messageText
    property var converter
    spacing: 4
    height: Math.max(icon.height, name.height, 24)

    function deselectAll() { name.deselect() }

    Image {
        id: icon
        anchors.verticalCenter: parent.verticalCenter
        asynchronous: true
        source: "image://fileFormat/" + encodeURIComponent(content.messageText)
        fillMode: Image.PreserveAspectFit
        MouseArea {
            anchors.fill: parent
            onClicked: dialogWidget.startFileDownload(content.messageText)
        }
    }
    TextEdit {
        id: name
        objectName: "fileName"
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, content.maxWidth - icon.width - 4)
        readOnly: true
        selectByMouse: true
        textFormat: TextEdit.RichText
        wrapMode: TextEdit.Wrap
        font.family: "Open Sans"
        font.pixelSize: 14
        color: Style.textAlt
        text: content.converter(content.messageText)
        onLinkActivated: dialogWidget.startFileDownload(content.messageText)
    }
}
