ALTER TABLE Message ADD OriginalMessageID INTEGER;
ALTER TABLE Message ADD OriginalChatName TEXT;
