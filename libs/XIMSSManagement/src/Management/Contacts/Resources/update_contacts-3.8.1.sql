ALTER TABLE AddressBookFolder_OfflineChanges ADD COLUMN ErrorInfo TEXT;
ALTER TABLE AddressGroupPeer_OfflineChanges ADD COLUMN ErrorInfo TEXT;
ALTER TABLE AddressPeer_OfflineChanges ADD COLUMN ErrorInfo TEXT;
ALTER TABLE RosterPeer_OfflineChanges ADD COLUMN ErrorInfo TEXT;
