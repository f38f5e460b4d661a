# System helpers of the core: files and folders, folder walks, path and size
# checks, the background worker, reply time-outs, one-shot connections,
# the environment collectors and the interface language.

# The interface translations: .ts sources compiled by lrelease at build time and
# embedded under ":/Translations/locale/", where LanguageManager finds them.
set(_sys_ts_files
    "${CMAKE_CURRENT_SOURCE_DIR}/Resources/Translations/maerlune_de.ts"
    "${CMAKE_CURRENT_SOURCE_DIR}/Resources/Translations/maerlune_en.ts"
    "${CMAKE_CURRENT_SOURCE_DIR}/Resources/Translations/maerlune_ru.ts")
set(_sys_translations_dir "${CMAKE_CURRENT_BINARY_DIR}/Translations")
set_source_files_properties(${_sys_ts_files} PROPERTIES OUTPUT_LOCATION "${_sys_translations_dir}")
qt5_add_translation(_sys_qm_files ${_sys_ts_files})
set(_sys_qrc "<RCC>\n    <qresource prefix=\"/Translations/locale\">\n")
foreach(_sys_qm IN LISTS _sys_qm_files)
    get_filename_component(_sys_qm_name "${_sys_qm}" NAME)
    string(APPEND _sys_qrc "        <file alias=\"${_sys_qm_name}\">${_sys_qm}</file>\n")
endforeach()
string(APPEND _sys_qrc "    </qresource>\n</RCC>\n")
file(CONFIGURE OUTPUT "${_sys_translations_dir}/maerlune_translations.qrc" CONTENT "${_sys_qrc}")
add_custom_command(
    OUTPUT "${_sys_translations_dir}/qrc_maerlune_translations.cpp"
    COMMAND Qt5::rcc --name maerlune_translations --output "${_sys_translations_dir}/qrc_maerlune_translations.cpp"
            "${_sys_translations_dir}/maerlune_translations.qrc"
    DEPENDS "${_sys_translations_dir}/maerlune_translations.qrc" ${_sys_qm_files}
    COMMENT "Embedding the interface translations"
    VERBATIM)
set_source_files_properties("${_sys_translations_dir}/qrc_maerlune_translations.cpp" PROPERTIES SKIP_AUTOGEN ON)

maerlune_core_area(XIMSSSystemUtils
    SOURCES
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
        Utils/ConnectJanitor.h Utils/ConnectJanitor.cpp
        EnvironmentInfo/CollectInfoBase.h EnvironmentInfo/CollectInfoBase.cpp
        EnvironmentInfo/SQLiteInfo.h EnvironmentInfo/SQLiteInfo.cpp
        EnvironmentInfo/GenericInfo.h EnvironmentInfo/GenericInfo.cpp
        Utils/LanguageManager.h Utils/LanguageManager.cpp
        ${_sys_ts_files}
        "${_sys_translations_dir}/qrc_maerlune_translations.cpp"
    PUBLIC_DEPS Qt5::Gui Qt5::Network Qt5::Sql Maerlune::XIMSSLogging Maerlune::LibAssertion
    PRIVATE_DEPS Maerlune::XIMSSSession Maerlune::XIMSSDatabase)
