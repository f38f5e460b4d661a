pragma Singleton
import QtQuick 2.15

// The colours of the menus, from the host's "$ThemeManager" (the theme in use, and again when
// the theme changes); without one, the light theme's.
QtObject {
    id: theme

    property color backgroundMedium: "#f4f5f7"
    property color foregroundLine: "#e1e3e6"
    property color textMain: "#1f2329"
    property color textAlt: "#80858c"
    property color textAltSecondary: "#80858c"
    property color textAltTretiary: "#b3b6ba"
    property color foregroundSelected: "#ffffff"
    property color accent: "#2f6fde"
    property color accent30: "#4d2f6fde"

    // Theme file name -> property.
    readonly property var roles: ({
        "bg-medium": "backgroundMedium", "fg-line": "foregroundLine", "txt-main": "textMain",
        "txt-alt": "textAlt", "txt-alt-secondary": "textAltSecondary", "txt-alt-tretiary": "textAltTretiary",
        "fg-selected": "foregroundSelected", "accent": "accent", "accent-30": "accent30"
    })
    readonly property var host: typeof $ThemeManager !== "undefined" ? $ThemeManager : null

    // Takes the colours of the theme named @p name from the host (none for a name it lacks).
    function load(name) {
        if (!host)
            return
        var colours = host.colorsOf(name)
        for (var key in roles) {
            if (colours[key] !== undefined)
                theme[roles[key]] = colours[key]
        }
    }

    property Connections hostChanges: Connections {
        target: theme.host
        ignoreUnknownSignals: true
        function onCurrentThemeChanged(name) { theme.load(name) }
    }

    Component.onCompleted: if (host) load(host.currentTheme())
}
