# maerlune_find_tg_owt(): finds Debian's WebRTC native library (libtgowt-dev) in the calling
# folder. The archive's CMake targets ask for C++20; its headers compile as C++17, and the tree
# stays at C++17, so that request is dropped; its debug checks' members are kept in every build
# type. A macro, so that the imported targets belong to the caller's folder.
macro(maerlune_find_tg_owt)
    find_package(tg_owt REQUIRED)
    foreach(_tg_owt_target tg_owt tg_owt_avx2 tg_owt_sse2 libpffft librnnoise libsrtp libwebrtcbuild libyuv proto
            libopenh264 libcrc32c)
        if(TARGET tg_owt::${_tg_owt_target})
            set_property(TARGET tg_owt::${_tg_owt_target} PROPERTY INTERFACE_COMPILE_FEATURES "")
        endif()
    endforeach()
    # Debian builds the archive without NDEBUG, so its classes carry their debug-only members
    # (sequence and race checkers); code that includes its headers must see the same layouts in
    # every build type of ours, or a class of ours derived from one of them overlaps its base.
    set_property(TARGET tg_owt::tg_owt APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS DCHECK_ALWAYS_ON)
    # FFmpeg's decoder library is bound when a video stream first needs it (AV/LazyAvcodec),
    # not loaded with the program: the archive's few calls into it go to Maerlune::LazyAvcodec.
    get_target_property(_tg_owt_links tg_owt::tg_owt INTERFACE_LINK_LIBRARIES)
    list(FILTER _tg_owt_links EXCLUDE REGEX "/libavcodec\\.so$")
    list(APPEND _tg_owt_links Maerlune::LazyAvcodec)
    set_property(TARGET tg_owt::tg_owt PROPERTY INTERFACE_LINK_LIBRARIES "${_tg_owt_links}")
endmacro()
