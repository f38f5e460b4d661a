# Tests of the mail module: writer group (the composer window).
maerlune_add_test(tst_mailwriter SOURCES Writer/tst_mailwriter.cpp Writer/WriterTestSupport.h
    ../../Support/MailTestSupport.h ../MainWindow/MainWindowTestSupport.h
    LIBS Maerlune::MailModule Maerlune::FormsCommon Maerlune::UtilityClasses Maerlune::XIMSSMail Maerlune::XIMSSAccounts
         Maerlune::XimssTestServer Maerlune::XIMSSTypes Maerlune::LibUi Maerlune::SDK Maerlune::XIMSSTheme Maerlune::XIMSSThemeUi
         Maerlune::XIMSSLocalSettings Maerlune::ApplicationShell Maerlune::LibFontAwesome Maerlune::XIMSSCalendar Maerlune::MimeticAdapter)
maerlune_add_test(tst_mailwriteraccounts SOURCES Writer/tst_mailwriteraccounts.cpp Writer/WriterTestSupport.h
    ../../Support/MailTestSupport.h
    LIBS Maerlune::MailModule Maerlune::UtilityClasses Maerlune::XIMSSMail Maerlune::XIMSSAccounts
         Maerlune::XimssTestServer Maerlune::XIMSSTypes Maerlune::LibUi)
