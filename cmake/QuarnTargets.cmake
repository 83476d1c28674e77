include(${CMAKE_CURRENT_LIST_DIR}/QuarnLayers.cmake)

# One test executable per row of the layer table that has tests: <target>_tests links the row's
# library, the test helpers its layer may use, and nothing above it. Each test case runs alone
# (as ctest discovers them), and each executable runs once more whole, in a shuffled order, so
# that a test leaning on another's leftovers shows. The whole run is cut into QUARN_WHOLE_SHARDS
# shards (gtest's own sharding: every case in exactly one), each in a folder of its own that no
# single run shares, and they start first: unsharded, the last executables' whole runs were
# the long pole of the test command. The thread sanitizer's build runs only the shards: its
# races show as well in the whole runs, and each case alone again doubled its time.
set(QUARN_WHOLE_SHARDS 4 CACHE STRING "Shards each test executable's whole shuffled run is cut into")
function(quarn_add_layer_tests)
  get_property(targets GLOBAL PROPERTY QUARN_LAYER_TARGETS)
  foreach(library IN LISTS targets)
    get_target_property(folder ${library} QUARN_FOLDER)
    get_target_property(inner_rows ${library} QUARN_INNER_ROWS)
    quarn_row_files(tests ${folder} "${inner_rows}" *_test.cpp)
    if(NOT tests)
      continue()
    endif()
    get_target_property(helpers ${library} QUARN_TEST_LINKS)
    if(NOT helpers)
      set(helpers)
    endif()
    # Each helper row's *_process_state.cpp registers the resets of its layer's process state,
    # which the test main runs before every test. They are compiled into the executable itself:
    # nothing calls them, so from a library the linker would leave them out.
    set(resets)
    foreach(helper IN LISTS library helpers)
      get_target_property(helper_folder ${helper} QUARN_FOLDER)
      if(helper_folder MATCHES "^testing/")
        file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${helper_folder}/*_process_state.cpp)
        list(APPEND resets ${found})
      endif()
    endforeach()
    if(QUARN_TEST_ONLY AND NOT library IN_LIST QUARN_TEST_ONLY)
      continue()
    endif()
    set(target ${library}_tests)
    add_executable(${target} ${tests} ${resets})
    target_link_libraries(${target} PRIVATE ${library} ${helpers} quarn_test_main GTest::gtest GTest::gmock)
    if(NOT QUARN_TSAN)
      gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QUARN_DATA_DIR=${QUARN_DATA_DIR}")
    endif()

    math(EXPR last_shard "${QUARN_WHOLE_SHARDS} - 1")
    foreach(shard RANGE ${last_shard})
      set(whole_dir ${CMAKE_BINARY_DIR}/whole/${target}/${shard})
      file(MAKE_DIRECTORY ${whole_dir})
      add_test(NAME ${target}.whole_shuffled.${shard} COMMAND ${target} --gtest_shuffle
        WORKING_DIRECTORY ${whole_dir})
      set_tests_properties(${target}.whole_shuffled.${shard} PROPERTIES
        ENVIRONMENT "QUARN_DATA_DIR=${QUARN_DATA_DIR};GTEST_TOTAL_SHARDS=${QUARN_WHOLE_SHARDS};GTEST_SHARD_INDEX=${shard}"
        LABELS whole COST 1000)
    endforeach()
  endforeach()
endfunction()

# A hand-run authoring tool under tools/ (see data/README.md); no test runs it.
function(quarn_add_tool name source)
  add_executable(${name} ${CMAKE_SOURCE_DIR}/tools/${source})
  target_link_libraries(${name} PRIVATE ${ARGN})
endfunction()
