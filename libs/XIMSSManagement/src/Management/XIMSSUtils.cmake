# Core utilities without a GUI: strings, text, HTML, RFC 2047 and mail helpers, dates and
# time zones, files and folders, folder walks, path and size checks, the background
# worker, reply time-outs, bounded media fetches, one-shot connections, session-id texts, the interface
# language with its translations, the emoticons and the program's version.

# The interface translations: .ts sources compiled by lrelease at build time and
# embedded under ":/Translations/locale/", where LanguageManager finds them.
set(_ts_files
    "${CMAKE_CURRENT_SOURCE_DIR}/Utils/Resources/Translations/maerlune_de.ts"
    "${CMAKE_CURRENT_SOURCE_DIR}/Utils/Resources/Translations/maerlune_en.ts"
    "${CMAKE_CURRENT_SOURCE_DIR}/Utils/Resources/Translations/maerlune_ru.ts")
set(_translations_dir "${CMAKE_CURRENT_BINARY_DIR}/Translations")
set_source_files_properties(${_ts_files} PROPERTIES OUTPUT_LOCATION "${_translations_dir}")
qt5_add_translation(_translation_qm_files ${_ts_files})
set(_qrc "<RCC>\n    <qresource prefix=\"/Translations/locale\">\n")
foreach(_qm IN LISTS _translation_qm_files)
    get_filename_component(_qm_name "${_qm}" NAME)
    string(APPEND _qrc "        <file alias=\"${_qm_name}\">${_qm}</file>\n")
endforeach()
string(APPEND _qrc "    </qresource>\n</RCC>\n")
file(CONFIGURE OUTPUT "${_translations_dir}/maerlune_translations.qrc" CONTENT "${_qrc}")
add_custom_command(
    OUTPUT "${_translations_dir}/qrc_maerlune_translations.cpp"
    COMMAND Qt5::rcc --name maerlune_translations --output "${_translations_dir}/qrc_maerlune_translations.cpp"
            "${_translations_dir}/maerlune_translations.qrc"
    DEPENDS "${_translations_dir}/maerlune_translations.qrc" ${_translation_qm_files}
    COMMENT "Embedding the interface translations"
    VERBATIM)
set_source_files_properties("${_translations_dir}/qrc_maerlune_translations.cpp" PROPERTIES SKIP_AUTOGEN ON)

maerlune_core_library(XIMSSUtils
    FOLDERS Utils
    SOURCES
        Utils/StringUtils.h Utils/StringUtils.cpp
        Utils/LruMapCache.h Utils/LruMapCache.cpp
        Utils/RFC2047.h Utils/RFC2047.cpp
        Utils/TextUtils.h Utils/TextUtils.cpp
        Utils/HtmlUtils.h Utils/HtmlUtils.cpp Utils/HtmlElement.h
        Utils/HtmlSqueezer.h Utils/HtmlSqueezer.cpp
        Utils/MailtoParser.h Utils/MailtoParser.cpp
        Utils/CalltoParser.h Utils/CalltoParser.cpp
        Utils/MailHelpers.h Utils/MailHelpers.cpp
        Utils/DateUtils.h Utils/DateUtils.cpp
        Utils/FileSystemUtils.h Utils/FileSystemUtils.cpp
        Utils/IEntryIterator.h
        Utils/EntryIterator.h Utils/EntryIterator.cpp
        Utils/DirIterator.h Utils/DirIterator.cpp
        Utils/FileIterator.h Utils/FileIterator.cpp
        Utils/SimpleFileIterator.h Utils/SimpleFileIterator.cpp
        Utils/PathValidator.h Utils/PathValidator.cpp
        Utils/FileSizeValidator.h Utils/FileSizeValidator.cpp
        Utils/SyncQueue.h
        Utils/BackgroundWorker.h Utils/BackgroundWorker.cpp
        Utils/ReplyTimeout.h Utils/ReplyTimeout.cpp
        Utils/MediaFetch.h Utils/MediaFetch.cpp
        Utils/ConnectJanitor.h Utils/ConnectJanitor.cpp
        Utils/SessionIdText.h Utils/SessionIdText.cpp
        Utils/RetryDelays.h
        Utils/LanguageManager.h Utils/LanguageManager.cpp
        Utils/Version.h Utils/Version.cpp
        ${_ts_files}
        "${_translations_dir}/qrc_maerlune_translations.cpp"
    PUBLIC Qt5::Gui XIMSSLogging
    PRIVATE Qt5::Network LibAssertion xmlParser XIMSSLocalSettings
    RESOURCES Utils/Resources/Emoticons/Emoticons.qrc)
set_source_files_properties(Utils/Version.cpp PROPERTIES
    COMPILE_DEFINITIONS "MAERLUNE_VERSION_STRING=\"${MAERLUNE_VERSION}\"")
