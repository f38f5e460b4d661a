// The text of the current selection; empty where the page has no selection interface.
function getSelectionText()
{
    if (window.getSelection) {
        return window.getSelection().toString();
    }
    return "";
}
