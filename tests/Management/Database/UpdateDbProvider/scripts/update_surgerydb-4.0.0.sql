PRAGMA writable_schema = 1;
DELETE FROM sqlite_master WHERE type IN ('table') AND name NOT IN ('Version');
PRAGMA writable_schema = 0;
