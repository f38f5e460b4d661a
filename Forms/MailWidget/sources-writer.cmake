# Sources of the mail module: writer group (the composer window).
list(APPEND MAIL_MODULE_SOURCES
    MailWriter/MailWriterWidget.h MailWriter/MailWriterWidget.cpp
    MailWriter/MailWriterWidgetSend.cpp MailWriter/MailWriterWidgetModes.cpp
    MailWriter/MailWriterWidgetAttachments.cpp
    # stand-in of the rich text editor, until the editor lands
    ../RichTextEdit/RichTextEdit.h ../RichTextEdit/RichTextEdit.cpp
    # stand-in of the scheduled-delivery picker, until the picker lands
    ScheduledMailWidgets/ScheduledMailWriterWidget.h ScheduledMailWidgets/ScheduledMailWriterWidget.cpp
)
