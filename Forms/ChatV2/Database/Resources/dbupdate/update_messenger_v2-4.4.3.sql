-- IF EXISTS: the table is made only once limits were stored.
DROP TABLE IF EXISTS SessionSettings;
