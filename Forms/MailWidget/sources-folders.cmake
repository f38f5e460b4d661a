# Sources of the mail module: folders group.
list(APPEND MAIL_MODULE_SOURCES
    # Folder rows, the folder picker, the create/rename dialog and the folder operations.
    FolderRows/MailboxItemDelegate.h FolderRows/MailboxItemDelegate.cpp
    # The storage views' row painter (storage page, folder pickers, the composer's storage picker).
    FolderRows/DirItemDelegate.h FolderRows/DirItemDelegate.cpp
    FolderPicker/EmailMoveWidget.h FolderPicker/EmailMoveWidget.cpp
    FolderDialog/MailboxCreateRenameDialog.h FolderDialog/MailboxCreateRenameDialog.cpp
    FolderOperations/MailboxOperations.h FolderOperations/MailboxOperations.cpp
)
