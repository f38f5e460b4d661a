ALTER TABLE Mails RENAME COLUMN Anno TO PlainText;
Update Mails SET PlainText = XIMSSToPlainText(Details);
