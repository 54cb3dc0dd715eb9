# End to end: blocks per second of a 100,000-move raster finishing program cutting the
# example job's box stock, by worker count, with the peak memory of the process.
tx_add_bench(bench_endtoend
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/endtoend_bench.cpp ${PROJECT_SOURCE_DIR}/tests/integration/job_session.cpp
  LINKS txengine_obj)
target_compile_definitions(bench_endtoend PRIVATE TX_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
