# Tests of the mail module: folders group.
set(_folders_libs Maerlune::MailModule Maerlune::XIMSSMail Maerlune::XimssTestServer Maerlune::LibFontAwesome Maerlune::UtilityClasses Maerlune::XIMSSTheme Maerlune::LibUi)
maerlune_add_test(tst_mailfolderwidgets SOURCES Folders/tst_mailfolderwidgets.cpp Folders/MailFoldersTestSupport.h
    ../../Support/MailTestSupport.h
    LIBS ${_folders_libs})
maerlune_add_test(tst_mailfolderoperations SOURCES Folders/tst_mailfolderoperations.cpp Folders/MailFoldersTestSupport.h
    ../../Support/MailTestSupport.h
    LIBS ${_folders_libs})
