DELETE FROM Calendars_OfflineChanges WHERE Command == "create" AND ErrorInfo LIKE "%Mailbox with this name already exists%";
