import QtQuick 2.15
import Kestrune.ChatFeed 1.0

// The glow of a row jumped to (the feed fades it out).
Rectangle {
    objectName: "highlight"
    anchors.fill: parent
    color: ThemeManager.accent20
    opacity: 0
}
