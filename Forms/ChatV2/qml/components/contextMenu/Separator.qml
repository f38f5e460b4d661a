import QtQuick 2.15
import QtQuick.Controls 2.15 as Controls
import "../../utils"

Controls.MenuSeparator {
    property bool displayble: false
    visible: displayble
    height: displayble ? implicitHeight : 0
    leftPadding: 1
    rightPadding: 1
    topPadding: 0
    bottomPadding: 0
    contentItem: Rectangle {
        implicitHeight: 1
        color: ThemeManager.foregroundLine
    }
}
