# Sources of the mail module: list group.
list(APPEND MAIL_MODULE_SOURCES
    # Message list rows and table cells
    MailRowLook.h MailRowMessage.h MailRowLook.cpp
    MailRowParts.h MailRowParts.cpp
    MailsListItemDelegate.h MailsListItemDelegate.cpp
    MailsListItemDelegateForm.h MailsListItemDelegateForm.cpp
    MailsCompactItemDelegate.h MailsCompactItemDelegate.cpp
    MailsCompactItemDelegateForm.h MailsCompactItemDelegateForm.cpp
    MailsTableItemFlagsDelegate.h MailsTableItemFlagsDelegate.cpp
    MailsTableItemSubjectDelegate.h MailsTableItemSubjectDelegate.cpp
    MailsTableItemSubjectDelegateForm.h MailsTableItemSubjectDelegateForm.cpp
    MailsTableItemDateDelegate.h MailsTableItemDateDelegate.cpp
    MailsTableItemDateDelegateForm.h MailsTableItemDateDelegateForm.cpp
    # Message tags
    MessageTagLabel.h MessageTagLabel.cpp
    MessageTagsFilterWidget.h MessageTagsFilterWidget.cpp
    MailLabelWidget.h MailLabelWidget.cpp
    MessageTagWidgetAction.h MessageTagWidgetAction.cpp
    # Quick filters and search of the message list
    MailListFilter.h MailListFilter.cpp
    # The attachment chip of the list rows (reduced: one generic file icon for every file)
    FileAttachmentLabel.h FileAttachmentLabel.cpp
)
