# Macro statements per second of a WHILE loop that reads position variables, run by the
# run driver on the fixture machine.
tx_add_bench(bench_macrodata SOURCES ${CMAKE_CURRENT_LIST_DIR}/macrodata_bench.cpp LINKS txengine_obj)
target_compile_definitions(bench_macrodata PRIVATE TX_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
