ALTER TABLE Multichats ADD COLUMN ConnectionState INTEGER;
