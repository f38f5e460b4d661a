ALTER TABLE Accounts ADD COLUMN DisabledModules INTEGER;
UPDATE Accounts SET DisabledModules = 4;
