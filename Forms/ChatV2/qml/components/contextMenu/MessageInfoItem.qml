import QtQuick 2.15
import Kestrune.ChatFeed 1.0
import "qrc:/Forms/QmlContextMenu"
import "../"

// Who received or read the message: a placeholder until the records arrive.
MenuItem {
    id: item
    property var message: null
    property bool received: false
    height: displayble ? 28 : 0
    enabled: displayble && received

    function reset() { received = false }

    Connections {
        target: $QmlConnector
        function onMessageInfoReceived() { item.received = true }
    }

    readonly property color placeholder: ThemeManager.withoutOpacity(ThemeManager.foregroundLine, ThemeManager.backgroundMedium)

    contentItem: Row {
        spacing: 4
        Item {
            width: 28
            height: 28
            Image {
                anchors.centerIn: parent
                sourceSize.height: 16
                source: item.message ? "image://messagestatus/" + encodeURIComponent("?&status=" + (item.message.status || 0) + "&selected=" + (item.pressed ? "true" : "false")) : ""
            }
        }
        Row {
            visible: !item.received
            spacing: 8
            anchors.verticalCenter: parent.verticalCenter
            Rectangle { width: 38; height: 8; radius: 4; color: item.placeholder; anchors.verticalCenter: parent.verticalCenter }
            Row {
                layoutDirection: Qt.RightToLeft
                spacing: -8
                Repeater {
                    model: 3
                    Rectangle {
                        width: 24; height: 24; radius: 14
                        color: item.placeholder
                        border.width: 2
                        border.color: item.hovered ? ThemeManager.withoutOpacity(ThemeManager.accent30, ThemeManager.backgroundMedium) : ThemeManager.backgroundMedium
                    }
                }
            }
        }
        Row {
            visible: item.received
            spacing: 8
            anchors.verticalCenter: parent.verticalCenter
            Text {
                objectName: "messageInfoText"
                anchors.verticalCenter: parent.verticalCenter
                text: item.message && item.message.status === 3 ? "" + avatars.count : qsTr("Delivered")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: "Open Sans"
                font.pixelSize: 12
                color: item.pressed ? ThemeManager.foregroundSelected : item.enabled ? ThemeManager.textMain : ThemeManager.textAltTretiary
            }
            Row {
                layoutDirection: Qt.RightToLeft
                spacing: -8
                Repeater {
                    id: avatars
                    model: item.received ? $MessageInfoModel : null
                    Rectangle {
                        visible: index < 5
                        width: 24; height: 24; radius: 14
                        border.width: 2
                        border.color: ThemeManager.backgroundMedium
                        color: "transparent"
                        Image {
                            anchors.fill: parent
                            anchors.margins: 2
                            source: "image://avatar/" + model.avatarId
                            sourceSize: Qt.size(24, 24)
                            cache: false
                        }
                    }
                }
            }
        }
    }
}
