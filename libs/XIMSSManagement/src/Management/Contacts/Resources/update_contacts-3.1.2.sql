ALTER TABLE AddressbookGroup ADD COLUMN Description TEXT;
