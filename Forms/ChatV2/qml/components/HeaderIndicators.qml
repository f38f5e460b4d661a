import QtQuick 2.15

// The indicators after the date of a group's first message (UserMessageFirst).
Indicators {
    property var message
    x: message.indicatorsX
    y: message.headerY(height)
    status: message.rowModel.status || 0
    isLocal: !!message.rowModel.isLocal
    isPinned: !!message.rowModel.isPinned
}
