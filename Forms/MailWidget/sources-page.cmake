# Sources of the mail module: page group.
list(APPEND MAIL_MODULE_SOURCES
    Ui_MailWidget.h Ui_MailWidget.cpp
    ReaderStack.h ReaderStack.cpp
    ReadingRoom.h ReadingRoom.cpp
    Resources/MailPage.qrc
)
