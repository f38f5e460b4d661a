import QtQuick 2.15
import Kestrune.ChatFeed 1.0
import Kestrune.File 1.0 as File
import "qrc:/Forms/QmlContextMenu"

// One file row: the default, transfer or error view by the transfer state.
Item {
    id: root
    objectName: "attachmentRow"
    property var messageId: -1
    property string fileId
    property string name
    property var size: 0
    property var transferred: 0
    property int fileState: File.State.Normal
    property int error: File.Error.NoError
    readonly property string view: fileState === File.State.Download || fileState === File.State.Upload ? "transfer"
                                   : fileState === File.State.Fail ? "error" : "default"
    implicitHeight: 48
    height: 48

    signal download
    signal open
    signal retry
    signal transferCancel
    signal uploadCancel

    onDownload: $QmlConnector.fileDownload(messageId, fileId)
    onOpen: $QmlConnector.fileOpen(messageId, fileId)
    onRetry: $QmlConnector.fileTransferRetry(messageId, fileId)
    onTransferCancel: $QmlConnector.fileDownloadCancel(messageId, fileId)
    onUploadCancel: $QmlConnector.fileUploadCancel(messageId, fileId)

    function cancel() {
        if (fileState === File.State.Upload)
            uploadCancel()
        else
            transferCancel()
    }

    function errorText() {
        switch (error) {
        case File.Error.NoError: return qsTr("No Error")
        case File.Error.LocalFileDoesNotExist: return qsTr("File doesn't exist")
        case File.Error.RemoteFileDoesNotExist: return qsTr("File is no longer available")
        case File.Error.StorageFileDoesNotExist: return qsTr("Storage file is no longer available")
        case File.Error.FileIsTooBig: return qsTr("File is too big")
        default: return qsTr("An error has occured, try again later")
        }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: {
            var ok = root.fileState === File.State.Normal || root.fileState === File.State.Success
            if (typeof feedRoot !== "undefined")
                feedRoot.openFileCtxMenu(root.mapToGlobal(mouse.x, mouse.y), ok ? root.fileId : "")
        }
    }

    Row {
        width: parent.width * 0.7
        height: 48
        spacing: 8

        // The leading 48-pixel slot: the type tile, the cancel circle or the retry button.
        Item {
            width: 48
            height: 48
            Image {
                objectName: "attachmentIcon"
                visible: root.view === "default"
                anchors.fill: parent
                source: "image://icons/" + encodeURIComponent(root.name)
                sourceSize: Qt.size(48, 48)
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onDoubleClicked: root.open()
                }
            }
            Rectangle {
                objectName: "attachmentCancelCircle"
                visible: root.view === "transfer"
                anchors.fill: parent
                radius: 24
                color: ThemeManager.accent
                CircleBusyIndicator {
                    anchors.centerIn: parent
                    width: 48
                    height: 48
                    primaryColor: ThemeManager.foregroundSelected
                    secondaryColor: ThemeManager.foregroundSelected30
                }
                IconText {
                    anchors.centerIn: parent
                    code: 0xF00D
                    font.pixelSize: 20
                    color: ThemeManager.foregroundSelected
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.cancel()
                }
            }
            Rectangle {
                objectName: "attachmentRetryCircle"
                visible: root.view === "error"
                anchors.fill: parent
                radius: 24
                color: ThemeManager.textAlt10
                IconText {
                    anchors.centerIn: parent
                    code: 0xF01E
                    font.pixelSize: 20
                    color: ThemeManager.accent
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.retry()
                }
            }
        }

        Column {
            width: parent.width - 56
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                objectName: "attachmentName"
                width: parent.width
                text: root.name
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                font.family: "Open Sans"
                font.pixelSize: 15
                font.weight: Font.Medium
                color: ThemeManager.textMain
            }
            Row {
                visible: root.view === "default"
                spacing: 4
                Text {
                    objectName: "attachmentSize"
                    text: FeedSizes.text(root.size) + " –"
                    textFormat: Text.PlainText
                    font.family: "Open Sans"
                    font.pixelSize: 13
                    color: ThemeManager.textAltSecondary
                }
                Text {
                    objectName: "attachmentAction"
                    text: root.fileState === File.State.Success ? qsTr("Open") : qsTr("Download")
                    textFormat: Text.PlainText
                    font.family: "Open Sans"
                    font.pixelSize: 13
                    color: ThemeManager.link
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.fileState === File.State.Success ? root.open() : root.download()
                    }
                }
            }
            Row {
                visible: root.view === "transfer"
                spacing: 4
                Text {
                    text: FeedSizes.text(root.transferred)
                    textFormat: Text.PlainText
                    font.family: "Open Sans"
                    font.pixelSize: 13
                    color: ThemeManager.link
                }
                Text {
                    text: "/ " + FeedSizes.text(root.size) + " –"
                    textFormat: Text.PlainText
                    font.family: "Open Sans"
                    font.pixelSize: 13
                    color: ThemeManager.textAltSecondary
                }
                Text {
                    objectName: "attachmentCancel"
                    text: qsTr("Cancel")
                    textFormat: Text.PlainText
                    font.family: "Open Sans"
                    font.pixelSize: 13
                    color: ThemeManager.link
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.cancel()
                    }
                }
            }
            Flow {
                visible: root.view === "error"
                width: parent.width
                spacing: 4
                IconText {
                    code: 0xF071
                    font.pixelSize: 11
                    color: ThemeManager.accent
                    height: 18
                }
                Repeater {
                    model: (root.errorText() + " — " + FeedSizes.text(root.size) + " —").split(" ")
                    Text {
                        text: modelData
                        textFormat: Text.PlainText
                        font.family: "Open Sans"
                        font.pixelSize: 13
                        color: ThemeManager.textMain
                    }
                }
                Text {
                    objectName: "attachmentRetry"
                    text: qsTr("Retry")
                    textFormat: Text.PlainText
                    font.family: "Open Sans"
                    font.pixelSize: 13
                    color: ThemeManager.link
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.retry()
                    }
                }
            }
        }
    }
}
