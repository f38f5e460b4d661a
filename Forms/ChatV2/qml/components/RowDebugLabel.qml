import QtQuick 2.15

// The debug build's label at a message's right edge: its id and row, green while fully visible.
Text {
    property var row
    anchors.right: parent.right
    z: 2
    // Our own fixed markup around two numbers.
    textFormat: Text.StyledText
    text: "id: <b>" + Number(row.messageId) + "</b>, index: <b>" + Number(row.rowIndex) + "</b>"
    font.pixelSize: 12
    color: row.fullyVisible ? "green" : "red"
}
