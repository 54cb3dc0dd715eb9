# Small cut: CPU time and peak memory of building a 50 x 50 x 10 box stock and cutting a
# short program into it, with the removed volume against the exact one.
tx_add_bench(bench_small_cut
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/small_cut_bench.cpp ${PROJECT_SOURCE_DIR}/tests/integration/job_session.cpp
  LINKS txengine_obj)
target_compile_definitions(bench_small_cut PRIVATE TX_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
