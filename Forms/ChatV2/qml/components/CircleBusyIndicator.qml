import QtQuick 2.15

// A turning tenth of a circle: activity, not progress.
Canvas {
    id: canvas
    property color primaryColor: "#C4C4C4"
    property color secondaryColor: "white"
    property real angle: 0
    width: 32
    height: 32
    onAngleChanged: requestPaint()
    onPaint: {
        var ctx = getContext("2d")
        ctx.reset()
        var r = Math.min(width, height) / 2 - 6
        ctx.lineWidth = 3
        ctx.strokeStyle = secondaryColor
        ctx.beginPath()
        ctx.arc(width / 2, height / 2, r, 0, 2 * Math.PI)
        ctx.stroke()
        ctx.strokeStyle = primaryColor
        ctx.beginPath()
        var start = -Math.PI / 2 + angle
        ctx.arc(width / 2, height / 2, r, start, start + Math.PI / 5)
        ctx.stroke()
    }
    NumberAnimation on angle {
        from: 0
        to: 2 * Math.PI
        duration: 2500
        loops: Animation.Infinite
        running: canvas.visible
    }
}
