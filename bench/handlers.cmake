# Motion and modal handlers: motion records per second over a 1M-block program.
tx_add_bench(bench_handlers SOURCES ${CMAKE_CURRENT_LIST_DIR}/handlers_bench.cpp LINKS txengine_obj)
target_compile_definitions(bench_handlers PRIVATE TX_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
