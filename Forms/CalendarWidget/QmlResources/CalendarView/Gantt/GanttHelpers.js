.pragma library

// Time arithmetic of the schedule chart. The chart shows the wall clock of the application's
// zone: toQmlTimeZone() moves an instant by the zone's offset from the system's, so that the
// local fields of the JavaScript date read as that wall clock; fromQmlTimeZone() undoes it
// before a time goes back to the model.

function toQmlTimeZone(date, appSettings) {
    if (!date || isNaN(date.getTime()))
        return date
    return new Date(date.getTime() + appSettings.getOffsetFromLocal(date) * 1000)
}

function fromQmlTimeZone(date, appSettings) {
    if (!date || isNaN(date.getTime()))
        return date
    // The offset of the instant the shifted date stands for (close enough to look it up at the
    // shifted moment itself, then once more at the result).
    var first = new Date(date.getTime() - appSettings.getOffsetFromLocal(date) * 1000)
    return new Date(date.getTime() - appSettings.getOffsetFromLocal(first) * 1000)
}

function valid(date) {
    return date !== undefined && date !== null && !isNaN(date.getTime())
}

// Signed whole seconds from a to b: a bar that starts before the chart's first moment gets a
// negative position and is cut off at the edge.
function secondsBetween(a, b) {
    if (!valid(a) || !valid(b)) {
        console.log("Invalid date passed as argument!", a, b)
        return 0
    }
    return Math.round((b.getTime() - a.getTime()) / 1000)
}

function minutesBetween(a, b) {
    return Math.floor(secondsBetween(a, b) / 60)
}

function addMinutes(date, minutes) {
    return new Date(date.getTime() + minutes * 60000)
}
