import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Styles"

Menu {
    id: menu
    signal reply()
    signal copy()
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnReleaseOutside | Popup.CloseOnEscape
    background: Rectangle {
        implicitWidth: 140
        implicitHeight: 40
        color: Style.backgroundMedium
        border.color: Style.foregroundLine
    }
    ChatMenuItem { text: qsTr("Reply"); onTriggered: { menu.close(); menu.reply() } }
    ChatMenuItem { text: qsTr("Copy"); onTriggered: { menu.close(); menu.copy() } }
    Connections {
        target: typeof $FocusHandler !== "undefined" ? $FocusHandler : null
        ignoreUnknownSignals: true
        function onFocusChanged(focus) {
            console.log("qml focus:", focus)
            if (!focus)
                menu.close()
        }
    }
}
