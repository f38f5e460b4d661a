ALTER TABLE Mails_OfflineChanges ADD COLUMN ErrorInfo TEXT;
