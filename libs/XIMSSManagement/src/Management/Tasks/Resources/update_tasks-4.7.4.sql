-- A file emptied by the 4.6.8 update, or one whose task page never opened, has no table of
-- queued publishes yet: it is made in the form the two statements below expect.
CREATE TABLE IF NOT EXISTS "UserAction_Publish" ("UUID" TEXT PRIMARY KEY NOT NULL, "Mailbox" TEXT, "Subject" TEXT, "Description" TEXT, "Priority" INTEGER, "Deadline" DATETIME, "Organizer" TEXT, "Assignee" TEXT, "LocalFiles" TEXT, "CloudFiles" TEXT, "CopyFiles" TEXT, "ItemUid" TEXT, "Sequence" INTEGER, "Completed" INTEGER);
ALTER TABLE UserAction_Publish RENAME COLUMN Completed TO Completion;
UPDATE UserAction_Publish SET Completion = 100 WHERE Completion = 1;
