import QtQuick 2.15
import Kestrune.ChatFeed 1.0
import "../utils/DateUtils.js" as DateUtils

// The column beside a following message: the time and the status while it is hovered, the
// local indicator while it is local.
Column {
    id: side
    // The following message (UserMessageConsecutive).
    property var message
    x: 7
    y: 10 + 3
    width: 48
    Text {
        objectName: "hoverTime"
        width: 48
        horizontalAlignment: Text.AlignRight
        text: side.message.showTime && side.message.rowModel.date
              ? DateUtils.time(side.message.rowModel.date, $TimeZone) : ""
        textFormat: Text.PlainText
        font.family: "Open Sans"
        font.pixelSize: 12
        color: ThemeManager.textAltSecondary
    }
    Item {
        width: 48
        height: 12
        Indicators {
            anchors.right: parent.right
            status: side.message.rowModel.status || 0
            isLocal: !!side.message.rowModel.isLocal
            showStatus: side.message.showTime
        }
    }
}
