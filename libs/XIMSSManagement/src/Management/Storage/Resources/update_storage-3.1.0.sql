DELETE FROM StorageFileDirs WHERE FullName LIKE '~%';
DELETE FROM StorageFiles;
