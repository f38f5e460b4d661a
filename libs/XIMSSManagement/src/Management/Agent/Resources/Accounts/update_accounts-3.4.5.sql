delete from Accounts where exists ( select 1 from Accounts t  where t.rowid < Accounts.rowid and t.UserName = Accounts.UserName );
