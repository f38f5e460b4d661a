import QtQuick 2.15
import QtQuick.Controls 2.15 as Controls

// A 1-pixel line between entries of a Menu, present only while displayble.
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
        color: MenuTheme.foregroundLine
    }
}
