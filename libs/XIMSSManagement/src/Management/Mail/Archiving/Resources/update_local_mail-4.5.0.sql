ALTER TABLE Mailboxes ADD COLUMN SyncId TEXT NOT NULL DEFAULT '0';
INSERT INTO Mailboxes (Name, UIDValidity, UIDNext, LoadingUID, Unseen, ACL, ObjectState) SELECT DISTINCT Mailbox, 0, -1, -1, 0, '', 7 FROM Mails WHERE Mailbox NOT IN (SELECT Name FROM Mailboxes);
