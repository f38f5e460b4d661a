DROP Table Dialogs;
DROP Table Multichats;
