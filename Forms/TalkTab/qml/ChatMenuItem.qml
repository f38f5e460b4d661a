import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Styles"

MenuItem {
    id: item
    height: 30
    leftPadding: 12
    contentItem: Text {
        textFormat: Text.PlainText
        text: item.text
        font.family: "Open Sans"
        font.pixelSize: 12
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: item.enabled ? Style.textMain : Style.textAlt20
    }
    background: Rectangle { color: item.hovered ? Style.accent20 : "transparent" }
}
