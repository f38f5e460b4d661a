# Sources of the mail module: actions group.
list(APPEND MAIL_MODULE_SOURCES
    EmailMenu.h EmailMenu.cpp EmailMenuFlags.cpp EmailMenuDelete.cpp EmailMenuCompose.cpp EmailMenuSave.cpp
    DecomposeEmail.h EmailSaveFileName.h EmailSaveFileName.cpp
    # Stand-ins of other subsystems (local archive, event composer, tasks), until theirs land.
    StandIns/EmailImporter.h StandIns/EmailImporter.cpp
    StandIns/EventComposerDialog.h StandIns/EventComposerDialog.cpp
    StandIns/TaskComposeSdk.h StandIns/TaskComposeSdk.cpp
)
