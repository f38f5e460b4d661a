# Adds every child folder of the current source folder that has a CMakeLists.txt.
file(GLOB _maerlune_children LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
list(SORT _maerlune_children)
foreach(_maerlune_child IN LISTS _maerlune_children)
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${_maerlune_child}/CMakeLists.txt")
        add_subdirectory(${_maerlune_child})
    endif()
endforeach()
