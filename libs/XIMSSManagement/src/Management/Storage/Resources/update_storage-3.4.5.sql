DELETE FROM StorageFileDirs WHERE FullName LIKE 'pubcal%';
DELETE FROM StorageFiles WHERE FullName LIKE 'pubcal%';
