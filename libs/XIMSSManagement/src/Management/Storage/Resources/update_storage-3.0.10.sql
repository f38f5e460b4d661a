DELETE FROM StorageFiles WHERE IID NOT IN (SELECT MIN(IID) FROM StorageFiles GROUP BY FullName);
DELETE FROM StorageFileDirs WHERE IID NOT IN (SELECT MIN(IID) FROM StorageFileDirs GROUP BY FullName);
CREATE UNIQUE INDEX IF NOT EXISTS `StorageFiles_FullNameIndex` ON `StorageFiles` (`FullName`);
CREATE UNIQUE INDEX IF NOT EXISTS `StorageFileDirs_FullNameIndex` ON `StorageFileDirs` (`FullName`);
