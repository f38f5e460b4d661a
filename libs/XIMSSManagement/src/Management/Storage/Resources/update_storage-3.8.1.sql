ALTER TABLE Dir_OfflineChanges ADD COLUMN ErrorInfo TEXT;
ALTER TABLE File_OfflineChanges ADD COLUMN ErrorInfo TEXT;
