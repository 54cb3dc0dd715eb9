# Moves per second of the 3-axis grid's cut at pitches 0.2 and 0.1 against the tile stock:
# the small program on fresh 50 x 50 x 10 boxes and a 10,000-move zigzag; the example job's
# run with and without the stock collision check.
tx_add_bench(bench_grid_cut3
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/grid_cut3_bench.cpp ${PROJECT_SOURCE_DIR}/tests/integration/job_session.cpp
  LINKS txengine_obj)
target_compile_definitions(bench_grid_cut3 PRIVATE TX_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
