import QtQuick 2.15
import Kestrune.Multimedia 1.0
import QtMultimedia 5.15
import Kestrune.ChatFeed 1.0
import "../utils/Layout.js" as Layout
import "qrc:/Forms/QmlContextMenu"

// A voice message or audio file row on the shared player: it reflects the player only while
// the player holds this row's source; otherwise its time is the sound's length where a file on
// this machine tells it (the row's "duration", or the file fetched at its first play), else
// "00:00".
Item {
    id: root
    objectName: "audioRow"
    property string name
    property url url
    /// The sound's length in milliseconds; 0 when unknown.
    property real duration: 0
    property color color
    property int iconCode: 0
    readonly property alias player: player
    readonly property bool playing: player.playbackState === MediaPlayer.PlayingState
    readonly property bool active: player.playbackState !== MediaPlayer.StoppedState
    width: 296
    height: 48

    // Played from a file fetched over the client's own verified connection (on the first play):
    // the player's network stack does not trust what the client's connection trusts.
    MediaFile {
        id: media
        source: root.url
        onStatusChanged: {
            if (status === MediaFile.Ready && root.playWhenFetched) {
                root.playWhenFetched = false
                player.play()
            } else if (status === MediaFile.Error) {
                root.playWhenFetched = false
                console.warn("audio could not be fetched")
            }
        }
    }
    property bool playWhenFetched: false
    readonly property bool fetching: media.status === MediaFile.Loading
    AudioPlayer {
        id: player
        source: media.localUrl
        volume: 0.75
        onStatusChanged: console.log("audio status", status)
        onPlaybackStateChanged: console.log("audio playback state", playbackState)
        onError: console.warn("audio playback failed") // the text may name the address
    }

    function toggle() {
        if (playing) {
            player.pause()
        } else if (media.status !== MediaFile.Ready) {
            playWhenFetched = true
            media.fetch()
        } else {
            player.play()
        }
    }

    Rectangle {
        id: button
        objectName: "playButton"
        width: 48
        height: 48
        radius: 24
        color: root.color
        IconText {
            objectName: "playGlyph"
            anchors.centerIn: parent
            bold: true
            font.pixelSize: 18
            color: ThemeManager.foregroundSelected
            code: root.playing ? 0xF04C : root.active ? (buttonArea.containsMouse ? 0xF04B : 0xF04C)
                                                      : (buttonArea.containsMouse ? 0xF04B : root.iconCode)
        }
        MouseArea {
            id: buttonArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: root.toggle()
        }
    }
    Column {
        x: 56
        width: root.width - 56
        spacing: 2
        anchors.verticalCenter: parent.verticalCenter
        Text {
            text: root.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            width: parent.width
            font.family: "Open Sans"
            font.pixelSize: 15
            font.weight: Font.Medium
            color: ThemeManager.textMain
        }
        Item {
            id: seek
            objectName: "seekControl"
            width: 220
            height: 10
            readonly property real fraction: player.duration > 0 ? Math.min(1, player.position / player.duration) : 0
            readonly property color line: ThemeManager.withoutOpacity(ThemeManager.foregroundLine, ThemeManager.backgroundLight)
            Rectangle {
                width: parent.width
                height: 2
                anchors.verticalCenter: parent.verticalCenter
                color: seek.line
            }
            Rectangle {
                width: seek.fraction * parent.width
                height: 2
                anchors.verticalCenter: parent.verticalCenter
                color: root.active ? ThemeManager.accent : seek.line
            }
            Rectangle {
                x: Math.max(0, seek.fraction * parent.width - 1)
                width: 2
                height: 10
                color: root.active ? ThemeManager.accent : seek.line
            }
            MouseArea {
                anchors.fill: parent
                enabled: root.active
                preventStealing: true
                function at(x) { return Math.max(0, Math.min(seek.width, x)) * player.duration / seek.width }
                onPressed: { player.pause(); player.position = at(mouse.x) }
                onPositionChanged: if (pressed) player.position = at(mouse.x)
                onReleased: { player.position = at(mouse.x); player.play() }
            }
        }
        Text {
            objectName: "positionText"
            text: Layout.audioPosition(root.active ? player.position : root.duration > 0 ? root.duration : media.duration)
            textFormat: Text.PlainText
            font.family: "Open Sans"
            font.pixelSize: 13
            color: root.active ? ThemeManager.accent : ThemeManager.textAlt
        }
    }
}
