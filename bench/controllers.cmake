# Dialects: blocks per second of a plain program run by the run driver under
# FANUC_CNC, 16M, 0M and 7M; statements per second of a counting loop through the 0M hook.
tx_add_bench(bench_controllers SOURCES ${CMAKE_CURRENT_LIST_DIR}/controllers_bench.cpp LINKS txengine_obj)
target_compile_definitions(bench_controllers PRIVATE TX_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
