update Mails set Details=NULL, Anno=NULL;
