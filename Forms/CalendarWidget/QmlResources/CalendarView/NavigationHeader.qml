import QtQuick 2.12

// The title line of the views: the shown period with back, today and forward buttons.
Item {
    id: header

    property alias text: title.text
    property var colors
    signal back()
    signal forward()
    signal today()

    implicitHeight: 40

    Row {
        id: buttons
        anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
        spacing: 4

        Repeater {
            model: [ { "label": "‹", "name": "back" }, { "label": qsTr("Today"), "name": "today" },
                     { "label": "›", "name": "forward" } ]
            delegate: Rectangle {
                objectName: "navigation_" + modelData.name
                width: Math.max(28, label.implicitWidth + 16)
                height: 28
                radius: 4
                color: area.containsMouse ? header.colors.accentFaint : "transparent"
                border.color: header.colors.line
                Text {
                    id: label
                    anchors.centerIn: parent
                    text: modelData.label
                    color: header.colors.text
                    font.pixelSize: modelData.name === "today" ? 13 : 18
                }
                MouseArea {
                    id: area
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: {
                        if (modelData.name === "back") header.back()
                        else if (modelData.name === "forward") header.forward()
                        else header.today()
                    }
                }
            }
        }
    }

    Text {
        id: title
        objectName: "navigationTitle"
        textFormat: Text.PlainText
        anchors { left: buttons.right; leftMargin: 16; verticalCenter: parent.verticalCenter }
        color: header.colors.text
        font.pixelSize: 18
        font.weight: Font.DemiBold
    }

    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 1
        color: header.colors.line
    }
}
