// The marker: colours the background of the selection.

function makeEditableAndHighlight(colour)
{
    var selection = window.getSelection();
    var range = null;
    if (selection.rangeCount && selection.getRangeAt) {
        range = selection.getRangeAt(0);
    }
    document.designMode = "on";
    if (range) {
        selection.removeAllRanges();
        selection.addRange(range);
    }
    if (!document.execCommand("HiliteColor", false, colour)) {
        document.execCommand("BackColor", false, colour);
    }
    document.designMode = "off";
}

function highlight(colour)
{
    try {
        if (!document.execCommand("BackColor", false, colour)) {
            makeEditableAndHighlight(colour);
        }
    } catch (error) {
        makeEditableAndHighlight(colour);
    }
}
