# Tests of the mail module: actions group.
maerlune_add_test(tst_emailmenu
    SOURCES EmailMenu/tst_emailmenu.cpp EmailMenu/EmailMenuActionsTestSupport.h
        ../../Support/MailTestSupport.h
    LIBS Maerlune::MailModule Maerlune::XIMSSMail Maerlune::XimssTestServer Maerlune::UtilityClasses Maerlune::LibUi
        Maerlune::XIMSSUtils Maerlune::XIMSSAccounts Maerlune::MimeticAdapter)
