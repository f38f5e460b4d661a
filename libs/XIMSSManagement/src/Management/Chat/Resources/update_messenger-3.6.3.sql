delete from HistoryHotes;
update Dialogs set Position = FileSize, UnreadMessages = 0;
