DELETE FROM Mails WHERE Mailbox LIKE '~%';
