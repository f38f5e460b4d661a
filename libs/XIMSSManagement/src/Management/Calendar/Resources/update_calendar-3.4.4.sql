CREATE INDEX IF NOT EXISTS `Calendar_index` ON `Events` ( `Calendar` ASC );
