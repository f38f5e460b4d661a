import QtQuick 2.15
import "../../Styles"
import "../MessageHelper.js" as Helper

// The position of a playing sound, or its length while it is at its start.
Text {
    id: time
    property real position: 0
    property real duration: 0
    width: duration >= 3600000 ? 60 : 40
    textFormat: Text.PlainText
    font.family: "Open Sans"
    font.pixelSize: 14
    color: position > 0 ? Style.textMain : Style.textAlt
    text: Helper.audioTime(position > 0 ? position : duration, duration)
}
