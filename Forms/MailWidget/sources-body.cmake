# Sources of the mail module: body group.
list(APPEND MAIL_MODULE_SOURCES
    WebViewLinkHandler.h WebViewLinkHandler.cpp
    # the mail reader's notice blocks
    MailViewForm/EmailNotify/DeliveryNotify.h MailViewForm/EmailNotify/DeliveryNotify.cpp
    MailViewForm/EmailNotify/ReadRequestNotifyBlock.h MailViewForm/EmailNotify/ReadRequestNotifyBlock.cpp
    MailViewForm/EmailNotify/ShareNotifyBlock.h MailViewForm/EmailNotify/ShareNotifyBlock.cpp
)
list(APPEND MAIL_MODULE_SOURCES
    MailPrinterDialog.h MailPrinterDialog.cpp
)
qt5_add_resources(MAIL_MODULE_SOURCES MailBody.qrc)
list(APPEND MAIL_MODULE_SOURCES
    MailRedirectSelectorDialog.h MailRedirectSelectorDialog.cpp
    MailChanges.h MailChanges.cpp
)
