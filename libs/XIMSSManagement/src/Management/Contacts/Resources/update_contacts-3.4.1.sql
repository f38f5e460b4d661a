ALTER TABLE AddressBook ADD "Note" TEXT;
