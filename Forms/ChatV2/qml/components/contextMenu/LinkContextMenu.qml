import QtQuick 2.15
import "qrc:/Forms/QmlContextMenu"

Menu {
    id: menu
    objectName: "linkMenu"
    property string url
    onAboutToShow: $CursorTracker.blockSignals(menu)
    onAboutToHide: $CursorTracker.releaseSignals(menu)
    MenuItem { objectName: "CopyLink"; text: qsTr("Copy link"); displayble: true; onTriggered: $QmlConnector.copyUrl(menu.url) }
    MenuItem { objectName: "OpenLink"; text: qsTr("Open link"); displayble: true; onTriggered: $QmlConnector.openUrl(menu.url) }
}
