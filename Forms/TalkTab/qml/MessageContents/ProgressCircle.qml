import QtQuick 2.15

// A ring (or a pie) from arcBegin to arcEnd degrees, clockwise from the top, with a caption in
// its centre; changes of the arc are animated.
Item {
    id: circle
    property int size: 200
    property real arcBegin: 0
    property real arcEnd: 270
    property real arcOffset: 0
    property bool isPie: false
    property bool showBackground: false
    property real lineWidth: 20
    property color colorCircle: "#CC3333"
    property color colorBackground: "#779933"
    property alias text: caption.text
    property alias textColor: caption.color
    width: size
    height: size

    Behavior on arcBegin { NumberAnimation { duration: 200; easing.type: Easing.InOutCubic } }
    Behavior on arcEnd { NumberAnimation { duration: 200; easing.type: Easing.InOutCubic } }
    onArcBeginChanged: canvas.requestPaint()
    onArcEndChanged: canvas.requestPaint()

    Canvas {
        id: canvas
        anchors.fill: parent
        rotation: -90 + circle.arcOffset
        onPaint: {
            var ctx = getContext("2d")
            var x = width / 2
            var y = height / 2
            var start = Math.PI * (circle.arcBegin / 180)
            var end = Math.PI * (circle.arcEnd / 180)
            ctx.reset()
            if (circle.isPie) {
                if (circle.showBackground) {
                    ctx.beginPath()
                    ctx.fillStyle = circle.colorBackground
                    ctx.moveTo(x, y)
                    ctx.arc(x, y, width / 2, 0, Math.PI * 2, false)
                    ctx.lineTo(x, y)
                    ctx.fill()
                }
                ctx.beginPath()
                ctx.fillStyle = circle.colorCircle
                ctx.moveTo(x, y)
                ctx.arc(x, y, width / 2, start, end, false)
                ctx.lineTo(x, y)
                ctx.fill()
            } else {
                var radius = circle.size / 2 - circle.lineWidth / 2
                if (circle.showBackground) {
                    ctx.beginPath()
                    ctx.arc(x, y, radius, 0, Math.PI * 2, false)
                    ctx.lineWidth = circle.lineWidth
                    ctx.strokeStyle = circle.colorBackground
                    ctx.stroke()
                }
                ctx.beginPath()
                ctx.arc(x, y, radius, start, end, false)
                ctx.lineWidth = circle.lineWidth
                ctx.strokeStyle = circle.colorCircle
                ctx.stroke()
            }
        }
    }
    Text {
        id: caption
        anchors.centerIn: parent
        textFormat: Text.PlainText
    }
}
