# Shared widgets: the folder rows that every folder tree paints (mail, calendars, contacts,
# tasks, settings, storage), the calendar colour picker and the storage attachment picker.
list(APPEND UTILITY_CLASSES_SOURCES
    FolderRows/FolderDelegate.h FolderRows/FolderDelegate.cpp
    FolderRows/MailboxItemDelegate.h FolderRows/MailboxItemDelegate.cpp
    FolderRows/DirItemDelegate.h FolderRows/DirItemDelegate.cpp
    FolderRows/CalendarItemDelegate.h FolderRows/CalendarItemDelegate.cpp
    CalendarColorPickerWidget.h CalendarColorPickerWidget.cpp
    AttachStorageWidget.h AttachStorageWidget.cpp
)
