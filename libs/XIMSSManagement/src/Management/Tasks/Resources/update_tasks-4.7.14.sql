-- Queued publishes keep the assignee's answer that an edit leaves in place.
ALTER TABLE UserAction_Publish ADD COLUMN Participation TEXT;
-- Queued cancels keep the iCalendar UID and the sequence of the version they remove.
CREATE TABLE IF NOT EXISTS "UserAction_Cancel" ("UUID" TEXT PRIMARY KEY NOT NULL, "Mailbox" TEXT NOT NULL, "Uid" INTEGER, "SendRequests" INTEGER);
ALTER TABLE UserAction_Cancel ADD COLUMN TaskUid TEXT;
ALTER TABLE UserAction_Cancel ADD COLUMN Sequence INTEGER;
-- Queued moves keep the iCalendar UID of the task they move.
ALTER TABLE UserAction_Move ADD COLUMN TaskUid TEXT;
