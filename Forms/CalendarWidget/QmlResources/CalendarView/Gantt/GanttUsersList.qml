import QtQuick 2.12

// The attendees' names, grouped into required and optional participants; follows the
// diagram's vertical position.
Rectangle {
    id: list
    property var colors
    property real ganttViewContentY: 0
    property real topMargin: 52
    color: colors.backgroundLight
    clip: true

    ListView {
        id: view
        objectName: "ganttUsersView"
        anchors.fill: parent
        anchors.topMargin: list.topMargin
        anchors.leftMargin: 20
        interactive: false
        contentY: list.ganttViewContentY
        model: ganttModelList
        delegate: Column {
            width: view.width
            readonly property bool hasHeader: index > 0
                && (index === 1 || ganttModelList.get(index - 1).currentRole !== currentRole)
            Item {
                visible: hasHeader
                width: parent.width
                height: hasHeader ? 34 : 0
                Text {
                    anchors.bottom: parent.bottom
                    bottomPadding: 6
                    text: isOptional ? qsTr("Optional participants:") : qsTr("Required participants:")
                    font.family: "Open Sans"
                    font.pixelSize: 12
                    color: list.colors.textAlt
                }
                Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 2; color: list.colors.foregroundLine }
            }
            Item {
                width: parent.width
                height: 28
                Text {
                    objectName: "ganttUserName"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 8
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: name
                    font.family: "Open Sans"
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: list.colors.textMain
                }
            }
            Rectangle { width: parent.width; height: index === 0 ? 2 : 1; color: list.colors.foregroundLine }
        }
    }
    Rectangle { y: list.topMargin; width: parent.width; height: 2; color: list.colors.foregroundLine }
}
