import QtQuick 2.15
import QtGraphicalEffects 1.15
import Kestrune.ChatFeed 1.0

// A link preview: site name, title, description and picture, all plain text from the page.
Row {
    id: root
    objectName: "webSnippet"
    property var webSnippet: null
    readonly property bool valid: webSnippet !== null && webSnippet !== undefined && webSnippet.isValid()
    readonly property string imageUrl: valid && /^https?:\/\//i.test(webSnippet.image) ? webSnippet.image : ""
    // Shown once its picture has loaded or failed (a loader shows it by this, not by `visible`,
    // which also reads the loader's own visibility).
    readonly property bool ready: valid && (imageUrl === "" || picture.status === Image.Ready || picture.status === Image.Error)
    visible: ready
    width: 600
    spacing: 8
    Rectangle {
        width: 2
        height: column.height
        radius: 1
        color: ThemeManager.textMain
    }
    Column {
        id: column
        width: root.width - 10
        spacing: 2
        Text {
            objectName: "webSnippetSite"
            visible: text.length > 0
            width: parent.width
            text: root.valid ? root.webSnippet.siteName : ""
            textFormat: Text.PlainText
            font.family: "Open Sans"
            font.pixelSize: 12
            font.weight: Font.Medium
            color: ThemeManager.accent
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: $QmlConnector.openUrl(root.webSnippet.url)
            }
        }
        Text {
            objectName: "webSnippetTitle"
            visible: text.length > 0
            width: parent.width
            text: root.valid ? root.webSnippet.title : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: "Open Sans"
            font.pixelSize: 12
            font.weight: Font.Medium
            color: ThemeManager.textMain
        }
        Text {
            objectName: "webSnippetDescription"
            visible: text.length > 0
            width: parent.width
            text: root.valid ? root.webSnippet.description : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: "Open Sans"
            font.pixelSize: 12
            color: ThemeManager.textMain
        }
        Item { width: 1; height: picture.status === Image.Ready ? 10 : 0 }
        Item {
            width: picture.status === Image.Ready ? picture.paintedWidth : 0
            height: picture.status === Image.Ready ? picture.paintedHeight : 0
            Image {
                id: picture
                source: root.imageUrl
                sourceSize: Qt.size(324 * $DevicePixelRatio, 196 * $DevicePixelRatio)
                width: 324
                height: 196
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                visible: GraphicsInfo.api === GraphicsInfo.Software
            }
            OpacityMask {
                visible: GraphicsInfo.api !== GraphicsInfo.Software
                width: picture.paintedWidth
                height: picture.paintedHeight
                source: picture
                maskSource: Rectangle { width: picture.width; height: picture.height; radius: 4 }
            }
        }
    }
}
