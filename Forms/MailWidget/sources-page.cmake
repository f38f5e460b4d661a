# Sources of the mail module: page group.
list(APPEND MAIL_MODULE_SOURCES
    Ui_MailWidget.h Ui_MailWidget.cpp
    Resources/MailPage.qrc
    # Stand-ins of other groups' classes, under their real names, until those arrive:
    # the action menu (actions group), the message view and reader window (view group),
    # the tag filter and the row delegates (list group), the folder tree model and its
    # proxy (folders group; the real ones live in the core's Mail/ folder).
    EmailMenu.h EmailMenu.cpp
    MailViewForm/MailViewForm.h MailViewForm/MailViewForm.cpp
    MailReaderWidget.h MailReaderWidget.cpp
    MessageTagsFilterWidget.h MessageTagsFilterWidget.cpp
    MailsListItemDelegate.h MailsListItemDelegate.cpp MailsCompactItemDelegate.h
    Mail/MailboxItemModel.h Mail/MailboxItemProxyModel.h Mail/MailboxItemModel.cpp
)
