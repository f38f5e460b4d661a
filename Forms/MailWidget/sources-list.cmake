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
    # stand-in of the shared attachment chip, until the shared widgets bring the real one
    FileAttachmentLabel.h FileAttachmentLabel.cpp
)
