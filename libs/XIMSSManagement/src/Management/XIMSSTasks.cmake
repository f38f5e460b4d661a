# XIMSSTasks: the task module's core: the task record and its iCalendar VTODO XML form, the
# task tables of the account's "tasks" database, the incremental folder reader (sync by
# synchronisation ID), the account's task plug-in, the task manager, with its readers, and the
# task list settings kept in the server preferences. The schema scripts of older tasks
# databases are its resources (":/dbupdate").
#
# It sits above the mail data model, whose MIME parts carry a task's attachments into the
# calendar requests.
maerlune_core_library(XIMSSTasks
    FOLDERS Tasks
    SOURCES
        Tasks/Task.h
        Tasks/Parsing/TaskMethod.h Tasks/Parsing/TaskMethod.cpp
        Tasks/Parsing/TaskAttendeeXml_p.h Tasks/Parsing/TaskAttendeeXml.cpp
        Tasks/Parsing/TaskXmlReader.h Tasks/Parsing/TaskXmlReader.cpp
        Tasks/Parsing/TaskXmlWriter.h Tasks/Parsing/TaskXmlWriter.cpp
        Tasks/Parsing/TaskSerializable.h Tasks/Parsing/TaskSerializable.cpp
        Tasks/Database/TaskDbProvider.h Tasks/Database/TaskDbProvider.cpp
        Tasks/Database/TasksDatabaseUpdate.h Tasks/Database/TasksDatabaseUpdate.cpp
        Tasks/Sync/FolderReaderV2.h Tasks/Sync/FolderReaderV2.cpp
        Tasks/TaskReader.h Tasks/TaskReader.cpp
        Tasks/TaskManager.h Tasks/TaskManager.cpp
        Tasks/TasksSettings.h Tasks/TasksSettings.cpp
    PUBLIC Qt5::Gui Qt5::Sql XIMSSMail XIMSSFolders XIMSSAccounts XIMSSDatabase XIMSSTransactions XIMSSTypes
    PRIVATE XIMSSLogging LibAssertion
    RESOURCES Tasks/Resources/TasksDatabase.qrc)
