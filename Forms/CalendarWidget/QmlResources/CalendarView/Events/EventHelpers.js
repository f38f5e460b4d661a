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

// Where a block stands in a day column @p columnWidth wide, @p level its place among the blocks
// it overlaps and @p count the highest place among them: side by side while each block keeps
// at least 45 px (2 px from the left, 3 from the right, 2 between neighbours), else cascading
// 8 px to the right per level, each block as wide as the rest of the column.
function blockPlacement(columnWidth, level, count) {
    var width = (columnWidth - (2 + 3 + count * 2)) / (count + 1)
    if (width >= 45)
        return { x: level * width + level * 2 + 2, width: width }
    return { x: level * 8 + 2, width: columnWidth - level * 8 - 5 }
}

// The busy status of "BusyStatus" 1.0 that changes a shape's look.
var Tentative = 2

// The title a shape shows: an event without one reads "(No Title)" (given translated).
function titleOf(name, noTitle) {
    return name && name.length > 0 ? name : noTitle
}
