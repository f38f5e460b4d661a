ALTER TABLE File ADD COLUMN ThumbnailSource;
ALTER TABLE File ADD COLUMN ThumbnailType;
