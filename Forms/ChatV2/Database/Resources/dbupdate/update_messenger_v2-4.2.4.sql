ALTER TABLE Message ADD COLUMN ForwardChatName;
ALTER TABLE Message ADD COLUMN ForwardMessageID;
-- IF EXISTS: the journal may be gone already, a failing drop would hold the database at its version for ever.
DROP TABLE IF EXISTS SyncJournal;
