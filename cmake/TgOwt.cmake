# maerlune_find_tg_owt(): finds Debian's WebRTC native library (libtgowt-dev) in the calling
# folder. The archive's CMake targets ask for C++20; its headers compile as C++17, and the tree
# stays at C++17, so that request is dropped. A macro, so that the imported targets belong to
# the caller's folder.
macro(maerlune_find_tg_owt)
    find_package(tg_owt REQUIRED)
    foreach(_tg_owt_target tg_owt tg_owt_avx2 tg_owt_sse2 libpffft librnnoise libsrtp libwebrtcbuild libyuv proto
            libopenh264 libcrc32c)
        if(TARGET tg_owt::${_tg_owt_target})
            set_property(TARGET tg_owt::${_tg_owt_target} PROPERTY INTERFACE_COMPILE_FEATURES "")
        endif()
    endforeach()
endmacro()
