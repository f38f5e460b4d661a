import QtQuick 2.15
import "../utils/Layout.js" as Layout

// A row of picture previews as many as fit; the last shown one counts those left out.
Item {
    id: root
    objectName: "imageGallery"
    property var messageId: -1
    property var model: null
    property var sizes: []
    property int visibleCount: 0
    readonly property int count: sizes.length
    implicitHeight: row.implicitHeight
    height: implicitHeight

    function refresh() {
        sizes = model ? model.imageSizes().map(function (s) { return { width: s.width, height: s.height } }) : []
        visibleCount = Layout.visibleCount(sizes, width)
    }
    onModelChanged: refresh()
    onWidthChanged: visibleCount = Layout.visibleCount(sizes, width)

    Row {
        id: row
        spacing: 2
        Repeater {
            model: root.model
            ImagePreview {
                objectName: "galleryPreview"
                visible: index <= root.visibleCount
                url: model.url
                fileUrl: model.fileUrl
                resolution: model.resolution
                readonly property var box: Layout.previewBox(root.sizes, index)
                boxSize: Qt.size(box.width === 0 ? 100000 : box.width, box.height === 0 ? 100000 : box.height)
                fixedSize: index < root.sizes.length ? Layout.previewSize(root.sizes, index) : null
                Rectangle {
                    objectName: "galleryMore"
                    anchors.fill: parent
                    visible: index === root.visibleCount && root.count > root.visibleCount + 1
                    color: Qt.rgba(0, 0, 0, 0.5)
                    radius: 4
                    Text {
                        objectName: "galleryMoreText"
                        anchors.centerIn: parent
                        text: "+" + (root.count - root.visibleCount - 1)
                        textFormat: Text.PlainText
                        color: "white"
                        font.family: "Open Sans"
                        font.pixelSize: 18
                        font.weight: Font.Medium
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        if (mouse.button === Qt.RightButton) {
                            if (typeof feedRoot !== "undefined")
                                feedRoot.openImageCtxMenu(mapToGlobal(mouse.x, mouse.y), model.source)
                        } else {
                            $QmlConnector.previewImage(root.messageId, model.source)
                        }
                    }
                }
            }
        }
    }
}
