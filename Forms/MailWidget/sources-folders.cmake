# Sources of the mail module: folders group.
list(APPEND MAIL_MODULE_SOURCES
    # The folder picker and the folder operations (the folder rows are in
    # Forms/UtilityClasses/FolderRows/, the create/rename dialog in Forms/Common/FolderDialog/,
    # both shared with the other pages).
    FolderPicker/EmailMoveWidget.h FolderPicker/EmailMoveWidget.cpp
    FolderOperations/MailboxOperations.h FolderOperations/MailboxOperations.cpp
)
