import QtQuick 2.15
import QtGraphicalEffects 1.15
import Kestrune.ChatFeed 1.0

// A service sentence (rich text built and escaped by the model), with the group photo it set.
Item {
    id: root
    objectName: "serviceMessage"
    // The row's data (its model object).
    property var rowModel
    readonly property var messageId: rowModel.id
    readonly property var attachmentModel: rowModel.attachmentModel || null
    readonly property string content: rowModel.content
    implicitHeight: column.height + 8
    height: implicitHeight
    Column {
        id: column
        y: 4
        width: root.width * 0.9
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 8
        Text {
            width: parent.width
            text: root.content
            textFormat: Text.RichText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.family: "Open Sans"
            font.pixelSize: 12
            color: ThemeManager.textAlt
            onLinkActivated: {
                console.log("Clicked on", link)
                $QmlConnector.openUrl(link)
            }
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.NoButton
                cursorShape: parent.hoveredLink ? Qt.PointingHandCursor : Qt.ArrowCursor
            }
        }
        Rectangle {
            visible: root.attachmentModel !== null
            width: 116
            height: 116
            radius: 12
            color: ThemeManager.textAlt10
            anchors.horizontalCenter: parent.horizontalCenter
            Repeater {
                model: root.attachmentModel ? root.attachmentModel.imageModel() : null
                Item {
                    anchors.fill: parent
                    Image {
                        id: photo
                        anchors.fill: parent
                        source: model.url
                        sourceSize: Qt.size(116 * $DevicePixelRatio, 116 * $DevicePixelRatio)
                        fillMode: Image.PreserveAspectCrop
                        visible: GraphicsInfo.api === GraphicsInfo.Software
                    }
                    OpacityMask {
                        visible: GraphicsInfo.api !== GraphicsInfo.Software
                        anchors.fill: parent
                        source: photo
                        maskSource: Rectangle { width: 116; height: 116; radius: 12 }
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: $QmlConnector.previewImage(root.messageId, model.source)
                    }
                }
            }
        }
    }
}
