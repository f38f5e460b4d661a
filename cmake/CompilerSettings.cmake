# Compiler settings shared by every target of the tree.

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE Debug CACHE STRING "Build type" FORCE)
endif()

# Debug and test builds link the tree's libraries as shared libraries, so that an edit in a
# core library relinks that library and not every program above it. Release builds (the
# benchmarks, the shipped program) link them statically.
if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    set(_maerlune_shared_default OFF)
else()
    set(_maerlune_shared_default ON)
endif()
option(MAERLUNE_SHARED_LIBS "Link the tree's libraries as shared libraries" ${_maerlune_shared_default})
set(BUILD_SHARED_LIBS ${MAERLUNE_SHARED_LIBS})
# A changed shared library is loaded by its users at their next start: they are not relinked
# (an edit that changes a header recompiles its users anyway).
set(CMAKE_LINK_DEPENDS_NO_SHARED ${MAERLUNE_SHARED_LIBS})

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    # With the source root as base folder ccache hashes paths relative to it, and without
    # the working folder in the hash, clones and worktrees at the same depth share entries
    # (debug info of a unit taken from the cache then names the folder it was built in).
    set(_maerlune_launcher "${CMAKE_COMMAND}" -E env "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}"
        "CCACHE_NOHASHDIR=true" "${CCACHE_PROGRAM}")
    set(CMAKE_C_COMPILER_LAUNCHER ${_maerlune_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${_maerlune_launcher})
    # ccache caches units that use a precompiled header only when GCC names it in the
    # preprocessed output (and with the sloppiness scripts/build.sh sets).
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        add_compile_options(-fpch-preprocess)
    endif()
endif()

add_compile_options(-Wall -Wextra)
# CI builds with warnings as errors (scripts/build.sh turns it on when CI is set).
option(MAERLUNE_WERROR "Treat compiler warnings as errors" OFF)
if(MAERLUNE_WERROR)
    add_compile_options(-Werror)
endif()
# Keep debug builds small and quick to link; the tests do not need full debug info.
# A -DCMAKE_CXX_FLAGS_DEBUG=... on the command line wins: only CMake's own default is replaced.
string(STRIP "${CMAKE_CXX_FLAGS_DEBUG_INIT}" _maerlune_debug_init)
if(CMAKE_CXX_FLAGS_DEBUG STREQUAL _maerlune_debug_init)
    set(CMAKE_CXX_FLAGS_DEBUG "-O0 -g1" CACHE STRING "Flags used by the compiler during debug builds." FORCE)
endif()

add_compile_definitions(
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_URL_CAST_FROM_STRING
    QT_USE_QSTRINGBUILDER
    QT_DEPRECATED_WARNINGS_SINCE=0x050F00
    SPDLOG_FMT_EXTERNAL
    # Every unit compiles fmt's headers as the shared libfmt's users do (fmt::fmt says the
    # same), so that one precompiled header with <fmt/format.h> serves them all.
    FMT_SHARED
)

option(MAERLUNE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(MAERLUNE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# ThreadSanitizer (scripts/test.sh --tsan, in build-tsan/). Debian's Qt is not instrumented:
# what it synchronises by itself stays out of the sanitizer's sight unless our code says so
# (cmake/tsan/: the Qt locks our code takes, and tsan.supp for what is left inside the
# system's libraries). At -O0 the instrumented tests run several times slower than at -O1.
option(MAERLUNE_TSAN "Build with ThreadSanitizer" OFF)
if(MAERLUNE_TSAN)
    if(MAERLUNE_SANITIZE OR MAERLUNE_FUZZ)
        message(FATAL_ERROR "MAERLUNE_TSAN cannot be combined with MAERLUNE_SANITIZE or MAERLUNE_FUZZ")
    endif()
    # gcc warns that it cannot model a standalone std::atomic_thread_fence (the XML library's
    # reuse of its per-thread tree has one); the warning is about the sanitizer, not the code.
    add_compile_options(-fsanitize=thread -O1 $<$<CXX_COMPILER_ID:GNU>:-Wno-tsan>)
    add_link_options(-fsanitize=thread)
endif()

# Fuzzing: the libFuzzer programs of tests/fuzz, with every library of the
# tree instrumented for coverage, AddressSanitizer and UndefinedBehaviorSanitizer.
# Needs clang (scripts/install-deps.sh --fuzz); scripts/fuzz.sh configures and runs it.
option(MAERLUNE_FUZZ "Build the libFuzzer targets of tests/fuzz (clang only)" OFF)
if(MAERLUNE_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "MAERLUNE_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# Precompiled header with the Qt and standard headers nearly every unit includes.
# Every header still includes what it uses; this only saves compile time.
set(MAERLUNE_PCH_HEADERS
    <QtCore/QString> <QtCore/QByteArray> <QtCore/QList> <QtCore/QVector> <QtCore/QHash>
    <QtCore/QMap> <QtCore/QObject> <QtCore/QSharedPointer> <QtCore/QDateTime>
    <QtCore/QVariant> <QtCore/QStringList> <QtCore/QDebug>
    <memory> <functional> <string> <vector>
    # The logging macros' formatter, which most units reach through Logging/Logger.h.
    <fmt/format.h>)

# Each set is compiled once, in a target of its own, and reused by every target that asks
# for it: one precompiled header for the core and headless libraries, one for GUI
# libraries and one for the tests. (Qt asks every user for -fPIC, so the flags match.)
set(_maerlune_pch_source "${CMAKE_CURRENT_LIST_DIR}/pch.cpp")

function(_maerlune_shared_pch pch_target target)
    if(NOT TARGET ${pch_target})
        add_library(${pch_target} OBJECT "${_maerlune_pch_source}")
        target_link_libraries(${pch_target} PRIVATE ${ARGN})
        set_target_properties(${pch_target} PROPERTIES MAERLUNE_BUILD_HELPER TRUE)
        set(_headers ${MAERLUNE_PCH_HEADERS})
        if(pch_target STREQUAL "MaerluneGuiPch")
            list(APPEND _headers ${MAERLUNE_GUI_PCH_HEADERS})
        elseif(pch_target STREQUAL "MaerluneTestPch")
            list(APPEND _headers ${MAERLUNE_TEST_PCH_HEADERS})
        endif()
        target_precompile_headers(${pch_target} PRIVATE ${_headers})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${pch_target})
endfunction()

function(maerlune_pch target)
    _maerlune_shared_pch(MaerluneCorePch ${target} Qt5::Core)
endfunction()

set(MAERLUNE_GUI_PCH_HEADERS <QtWidgets/QWidget> <QtGui/QPainter> <QtGui/QPixmap> <QtGui/QColor>)
function(maerlune_gui_pch target)
    _maerlune_shared_pch(MaerluneGuiPch ${target} Qt5::Widgets)
endfunction()

# The tests' waits scaled by the machine's load (tests/Support/ScaledTimeouts.h) come with it.
set(MAERLUNE_TEST_PCH_HEADERS <QtTest/qtestcase.h> <QtTest/qsignalspy.h> <QtCore/QTemporaryDir>
    "${PROJECT_SOURCE_DIR}/tests/Support/ScaledTimeouts.h")
function(maerlune_test_pch target)
    _maerlune_shared_pch(MaerluneTestPch ${target} Qt5::Test)
endfunction()

# __FILE__ names a source by its path below the source root, as reports and
# logs show it, whether the compiler is handed absolute paths or (under ccache
# with a base folder) paths relative to the build folder.
add_compile_options("-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=")
file(RELATIVE_PATH _maerlune_source_from_build "${CMAKE_BINARY_DIR}" "${CMAKE_SOURCE_DIR}")
string(REGEX REPLACE "/$" "" _maerlune_source_from_build "${_maerlune_source_from_build}")
if(_maerlune_source_from_build AND NOT IS_ABSOLUTE "${_maerlune_source_from_build}")
    add_compile_options("-fmacro-prefix-map=${_maerlune_source_from_build}/=")
endif()

# A ThreadSanitizer build links every target first with the library that tells the sanitizer
# about the Qt locks and waits our code uses (cmake/tsan/QtSynchronisation.cpp says why).
if(MAERLUNE_TSAN)
    find_package(Qt5 5.15 REQUIRED COMPONENTS Core)
    add_library(MaerluneTsanQt SHARED "${CMAKE_CURRENT_LIST_DIR}/tsan/QtSynchronisation.cpp")
    target_link_libraries(MaerluneTsanQt PRIVATE Qt5::Core Qt5::CorePrivate ${CMAKE_DL_LIBS})
    set_target_properties(MaerluneTsanQt PROPERTIES MAERLUNE_BUILD_HELPER TRUE)
    link_libraries(MaerluneTsanQt)
endif()
