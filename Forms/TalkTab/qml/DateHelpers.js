.pragma library

// A copy of dt moved by the application's offset from local time (seconds).
function toQmlTimeZone(dt, settings) {
    var shifted = new Date(dt.getTime())
    if (settings && settings.getOffsetFromLocal)
        shifted.setTime(shifted.getTime() + settings.getOffsetFromLocal(dt) * 1000)
    return shifted
}
