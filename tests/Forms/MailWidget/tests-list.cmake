# Tests of the mail module: list group.
maerlune_add_test(tst_maillistrows SOURCES List/tst_maillistrows.cpp List/MailListTestSupport.h
    LIBS Maerlune::MailModule Maerlune::UtilityClasses Maerlune::XIMSSMail Maerlune::XIMSSAccounts
         Maerlune::XIMSSTheme Maerlune::LibFontAwesome)
maerlune_add_test(tst_maillistcells SOURCES List/tst_maillistcells.cpp List/MailListTestSupport.h
    LIBS Maerlune::MailModule Maerlune::UtilityClasses Maerlune::XIMSSMail Maerlune::XIMSSAccounts
         Maerlune::XIMSSTheme Maerlune::LibFontAwesome)
maerlune_add_test(tst_mailmessagetags SOURCES List/tst_mailmessagetags.cpp List/MailListTestSupport.h
    LIBS Maerlune::MailModule Maerlune::UtilityClasses Maerlune::XIMSSMail Maerlune::XIMSSAccounts
         Maerlune::XIMSSTheme Maerlune::LibFontAwesome)
maerlune_add_test(tst_maillistfilter SOURCES List/tst_maillistfilter.cpp List/MailListTestSupport.h
    LIBS Maerlune::MailModule Maerlune::UtilityClasses Maerlune::XIMSSMail Maerlune::XIMSSAccounts
         Maerlune::XIMSSTheme Maerlune::LibFontAwesome Maerlune::ApplicationShell)
