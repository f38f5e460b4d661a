# XIMSSMail: the mail data model: messages and their XML forms, MIME parts,
# addresses, tags, encryption choices, drag-and-drop formats, recall, the mail
# tables with their schema scripts, and the message list and mail folder tree models.
#
# Stand-ins until their own areas arrive: Agent/ObjectState, Agent/AgentManager,
# Mail/MailManager, Mail/MailSettings, Mail/BaseMailboxItem*, Mail/Archiving/EmailLocalStorageSystem.
# (Mail/Address stays in the catalogue area, where the transactions use it.)
maerlune_core_area(XIMSSMail
    SOURCES
        Agent/ObjectState.h
        Agent/AgentManager.h Agent/AgentManager.cpp
        Mail/EMailFlag.h Mail/EMailFlag.cpp
        Mail/MIME.h Mail/MIME.cpp Mail/MIMEXml.cpp
        Mail/MailXml_p.h
        Mail/EMail.h Mail/EMail.cpp Mail/EMailXml.cpp
        Mail/MessageTag.h Mail/MessageTag.cpp
        Mail/MailEncryptionInfo.h Mail/MailEncryptionInfo.cpp
        Mail/MailModelHelpers.h Mail/MailModelHelpers.cpp
        Mail/MailSettings.h Mail/MailSettings.cpp
        Mail/MailManager.h Mail/MailManager.cpp
        Mail/BaseMailDbProvider.h Mail/BaseMailDbProvider.cpp
        Mail/MailDbProvider.h Mail/MailDbProvider.cpp
        Mail/MailViewDbProvider.h Mail/MailViewDbProvider.cpp
        Mail/BaseMailboxItem.h
        Mail/Archiving/EmailLocalStorageSystem.h Mail/Archiving/EmailLocalStorageSystem.cpp
        Mail/MailClipboard.h Mail/MailClipboard.cpp
        Mail/RecallMail.h Mail/RecallMail.cpp
        Mail/MailTableModel.h Mail/MailTableModel.cpp
    PUBLIC_DEPS
        Qt5::Gui Qt5::Sql Qt5::Xml Maerlune::XIMSSDatabase Maerlune::XIMSSTransactions Maerlune::XIMSSAgent
        Maerlune::XIMSSSession Maerlune::XIMSSUtils Maerlune::XIMSSDateUtils Maerlune::XIMSSTheme
        Maerlune::XIMSSSystemUtils Maerlune::LibFontAwesome Maerlune::LibAssertion Maerlune::xmlParser
        Maerlune::Models
    RESOURCES Resources/MailDatabase/MailDatabase.qrc)
