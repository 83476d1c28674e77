include(${CMAKE_CURRENT_LIST_DIR}/QuarnLayers.cmake)

# One test executable per row of the layer table that has tests: <target>_tests links the row's
# library, the test helpers its layer may use, and nothing above it.
function(quarn_add_layer_tests)
  get_property(targets GLOBAL PROPERTY QUARN_LAYER_TARGETS)
  foreach(library IN LISTS targets)
    get_target_property(folder ${library} QUARN_FOLDER)
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*_test.cpp)
    if(NOT tests)
      continue()
    endif()
    get_target_property(helpers ${library} QUARN_TEST_LINKS)
    if(NOT helpers)
      set(helpers)
    endif()
    set(target ${library}_tests)
    add_executable(${target} ${tests})
    target_link_libraries(${target} PRIVATE ${library} ${helpers} GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QUARN_DATA_DIR=${QUARN_DATA_DIR}")
  endforeach()
endfunction()

# A hand-run authoring tool under tools/ (see data/README.md); no test runs it.
function(quarn_add_tool name source)
  add_executable(${name} ${CMAKE_SOURCE_DIR}/tools/${source})
  target_link_libraries(${name} PRIVATE ${ARGN})
endfunction()
