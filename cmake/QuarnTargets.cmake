# Sources are collected per folder so that adding a file never needs an edit here.
# Tests are the files ending in _test.cpp; _fuzz.cpp files belong to fuzz/.

function(quarn_collect_sources out dir)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(FILTER all EXCLUDE REGEX "_(test|fuzz)\\.cpp$")
  # Entry points belong to their executables.
  list(FILTER all EXCLUDE REGEX "/(app/main|testing/test_main)\\.cpp$")
  set(${out} ${all} PARENT_SCOPE)
endfunction()

function(quarn_add_folder_library name dir)
  quarn_collect_sources(sources ${dir})
  add_library(${name} STATIC ${sources})
endfunction()

function(quarn_add_folder_tests folder)
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*_test.cpp)
  if(NOT tests)
    return()
  endif()
  set(target ${folder}_tests)
  add_executable(${target} ${tests})
  target_link_libraries(${target} PRIVATE quarn_test_main)
  if(folder STREQUAL "app")
    # App tests drive the real executable.
    target_link_libraries(${target} PRIVATE quarn_app)
    add_dependencies(${target} quarn)
    target_compile_definitions(${target} PRIVATE QUARN_EXECUTABLE="$<TARGET_FILE:quarn>")
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QUARN_DATA_DIR=${QUARN_DATA_DIR}")
endfunction()

# A hand-run authoring tool under tools/ (see data/README.md); no test runs it.
function(quarn_add_tool name source)
  add_executable(${name} ${CMAKE_SOURCE_DIR}/tools/${source})
  target_link_libraries(${name} PRIVATE quarn_game)
endfunction()
