ALTER TABLE CalendarEvent_OfflineChanges ADD COLUMN ErrorInfo TEXT;
ALTER TABLE Calendars_OfflineChanges ADD COLUMN ErrorInfo TEXT;
