# Sources of the mail module: folders group.
list(APPEND MAIL_MODULE_SOURCES
    # Folder rows, the folder picker and the folder operations (the create/rename dialog is
    # in Forms/Common/FolderDialog/, shared with the contacts page).
    FolderRows/MailboxItemDelegate.h FolderRows/MailboxItemDelegate.cpp
    # The storage views' row painter (storage page, folder pickers, the composer's storage picker).
    FolderRows/DirItemDelegate.h FolderRows/DirItemDelegate.cpp
    FolderPicker/EmailMoveWidget.h FolderPicker/EmailMoveWidget.cpp
    FolderOperations/MailboxOperations.h FolderOperations/MailboxOperations.cpp
)
