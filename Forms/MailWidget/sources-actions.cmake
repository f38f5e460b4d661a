# Sources of the mail module: actions group.
list(APPEND MAIL_MODULE_SOURCES
    EmailMenu.h EmailMenu.cpp EmailMenuFlags.cpp EmailMenuDelete.cpp EmailMenuCompose.cpp EmailMenuSave.cpp
    DecomposeEmail.h EmailSaveFileName.h EmailSaveFileName.cpp
    # Stand-ins of modules not built yet: local mail archive, event composer, tasks bridge.
    StandIns/EmailImporter.h StandIns/EmailImporter.cpp
    StandIns/EventComposerDialog.h StandIns/EventComposerDialog.cpp
    StandIns/TaskComposeSdk.h StandIns/TaskComposeSdk.cpp
)
