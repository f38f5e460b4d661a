-- adds B, then fills it
ALTER TABLE Items ADD COLUMN B TEXT
    DEFAULT 'x';
UPDATE Items SET B = 'y'; -- trailing comment

