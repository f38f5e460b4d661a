-- A statement over two lines; lines are trimmed and joined without blanks.
CREATE TABLE Items (Id INTEGER,
Name TEXT);
INSERT INTO Items VALUES (1, 'one');-- comment right after a statement
INSERT INTO Items VALUES (2, 'two') --
;
DROP TABLE Items;
Drop TABLE IF EXISTS Missing;
INSERT INTO NoSuchTable VALUES (1);
-- only comments before a lone semicolon
;
BEGIN;
INSERT INTO Items VALUES (3, 'three');
COMMIT
INSERT INTO Items VALUES (4, 'four')
