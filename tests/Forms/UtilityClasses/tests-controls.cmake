# Tests of the shared widgets: controls.
set(_controls_libs Maerlune::UtilityClasses Maerlune::XIMSSAccounts Maerlune::XIMSSLocalSettings Maerlune::XIMSSTheme Maerlune::ApplicationShell Maerlune::XIMSSThemeUi)
maerlune_add_test(tst_iconbuttons SOURCES tst_iconbuttons.cpp ControlsTestSupport.h LIBS ${_controls_libs})
maerlune_add_test(tst_appbuttons SOURCES tst_appbuttons.cpp ControlsTestSupport.h LIBS ${_controls_libs})
maerlune_add_test(tst_underlinedbuttons SOURCES tst_underlinedbuttons.cpp ControlsTestSupport.h LIBS ${_controls_libs})
maerlune_add_test(tst_simplesearchwidget SOURCES tst_simplesearchwidget.cpp ControlsTestSupport.h LIBS ${_controls_libs})
maerlune_add_test(tst_elidedlabel SOURCES tst_elidedlabel.cpp ControlsTestSupport.h LIBS ${_controls_libs})
maerlune_add_test(tst_messageboxes SOURCES tst_messageboxes.cpp ControlsTestSupport.h
    LIBS ${_controls_libs} Maerlune::ApplicationStartup)
maerlune_add_test(tst_smimeunlockwidget SOURCES tst_smimeunlockwidget.cpp ControlsTestSupport.h
    LIBS ${_controls_libs} Maerlune::XimssTestServer)
maerlune_add_test(tst_undockwidget SOURCES tst_undockwidget.cpp ControlsTestSupport.h LIBS ${_controls_libs} Maerlune::ModulePages)
maerlune_add_test(tst_eventreplywidget SOURCES tst_eventreplywidget.cpp ControlsTestSupport.h LIBS ${_controls_libs})
maerlune_add_test(tst_debuginfowidget SOURCES tst_debuginfowidget.cpp ControlsTestSupport.h
    LIBS ${_controls_libs} Maerlune::XIMSSFolders Maerlune::XIMSSMail Maerlune::XIMSSStorage)
