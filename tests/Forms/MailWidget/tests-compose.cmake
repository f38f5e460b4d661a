# Tests of the mail module: compose group.
maerlune_add_test(tst_mailwriterwidgetcontroller SOURCES Compose/tst_mailwriterwidgetcontroller.cpp
    LIBS Maerlune::MailModule Maerlune::SDK Maerlune::XIMSSMail Maerlune::XIMSSTypes)
maerlune_add_test(tst_scheduledmailwriterwidget SOURCES Compose/tst_scheduledmailwriterwidget.cpp
    LIBS Maerlune::MailModule Maerlune::XIMSSMail Maerlune::LibUi)
maerlune_add_test(tst_scheduledmailviewwidget
    SOURCES Compose/tst_scheduledmailviewwidget.cpp ../../Support/MailTestSupport.h
    LIBS Maerlune::MailModule Maerlune::XIMSSMail Maerlune::XIMSSAccounts Maerlune::XimssTestServer
         Maerlune::UtilityClasses Maerlune::XIMSSTheme Maerlune::LibFontAwesome Maerlune::XIMSSTypes)
maerlune_add_test(tst_attachstoragewidget SOURCES Compose/tst_attachstoragewidget.cpp
    LIBS Maerlune::MailModule Maerlune::XIMSSAccounts Maerlune::UtilityClasses Maerlune::LibUi
         Maerlune::LibFontAwesome)
maerlune_add_test(tst_composercoreform SOURCES Compose/tst_composercoreform.cpp ../MainWindow/MainWindowTestSupport.h
    LIBS Maerlune::MainWindow Maerlune::MailModule Maerlune::SDK Maerlune::UtilityClasses Maerlune::XIMSSAccounts
         Maerlune::XIMSSLocalSettings Maerlune::XIMSSTheme Maerlune::XIMSSThemeUi Maerlune::ApplicationShell Maerlune::LibFontAwesome)
