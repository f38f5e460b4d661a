CREATE INDEX IF NOT EXISTS "Mails_Date" ON "Mails" ("Date");
CREATE INDEX IF NOT EXISTS "Mails_Mailbox_FullFrom" ON "Mails" ("Mailbox", (coalesce("FromReal", '') || ' ' || coalesce("From", '')));
DROP INDEX IF EXISTS "Mails_Mailbox_Date";
CREATE INDEX "Mails_Mailbox_Date" ON "Mails" ("Mailbox","Date");
