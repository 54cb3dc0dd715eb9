# Helpers that give every deliverable the same shape:
#  - tx_library(NAME KIND [SOURCES ...] SUBDIRS ... LINKS ...): an object library NAME_obj that the
#    subsystem folders add their sources to, and the deliverable NAME built from it.
#    Shared libraries hide everything their public header does not export.
#  - tx_add_gtest(NAME SOURCES ... LINKS ... [LABELS ...]): one GoogleTest program,
#    registered with CTest (its tests carry the labels).
#  - tx_add_fuzz_replay(NAME SOURCES ... CORPUS dir LINKS ...): a fuzz target built as a
#    plain program that replays its seed corpus, registered with CTest; under TX_FUZZ the
#    same target linked with libFuzzer, whose test replays the corpus once (-runs=0).
#  - tx_add_bench(NAME SOURCES ... LINKS ...): one Google Benchmark program (built, not run).

function(tx_library name kind)
  cmake_parse_arguments(TX "" "" "SUBDIRS;LINKS;SOURCES" ${ARGN})
  set(present "")
  foreach(sub ${TX_SUBDIRS})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/CMakeLists.txt)
      list(APPEND present ${sub})
    endif()
  endforeach()
  if(NOT present AND NOT TX_SOURCES)
    return() # no code yet: the deliverable appears with its first subsystem
  endif()
  # A lower deliverable that has no code yet has no target: leave it out until it exists.
  set(links "")
  foreach(link ${TX_LINKS})
    if(TARGET ${link} OR NOT link MATCHES "^tx")
      list(APPEND links ${link})
    endif()
  endforeach()
  add_library(${name}_obj OBJECT ${TX_SOURCES})
  target_include_directories(${name}_obj PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  # private headers are included by their path from the library's root ("core/run_state.h")
  target_include_directories(${name}_obj PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY TX_PRIVATE_ROOTS ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name}_obj PUBLIC ${links})
  if(kind STREQUAL "SHARED")
    set_target_properties(${name}_obj PROPERTIES CXX_VISIBILITY_PRESET hidden
                                                 VISIBILITY_INLINES_HIDDEN ON)
  endif()
  add_library(${name} ${kind})
  target_link_libraries(${name} PUBLIC ${name}_obj)
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  foreach(sub ${present})
    add_subdirectory(${sub})
  endforeach()
endfunction()

# Every program exports the window layer's functions, so that the shared libraries that
# carry a copy of the layer post into the program's one registry of windows.
function(tx_program_shares_windows name)
  target_link_options(${name} PRIVATE "LINKER:--dynamic-list=${PROJECT_SOURCE_DIR}/cmake/platform_shared_symbols.list")
endfunction()

# Tests and benchmarks reach private headers the way the libraries do, by path from each
# library's root, and their own helpers by path from tests/ ("engine/core/engine_fixture.h").
function(tx_private_includes name)
  get_property(roots GLOBAL PROPERTY TX_PRIVATE_ROOTS)
  target_include_directories(${name} PRIVATE ${roots} ${PROJECT_SOURCE_DIR}/tests)
endfunction()

# The name indexes that split debug information leaves in each program only speed up a
# debugger's start; without them the hundred test programs take a third of the disk.
function(tx_drop_debug_indexes name)
  if(CMAKE_OBJCOPY AND CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Debug)$")
    add_custom_command(TARGET ${name} POST_BUILD
                       COMMAND ${CMAKE_OBJCOPY} --remove-section=.debug_gnu_pubnames
                               --remove-section=.debug_gnu_pubtypes $<TARGET_FILE:${name}>
                       VERBATIM)
  endif()
endfunction()

function(tx_add_gtest name)
  cmake_parse_arguments(TX "RUN_SERIAL" "" "SOURCES;LINKS;LABELS" ${ARGN})
  add_executable(${name} ${TX_SOURCES} ${TX_ASAN_PROGRAM_SOURCES})
  target_link_libraries(${name} PRIVATE ${TX_LINKS} GTest::gtest GTest::gmock GTest::gtest_main)
  tx_private_includes(${name})
  tx_program_shares_windows(${name})
  tx_drop_debug_indexes(${name})
  target_compile_definitions(${name} PRIVATE TX_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  set(properties ENVIRONMENT "TX_TEST_DATA_DIR=${PROJECT_SOURCE_DIR}/tests/data")
  if(TX_LABELS)
    list(APPEND properties LABELS "${TX_LABELS}")
  endif()
  if(TX_RUN_SERIAL)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

function(tx_add_fuzz_replay name)
  cmake_parse_arguments(TX "" "CORPUS" "SOURCES;LINKS" ${ARGN})
  if(TX_FUZZ)
    add_executable(${name} ${TX_SOURCES} ${TX_ASAN_PROGRAM_SOURCES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_test(NAME ${name} COMMAND ${name} -runs=0 ${TX_CORPUS})
  else()
    add_executable(${name} ${TX_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/replay_main.cpp ${TX_ASAN_PROGRAM_SOURCES})
    add_test(NAME ${name} COMMAND ${name} ${TX_CORPUS})
  endif()
  target_link_libraries(${name} PRIVATE ${TX_LINKS})
  tx_private_includes(${name})
  tx_program_shares_windows(${name})
  tx_drop_debug_indexes(${name})
endfunction()

function(tx_add_bench name)
  cmake_parse_arguments(TX "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${TX_SOURCES})
  target_link_libraries(${name} PRIVATE ${TX_LINKS} benchmark::benchmark benchmark::benchmark_main)
  tx_private_includes(${name})
  tx_program_shares_windows(${name})
  tx_drop_debug_indexes(${name})
endfunction()
