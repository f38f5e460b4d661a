import QtQuick 2.15
import QtMultimedia 5.15
import Kestrune.Multimedia 1.0
import Kestrune.ChatFeed 1.0
import "../utils/Layout.js" as Layout
import "qrc:/Forms/QmlContextMenu"

// A video that plays in place, muted and looping; a click toggles it.
Rectangle {
    id: root
    objectName: "videoPlayer"
    property var messageId: -1
    property string fileId
    property url url
    property bool userPaused: false
    readonly property bool failed: video.error !== MediaPlayer.NoError || media.status === MediaFile.Error
    width: 440
    height: 280
    radius: 4
    color: "#4A484B"

    // Played from a file fetched over the client's own verified connection: the player's
    // network stack does not trust what the client's connection trusts.
    MediaFile {
        id: media
        source: root.url
        Component.onCompleted: fetch()
        onStatusChanged: if (status === MediaFile.Error) console.warn("video of message", root.messageId, "could not be fetched")
    }
    // Muted, the pictures alone are decoded: a sound stream nobody hears would lend the
    // player its clock, and PulseAudio's at times stands still after a pause or a loop,
    // leaving the first picture and 00:00 while the video says it plays. Sound on, the
    // whole file plays on from where the pictures were.
    property int resumeAt: -1
    property bool resumeLoading: false
    property bool reopening: false
    // Opens the source anew and plays it from @p at (milliseconds), paused again when the user
    // had paused it.
    function reopen(at) {
        root.resumeAt = at
        root.resumeLoading = false
        root.reopening = true
        root.reopening = false
    }
    Video {
        id: video
        anchors.fill: parent
        source: root.reopening || media.status !== MediaFile.Ready ? "" : muted ? media.pictureOnlyUrl : media.localUrl
        onMutedChanged: {
            root.resumeAt = position
            root.resumeLoading = false
        }
        onStatusChanged: {
            // The old source's last status may still arrive: the new one is there once it has
            // been loading.
            if (root.resumeAt >= 0 && status === MediaPlayer.Loading)
                root.resumeLoading = true
            if (root.resumeLoading && (status === MediaPlayer.Loaded || status === MediaPlayer.Buffered)) {
                var at = root.resumeAt
                root.resumeAt = -1
                root.resumeLoading = false
                if (at > 0)
                    seek(at)
                if (root.userPaused)
                    pause()
            }
        }
        muted: true
        volume: 0.7
        notifyInterval: 25
        autoPlay: true
        loops: MediaPlayer.Infinite
        // The error text may name the address, which carries the session id: only the code is logged.
        onErrorChanged: if (error !== MediaPlayer.NoError) console.warn("video of message", root.messageId, "failed with error", error)
    }
    // A time that stands still while the video plays opens the source anew where it stood.
    // With the sound on, the player takes PulseAudio's clock, and a stream that had been
    // paused (the window losing focus pauses it) or started near the end of the file at times
    // stands still there: the player neither ends nor loops and sits on one picture (or at
    // 00:00) while it says it plays. Near the end it starts over, as the loop would have.
    Timer {
        id: stallWatch
        objectName: "stallWatch"
        interval: 500
        repeat: true
        running: video.playbackState === MediaPlayer.PlayingState && root.resumeAt < 0 && !root.failed
        property int last: -1
        property int still: 0
        onRunningChanged: {
            last = -1
            still = 0
        }
        onTriggered: {
            if (video.position !== last) {
                last = video.position
                still = 0
                return
            }
            if (++still < 3)
                return
            var at = video.duration - last < 500 ? 0 : last
            console.info("video of message", root.messageId, "stood still while playing; opened anew at", at)
            root.reopen(at)
        }
    }
    Connections {
        target: Qt.application
        function onStateChanged() {
            if (root.userPaused || root.failed)
                return
            if (Qt.application.state === Qt.ApplicationActive)
                video.play()
            else
                video.pause()
        }
    }
    function toggle() {
        if (video.playbackState === MediaPlayer.PlayingState) {
            root.userPaused = true
            video.pause()
        } else {
            root.userPaused = false
            video.play()
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.toggle()
    }
    Rectangle {
        objectName: "videoError"
        visible: root.failed
        width: parent.width
        height: errorRow.implicitHeight + 16
        color: Qt.rgba(0, 0, 0, 0.6)
        Row {
            id: errorRow
            x: 8
            y: 8
            width: parent.width - 16
            spacing: 8
            IconText {
                code: 0xF071
                bold: true
                color: ThemeManager.warning
            }
            Text {
                width: parent.width - 32
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                font.pixelSize: 14
                color: ThemeManager.foregroundSelected
                text: qsTr("Video playback failed. If this is not a network issue, please check if your system has sufficient video codecs installed.")
            }
        }
    }
    Rectangle {
        id: controls
        objectName: "videoControls"
        visible: !root.failed && (area.containsMouse || controlsArea.containsMouse || volumeButton.hovered)
        anchors.bottom: parent.bottom
        width: parent.width
        height: 36
        radius: 4
        color: Qt.rgba(0, 0, 0, 0.6)
        MouseArea {
            id: controlsArea
            anchors.fill: parent
            hoverEnabled: true
        }
        Row {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 8
            spacing: 8
            IconText {
                width: 28
                height: 36
                bold: true
                code: video.playbackState === MediaPlayer.PlayingState ? 0xF04C : 0xF04B
                color: ThemeManager.foregroundSelected
                MouseArea { anchors.fill: parent; onClicked: root.toggle() }
            }
            Text {
                height: 36
                verticalAlignment: Text.AlignVCenter
                text: Layout.videoTime(video.position)
                textFormat: Text.PlainText
                color: ThemeManager.foregroundSelected
                font.pixelSize: 12
            }
            Item {
                id: bar
                width: controls.width - 4 - 8 - 28 - 28 - 2 * 50 - 5 * 8
                height: 36
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    height: 4
                    radius: 2
                    color: ThemeManager.foregroundSelected30
                    Rectangle {
                        width: video.duration > 0 ? parent.width * video.position / video.duration : 0
                        height: 4
                        radius: 2
                        color: ThemeManager.foregroundSelected
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    preventStealing: true
                    function at(x) { return Math.max(0, Math.min(bar.width, x)) * video.duration / bar.width }
                    onPressed: { video.pause(); video.seek(at(mouse.x)) }
                    onPositionChanged: if (pressed) video.seek(at(mouse.x))
                    onReleased: { video.seek(at(mouse.x)); if (!root.userPaused) video.play() }
                }
            }
            Text {
                height: 36
                verticalAlignment: Text.AlignVCenter
                text: Layout.videoTime(video.duration)
                textFormat: Text.PlainText
                color: ThemeManager.foregroundSelected
                font.pixelSize: 12
            }
            Item {
                id: volumeButton
                objectName: "volumeButton"
                width: 28
                height: 36
                property bool hovered: volumeArea.containsMouse || panelArea.containsMouse || hideTimer.running
                IconText {
                    anchors.fill: parent
                    bold: true
                    code: video.muted ? 0xF6A9 : video.volume > 0.5 ? 0xF028 : 0xF027 // "volume-high": the free font has no U+F6A8
                    color: ThemeManager.foregroundSelected
                }
                MouseArea {
                    id: volumeArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: video.muted = !video.muted
                    onExited: hideTimer.restart()
                }
                Timer { id: hideTimer; interval: 500 }
                Rectangle {
                    objectName: "volumePanel"
                    visible: volumeArea.containsMouse || panelArea.containsMouse || hideTimer.running
                    width: 28
                    height: 114
                    y: -height - 8
                    radius: 4
                    color: Qt.rgba(0, 0, 0, 0.6)
                    MouseArea {
                        id: panelArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onExited: hideTimer.restart()
                        function set(y) {
                            var level = Math.round(100 * (1 - Math.max(0, Math.min(90, y - 12)) / 90))
                            video.muted = false
                            video.volume = level / 100
                        }
                        onPressed: set(mouse.y)
                        onPositionChanged: if (pressed) set(mouse.y)
                    }
                    Rectangle {
                        x: 12
                        y: 12
                        width: 4
                        height: 90
                        radius: 2
                        color: ThemeManager.foregroundSelected30
                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: 4
                            radius: 2
                            height: video.muted ? 0 : parent.height * video.volume
                            color: ThemeManager.foregroundSelected
                        }
                    }
                }
            }
        }
    }
}
