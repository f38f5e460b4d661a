import QtQuick 2.15

// The day of the notes below it, above the first note of each day; no height while hidden.
Text {
    property bool shown: false
    height: shown ? 28 : 0
    visible: shown
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    textFormat: Text.PlainText
    font.pixelSize: 12
    font.weight: Font.Medium
}
