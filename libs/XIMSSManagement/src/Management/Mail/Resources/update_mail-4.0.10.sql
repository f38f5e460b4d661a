UPDATE Mails SET Details = NULL, Anno = NULL, AttachmentHeader = '' WHERE Anno IN ('E-mail has no text contents.', 'E-Mail hat keinen Inhalt.', 'E-mail не имеет содержимого.');
