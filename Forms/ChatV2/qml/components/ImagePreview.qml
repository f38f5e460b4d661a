import QtQuick 2.15
import QtGraphicalEffects 1.15
import Kestrune.ChatFeed 1.0
import "../utils/Layout.js" as Layout
import "qrc:/Forms/QmlContextMenu"

// One picture: a placeholder of its expected size until it has loaded, then the picture
// scaled down into its box with rounded corners. A preview that cannot be had (a thumbnail
// the server does not answer) is loaded from the whole file (fileUrl); when neither comes,
// the placeholder says that the picture is unavailable.
Rectangle {
    id: root
    property url url
    property url fileUrl
    // The address being loaded: the preview's, then the whole file's once the preview failed.
    property url shownUrl: url
    onUrlChanged: shownUrl = url
    readonly property bool onWholeFile: String(shownUrl) === String(fileUrl) || String(fileUrl) === ""
    readonly property bool unavailable: image.status === Image.Error && onWholeFile
    property var resolution
    property size boxSize: Qt.size(440, 440)
    property var fixedSize: null
    property int cornerRadius: 4
    readonly property bool unknown: !resolution || resolution.width < 0 || (resolution.width < 24 && resolution.height < 24)
    readonly property var expected: fixedSize ? fixedSize
                                    : unknown ? { width: boxSize.width, height: boxSize.height }
                                              : Layout.scaleDown({ width: resolution.width, height: resolution.height },
                                                                 { width: boxSize.width, height: boxSize.height })
    width: Math.round(image.status === Image.Ready && !fixedSize ? painted.width : expected.width)
    height: Math.round(image.status === Image.Ready && !fixedSize ? painted.height : expected.height)
    radius: cornerRadius
    color: image.status === Image.Ready ? "transparent" : ThemeManager.textAlt20
    readonly property var painted: Layout.scaleDown({ width: image.implicitWidth / $DevicePixelRatio,
                                                        height: image.implicitHeight / $DevicePixelRatio },
                                                      { width: boxSize.width, height: boxSize.height })

    Image {
        id: image
        anchors.fill: parent
        source: root.shownUrl
        sourceSize: Qt.size(root.boxSize.width >= 100000 ? 0 : root.boxSize.width * $DevicePixelRatio,
                            root.boxSize.height >= 100000 ? 0 : root.boxSize.height * $DevicePixelRatio)
        autoTransform: true
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        opacity: 0
        // Rounded through a shader where there is a graphics API; square in software.
        visible: GraphicsInfo.api === GraphicsInfo.Software
        property bool wasLoading: false
        onStatusChanged: {
            if (status === Image.Error && !root.onWholeFile) {
                root.shownUrl = root.fileUrl
                return
            }
            if (status === Image.Loading)
                wasLoading = true
            if (status === Image.Ready) {
                if (wasLoading)
                    fadeIn.start()
                else
                    opacity = 1
            }
        }
        NumberAnimation on opacity {
            id: fadeIn
            running: false
            to: 1
            duration: 250
        }
    }
    OpacityMask {
        visible: GraphicsInfo.api !== GraphicsInfo.Software
        anchors.fill: image
        source: image
        opacity: image.opacity
        maskSource: Rectangle {
            width: image.width
            height: image.height
            radius: root.cornerRadius
        }
    }
    Column {
        objectName: "previewUnavailable"
        visible: root.unavailable
        anchors.centerIn: parent
        width: parent.width - 16
        spacing: 4
        IconText {
            anchors.horizontalCenter: parent.horizontalCenter
            code: 0xF03E
            color: ThemeManager.textAlt
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: ThemeManager.textAlt
            text: qsTr("Picture unavailable")
        }
    }
}
