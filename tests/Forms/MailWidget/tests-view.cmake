# Tests of the mail module: view group.
maerlune_add_test(tst_mailviewrendering
    SOURCES MailView/tst_mailviewrendering.cpp MailView/MailViewTestSupport.h ../UtilityClasses/ControlsTestSupport.h
            ../../fuzz/HtmlSafety.h
    LIBS Maerlune::MailModule Maerlune::FormsCommon Maerlune::SDK Maerlune::ApplicationShell Maerlune::UtilityClasses
         Maerlune::XIMSSTheme Maerlune::XIMSSThemeUi Maerlune::LibFontAwesome Qt5::Test)
find_package(OpenSSL REQUIRED)
maerlune_add_test(tst_mailviewread
    SOURCES MailView/tst_mailviewread.cpp MailView/MailViewTestSupport.h ../UtilityClasses/ControlsTestSupport.h
            ../../Support/MailTestSupport.h ../../Crypto/Support/SmimeTestMessages.h
    LIBS Maerlune::MailModule Maerlune::FormsCommon Maerlune::ApplicationShell Maerlune::XimssTestServer
         Maerlune::XIMSSTheme Maerlune::XIMSSThemeUi Maerlune::LibFontAwesome Maerlune::UtilityClasses Qt5::Test OpenSSL::Crypto)
target_compile_definitions(tst_mailviewread PRIVATE
    EXAMPLE_MAIL_DIR="${PROJECT_SOURCE_DIR}/tools/XimssTestServer/example-mail")
maerlune_add_test(tst_mailreaderwidget
    SOURCES Reader/tst_mailreaderwidget.cpp ../UtilityClasses/ControlsTestSupport.h
            ../../Support/MailTestSupport.h
    LIBS Maerlune::MailModule Maerlune::FormsCommon Maerlune::ApplicationShell Maerlune::XimssTestServer
         Maerlune::XIMSSAccounts Maerlune::XIMSSTheme Maerlune::XIMSSThemeUi Maerlune::LibFontAwesome Qt5::PrintSupport Qt5::Test)
target_compile_definitions(tst_mailreaderwidget PRIVATE
    EXAMPLE_MAIL_DIR="${PROJECT_SOURCE_DIR}/tools/XimssTestServer/example-mail")
