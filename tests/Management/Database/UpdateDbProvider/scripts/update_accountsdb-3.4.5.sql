ALTER TABLE Accounts ADD COLUMN LastSeq INTEGER NOT NULL DEFAULT 0;
delete from Accounts where exists ( select 1 from Accounts t  where t.rowid < Accounts.rowid and t.UserName = Accounts.UserName );
