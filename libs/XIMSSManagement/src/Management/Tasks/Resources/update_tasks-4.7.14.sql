-- Queued publishes keep the assignee's answer that an edit leaves in place.
ALTER TABLE UserAction_Publish ADD COLUMN Participation TEXT;
