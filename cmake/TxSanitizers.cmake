# Instrumented builds, one at a time:
#  - TX_SANITIZE: AddressSanitizer and UndefinedBehaviorSanitizer (gcc or clang);
#  - TX_TSAN: ThreadSanitizer (gcc or clang), for the worker pool and the subtraction;
#  - TX_FUZZ: clang only; all code carries libFuzzer's coverage hooks with ASan and UBSan,
#    and each target of tests/fuzz links libFuzzer's driver instead of the replay program.
set(tx_instrumented "")
foreach(option TX_SANITIZE TX_TSAN TX_FUZZ)
  if(${option})
    list(APPEND tx_instrumented ${option})
  endif()
endforeach()
list(LENGTH tx_instrumented tx_instrumented_count)
if(tx_instrumented_count GREATER 1)
  message(FATAL_ERROR "Choose one of ${tx_instrumented}: their runtimes cannot be combined")
endif()

if(TX_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "TX_FUZZ needs clang (libFuzzer): configure with "
                      "-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14")
endif()

set(tx_ub_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined)
# Source that every program of a clang ASan build links (tx_add_gtest, tx_add_fuzz_replay).
set(TX_ASAN_PROGRAM_SOURCES "")
if((TX_SANITIZE OR TX_FUZZ) AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(TX_ASAN_PROGRAM_SOURCES ${CMAKE_CURRENT_LIST_DIR}/asan_default_options.cpp)
endif()
if(TX_SANITIZE)
  add_compile_options(${tx_ub_flags} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # The instrumented programs are six times the size of the plain ones and outgrew a CI
  # machine's disk. Fixed addresses drop the run-time relocations of the sanitizers' own
  # tables (a quarter of each program), and the debug sections the linker writes are
  # compressed (the reports' stack traces read them the same).
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>
                   -Wl,--compress-debug-sections=zlib)
elseif(TX_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(TX_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link ${tx_ub_flags} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Options for the geometry libraries (txsolid, txcut) under TX_FUZZ: their loops keep edge
# coverage but do not report every integer comparison to the fuzzer, which made the cutting
# of one arc take seconds and left the job-level target unable to run at its timeout.
set(TX_FUZZ_KERNEL_OPTIONS "")
if(TX_FUZZ)
  set(TX_FUZZ_KERNEL_OPTIONS -fno-sanitize-coverage=trace-cmp)
endif()
