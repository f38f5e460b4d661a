# Sources of the mail module: actions group.
list(APPEND MAIL_MODULE_SOURCES
    EmailMenu.h EmailMenu.cpp EmailMenuFlags.cpp EmailMenuDelete.cpp EmailMenuCompose.cpp EmailMenuSave.cpp
    DecomposeEmail.h EmailSaveFileName.h EmailSaveFileName.cpp
    # Stand-ins of other groups' classes, until theirs land.
    MessageTagWidgetAction.h MessageTagWidgetAction.cpp
    EmailMoveWidget.h EmailMoveWidget.cpp
    MailRedirectSelectorDialog.h MailRedirectSelectorDialog.cpp
    MailWriterWidget.h MailWriterWidget.cpp
    # Stand-ins of other subsystems (local archive, event composer, tasks), until theirs land.
    StandIns/EmailExporter.h StandIns/EmailExporter.cpp
    StandIns/EmailImporter.h StandIns/EmailImporter.cpp
    StandIns/EventComposerDialog.h StandIns/EventComposerDialog.cpp
    StandIns/TaskComposeSdk.h StandIns/TaskComposeSdk.cpp
)
