# String, text, HTML, RFC 2047 and mail helpers; usable from any thread.
maerlune_core_area(XIMSSUtils
    SOURCES
        Utils/StringUtils.h Utils/StringUtils.cpp
        Utils/RFC2047.h Utils/RFC2047.cpp
        Utils/TextUtils.h Utils/TextUtils.cpp
        Utils/HtmlUtils.h Utils/HtmlUtils.cpp
        Utils/HtmlSqueezer.h Utils/HtmlSqueezer.cpp
        Utils/MailtoParser.h Utils/MailtoParser.cpp
        Utils/CalltoParser.h Utils/CalltoParser.cpp
        Utils/MailHelpers.h Utils/MailHelpers.cpp
    PUBLIC_DEPS Qt5::Core Qt5::Gui
    PRIVATE_DEPS Maerlune::xmlParser Maerlune::XIMSSSystemUtils Maerlune::XIMSSTheme
    RESOURCES Resources/Emoticons/Emoticons.qrc)
