pragma Singleton
import QtQuick 2.15

// The theme colours of the feed, read once from the application's theme manager.
QtObject {
    id: theme

    property color backgroundDark
    property color backgroundMedium
    property color backgroundLight
    property color textMain
    property color textMain50
    property color textMain30
    property color foregroundLine
    property color foregroundLine2
    property color textAlt
    property color textAltSecondary
    property color textAltTretiary
    property color textAlt20
    property color textAlt10
    property color foregroundSelected
    property color foregroundSelected75
    property color foregroundSelected50
    property color foregroundSelected30
    property color foregroundSelected20
    property color foregroundSelected10
    property color accent
    property color accent50
    property color accent30
    property color accent20
    property color accent10
    property color accent05
    property color link
    property color link85
    property color errorL2
    property color error
    property color warning10
    property color warning
    property color bgCall
    property color bgFill

    readonly property var names: ({
        "bg-dark": "backgroundDark", "bg-medium": "backgroundMedium", "bg-light": "backgroundLight",
        "txt-main": "textMain", "txt-main-50": "textMain50", "txt-main-30": "textMain30",
        "fg-line": "foregroundLine", "fg-line-2": "foregroundLine2", "txt-alt": "textAlt",
        "txt-alt-secondary": "textAltSecondary", "txt-alt-tretiary": "textAltTretiary",
        "txt-alt-20": "textAlt20", "txt-alt-10": "textAlt10", "fg-selected": "foregroundSelected",
        "fg-selected-75": "foregroundSelected75", "fg-selected-50": "foregroundSelected50",
        "fg-selected-30": "foregroundSelected30", "fg-selected-20": "foregroundSelected20",
        "fg-selected-10": "foregroundSelected10", "accent": "accent", "accent-50": "accent50",
        "accent-30": "accent30", "accent-20": "accent20", "accent-10": "accent10", "accent-05": "accent05",
        "link": "link", "link-85": "link85", "error-l2": "errorL2", "error": "error",
        "warning-10": "warning10", "warning": "warning", "bg-call": "bgCall", "bg-fill": "bgFill"
    })

    // "#rrggbb" with the opacity as two lower-case hex digits after the "#"; an opacity
    // outside 0..1 leaves the colour unchanged.
    function addOpacity(hexColour, opacity) {
        if (opacity === undefined || opacity < 0 || opacity > 1)
            return hexColour
        var alpha = Math.round(opacity * 255).toString(16)
        if (alpha.length < 2)
            alpha = "0" + alpha
        return "#" + alpha + String(hexColour).replace("#", "")
    }
    function addOpacityColor(colour, opacity) {
        if (opacity < 0 || opacity > 1)
            return colour
        return Qt.rgba(colour.r, colour.g, colour.b, Math.round(opacity * 255) / 255)
    }
    function colorAplha(colour, alpha) {
        return Qt.rgba(colour.r, colour.g, colour.b, alpha)
    }
    function withoutOpacity(c1, c2) {
        var a = c1.a
        return Qt.rgba((1 - a) * c2.r + a * c1.r, (1 - a) * c2.g + a * c1.g, (1 - a) * c2.b + a * c1.b, 1)
    }

    Component.onCompleted: {
        if (typeof $ThemeManager === "undefined" || !$ThemeManager)
            return
        var colours = $ThemeManager.colorsOf($ThemeManager.currentTheme())
        for (var name in names) {
            if (colours[name] !== undefined)
                theme[names[name]] = colours[name]
        }
    }
}
