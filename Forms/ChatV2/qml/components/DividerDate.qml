import QtQuick 2.15
import Kestrune.ChatFeed 1.0
import "../utils/DateUtils.js" as DateUtils

Item {
    id: root
    objectName: "dateDivider"
    property var date
    readonly property string text: !date ? "" : (DateUtils.isToday(date, $TimeZone) ? qsTr("Today")
                                                 : DateUtils.dividerText(date, $TimeZone, Qt.locale()))
    height: 20 + 24 + 12
    Text {
        anchors.fill: parent
        anchors.topMargin: 20
        anchors.bottomMargin: 12
        text: root.text
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: ThemeManager.textAltSecondary
        font.family: "Open Sans"
        font.pixelSize: 12
        font.weight: Font.Medium
    }
}
