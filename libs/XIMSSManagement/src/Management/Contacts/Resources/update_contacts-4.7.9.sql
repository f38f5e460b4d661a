DROP VIEW IF EXISTS v_FullBook;
DROP VIEW IF EXISTS v_DistinctFullBook;
DROP VIEW IF EXISTS v_DistinctDomainPeer;
DELETE FROM Profile WHERE rowid NOT IN (SELECT max(rowid) FROM Profile GROUP BY Peer);
CREATE UNIQUE INDEX IF NOT EXISTS Profile_uniqueIdx ON Profile(Peer);
