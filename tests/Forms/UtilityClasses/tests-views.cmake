# Tests of the shared widgets: views.
maerlune_add_test(tst_overlayutilities SOURCES Overlay/tst_overlayutilities.cpp LIBS Maerlune::UtilityClasses)
maerlune_add_test(tst_pagecontroller SOURCES PageController/tst_pagecontroller.cpp LIBS Maerlune::UtilityClasses)
maerlune_add_test(tst_mediaviewer SOURCES MediaViewer/tst_mediaviewer.cpp LIBS Maerlune::UtilityClasses)
maerlune_add_test(tst_mailimageutils SOURCES MailImageUtils/tst_mailimageutils.cpp LIBS Maerlune::UtilityClasses)
maerlune_add_test(tst_searchwidgets SOURCES SearchWidgets/tst_searchwidgets.cpp LIBS Maerlune::UtilityClasses)
maerlune_add_test(tst_datefiltermenu SOURCES SearchWidgets/tst_datefiltermenu.cpp LIBS Maerlune::UtilityClasses)
maerlune_add_test(tst_hints SOURCES Hints/tst_hints.cpp LIBS Maerlune::UtilityClasses Maerlune::ApplicationShell Maerlune::XIMSSUtils)
maerlune_add_test(tst_hotkeys SOURCES Hotkeys/tst_hotkeys.cpp LIBS Maerlune::UtilityClasses Maerlune::XIMSSUtils)
maerlune_add_test(tst_savingcombobox SOURCES SavingComboBox/tst_savingcombobox.cpp LIBS Maerlune::UtilityClasses Maerlune::ApplicationShell)
maerlune_add_test(tst_fontcontrols SOURCES FontControls/tst_fontcontrols.cpp LIBS Maerlune::UtilityClasses Maerlune::ApplicationShell)
maerlune_add_test(tst_calendarwidgetext SOURCES CalendarWidget/tst_calendarwidgetext.cpp LIBS Maerlune::UtilityClasses)
maerlune_add_test(tst_extendedviews SOURCES ExtendedViews/tst_extendedviews.cpp LIBS Maerlune::UtilityClasses)
maerlune_add_test(tst_widgetitemdelegate SOURCES WidgetItemDelegate/tst_widgetitemdelegate.cpp LIBS Maerlune::UtilityClasses)
maerlune_add_test(tst_attachmentscontainer
    SOURCES Attachments/tst_attachmentscontainer.cpp Attachments/AttachmentsTestSupport.h ControlsTestSupport.h
    LIBS Maerlune::UtilityClasses Maerlune::XIMSSTheme Maerlune::XIMSSThemeUi Maerlune::XIMSSMail Maerlune::XimssTestServer
         Maerlune::ApplicationShell Maerlune::XIMSSLocalSettings
    DATA_DIR ${CMAKE_CURRENT_SOURCE_DIR}/Attachments/data)
# Alone: beside the whole suite a second "download all" right after a failing batch has written
# nothing within its wait (not found; 60 of 60 runs of the binary twelve at a time pass).
set_tests_properties(tst_attachmentscontainer PROPERTIES RUN_SERIAL TRUE)
maerlune_add_test(tst_tallattachmentwidget
    SOURCES Attachments/tst_tallattachmentwidget.cpp Attachments/AttachmentsTestSupport.h ControlsTestSupport.h
    LIBS Maerlune::UtilityClasses Maerlune::XIMSSTheme Maerlune::XIMSSThemeUi Maerlune::XIMSSMail)
maerlune_add_test(tst_shortattachmentwidget
    SOURCES Attachments/tst_shortattachmentwidget.cpp ControlsTestSupport.h
    LIBS Maerlune::UtilityClasses Maerlune::XIMSSTheme Maerlune::XIMSSThemeUi Maerlune::LibUi)
maerlune_add_test(tst_promise SOURCES Promise/tst_promise.cpp LIBS Maerlune::LibCore)
maerlune_add_test(tst_visiblerowswatcher SOURCES VisibleRows/tst_visiblerowswatcher.cpp
    LIBS Maerlune::UtilityClasses Maerlune::Models)
maerlune_add_test(tst_buttonoverflow SOURCES ButtonOverflow/tst_buttonoverflow.cpp LIBS Maerlune::UtilityClasses)
