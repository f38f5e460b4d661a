.pragma library

// Where the timed events of one day sit side by side: for each row of a day's proxy, its
// column and the number of columns of its group of overlapping events. Rows are read
// through get(); times are the wall-clock minutes "beginMinute" and "endMinute", and an
// event shorter than 15 minutes takes 15 so that it can be seen.
function packDay(proxy) {
    var items = []
    var n = proxy ? proxy.count() : 0
    for (var i = 0; i < n; ++i) {
        var row = proxy.get(i)
        items.push({ row: i, begin: row.beginMinute, end: Math.max(row.endMinute, row.beginMinute + 15) })
    }
    items.sort(function(a, b) { return a.begin - b.begin || a.end - b.end })
    var result = {}
    var group = []
    var groupEnd = -1
    var columnsEnd = []
    function closeGroup() {
        for (var g = 0; g < group.length; ++g)
            result[group[g]].columns = columnsEnd.length
        group = []
        columnsEnd = []
    }
    for (var k = 0; k < items.length; ++k) {
        var item = items[k]
        if (item.begin >= groupEnd)
            closeGroup()
        var column = 0
        while (column < columnsEnd.length && columnsEnd[column] > item.begin)
            ++column
        columnsEnd[column] = item.end
        groupEnd = Math.max(groupEnd, item.end)
        result[item.row] = { column: column, columns: 1 }
        group.push(item.row)
    }
    closeGroup()
    return result
}
