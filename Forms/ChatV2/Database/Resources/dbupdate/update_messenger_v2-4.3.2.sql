-- IF EXISTS: 4.2.4 dropped the journal already when one pass runs both.
DROP TABLE IF EXISTS SyncJournal;
DROP TABLE IF EXISTS Message;
ALTER TABLE Chat ADD COLUMN Role;
UPDATE Chat SET Photo = NULL;
