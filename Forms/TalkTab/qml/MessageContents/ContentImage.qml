import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../Styles"

// The preview of a picture of the account's own storage (no other host is fetched).
Item {
    id: content
    property string messageText
    width: 200
    height: 200

    function deselectAll() {}

    Image {
        id: picture
        anchors.fill: parent
        asynchronous: true
        cache: true
        fillMode: Image.PreserveAspectCrop
        clip: true
        source: content.messageText
        visible: status === Image.Ready
        MouseArea {
            anchors.fill: parent
            onClicked: dialogWidget.startFileDownload(content.messageText)
        }
    }
    ProgressCircle {
        objectName: "loadingRing"
        anchors.centerIn: parent
        visible: picture.status === Image.Loading
        size: content.width / 2
        lineWidth: 4
        colorCircle: Style.accent
        arcBegin: 0
        arcEnd: 360 * picture.progress
        text: Math.round(picture.progress * 100) + "%"
        textColor: Style.textMain
    }
    Item {
        anchors.fill: parent
        visible: picture.status === Image.Error
        Text { anchors.centerIn: parent; text: "\uf05e"; font.family: "Font Awesome 6 Pro"; font.weight: Font.Black; font.pointSize: 100; color: "#ED2630"; textFormat: Text.PlainText }
        Text { anchors.centerIn: parent; text: "\uf03e"; font.family: "Font Awesome 6 Pro"; font.weight: Font.Black; font.pointSize: 50; color: "#ED2630"; textFormat: Text.PlainText }
        MouseArea {
            id: hover
            anchors.fill: parent
            hoverEnabled: true
        }
        ToolTip.visible: hover.containsMouse
        ToolTip.text: qsTr("Failed to fetch image preview")
    }
}
