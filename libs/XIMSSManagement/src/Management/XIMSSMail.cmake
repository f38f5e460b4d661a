# XIMSSMail: the mail data model: messages and their XML forms, MIME parts,
# addresses, tags, encryption choices, drag-and-drop formats, recall, the mail
# tables with their schema scripts, and the message list and mail folder tree models.
#
# It sits above the accounts: its plug-in, the mail manager, is registered with the agent
# (MailManager::registerPlugin()). GUI code links it (the list model and the tags use the
# theme's colours), the companion tool does not.
#
# Stand-ins until their own subsystems arrive: Mail/MailManager, Mail/MailSettings,
# Mail/Archiving/EmailLocalStorageSystem.
# (Mail/Address is a value type of XIMSSTypes, where the transactions use it.)
maerlune_core_library(XIMSSMail
    SOURCES
        Mail/EMailFlag.h Mail/EMailFlag.cpp
        Mail/MIME.h Mail/MIME.cpp Mail/MIMEXml.cpp
        Mail/MailXml_p.h
        Mail/EMail.h Mail/EMail.cpp Mail/EMailXml.cpp
        Mail/MessageTag.h Mail/MessageTag.cpp
        Mail/MailEncryptionInfo.h Mail/MailEncryptionInfo.cpp
        Mail/MailModelHelpers.h Mail/MailModelHelpers.cpp
        Mail/MailSettings.h Mail/MailSettings.cpp
        Mail/MailManager.h Mail/MailManager.cpp
        Mail/EmailFindFlag.h
        Mail/BaseMailDbProvider.h Mail/BaseMailDbProvider.cpp
        Mail/MailDbProvider.h Mail/MailDbProvider.cpp
        Mail/MailViewDbProvider.h Mail/MailViewDbProvider.cpp
        Mail/Archiving/EmailLocalStorageSystem.h Mail/Archiving/EmailLocalStorageSystem.cpp
        Mail/MailClipboard.h Mail/MailClipboard.cpp
        Mail/RecallMail.h Mail/RecallMail.cpp
        Mail/MailTableModel.h Mail/MailTableModel.cpp
        # Message commands with their requests, the message downloader, and the stand-ins
        # of the file storage they use (Storage/FileListTransaction, Storage/FileDownloadManager,
        # Storage/HttpFileDownloaderBuffered) and of the archive's attachment record.
        Mail/MailTransactions.h Mail/MailTransactions.cpp
        Mail/EmailCommand.h Mail/EmailCommand.cpp
        Mail/EmailCommandSend.h Mail/EmailCommandSend.cpp
        Mail/EmailCommandMark.h Mail/EmailCommandMark.cpp
        Mail/EmailCommandRedirect.h Mail/EmailCommandRedirect.cpp
        Mail/EmailFolderCommands.h Mail/EmailFolderCommands.cpp
        Mail/EmailDownloader.h Mail/EmailDownloader.cpp
        Mail/Archiving/EmailAttachment.h Mail/Archiving/EmailAttachment.cpp
        Storage/FileListTransaction.h Storage/FileListTransaction.cpp
        Storage/FileDownloadManager.h
        Storage/HttpFileDownloaderBuffered.h Storage/HttpFileDownloaderBuffered.cpp
    PUBLIC Qt5::Gui Qt5::Sql Qt5::Xml XIMSSAccounts XIMSSFolders XIMSSDatabase XIMSSTransactions XIMSSTypes MaerluneModels
    PRIVATE XIMSSConnection XIMSSUtils XIMSSTheme LibAssertion xmlParser XIMSSLogging
    RESOURCES Resources/MailDatabase/MailDatabase.qrc)
