# Tests of the shared widgets: contact selection, preview and inspection.
set(_contacts_libs Maerlune::UtilityClasses Maerlune::XIMSSAccounts Maerlune::XIMSSContacts Maerlune::XIMSSFolders Maerlune::XIMSSLocalSettings
    Maerlune::XIMSSTheme Maerlune::XIMSSThemeUi Maerlune::XIMSSContactAvatars)
maerlune_add_test(tst_compactcontactselection SOURCES tst_compactcontactselection.cpp ContactsTestSupport.h
    ControlsTestSupport.h LIBS ${_contacts_libs})
maerlune_add_test(tst_contactpreview SOURCES tst_contactpreview.cpp ContactsTestSupport.h ControlsTestSupport.h
    LIBS ${_contacts_libs} Maerlune::LibUi)
maerlune_add_test(tst_avatarviewer SOURCES tst_avatarviewer.cpp ControlsTestSupport.h LIBS ${_contacts_libs})
