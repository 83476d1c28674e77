# One library per row of the layer table (cmake/layers.txt). tools/check_layers.py checks the
# table and writes it out for CMake, so the build and the include check apply the same rules.
#
# A library's headers are reachable only through an include root of its own in the build tree:
# <build>/include/<target>/<folder> links to src/<folder>, so "core/x.h" and "ui/kit/x.h" keep
# working. A folder that holds rows of its own (ui holds ui/kit) is linked entry by entry
# without them, so a row's root shows its own files only. A target sees the roots of what it
# links and nothing else; an include the table does not allow names a header the compiler
# cannot find. Target names write a sub-folder's "/" as "_" (ui/kit makes ui_kit).

# The files of a row's folder matching the pattern, less those of the rows below it (the
# deepest row holding a file owns it), so that adding a file never needs an edit here.
function(quarn_row_files out folder inner_rows pattern)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/${pattern})
  set(kept)
  foreach(file IN LISTS all)
    set(inside OFF)
    foreach(inner IN LISTS inner_rows)
      string(FIND "${file}" "${CMAKE_SOURCE_DIR}/src/${inner}/" at)
      if(at EQUAL 0)
        set(inside ON)
      endif()
    endforeach()
    if(NOT inside)
      list(APPEND kept ${file})
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# Tests are the files ending in _test.cpp; _fuzz.cpp files belong to fuzz/.
function(quarn_collect_sources out folder inner_rows)
  quarn_row_files(all ${folder} "${inner_rows}" *.cpp)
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
            --cmake ${generated} --include-roots ${CMAKE_BINARY_DIR}/include
    RESULT_VARIABLE result ERROR_VARIABLE problems)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "The layer table does not fit src/:\n${problems}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${arg_TABLE} ${arg_CHECKER})
  include(${generated})

  foreach(target IN LISTS QUARN_LAYER_TARGETS)
    set(folder ${QUARN_LAYER_${target}_FOLDER})
    quarn_collect_sources(sources ${folder} "${QUARN_LAYER_${target}_INNER_ROWS}")
    if(sources)
      add_library(${target} STATIC ${sources})
      set(scope PUBLIC)
    else()
      add_library(${target} INTERFACE)
      set(scope INTERFACE)
    endif()

    # The checker laid the root out; a new entry of a folder linked entry by entry reconfigures.
    set(root ${CMAKE_BINARY_DIR}/include/${target})
    foreach(watched IN LISTS QUARN_LAYER_${target}_WATCHED)
      file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/src/${watched}/*)
    endforeach()
    target_include_directories(${target} ${scope} ${root})

    target_link_libraries(${target} ${scope} ${QUARN_LAYER_${target}_LINKS})
    if(QUARN_LAYER_${target}_HELPER)
      target_link_libraries(${target} ${scope} ${arg_HELPER_LINKS})
    endif()
    set_target_properties(${target} PROPERTIES
      QUARN_FOLDER ${folder}
      QUARN_INNER_ROWS "${QUARN_LAYER_${target}_INNER_ROWS}"
      QUARN_TEST_LINKS "${QUARN_LAYER_${target}_TEST_LINKS}")
  endforeach()
  set_property(GLOBAL PROPERTY QUARN_LAYER_TARGETS ${QUARN_LAYER_TARGETS})
endfunction()
