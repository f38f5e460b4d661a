# Tests of the mail module: page group.
maerlune_add_test(tst_mailwidget SOURCES tst_mailwidget.cpp ../../Support/MailTestSupport.h ../MainWindow/MainWindowTestSupport.h
    LIBS Maerlune::MailModule Maerlune::XIMSSMail Maerlune::XIMSSFolders Maerlune::XIMSSAccounts Maerlune::XIMSSTheme Maerlune::XIMSSThemeUi
         Maerlune::XIMSSLocalSettings Maerlune::ApplicationShell Maerlune::UtilityClasses Maerlune::LibUi
         Maerlune::LibFontAwesome Maerlune::XimssTestServer)

# A language switch with a message and an invitation open in the page's reader.
maerlune_add_test(tst_readerlanguage SOURCES tst_readerlanguage.cpp ../../Support/MailTestSupport.h ../MainWindow/MainWindowTestSupport.h
    LIBS Maerlune::MailModule Maerlune::CalendarModule Maerlune::XIMSSMail Maerlune::XIMSSFolders Maerlune::XIMSSAccounts Maerlune::XIMSSTheme
         Maerlune::XIMSSThemeUi Maerlune::XIMSSLocalSettings Maerlune::ApplicationShell Maerlune::UtilityClasses Maerlune::LibUi
         Maerlune::LibFontAwesome Maerlune::XimssTestServer)
