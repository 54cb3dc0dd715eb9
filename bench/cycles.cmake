# Hole cycles: motion records per second for a drilled grid and a hole pattern; lathe
# cycles per second for pocket roughing and a 50-pass thread.
tx_add_bench(bench_cycles SOURCES ${CMAKE_CURRENT_LIST_DIR}/cycles_bench.cpp LINKS txengine_obj)
target_compile_definitions(bench_cycles PRIVATE TX_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
