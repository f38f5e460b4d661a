import QtQuick 2.15
import "../../Styles"

// The seek bar of an audio row: the track, the played part and a handle that can be dragged.
Item {
    id: seek
    property real position: 0
    property real duration: 0
    signal seekRequested(real position)
    readonly property real fraction: duration > 0 ? Math.min(1, position / duration) : 0

    Rectangle {
        id: track
        width: parent.width
        height: 2
        anchors.verticalCenter: parent.verticalCenter
        color: Style.accent20
    }
    Rectangle {
        objectName: "seekProgress"
        width: handleArea.drag.active ? handle.x : track.width * seek.fraction
        height: 2
        anchors.verticalCenter: parent.verticalCenter
        color: Style.accent
    }
    Rectangle {
        id: handle
        objectName: "seekHandle"
        width: 2
        height: 14
        anchors.verticalCenter: parent.verticalCenter
        color: Style.accent
        Binding on x {
            when: !handleArea.drag.active
            value: track.width * seek.fraction
        }
    }
    MouseArea {
        id: trackArea
        anchors.fill: parent
        anchors.topMargin: -6
        anchors.bottomMargin: -6
        onPressed: {
            if (!handleArea.drag.active && seek.duration > 0 && track.width > 0)
                seek.seekRequested(Math.max(0, Math.min(track.width, mouse.x)) * seek.duration / track.width)
        }
    }
    MouseArea {
        id: handleArea
        x: handle.x - 6
        width: 14
        height: parent.height + 12
        anchors.verticalCenter: parent.verticalCenter
        drag.target: handle
        drag.axis: Drag.XAxis
        drag.minimumX: 0
        drag.maximumX: track.width
        function send() {
            if (seek.duration > 0 && track.width > 0)
                seek.seekRequested(handle.x * seek.duration / track.width)
        }
        onReleased: send()
        onCanceled: send()
        Timer {
            interval: 300
            repeat: true
            running: handleArea.drag.active
            onTriggered: handleArea.send()
        }
    }
}
