# Tests of the mail module: body group.
maerlune_add_test(tst_webview SOURCES Body/tst_webview.cpp Body/LoopbackHostBody.h
    LIBS Maerlune::FormsCommon Maerlune::ApplicationShell Maerlune::LibUi Qt5::Network)
maerlune_add_test(tst_webviewlinkhandler SOURCES Body/tst_webviewlinkhandler.cpp
    LIBS Maerlune::MailModule Maerlune::SDK Maerlune::XIMSSMail Maerlune::XIMSSTypes)
maerlune_add_test(tst_emailnotifyblocks SOURCES Body/tst_emailnotifyblocks.cpp ../../Support/MailTestSupport.h
    LIBS Maerlune::MailModule Maerlune::XIMSSMail Maerlune::XIMSSAccounts Maerlune::XimssTestServer Maerlune::LibUi
         Maerlune::LibFontAwesome Maerlune::XIMSSTypes)
maerlune_add_test(tst_mailprinterdialog SOURCES Body/tst_mailprinterdialog.cpp Body/LoopbackHostBody.h
    LIBS Maerlune::MailModule Maerlune::FormsCommon Maerlune::XIMSSMail Maerlune::XIMSSTypes Maerlune::ApplicationShell
         Qt5::PrintSupport Qt5::Network)
maerlune_add_test(tst_composercontent SOURCES Body/tst_composercontent.cpp
    LIBS Maerlune::MailModule Maerlune::XIMSSMail Maerlune::XIMSSTypes)
maerlune_add_test(tst_composerdialogs SOURCES Body/tst_composerdialogs.cpp
    LIBS Maerlune::MailModule Maerlune::UtilityClasses Maerlune::XIMSSTypes)
