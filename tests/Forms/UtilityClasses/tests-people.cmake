# Tests of the shared widgets: people.
set(_people_libs Maerlune::UtilityClasses Maerlune::XIMSSAccounts Maerlune::XIMSSLocalSettings Maerlune::XIMSSTheme Maerlune::XIMSSThemeUi)
maerlune_add_test(tst_flowlayout SOURCES tst_flowlayout.cpp LIBS ${_people_libs})
maerlune_add_test(tst_participantchips SOURCES tst_participantchips.cpp ControlsTestSupport.h LIBS ${_people_libs})
maerlune_add_test(tst_outsidedomainwarning SOURCES tst_outsidedomainwarning.cpp ControlsTestSupport.h
    LIBS ${_people_libs})
maerlune_add_test(tst_attachmenttilebase SOURCES tst_attachmenttilebase.cpp ControlsTestSupport.h LIBS ${_people_libs})
maerlune_add_test(tst_peerlistselector SOURCES tst_peerlistselector.cpp ControlsTestSupport.h LIBS ${_people_libs})
maerlune_add_test(tst_peertreeselector SOURCES tst_peertreeselector.cpp ControlsTestSupport.h LIBS ${_people_libs})
maerlune_add_test(tst_subscribewidget SOURCES tst_subscribewidget.cpp ControlsTestSupport.h
    LIBS ${_people_libs} Maerlune::XIMSSStorage Maerlune::XimssTestServer)
