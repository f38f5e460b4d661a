// Tables of the editor: inserting one at the caret, and the row and column
// operations of the context menu on the table at the caret (found by its id).

var tableCellBorder = "1px solid black";
var tableCellHeight = 28;
var tableCellWidth = 145;

function styleCell(cell)
{
    cell.style.border = tableCellBorder;
    cell.style.width = tableCellWidth + "px";
    cell.style.height = tableCellHeight + "px";
    cell.appendChild(document.createElement("br"));
}

function insertTable(rows, cols, id)
{
    var range = window.getSelection().getRangeAt(0);
    var table = document.createElement("table");
    table.id = id;
    table.style.minWidth = (cols * tableCellWidth) + "px";
    table.style.minHeight = (rows * tableCellHeight) + "px";
    table.style.border = tableCellBorder;
    table.style.borderCollapse = "collapse";
    for (var r = 0; r < rows; ++r) {
        var row = table.insertRow(-1);
        for (var c = 0; c < cols; ++c) {
            styleCell(row.insertCell(-1));
        }
    }
    range.deleteContents();
    range.insertNode(table);
}

// The nearest element named @p tag at or above @p node, or null.
function closestElement(node, tag)
{
    var name = tag.toLowerCase();
    for (; node; node = node.parentNode) {
        if (node.nodeType === Node.ELEMENT_NODE && node.nodeName.toLowerCase() === name) {
            return node;
        }
    }
    return null;
}

function getTableID()
{
    var node = window.getSelection().getRangeAt(0).commonAncestorContainer;
    var table = closestElement(node.parentElement, "table");
    if (!table) {
        console.log("No table found at the cursor");
        return null;
    }
    return table.id;
}

function findClosestNode(tag)
{
    var container = window.getSelection().getRangeAt(0).startContainer;
    if (container.nodeType === Node.ELEMENT_NODE && container.nodeName.toLowerCase() === tag.toLowerCase()) {
        return container;
    }
    return closestElement(container.parentNode, tag);
}

function tableAtCaret()
{
    var table = document.getElementById(getTableID());
    if (!table) {
        console.log("Table not found");
    }
    return table;
}

function insertColumn(right)
{
    var table = tableAtCaret();
    if (!table) {
        return;
    }
    var index = findClosestNode("td").cellIndex + right;
    var rows = table.getElementsByTagName("tr");
    for (var i = 0; i < rows.length; ++i) {
        styleCell(rows[i].insertCell(index));
    }
}

function insertRow(bottom)
{
    var table = tableAtCaret();
    if (!table) {
        return;
    }
    var r = findClosestNode("tr").rowIndex;
    var model = table.getElementsByTagName("tr")[r];
    var row = table.insertRow(bottom ? r + 1 : r);
    for (var i = 0; i < model.children.length; ++i) {
        var cell = row.insertCell(-1);
        cell.style.border = tableCellBorder;
        cell.setAttribute("height", tableCellHeight + "px");
        cell.setAttribute("width", tableCellWidth + "px");
        cell.appendChild(document.createElement("br"));
    }
}

function deleteRow()
{
    var table = tableAtCaret();
    if (!table) {
        return;
    }
    var r = findClosestNode("tr").rowIndex;
    if (r >= table.getElementsByTagName("tr").length) {
        console.log("Invalid row index");
        return;
    }
    table.deleteRow(r);
}

function deleteColumn()
{
    var table = tableAtCaret();
    if (!table) {
        return;
    }
    var c = findClosestNode("td").cellIndex;
    var rows = table.getElementsByTagName("tr");
    for (var i = 0; i < rows.length; ++i) {
        if (rows[i].cells.length > c) {
            rows[i].deleteCell(c);
        } else {
            console.log("Invalid column index");
        }
    }
}
