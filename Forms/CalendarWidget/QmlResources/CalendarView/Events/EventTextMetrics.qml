import QtQuick 2.12

// An event's title word-wrapped by hand over at most maximumLines lines of lineWidth pixels in
// font: each line is the text that fits before the elision mark, cut back to its last space
// unless it ends a word (a line without a space keeps that text without the mark). lines holds the lines, rest what
// did not fit (empty when the whole title did). Recomputed whenever the text, the font, the
// width or the number of lines changes (see update()).
Item {
    id: wrapper

    property string text
    property alias font: metrics.font
    property real lineWidth: 0
    property int maximumLines: 1
    property var lines: []
    property string rest: ""
    readonly property bool complete: rest.length === 0

    visible: false

    function update() {
        var remaining = text
        var out = []
        while (remaining.length > 0 && out.length < maximumLines && lineWidth > 0) {
            metrics.text = remaining
            var elided = metrics.elidedText
            if (elided === remaining) {
                out.push(remaining)
                remaining = ""
                break
            }
            var cut = elided.charAt(elided.length - 1) === "\u2026" ? elided.substring(0, elided.length - 1) : elided
            // A cut that ends a word (a space follows it) keeps that word.
            var space = remaining.charAt(cut.length) === " " ? cut.length : cut.lastIndexOf(" ")
            var line = space > 0 ? cut.substring(0, space) : cut
            if (line.length === 0)
                break
            out.push(line)
            remaining = remaining.substring(line.length).replace(/^ +/, "")
        }
        lines = out
        rest = remaining
    }

    // Later in this turn, once: a shape changes its size, lines and text together, and its
    // size may be in the middle of its column's layout.
    onTextChanged: Qt.callLater(update)
    onLineWidthChanged: Qt.callLater(update)
    onMaximumLinesChanged: Qt.callLater(update)
    onFontChanged: Qt.callLater(update)
    Component.onCompleted: update()

    TextMetrics {
        id: metrics
        elide: Text.ElideRight
        elideWidth: wrapper.lineWidth
    }
}
