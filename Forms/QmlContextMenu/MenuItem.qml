import QtQuick 2.15
import QtQuick.Controls 2.15 as Controls

// An entry of a Menu, 32 pixels high, present only while displayble: glyph, text and shown shortcut.
Controls.MenuItem {
    id: item
    property bool displayble: false
    property string shortcutText
    property int iconCode: 0
    property color iconColor: MenuTheme.textAlt
    visible: displayble
    enabled: displayble
    height: displayble ? 32 : 0
    leftPadding: 10
    rightPadding: 16
    background: Rectangle {
        x: 1
        width: item.width - 2
        color: item.pressed ? MenuTheme.accent : item.hovered ? MenuTheme.accent30 : "transparent"
    }
    contentItem: Row {
        spacing: 0
        IconText {
            width: 28
            height: 28
            code: item.iconCode
            color: item.pressed ? MenuTheme.foregroundSelected : item.iconColor
        }
        Item { width: 4; height: 1 }
        Text {
            height: 28
            verticalAlignment: Text.AlignVCenter
            text: item.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: "Open Sans"
            font.pixelSize: 13
            color: item.pressed ? MenuTheme.foregroundSelected : item.enabled ? MenuTheme.textMain : MenuTheme.textAltTretiary
        }
        Item { width: item.shortcutText.length > 0 ? 24 : 0; height: 1 }
        Text {
            visible: item.shortcutText.length > 0
            height: 28
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignRight
            text: item.shortcutText
            textFormat: Text.PlainText
            font.family: "Open Sans"
            font.pixelSize: 12
            color: item.pressed ? MenuTheme.foregroundSelected : item.enabled ? MenuTheme.textAltSecondary : MenuTheme.textAltTretiary
        }
    }
}
