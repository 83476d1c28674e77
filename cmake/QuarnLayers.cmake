# One library per row of the layer table (cmake/layers.txt). tools/check_layers.py checks the
# table and writes it out for CMake, so the build and the include check apply the same rules.
#
# A library's headers are reachable only through an include root of its own in the build tree:
# <build>/include/<target>/<folder> links to src/<folder>, so "core/x.h" keeps working. A
# target sees the roots of what it links and nothing else; an include the table does not allow
# names a header the compiler cannot find.

# Sources are collected per folder so that adding a file never needs an edit here.
# Tests are the files ending in _test.cpp; _fuzz.cpp files belong to fuzz/.
function(quarn_collect_sources out dir)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(FILTER all EXCLUDE REGEX "_(test|fuzz)\\.cpp$")
  # Entry points belong to their executables.
  list(FILTER all EXCLUDE REGEX "/(app/main|testing/engine/test_main)\\.cpp$")
  # A helper row's resets go into each test executable (cmake/QuarnTargets.cmake).
  list(FILTER all EXCLUDE REGEX "/testing/.*_process_state\\.cpp$")
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# quarn_add_layers(TABLE file CHECKER script [HELPER_LINKS libraries...])
# Makes the library of every row, in table order; helper rows also link HELPER_LINKS.
function(quarn_add_layers)
  cmake_parse_arguments(arg "" "TABLE;CHECKER" "HELPER_LINKS" ${ARGN})
  if(NOT Python3_EXECUTABLE)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
  endif()
  set(generated ${CMAKE_BINARY_DIR}/quarn_layers.cmake)
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${arg_CHECKER} --table ${arg_TABLE} --src ${CMAKE_SOURCE_DIR}/src
            --cmake ${generated}
    RESULT_VARIABLE result ERROR_VARIABLE problems)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "The layer table does not fit src/:\n${problems}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${arg_TABLE} ${arg_CHECKER})
  include(${generated})

  foreach(target IN LISTS QUARN_LAYER_TARGETS)
    set(folder ${QUARN_LAYER_${target}_FOLDER})
    quarn_collect_sources(sources src/${folder})
    if(sources)
      add_library(${target} STATIC ${sources})
      set(scope PUBLIC)
    else()
      add_library(${target} INTERFACE)
      set(scope INTERFACE)
    endif()

    set(root ${CMAKE_BINARY_DIR}/include/${target})
    set(link ${root}/${QUARN_LAYER_${target}_PREFIX})
    file(MAKE_DIRECTORY ${root})
    if(IS_SYMLINK ${link})
      file(REMOVE ${link})
    endif()
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${link} SYMBOLIC)
    target_include_directories(${target} ${scope} ${root})

    target_link_libraries(${target} ${scope} ${QUARN_LAYER_${target}_LINKS})
    if(QUARN_LAYER_${target}_HELPER)
      target_link_libraries(${target} ${scope} ${arg_HELPER_LINKS})
    endif()
    set_target_properties(${target} PROPERTIES
      QUARN_FOLDER ${folder}
      QUARN_TEST_LINKS "${QUARN_LAYER_${target}_TEST_LINKS}")
  endforeach()
  set_property(GLOBAL PROPERTY QUARN_LAYER_TARGETS ${QUARN_LAYER_TARGETS})
endfunction()
