# Sources of the mail module: actions group.
list(APPEND MAIL_MODULE_SOURCES
    EmailMenu.h EmailMenu.cpp EmailMenuFlags.cpp EmailMenuDelete.cpp EmailMenuCompose.cpp EmailMenuSave.cpp
    DecomposeEmail.h EmailSaveFileName.h EmailSaveFileName.cpp
)
