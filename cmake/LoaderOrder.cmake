# The program's library search order for the dynamic loader.
#
# The loader looks every symbol a library binds up in the program's search list in turn: the
# program, then the libraries it needs in the order they were linked, then theirs. At start about
# 38,000 such look-ups run (before main() and as plug-ins load), and most of them find libraries
# that a link line names last: the C library, Qt Core, the C++ library. Each of them walked some
# fifty libraries first (a sixth of the time before main()). maerlune_loader_order() names the
# libraries the look-ups find most first in a program's list (counted with
# "LD_DEBUG=bindings Maerlune --version", most first), so those walks end early.
#
# Only libraries the program links anyway belong here: each one named is kept as needed. What a
# look-up finds does not change: the program comes first as before, and the only symbols these
# libraries share with the ones they now precede are inline and template copies (the C++ rules
# make any one of them the one).
#
# The libraries are named as the linker's -l option names them ("Qt5Core" for libQt5Core.so),
# which holds across upgrades where their file names change with each version (libspdlog.so.1.10
# becoming libspdlog.so.1.11). At configure time each name is looked up where the compiler driver
# looks for -l<name>, and the program is linked with the SONAME that file gives (or, for a linker
# script such as libc.so, the library the script names): the linker records the libraries in the
# order given, where a script's libraries would only come with the rest. A library that is not
# found is left out with a warning, and check_loader_order (tests/tools) fails while a listed
# library is not among the program's first needed ones, in this order.
# The sanitizers' runtimes must come first in the list: their builds keep the plain order.
set(MAERLUNE_LOADER_FIRST
    c crypto Qt5Core stdc++ glib-2.0 Qt5Gui sqlite3 Qt5Qml Qt5Widgets Qt5Quick spdlog gio-2.0 ical gobject-2.0
    mimetic Qt5Multimedia m xml2 Qt5WebKit avutil Qt5WebKitWidgets secret-1 X11 pulse Qt5Network ssl gcc_s)

# The SONAME of the library the linker finds for -l@name, in @result; empty when there is none.
function(_maerlune_loader_soname name result)
    set(${result} "" PARENT_SCOPE)
    # The compiler driver searches what it hands the linker; it answers the bare file name when
    # no directory holds it.
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" "-print-file-name=lib${name}.so"
        OUTPUT_VARIABLE _file OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT IS_ABSOLUTE "${_file}" OR NOT EXISTS "${_file}")
        return()
    endif()
    execute_process(COMMAND "${CMAKE_READELF}" -d "${_file}"
        OUTPUT_VARIABLE _dynamic RESULT_VARIABLE _status ERROR_QUIET)
    if(_status EQUAL 0 AND _dynamic MATCHES "\\(SONAME\\)[^\n]*\\[([^]\n]+)\\]")
        set(${result} "${CMAKE_MATCH_1}" PARENT_SCOPE)
        return()
    endif()
    # A linker script (libc.so, libm.so, libgcc_s.so): the versioned library it names, whose
    # file name is its SONAME.
    file(READ "${_file}" _script LIMIT 4096)
    string(REPLACE "." "\\." _pattern "lib${name}.so.")
    string(REPLACE "+" "\\+" _pattern "${_pattern}")
    if(_script MATCHES "(${_pattern}[0-9][0-9.]*)")
        set(${result} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    endif()
endfunction()

function(maerlune_loader_order target)
    if(MAERLUNE_SANITIZE OR MAERLUNE_TSAN OR MAERLUNE_FUZZ)
        return()
    endif()
    set(_options)
    set(_missing)
    foreach(_name IN LISTS MAERLUNE_LOADER_FIRST)
        _maerlune_loader_soname("${_name}" _soname)
        if(_soname)
            list(APPEND _options "-l:${_soname}")
        else()
            list(APPEND _missing "${_name}")
        endif()
    endforeach()
    if(_missing)
        list(JOIN _missing ", " _missing)
        message(WARNING "Loader order of ${target}: no shared library found for ${_missing}; left out of the order")
    endif()
    if(_options)
        # Link options come before the program's objects and libraries on the link line.
        list(JOIN _options " " _joined)
        target_link_options(${target} PRIVATE "SHELL:-Wl,--push-state,--no-as-needed ${_joined} -Wl,--pop-state")
    endif()
    # The names the check compares the program's needed libraries with.
    set_property(TARGET ${target} PROPERTY MAERLUNE_LOADER_FIRST "${MAERLUNE_LOADER_FIRST}")
endfunction()
