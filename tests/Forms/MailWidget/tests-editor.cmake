# Tests of the mail module: editor group.
maerlune_add_test(tst_richtextedit
    SOURCES Editor/tst_richtextedit.cpp Editor/EditorTestSupport.h ../UtilityClasses/ControlsTestSupport.h
    LIBS Maerlune::MailModule Maerlune::FormsCommon Maerlune::UtilityClasses Maerlune::XIMSSTheme Maerlune::XIMSSThemeUi Maerlune::XIMSSUtils
         Maerlune::LibFontAwesome Qt5::Test)
maerlune_add_test(tst_richtexteditformatting
    SOURCES Editor/tst_richtexteditformatting.cpp Editor/EditorTestSupport.h ../UtilityClasses/ControlsTestSupport.h
    LIBS Maerlune::MailModule Maerlune::FormsCommon Maerlune::UtilityClasses Maerlune::XIMSSTheme Maerlune::XIMSSThemeUi Maerlune::XIMSSTypes
         Maerlune::LibUi Maerlune::LibFontAwesome Maerlune::ApplicationShell Qt5::Test)
