# Sources of the mail module: writer group (the composer window).
list(APPEND MAIL_MODULE_SOURCES
    MailWriter/MailWriterWidget.h MailWriter/MailWriterWidget.cpp
    MailWriter/MailWriterWidgetSend.cpp MailWriter/MailWriterWidgetModes.cpp
    MailWriter/MailWriterWidgetAttachments.cpp
)
