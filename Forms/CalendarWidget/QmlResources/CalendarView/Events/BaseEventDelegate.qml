import QtQuick 2.12
import "." as Events

// An event's shape that reacts: clicks, the right click that opens the event menu,
// hovering, selection and dragging (its form draws it). A drag takes the shape, drops it on a
// day that takes "calendarEvent" and puts it back where it was.
Events.BaseEvent {
    id: delegate

    property bool draggable: false
    // The tool tip of the shape is open while the mouse rests on it.
    readonly property bool hovered: area.containsMouse
    readonly property alias mouseArea: area

    signal clicked()
    signal doubleClicked()
    signal rightClicked()
    signal mouseEnter()
    signal mouseLeave()
    signal dragFinished()

    function isSelected() { return state === Events.BaseEventStates.select }
    function setSelected(selected) {
        state = selected ? Events.BaseEventStates.select : Events.BaseEventStates.normal
    }
    function setDropAccepted(accepted) {
        if (accepted)
            state = Events.BaseEventStates.dropAccepted
        else if (state === Events.BaseEventStates.dropAccepted)
            state = Events.BaseEventStates.normal
    }

    state: Events.BaseEventStates.normal
    states: [
        State { name: Events.BaseEventStates.normal },
        State { name: Events.BaseEventStates.select },
        State { name: Events.BaseEventStates.dropAccepted }
    ]

    Drag.active: area.drag.active
    Drag.hotSpot.x: 10
    Drag.hotSpot.y: height / 2
    Drag.keys: [ "calendarEvent" ]

    Events.EventToolTip {
        colors: delegate.colors
        summary: delegate.summary
        timed: !delegate.allDay
        beginMinute: delegate.beginMinute
        endMinute: delegate.endMinute
        pointerX: area.mouseX
        shape: delegate
        shown: area.containsMouse && !area.pressed
    }

    MouseArea {
        id: area
        anchors.fill: parent
        enabled: delegate.enabled
        hoverEnabled: true
        drag.target: delegate.draggable ? delegate : null
        drag.threshold: 6
        property real startX
        property real startY
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: { startX = delegate.x; startY = delegate.y }
        onEntered: delegate.mouseEnter()
        onExited: delegate.mouseLeave()
        onClicked: {
            delegate.clicked()
            // A right click opens the event menu (its column knows the row and the view).
            if (mouse.button === Qt.RightButton)
                delegate.rightClicked()
        }
        onDoubleClicked: delegate.doubleClicked()
        onReleased: {
            if (drag.active) {
                delegate.Drag.drop()
                delegate.x = startX
                delegate.y = startY
                delegate.dragFinished()
            }
        }
    }
}
