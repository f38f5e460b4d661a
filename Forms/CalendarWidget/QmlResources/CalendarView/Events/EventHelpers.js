.pragma library

// Small computations the event shapes share.

// minutes rounded to the nearest multiple of step.
function getNearestToStepMinutes(minutes, step) {
    return Math.round(minutes / step) * step
}

// Whether two spans share time: a start inside the other span, or an end inside it, either way
// round. Spans are half open, so one that ends when the other starts does not overlap it.
function datesOverlap(aStart, aEnd, bStart, bEnd) {
    var as = +aStart, ae = +aEnd, bs = +bStart, be = +bEnd
    return (as >= bs && as < be) || (ae > bs && ae <= be) || (bs >= as && bs < ae) || (be > as && be <= ae)
}

// The busy status of "BusyStatus" 1.0 that changes a shape's look.
var Tentative = 2

// The title a shape shows: an event without one reads "(No Title)" (given translated).
function titleOf(name, noTitle) {
    return name && name.length > 0 ? name : noTitle
}
