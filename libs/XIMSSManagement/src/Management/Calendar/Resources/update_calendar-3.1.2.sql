ALTER TABLE Calendars ADD COLUMN SharedRights TEXT;
