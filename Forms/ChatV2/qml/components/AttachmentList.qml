import QtQuick 2.15
import Kestrune.ChatFeed 1.0

// The picture gallery, voice, audio, video and file rows of one attachment model.
Column {
    id: root
    property var messageId: -1
    property var attachmentModel: null
    spacing: 8

    ImageGallery {
        width: root.width
        messageId: root.messageId
        model: root.attachmentModel ? root.attachmentModel.imageModel() : null
        visible: model !== null && count > 0
    }
    Repeater {
        model: root.attachmentModel ? root.attachmentModel.voiceMessageModel() : null
        AudioPlayerController {
            name: qsTr("Voice message")
            url: model.url
            duration: model.duration
            color: ThemeManager.accent
            // The free icon font has no U+F6A8; its "volume-high" stands for the voice message.
            iconCode: 0xF028
        }
    }
    Repeater {
        model: root.attachmentModel ? root.attachmentModel.audioModel() : null
        AudioPlayerController {
            name: model.name
            url: model.url
            duration: model.duration
            color: "#F3B600"
            iconCode: 0xF001
        }
    }
    Repeater {
        model: root.attachmentModel ? root.attachmentModel.videoMessageModel() : null
        VideoPlayer {
            messageId: root.messageId
            fileId: model.source
            url: model.url
        }
    }
    Repeater {
        model: root.attachmentModel ? root.attachmentModel.fileModel() : null
        AttachmentDelegate {
            width: root.width
            messageId: root.messageId
            fileId: model.source
            name: model.name
            size: model.size
            transferred: model.progress
            fileState: model.state
            error: model.error
        }
    }
}
