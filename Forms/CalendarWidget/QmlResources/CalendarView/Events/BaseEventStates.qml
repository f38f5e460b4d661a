pragma Singleton
import QtQuick 2.12

// The names of the states of an event's shape.
QtObject {
    readonly property string normal: "normal"
    readonly property string select: "select"
    readonly property string dropAccepted: "dropAccepted"
}
