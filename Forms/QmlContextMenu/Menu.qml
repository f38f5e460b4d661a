import QtQuick 2.15
import QtQuick.Controls 2.15 as Controls
import QtGraphicalEffects 1.15

// A themed pop-up menu, sized to its widest visible item, between minWidth and maxWidth pixels.
Controls.Menu {
    id: menu
    property int minWidth: 186
    property int maxWidth: 324
    closePolicy: Controls.Popup.CloseOnPressOutside | Controls.Popup.CloseOnReleaseOutside | Controls.Popup.CloseOnEscape
    topPadding: 8
    bottomPadding: 8
    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 100 } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 100 } }
    background: Rectangle {
        implicitWidth: menu.minWidth
        color: MenuTheme.backgroundMedium
        border.color: MenuTheme.foregroundLine
        radius: 8
        // Shader effects need a graphics API; the software renderer draws the plain frame.
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: DropShadow {
            verticalOffset: 4
            radius: 12
            samples: 20
            color: Qt.rgba(0, 0, 0, 0.15)
        }
    }

    function fitWidth() {
        var widest = 0
        var padding = 0
        for (var i = 0; i < count; ++i) {
            var item = itemAt(i)
            if (!item || !item.visible)
                continue
            if (item.contentItem)
                widest = Math.max(widest, item.contentItem.implicitWidth)
            padding = Math.max(padding, item.leftPadding + item.rightPadding)
        }
        width = Math.max(minWidth, Math.min(maxWidth, widest + padding + 2))
    }
    onAboutToShow: fitWidth()
}
