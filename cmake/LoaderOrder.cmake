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
# make any one of them the one). A library this system does not have is left out.
# The sanitizers' runtimes must come first in the list: their builds keep the plain order.
set(MAERLUNE_LOADER_FIRST
    libc.so.6 libcrypto.so.3 libQt5Core.so.5 libstdc++.so.6 libglib-2.0.so.0 libQt5Gui.so.5 libsqlite3.so.0
    libQt5Qml.so.5 libQt5Widgets.so.5 libQt5Quick.so.5 libspdlog.so.1.10 libgio-2.0.so.0 libical.so.3
    libgobject-2.0.so.0 libmimetic.so.0 libQt5Multimedia.so.5 libm.so.6 libxml2.so.2 libQt5WebKit.so.5
    libavutil.so.57 libQt5WebKitWidgets.so.5 libsecret-1.so.0 libX11.so.6 libpulse.so.0 libQt5Network.so.5
    libssl.so.3 libgcc_s.so.1)

function(maerlune_loader_order target)
    if(MAERLUNE_SANITIZE OR MAERLUNE_TSAN OR MAERLUNE_FUZZ)
        return()
    endif()
    set(_files)
    foreach(_name IN LISTS MAERLUNE_LOADER_FIRST)
        string(MAKE_C_IDENTIFIER "MAERLUNE_LOADER_${_name}" _variable)
        find_library(${_variable} NAMES ${_name})
        mark_as_advanced(${_variable})
        if(${_variable})
            list(APPEND _files "${${_variable}}")
        endif()
    endforeach()
    if(_files)
        # Link options come before the program's objects and libraries on the link line.
        list(JOIN _files " " _joined)
        target_link_options(${target} PRIVATE "SHELL:-Wl,--push-state,--no-as-needed ${_joined} -Wl,--pop-state")
    endif()
endfunction()
