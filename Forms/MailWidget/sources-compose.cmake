# Sources of the mail module: compose group (the composer controller and compose entry, the
# scheduled-delivery picker and banner; the storage attachment picker is in UtilityClasses).
list(APPEND MAIL_MODULE_SOURCES
    MailWriter/MailWriterWidgetController.h MailWriter/MailWriterWidgetController.cpp
    MailWriter/EmailComposeSdkImplementation.h MailWriter/EmailComposeSdkImplementation.cpp
    ScheduledMailWidgets/ScheduledMailWriterWidget.h ScheduledMailWidgets/ScheduledMailWriterWidget.cpp
    ScheduledMailWidgets/ScheduledMailViewWidget.h ScheduledMailWidgets/ScheduledMailViewWidget.cpp
    MailCompose.qrc
)
