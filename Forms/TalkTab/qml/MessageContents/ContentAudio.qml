import QtQuick 2.15
import Maerlune.TalkAudio 1.0
import "../../Styles"

// A sound file of the account's storage in the feed: its title, a play button, the time and
// a seek bar. The file is fetched only when the user plays it.
Item {
    id: content
    objectName: "audioContent"
    property string messageText
    property bool isAudioMessage: false
    property var converter
    readonly property bool isPlayed: player.playing
    readonly property alias player: player
    signal beforeStartPlay()
    width: 355
    height: 60

    function deselectAll() {}
    function pause() {
        if (player.playing)
            player.pause()
    }

    AudioLinkPlayer {
        id: player
        objectName: "audioPlayer"
        source: content.messageText
    }

    Text {
        id: title
        objectName: "audioTitle"
        width: parent.width
        height: 20
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideMiddle
        textFormat: content.isAudioMessage ? Text.PlainText : Text.RichText
        font.family: "Open Sans"
        font.pixelSize: 13
        color: Style.textMain
        text: (content.isAudioMessage ? qsTr("Audio record") : content.converter(content.messageText))
              + (player.status === AudioLinkPlayer.Loading ? qsTr(" loading...")
                 : player.status === AudioLinkPlayer.Invalid ? qsTr(" loading ERROR!") : "")
        onLinkActivated: dialogWidget.startFileDownload(content.messageText)
    }

    Item {
        id: controls
        objectName: "audioControls"
        anchors.top: title.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        PlayerControl {
            id: playButton
            objectName: "playButton"
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            size: Math.round(content.height * 0.6)
            playing: player.playing
            onClicked: {
                if (player.playing) {
                    player.pause()
                } else {
                    content.beforeStartPlay()
                    player.play()
                }
            }
        }
        TimeText {
            id: time
            objectName: "audioTime"
            anchors.left: playButton.right
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            position: player.position
            duration: player.duration
        }
        SeekControl {
            objectName: "seekControl"
            anchors.left: time.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            height: Math.max(10, Math.min(content.width, content.height) / 20)
            position: player.position
            duration: player.duration
            onSeekRequested: player.seek(position)
        }
    }
}
