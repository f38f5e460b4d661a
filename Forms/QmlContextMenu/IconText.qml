import QtQuick 2.15

// A glyph of the icon font.
Text {
    property int code: 0
    property bool bold: false
    property bool medium: false
    text: code > 0 ? String.fromCodePoint(code) : ""
    font.family: "Font Awesome 6 Pro"
    // Solid unless the view was told that the embedded font has a light style.
    font.weight: typeof $IconFontSolidOnly === "undefined" || $IconFontSolidOnly ? Font.Black
                 : bold ? Font.Bold : (medium ? Font.Medium : Font.Light)
    font.pixelSize: 16
    textFormat: Text.PlainText
    verticalAlignment: Text.AlignVCenter
    horizontalAlignment: Text.AlignHCenter
}
