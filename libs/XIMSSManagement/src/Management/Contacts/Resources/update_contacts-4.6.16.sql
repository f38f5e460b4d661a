DELETE FROM DomainBook WHERE IID NOT IN (SELECT max(IID) FROM DomainBook GROUP BY Folder, Peer);
CREATE UNIQUE INDEX IF NOT EXISTS FolderPeer_uniqueIdx ON DomainBook(Folder,Peer);
