UPDATE Chat SET Photo = NULL;
