-- IF EXISTS: no database made since keeps this table.
DROP TABLE IF EXISTS SessionData;
