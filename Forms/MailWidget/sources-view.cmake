# Sources of the mail module: view group.
list(APPEND MAIL_MODULE_SOURCES
    MailViewForm/Ui_MailViewForm.h MailViewForm/Ui_MailViewForm.cpp
    MailViewForm/MailViewForm.h MailViewForm/MailViewForm.cpp
    MailViewForm/MailViewFormRendering.cpp
    MailViewForm/EmailParticipant.h MailViewForm/EmailParticipant.cpp
    MailViewForm/LimitedFlowLayout.h MailViewForm/LimitedFlowLayout.cpp
    MailViewForm/LimitedParticipantFrame.h MailViewForm/LimitedParticipantFrame.cpp
    MailViewForm/FullParticipantFrame.h MailViewForm/FullParticipantFrame.cpp
    MailViewForm/Resources/MailViewForm.qrc
    # Stand-ins of the body group's classes (the notice blocks and the link handler)
    # and of the scheduled-delivery banner, to be replaced by the real ones.
    MailViewForm/EmailNotify/BaseEmailNotifyBlock.h MailViewForm/EmailNotify/BaseEmailNotifyBlock.cpp
    MailViewForm/EmailNotify/DeliveryNotify.h MailViewForm/EmailNotify/DeliveryNotify.cpp
    MailViewForm/EmailNotify/ReadNotify.h MailViewForm/EmailNotify/ReadNotify.cpp
    MailViewForm/EmailNotify/ReadRequestNotifyBlock.h MailViewForm/EmailNotify/ReadRequestNotifyBlock.cpp
    MailViewForm/EmailNotify/ShareNotifyBlock.h MailViewForm/EmailNotify/ShareNotifyBlock.cpp
    MailViewForm/WebViewLinkHandler.h MailViewForm/WebViewLinkHandler.cpp
    ScheduledMailWidgets/ScheduledMailViewWidget.h
)
