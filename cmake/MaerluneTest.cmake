# maerlune_add_test(<name> SOURCES <files...> [LIBS <targets...>] [DATA_DIR <dir>] [LABELS <labels...>] [TIMEOUT <s>]
#                   [SECRET_SERVICE] [NO_SECRET_SERVICE])
#
# Adds a QtTest executable (with the tests' shared precompiled header), links QtTest and
# the given libraries and registers
# it with CTest. Each run gets a fresh temporary HOME (the client writes under
# $HOME/.Maerlune/, so a test never touches a real home), the offscreen Qt
# platform and a UTF-8 locale. MAERLUNE_TEST_DATA_DIR names the data folder
# (by default the "data" folder beside the test's sources). Every test runs on a session bus
# of its own with its own unlocked keyring (run-with-secret-service.sh): accounts keep their
# passwords and sessions there, so any test that restores an account needs one. SECRET_SERVICE
# is that default, said where a test is about the store; NO_SECRET_SERVICE runs a test without
# any bus.
# A test's TIMEOUT is what it needs on a quiet machine; CTest allows it this many times as long,
# so a machine busy with other work (a parallel build, the other tests) does not end it.
set(MAERLUNE_TEST_TIMEOUT_SCALE 3 CACHE STRING "How many times its TIMEOUT a test may run")
# A sanitizer build runs its tests several times slower on any machine: their waits
# (MAERLUNE_TEST_SLOWDOWN, tests/Support/ScaledTimeouts.h), QtTest's limit of a test function
# (run-test.sh) and CTest's of a test grow by this factor, on top of the load's.
if(MAERLUNE_TSAN)
    set(_maerlune_slowdown 4)
elseif(MAERLUNE_SANITIZE)
    set(_maerlune_slowdown 2)
else()
    set(_maerlune_slowdown 1)
endif()
set(MAERLUNE_TEST_SLOWDOWN ${_maerlune_slowdown} CACHE STRING
    "How many times slower than a plain build the tests of this build run (sanitizers)")
set(MAERLUNE_TEST_WRAPPER "${CMAKE_CURRENT_LIST_DIR}/run-test.sh")
set(MAERLUNE_SECRET_SERVICE_WRAPPER "${CMAKE_CURRENT_LIST_DIR}/run-with-secret-service.sh")

function(maerlune_add_test name)
    cmake_parse_arguments(ARG "SECRET_SERVICE;NO_SECRET_SERVICE" "DATA_DIR;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    if(NOT ARG_DATA_DIR)
        set(ARG_DATA_DIR "${CMAKE_CURRENT_SOURCE_DIR}/data")
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * ${MAERLUNE_TEST_TIMEOUT_SCALE} * ${MAERLUNE_TEST_SLOWDOWN}")
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt5::Test ${ARG_LIBS})
    # Tests fill fixture structs partly and leave the rest to the members' defaults.
    target_compile_options(${name} PRIVATE -Wno-missing-field-initializers)
    maerlune_test_pch(${name})
    # The scaled waits come with the precompiled header; a test built without it (its
    # DISABLE_PRECOMPILE_HEADERS set after this) has them included first all the same. Such a
    # test mostly reads WebRTC's headers before Qt's, whose signal classes Qt's keywords
    # ("signals", "slots", "emit") would break: it is built without the keywords (Q_SIGNALS,
    # Q_SLOTS and Q_EMIT, as everywhere in the tree).
    set(_without_pch "$<BOOL:$<TARGET_PROPERTY:DISABLE_PRECOMPILE_HEADERS>>")
    target_compile_definitions(${name} PRIVATE "$<${_without_pch}:QT_NO_KEYWORDS>")
    target_compile_options(${name} PRIVATE
        "$<${_without_pch}:SHELL:-include ${PROJECT_SOURCE_DIR}/tests/Support/ScaledTimeouts.h>")
    target_compile_definitions(${name} PRIVATE MAERLUNE_TEST_DATA_DIR="${ARG_DATA_DIR}")
    set_target_properties(${name} PROPERTIES MAERLUNE_TEST TRUE)
    # The run preloads the network watch (see run-test.sh).
    add_dependencies(${name} maerlune_netwatch)
    set(_command "${MAERLUNE_TEST_WRAPPER}")
    if(NOT ARG_NO_SECRET_SERVICE)
        list(APPEND _command "${MAERLUNE_SECRET_SERVICE_WRAPPER}")
    endif()
    add_test(NAME ${name} COMMAND ${_command} $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${ARG_TIMEOUT}
        LABELS "${ARG_LABELS}"
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;MAERLUNE_NETWORK_WATCH=$<TARGET_FILE:maerlune_netwatch>;MAERLUNE_TEST_SLOWDOWN=${MAERLUNE_TEST_SLOWDOWN}")
endfunction()

# maerlune_use_private_pulseaudio(<test>): the test starts PulseAudio daemons of its own
# through tests/AV/Support/PrivatePulseAudio.h (with tests/AV/Support/private-pulseaudio.sh).
function(maerlune_use_private_pulseaudio name)
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests/AV/Support")
    target_compile_definitions(${name} PRIVATE
        MAERLUNE_PULSEAUDIO_SCRIPT="${PROJECT_SOURCE_DIR}/tests/AV/Support/private-pulseaudio.sh")
endfunction()
