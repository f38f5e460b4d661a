import QtQuick 2.12

// A dotted outline: along each edge dashes of 4 pixels with gaps of 2, the line twice the given
// width. A tentative event draws its border and its colour strip with it.
Canvas {
    id: dotted

    property color color: "black"
    property real lineWidth: 1
    readonly property real line: lineWidth * 2

    onColorChanged: requestPaint()
    onLineWidthChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        var context = getContext("2d")
        context.reset()
        context.fillStyle = dotted.color
        for (var x = 0; x < width; x += 6) {
            context.fillRect(x, 0, Math.min(4, width - x), line)
            context.fillRect(x, height - line, Math.min(4, width - x), line)
        }
        for (var y = 0; y < height; y += 6) {
            context.fillRect(0, y, line, Math.min(4, height - y))
            context.fillRect(width - line, y, line, Math.min(4, height - y))
        }
    }
}
