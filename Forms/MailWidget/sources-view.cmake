# Sources of the mail module: view group.
list(APPEND MAIL_MODULE_SOURCES
    MailViewForm/Ui_MailViewForm.h MailViewForm/Ui_MailViewForm.cpp
    MailViewForm/MailViewForm.h MailViewForm/MailViewForm.cpp
    MailViewForm/MailViewFormRendering.cpp
    MailViewForm/SignatureCheck.h MailViewForm/SignatureCheck.cpp
    MailViewForm/EmailParticipant.h MailViewForm/EmailParticipant.cpp
    MailViewForm/LimitedFlowLayout.h MailViewForm/LimitedFlowLayout.cpp
    MailViewForm/LimitedParticipantFrame.h MailViewForm/LimitedParticipantFrame.cpp
    MailViewForm/FullParticipantFrame.h MailViewForm/FullParticipantFrame.cpp
    MailViewForm/Resources/MailViewForm.qrc
    Ui_MailReaderWidget.h Ui_MailReaderWidget.cpp
    MailReaderWidget.h MailReaderWidget.cpp
    EmlFileOpener.h EmlFileOpener.cpp
    MailReader.qrc
)
