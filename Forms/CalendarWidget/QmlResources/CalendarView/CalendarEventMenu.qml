import QtQuick 2.12
import "qrc:/Forms/QmlContextMenu"

// The menu of an event, opened at the pointer by a right click on its shape once the click has
// selected it. Each entry runs its action on that event through the host and closes the menu;
// the shortcut texts are only shown (the calendar page binds the keys).
Menu {
    id: menu
    objectName: "calendarEventMenu"

    property bool isOrganizerOfEvent: false

    minWidth: 224

    function openFor(organizer) {
        isOrganizerOfEvent = organizer
        popup()
    }
    function run(action) {
        if (typeof calendarWidget !== "undefined" && calendarWidget)
            calendarWidget.runEventAction(action)
        close()
    }

    MenuItem { objectName: "Open"; displayble: true; text: qsTr("Open"); shortcutText: "Ctrl+O"; onTriggered: menu.run("receive") }
    MenuItem {
        objectName: "Edit"; displayble: true; enabled: menu.isOrganizerOfEvent
        text: qsTr("Edit"); shortcutText: "Ctrl+E"; iconCode: 0xF304
        onTriggered: menu.run("edit")
    }
    MenuItem {
        objectName: "Duplicate"; displayble: true; enabled: menu.isOrganizerOfEvent
        text: qsTr("Duplicate"); shortcutText: "Ctrl+C"; iconCode: 0xF0C5
        onTriggered: menu.run("copy")
    }
    Separator { displayble: true }
    // The envelope and the checked list: the embedded (free) icon font has no U+E170 and U+E0D7.
    MenuItem { objectName: "ConvertToEmail"; displayble: true; text: qsTr("Convert to E-mail..."); iconCode: 0xF0E0; onTriggered: menu.run("emailAll") }
    MenuItem { objectName: "ConvertToTask"; displayble: true; text: qsTr("Convert to Task..."); iconCode: 0xF0AE; onTriggered: menu.run("task") }
    Separator { displayble: true }
    MenuItem {
        objectName: "Accept"; displayble: true; enabled: !menu.isOrganizerOfEvent
        text: qsTr("Accept"); shortcutText: "Ctrl+A"; iconCode: 0xF00C; iconColor: "#159921"
        onTriggered: menu.run("accept")
    }
    MenuItem {
        objectName: "Tentative"; displayble: true; enabled: !menu.isOrganizerOfEvent
        text: qsTr("Tentative"); shortcutText: "Ctrl+T"; iconCode: 0xF059; iconColor: "#007AFF"
        onTriggered: menu.run("tentative")
    }
    MenuItem {
        objectName: "Decline"; displayble: true; enabled: !menu.isOrganizerOfEvent
        text: qsTr("Decline"); shortcutText: "Ctrl+R"; iconCode: 0xF00D; iconColor: "#FB3A3A"
        onTriggered: menu.run("reject")
    }
    Separator { displayble: true }
    MenuItem {
        objectName: "Delete"; displayble: true; enabled: menu.isOrganizerOfEvent
        text: qsTr("Delete"); shortcutText: "Delete"; iconCode: 0xF2ED
        onTriggered: menu.run("delete")
    }
}
