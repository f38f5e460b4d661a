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

    // Takes the colours of the theme named @p name out of the host's theme file.
    function load(name) {
        if (!host)
            return
        var table
        try {
            table = JSON.parse(host.readColorsJson())
        } catch (e) {
            console.warn("menu colours: theme file unreadable")
            return
        }
        var list = Array.isArray(table) ? table : (table && table.themes ? table.themes : [])
        var found = list.filter(function (entry) { return entry.name === name })[0]
        if (!found)
            return
        found.colors.forEach(function (entry) {
            var role = roles[entry.name]
            if (!role)
                return
            theme[role] = entry.color
            if (entry.opacity >= 0 && entry.opacity < 1) {
                var c = theme[role]
                theme[role] = Qt.rgba(c.r, c.g, c.b, entry.opacity)
            }
        })
    }

    property Connections hostChanges: Connections {
        target: theme.host
        ignoreUnknownSignals: true
        function onCurrentThemeChanged(name) { theme.load(name) }
    }

    Component.onCompleted: if (host) load(host.currentTheme())
}
