PRAGMA cache_size = -32000;
PRAGMA synchronous = NORMAL;
PRAGMA journal_mode = WAL;
PRAGMA busy_timeout = 5000;
PRAGMA temp_store = MEMORY;
PRAGMA Foreign_keys = ON;
