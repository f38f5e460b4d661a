pragma Singleton
import QtQuick 2.15

// The colours of the current theme for the talk page's QML, by their role names; read again
// whenever the theme changes.
QtObject {
    id: style

    property var colors: ({})

    function role(name) {
        var value = colors[name]
        return value !== undefined ? value : "#808080"
    }
    // c1 drawn over c2 by c1's alpha, fully opaque.
    function withoutOpacity(c1, c2) {
        var a = c1.a
        return Qt.rgba((1 - a) * c2.r + a * c1.r, (1 - a) * c2.g + a * c1.g, (1 - a) * c2.b + a * c1.b, 1)
    }

    readonly property color backgroundLight: role("bg-light")
    readonly property color backgroundMedium: role("bg-medium")
    readonly property color textMain: role("txt-main")
    readonly property color textMain50: role("txt-main-50")
    readonly property color textAlt: role("txt-alt")
    readonly property color textAltSecondary: role("txt-alt-secondary")
    readonly property color textAlt20: role("txt-alt-20")
    readonly property color textAlt10: role("txt-alt-10")
    readonly property color foregroundLine: role("fg-line")
    readonly property color foregroundSelected: role("fg-selected")
    readonly property color accent: role("accent")
    readonly property color accent50: role("accent-50")
    readonly property color accent30: role("accent-30")
    readonly property color accent20: role("accent-20")
    readonly property color link: role("link")

    readonly property var host: typeof $ThemeManager !== "undefined" ? $ThemeManager : null

    // Takes the colours of the theme named @p name from the host (none for a name it lacks).
    function load(name) {
        if (host)
            colors = host.colorsOf(name)
    }

    // The host announces a theme by its name (before it is current).
    property Connections themeChanges: Connections {
        target: style.host
        ignoreUnknownSignals: true
        function onCurrentThemeChanged(name) { style.load(name) }
    }

    Component.onCompleted: if (host) load(host.currentTheme())
}
