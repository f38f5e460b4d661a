delete from RosterBook;
