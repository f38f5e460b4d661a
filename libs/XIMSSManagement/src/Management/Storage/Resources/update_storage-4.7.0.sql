DELETE FROM StorageFiles;
